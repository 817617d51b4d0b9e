/*
 * Holds the checks and messages the voucher forms use while lines are typed and before a voucher
 * is saved: reading numeric cells, validating lines against STOK, proposing a unit price, and the
 * working-year and negative-balance warnings. The functions share no state. Those that take a
 * Connection query the books; the rest only compute. checkLines, firstMetAboveRequested and
 * copiedRequestLines look only at lines whose isSaved() is true.
 */
#include "core/vouchers/lineentry.h"

#include "core/common/stockcode.h"
#include "core/common/turkishtext.h"
#include "core/costing/lotcost.h"
#include "core/db/connection.h"

#include <QLocale>
#include <QSqlQuery>

namespace stokdepo {

QString voucherFullMessage() { return QStringLiteral("Bir fişe en fazla %1 satır girilebilir; fiş dolu.").arg(kMaxVoucherLines); }

LineNumberInput readLineNumber(LineNumber which, const QString &text)
{
    // Indexed by LineNumber in its declared order (VatRate, Quantity, Price, Requested, Met), so
    // the two must stay in step.
    static const char *const names[] = {"KDV%", "Adet", "Fiyat", "İstek Adeti", "Karşılanan"};
    const QString name = QString::fromUtf8(names[int(which)]);
    // Only these two columns must be above zero; the rest may be 0 but not negative.
    const bool aboveZero = which == LineNumber::Quantity || which == LineNumber::Requested;
    LineNumberInput input;
    // Blank text keeps value 0. It is an error only for the columns that must be above zero.
    if (text.trimmed().isEmpty()) {
        if (aboveZero)
            input.error = QStringLiteral("%1 sıfırdan büyük olmalı.").arg(name);
        return input;
    }
    const std::optional<double> value = parseTurkishNumber(text);
    if (!value) {
        input.error = QStringLiteral("%1 alanına sayı girin: \"%2\" okunamadı (örnek: 12 ya da 1.234,50).").arg(name, text.trimmed());
        return input;
    }
    // The value is kept even when an error is set below, so the caller sees what was read.
    input.value = *value;
    if (aboveZero && *value <= 0)
        input.error = QStringLiteral("%1 sıfırdan büyük olmalı.").arg(name);
    else if (*value < 0)
        input.error = QStringLiteral("%1 eksi olamaz.").arg(name);
    return input;
}

std::optional<int> firstMetAboveRequested(const std::vector<VoucherLine> &lines)
{
    for (int i = 0; i < int(lines.size()); ++i)
        if (lines[size_t(i)].isSaved() && lines[size_t(i)].met > lines[size_t(i)].quantity + kQuantityEpsilon)
            return i;
    return std::nullopt;
}

QString metAboveRequestedQuestion(int lineIndex, const VoucherLine &line)
{
    // Numbers use Turkish notation with up to 15 significant digits, e.g. 2.5 prints as "2,5". The
    // line index is shown 1-based, and the stock code stands in for a blank name.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return QStringLiteral("%1. satırda (%2) karşılanan adet (%3) istenenden (%4) fazla.\nYine de kaydedilsin mi?")
        .arg(lineIndex + 1)
        .arg(line.stockName.trimmed().isEmpty() ? line.stockCode.trimmed() : line.stockName.trimmed(), turkish.toString(line.met, 'g', 15),
             turkish.toString(line.quantity, 'g', 15));
}

std::vector<VoucherLine> copiedRequestLines(const std::vector<VoucherLine> &lines)
{
    std::vector<VoucherLine> copied;
    for (const VoucherLine &line : lines) {
        if (!line.isSaved())
            continue;
        // Checked before appending, so at most kMaxVoucherLines lines are copied. Unsaved lines
        // are skipped and do not count.
        if (int(copied.size()) == kMaxVoucherLines)
            break;
        VoucherLine request;
        request.stockCode = line.stockCode.trimmed();
        request.stockName = line.stockName;
        request.unit = line.unit;
        request.quantity = line.quantity;
        // Met equals quantity, so each copied request starts fully met.
        request.met = line.quantity;
        copied.push_back(request);
    }
    return copied;
}

QString unknownStockCodeMessage(const QString &code)
{
    return QStringLiteral("\"%1\" kodlu stok kartı yok. Kodu düzeltin ya da stok listesinden seçin (F9).").arg(code.trimmed());
}

std::optional<LineProblem> checkLines(const Connection &books, const std::vector<VoucherLine> &lines, VoucherKind kind)
{
    for (int i = 0; i < int(lines.size()); ++i) {
        const VoucherLine &line = lines[size_t(i)];
        if (!line.isSaved())
            continue;
        // The stock code is checked first. When it fails, `column` is filled but meaningless
        // because stockCode is true.
        if (!findStockCard(books, line.stockCode))
            return LineProblem{i, LineNumber::Quantity, true, unknownStockCodeMessage(line.stockCode)};
        // Requests check only the requested and met quantities; price and rate are not looked at.
        if (kind == VoucherKind::Request) {
            if (line.quantity <= 0)
                return LineProblem{i, LineNumber::Requested, false, QStringLiteral("İstek Adeti sıfırdan büyük olmalı.")};
            if (line.met < 0)
                return LineProblem{i, LineNumber::Met, false, QStringLiteral("Karşılanan eksi olamaz.")};
            continue;
        }
        if (line.quantity <= 0)
            return LineProblem{i, LineNumber::Quantity, false, QStringLiteral("Adet sıfırdan büyük olmalı.")};
        if (line.price < 0)
            return LineProblem{i, LineNumber::Price, false, QStringLiteral("Fiyat eksi olamaz.")};
        if (line.vatRate < 0)
            return LineProblem{i, LineNumber::VatRate, false, QStringLiteral("KDV% eksi olamaz.")};
    }
    return std::nullopt;
}

std::optional<StockCardLine> findStockCard(const Connection &books, const QString &code)
{
    // The typed code is normalised before the lookup. Text that normalises to empty is never
    // queried. The returned `code` is the stored column value.
    const QString stored = storedStockCode(code);
    if (stored.isEmpty())
        return std::nullopt;
    QSqlQuery row = books.exec(QStringLiteral("SELECT STOKKODU, STOKADI, BIRIM, KDVORAN, BARKOD FROM STOK WHERE STOKKODU = ?"), {stored});
    if (!row.next())
        return std::nullopt;
    return StockCardLine{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), row.value(3).toDouble(),
                         row.value(4).toString()};
}

std::optional<double> proposedLinePrice(const Connection &books, VoucherKind kind, const QString &stockCode, const QString &depot,
                                        double quantity)
{
    if (kind == VoucherKind::Exit) {
        // For exits, the cost of `quantity` from the depot's GIRIS lots. A cost of exactly 0 is
        // taken as "no lot cost" and falls through to the latest movement price.
        const double cost = LotCost(books, QStringLiteral("GIRIS"), stockCode, false, depot, quantity);
        if (cost != 0)
            return cost;
    }
    // Latest movement of this code in depot GDEPO, by date and then ID. COALESCE turns a missing
    // price into 0, so a movement without a price proposes 0, not nothing.
    QSqlQuery latest = books.exec(books.dialect().limit(QStringLiteral("SELECT COALESCE(FIYAT, 0) FROM STOKHAREKET WHERE STOKKODU = ? "
                                                                       "AND GDEPO = ? ORDER BY TARIH DESC, ID DESC"),
                                                        1),
                                  {stockCode, depot});
    if (latest.next())
        return latest.value(0).toDouble();
    return std::nullopt;
}

int workingYear(const Connection &books)
{
    // Only the first SIRKET row by ID counts. YILI is read as trimmed text, and text that is not a
    // number gives 0.
    QSqlQuery row = books.exec(books.dialect().limit(QStringLiteral("SELECT YILI FROM SIRKET ORDER BY ID"), 1));
    if (!row.next())
        return 0;
    bool ok = false;
    const int year = row.value(0).toString().trimmed().toInt(&ok);
    return ok ? year : 0;
}

// Year 0 turns the question off, and an invalid date never asks.
bool isOutsideWorkingYear(const QDate &date, int year) { return year > 0 && date.isValid() && date.year() != year; }

QString outsideWorkingYearQuestion(const QDate &date, int year)
{
    return QStringLiteral("Fiş tarihi %1, çalışma yılı %2 dışında.\nYine de kaydedilsin mi?")
        .arg(date.toString(QStringLiteral("dd.MM.yyyy")))
        .arg(year);
}

bool goesBelowZero(VoucherKind kind, double balance, double savedQuantity, double quantity)
{
    // `balance` already holds the saved lines of the voucher, so their effect is undone first.
    // Exit: balance 10, saved 4, new 15 gives 10+4-15 = -1, which is true. Entry: balance 10,
    // saved 4, new 2 gives 8, which is false. The epsilon keeps -0.0000001 from counting.
    const double after = kind == VoucherKind::Exit ? balance + savedQuantity - quantity : balance - savedQuantity + quantity;
    return after < -kQuantityEpsilon;
}

} // namespace stokdepo

namespace stokdepo {
QString unreadableDateMessage(const QString &caption)
{
    return QStringLiteral("%1 okunamadı: tarihi gün.ay.yıl olarak girin (örnek: 05.03.2026).").arg(caption);
}
} // namespace stokdepo
