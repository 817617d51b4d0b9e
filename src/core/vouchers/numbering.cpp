/*
 * Chooses the header table and statements for one voucher kind, and uses them to propose the next
 * number and to test whether a number is taken. Entry and exit statements filter on DURUM;
 * requests have their own table and no direction filter. The object holds a reference to the
 * Connection, which must outlive it.
 */
#include "core/vouchers/numbering.h"

#include "core/db/connection.h"

#include <QSqlQuery>

namespace stokdepo {

VoucherNumbering::VoucherNumbering(const Connection &books, VoucherKind kind) : m_books(books), m_kind(kind) { }

QString VoucherNumbering::headerTable() const
{
    switch (m_kind) {
    case VoucherKind::Entry: return QStringLiteral("STOKFIS");
    case VoucherKind::Exit: return QStringLiteral("CSTOKFIS");
    // Request breaks out to the shared return below, which also covers any value outside the enum.
    case VoucherKind::Request: break;
    }
    return QStringLiteral("ISTEKFIS");
}

QString VoucherNumbering::lastVoucherSql() const
{
    switch (m_kind) {
    case VoucherKind::Entry: return QStringLiteral("select * from STOKFIS WHERE DURUM = 'GIRIS' ORDER BY ID DESC");
    case VoucherKind::Exit: return QStringLiteral("select * from CSTOKFIS WHERE DURUM = 'CIKIS' ORDER BY ID DESC");
    case VoucherKind::Request: break;
    }
    return QStringLiteral("select * from ISTEKFIS ORDER BY ID DESC");
}

QString VoucherNumbering::proposeNumber() const
{
    // The proposal follows the header inserted last (highest ID), not the highest number.
    QSqlQuery last = m_books.exec(m_books.dialect().limit(lastVoucherSql(), 1));
    if (!last.next())
        return firstVoucherNumber();
    return NextNumber(last.value(QStringLiteral("FISNO")).toString());
}

int VoucherNumbering::countOthers(const QString &number, int ownId, bool directionOnly) const
{
    // "ID <> ?" leaves out the voucher being corrected, so its own number is not counted as taken.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FISNO = ? AND ID <> ?").arg(headerTable());
    // Only entries and exits narrow by DURUM. For requests both checks count the same rows. For
    // the others, rows of the same table with another DURUM count when leaving the field but not
    // before saving.
    if (directionOnly && m_kind == VoucherKind::Entry)
        sql += QStringLiteral(" AND DURUM = 'GIRIS'");
    else if (directionOnly && m_kind == VoucherKind::Exit)
        sql += QStringLiteral(" AND DURUM = 'CIKIS'");
    return m_books.scalar(sql, {number, ownId}).toInt();
}

bool VoucherNumbering::isTakenOnLeave(const QString &number, int ownId) const { return countOthers(number, ownId, false) > 0; }

bool VoucherNumbering::isTakenBeforeSave(const QString &number, int ownId) const { return countOthers(number, ownId, true) > 0; }

QString VoucherNumbering::takenOnLeaveMessage()
{
    return QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nEvrak No Kullanılmış!\r\nEsc basın, Yeni No girin!");
}

QString VoucherNumbering::takenBeforeSaveMessage() { return QStringLiteral("İşlem Onaylanmadı Nedeni :  \r\nEvrak No Kullanılmış!"); }

} // namespace stokdepo
