/*
 * Builds the voucher list queries, optionally filtered to a month of the books' working year, and
 * finds stored vouchers by number. It also supplies the lines that a voucher picked in one list
 * copies into a voucher being filled. Lines are read through VoucherStore::load, so the lists and
 * the voucher form see the same stored line order and names. Copying checks the pair of kinds
 * first, refuses oversized vouchers whole, and only returns lines; it never writes.
 */
#include "core/vouchers/voucherlist.h"

#include "core/common/refusal.h"
#include "core/db/connection.h"
#include "core/schema/sharedstatements.h"
#include "core/vouchers/lineentry.h"
#include "core/vouchers/voucherkind.h"
#include "core/vouchers/voucherstore.h"

#include <stdexcept>

namespace stokdepo {

DatePeriod monthPeriod(int year, int month)
{
    // The check comes before the QDate is built, because an out-of-range month would give an
    // invalid date rather than an error.
    if (month < 1 || month > 12)
        throw std::logic_error("monthPeriod: the month is 1 to 12");
    const QDate first(year, month, 1);
    // For example, year 2024 and month 2 give 1 February; daysInMonth returns 29, so the last day
    // is 29 February 2024.
    return {first, QDate(year, month, first.daysInMonth())};
}

const QStringList &monthNames()
{
    static const QStringList names{QStringLiteral("OCAK"),  QStringLiteral("ŞUBAT"),   QStringLiteral("MART"),   QStringLiteral("NİSAN"),
                                   QStringLiteral("MAYIS"), QStringLiteral("HAZİRAN"), QStringLiteral("TEMMUZ"), QStringLiteral("AĞUSTOS"),
                                   QStringLiteral("EYLÜL"), QStringLiteral("EKİM"),    QStringLiteral("KASIM"),  QStringLiteral("ARALIK")};
    return names;
}

int voucherListYear(const Connection &books)
{
    const int year = workingYear(books);
    // A working year of zero or less means the institution row names none, so the tabs fall back
    // to today's year.
    return year > 0 ? year : QDate::currentDate().year();
}

BoundQuery voucherListQuery(VoucherKind kind, const std::optional<DatePeriod> &period, VoucherListOrder order)
{
    // The header table's name qualifies TARIH, FISNO and ID, because the shared header statements
    // join other tables that may have columns with the same names.
    const QString table = VoucherKindInfo::of(kind).headerTable;
    BoundQuery query;
    switch (kind) {
    case VoucherKind::Entry: query.sql = statements::entryVoucherHeaders(); break;
    case VoucherKind::Exit: query.sql = statements::exitVoucherHeaders(); break;
    case VoucherKind::Request: query.sql = statements::requestVoucherHeaders(); break;
    }
    if (period) {
        // Before the day after the last, so that a date stored with a time of day still counts whole.
        query.sql += QStringLiteral(" WHERE %1.TARIH >= ? AND %1.TARIH < ?").arg(table);
        // For March 2024 the bound values are 1 March and 1 April, so a voucher stamped 31 March
        // 23:59 is still listed.
        query.values << period->first << period->last.addDays(1);
    }
    // The oldest-first order breaks ties on the same date by number, then ID. The newest-first
    // order skips the number, so the most recently inserted voucher of a day comes first.
    query.sql += order == VoucherListOrder::OldestFirst ? QStringLiteral(" ORDER BY %1.TARIH, %1.FISNO, %1.ID").arg(table)
                                                        : QStringLiteral(" ORDER BY %1.TARIH DESC, %1.ID DESC").arg(table);
    return query;
}

int storedVoucherId(const Connection &books, VoucherKind kind, const QString &number)
{
    // An empty or blank number returns 0 without a query, so no header can match an empty FISNO.
    if (number.trimmed().isEmpty())
        return 0;
    const QVariant id =
        books.scalar(QStringLiteral("SELECT ID FROM %1 WHERE FISNO = ?").arg(VoucherKindInfo::of(kind).headerTable), {number});
    // Both a missing row and a NULL ID give 0, the same value that Voucher::isNew treats as
    // unsaved.
    return id.isValid() && !id.isNull() ? id.toInt() : 0;
}

std::vector<VoucherLine> storedVoucherLines(Connection &books, VoucherKind kind, const QString &number)
{
    // Looking up the ID first lets an unknown number give no lines instead of the DbError that
    // load raises for a missing header.
    const int id = storedVoucherId(books, kind, number);
    if (id == 0)
        return {};
    // Loading reads; it needs no right.
    return VoucherStore(books, kind, Rights{}).load(id).lines;
}

bool canCopyLines(VoucherKind listed, VoucherKind target)
{
    // Only these three pairs copy: entry into exit, entry into request and exit into request.
    // Same-kind pairs and anything out of a request are refused.
    return (listed == VoucherKind::Entry && target == VoucherKind::Exit) ||
        (listed != VoucherKind::Request && target == VoucherKind::Request);
}

QString tooManyLinesToCopyMessage(int lineCount)
{
    return QStringLiteral("Seçilen fişte %1 satır var; bir fişe en çok %2 satır aktarılabilir. Hiçbir satır aktarılmadı.")
        .arg(lineCount)
        .arg(kMaxVoucherLines);
}

std::vector<VoucherLine> linesToCopy(Connection &books, VoucherKind listed, VoucherKind target, const QString &number)
{
    if (!canCopyLines(listed, target))
        throw std::logic_error("linesToCopy: the lists do not copy lines between these voucher kinds");
    std::vector<VoucherLine> lines = storedVoucherLines(books, listed, number);
    // The count is checked before anything is returned, so an oversized voucher hands the form
    // nothing at all.
    if (int(lines.size()) > kMaxVoucherLines)
        throw Refusal(tooManyLinesToCopyMessage(int(lines.size())));
    for (VoucherLine &line : lines) {
        // Every copied line is marked, so each one with a stock code counts in the totals and is
        // saved.
        line.marked = true;
        if (target == VoucherKind::Request)
            line.met = line.quantity;
    }
    return lines;
}

} // namespace stokdepo
