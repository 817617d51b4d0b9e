#pragma once

#include "core/vouchers/voucher.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace stokdepo {

class Connection;

// The rules of typing voucher lines: the numbers of a line, its stock code, the line limit, the
// price a new line proposes, the working-year question and the balance warning. The voucher forms
// apply them; the store saves what passes.

// A voucher holds at most this many lines; a full grid takes no more.
inline constexpr int kMaxVoucherLines = 250;
QString voucherFullMessage();

// The numeric columns of a line: entry and exit lines have rate, quantity and price; request lines
// the quantity requested ("İstek Adeti") and the quantity met ("Karşılanan").
enum class LineNumber { VatRate, Quantity, Price, Requested, Met };

// One number typed into a line: its value, or why it cannot be taken. Empty text counts as 0 (and a
// quantity of 0 is refused).
struct LineNumberInput {
    double value = 0;
    QString error; // empty when the text is fine
    bool ok() const { return error.isEmpty(); }
};
LineNumberInput readLineNumber(LineNumber which, const QString &text);

// A line refused before saving: its index among the voucher's lines, the column to put right and why.
struct LineProblem {
    int line = -1;
    LineNumber column = LineNumber::Quantity;
    bool stockCode = false; // the stock code is the problem (then `column` means nothing)
    QString message;
};
// The first problem of the lines that would be saved (marked, with a stock code): a stock code with
// no card; for entries and exits a quantity not above 0, a negative price or rate; for requests a
// quantity requested not above 0 or a negative quantity met. Nothing when all is well.
std::optional<LineProblem> checkLines(const Connection &books, const std::vector<VoucherLine> &lines,
                                      VoucherKind kind = VoucherKind::Entry);

// A request line whose quantity met is above the quantity requested is allowed (goods may be given
// in a bigger pack), but the clerk is asked first: the first such line to be saved, and the question.
std::optional<int> firstMetAboveRequested(const std::vector<VoucherLine> &lines);
QString metAboveRequestedQuestion(int lineIndex, const VoucherLine &line);

// The lines of a saved entry or exit voucher as request lines: code, name and unit kept, the quantity
// moved both requested and met, nothing else. A request is at most kMaxVoucherLines long.
std::vector<VoucherLine> copiedRequestLines(const std::vector<VoucherLine> &lines);
QString unknownStockCodeMessage(const QString &code);

// The card of a stock code typed dotted or as stored ("150.01.01.18" and "150010118" are one card,
// stockcode.h), as a line takes it over; its `code` is the stored one.
struct StockCardLine {
    QString code;
    QString name;
    QString unit;
    double vatRate = 0;
    QString barcode;
};
std::optional<StockCardLine> findStockCard(const Connection &books, const QString &code);

// The unit price a new line proposes in `depot`: for an entry the price of the latest movement into
// the depot; for an exit what `quantity` costs from the depot's open receipt lots (nothing recorded),
// else that latest price. Nothing when the card has no price history there.
std::optional<double> proposedLinePrice(const Connection &books, VoucherKind kind, const QString &stockCode, const QString &depot,
                                        double quantity);

// The company's working year (SIRKET.YILI); 0 when the institution row names none.
int workingYear(const Connection &books);
// Whether a voucher dated `date` should ask before it is saved: a date outside the working year.
bool isOutsideWorkingYear(const QDate &date, int year);
QString outsideWorkingYearQuestion(const QDate &date, int year);

// Whether a line takes its depot below zero: `balance` is what the depot holds now (the saved lines of
// the voucher being corrected included, `savedQuantity` of them being this code's), `quantity` what the
// line moves. Entries add, exits take away. Only a warning: the books allow a negative balance.
bool goesBelowZero(VoucherKind kind, double balance, double savedQuantity, double quantity);

} // namespace stokdepo

namespace stokdepo {
// What a date field that cannot be read says; `caption` names the field.
QString unreadableDateMessage(const QString &caption);
} // namespace stokdepo
