#pragma once

#include "core/db/boundquery.h"
#include "core/vouchers/voucher.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace stokdepo {

class Connection;

// The voucher lists: which headers a list shows, by month of the books' year or all of them, and the
// lines a voucher picked in a list hands to the voucher being filled.

// The first and last day of a period, both included.
struct DatePeriod {
    QDate first;
    QDate last;
};

// Month `month` (1 to 12) of `year`, to its last day (29 February in a leap year). Throws
// std::logic_error for another month.
DatePeriod monthPeriod(int year, int month);

// "OCAK" ... "ARALIK": the captions of the month tabs, January first.
const QStringList &monthNames();

// The year the month tabs filter: the working year of the books (SIRKET.YILI), since one company
// database keeps one year's books; this calendar year when the institution row names none.
int voucherListYear(const Connection &books);

enum class VoucherListOrder {
    OldestFirst, // by date, number and ID: the lists opened from the main window
    NewestFirst, // by date and ID, newest first: a list opened to pick a voucher whose lines to copy
};

// The header rows of the list of `kind`: every column of the header table with the looked-up names
// of its people and depots (the shared header statements: KOMBASKANI, GDEPOADI, CARIUNVAN, ...),
// and with a period only the vouchers dated within it, its last day whole (bound dates, so the
// database filters).
BoundQuery voucherListQuery(VoucherKind kind, const std::optional<DatePeriod> &period = std::nullopt,
                            VoucherListOrder order = VoucherListOrder::OldestFirst);

// The header ID of the stored voucher `number` of `kind`; 0 when there is none (an empty number, or
// one another workstation has deleted meanwhile).
int storedVoucherId(const Connection &books, VoucherKind kind, const QString &number);

// The lines of the stored voucher `number` of `kind`, in the order they were typed, with their stock
// names: what VoucherStore loads. An empty or unknown number has none.
std::vector<VoucherLine> storedVoucherLines(Connection &books, VoucherKind kind, const QString &number);

// Whether a list of `listed` vouchers copies lines into a voucher of kind `target`: entry lines into
// an exit voucher, entry or exit lines into a request voucher.
bool canCopyLines(VoucherKind listed, VoucherKind target);

// The lines the transfer copies from stored voucher `number` (a voucher of kind `listed`) into a
// voucher of kind `target` being filled: each line's code, name, unit, rate, quantity, price and
// amounts, marked; into a request both its requested and its met quantity are the stored quantity.
// Nothing is written. An empty or unknown number copies nothing. More lines than a voucher holds
// (kMaxVoucherLines) are refused whole (Refusal), so nothing is cut off unseen. Throws
// std::logic_error for a pair canCopyLines refuses.
std::vector<VoucherLine> linesToCopy(Connection &books, VoucherKind listed, VoucherKind target, const QString &number);
QString tooManyLinesToCopyMessage(int lineCount);

} // namespace stokdepo
