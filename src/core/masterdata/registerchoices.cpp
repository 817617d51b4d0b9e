/*
 * Builds the lookup lists for suppliers, persons and depots, and finds a person's title.
 * registerChoices picks one statement per register kind and skips rows whose code is null. It
 * keeps each code as the QVariant the driver returns, so it can be stored in the voucher as read.
 */
#include "core/masterdata/registerchoices.h"

#include "core/db/connection.h"

#include <QSqlQuery>

namespace stokdepo {

std::vector<RegisterChoice> registerChoices(const Connection &books, RegisterKind kind)
{
    const Dialect &dialect = books.dialect();
    QString sql;
    switch (kind) {
    case RegisterKind::Supplier:
        // Name ordering goes through the dialect's orderText rather than a plain ORDER BY on the
        // column.
        sql = QStringLiteral("SELECT KODU, UNVANI FROM SATICI WHERE KODU IS NOT NULL ORDER BY ") +
            dialect.orderText(QStringLiteral("UNVANI"));
        break;
    case RegisterKind::Person:
        sql = QStringLiteral("SELECT KODU, ADI FROM ISIM WHERE KODU IS NOT NULL ORDER BY ") + dialect.orderText(QStringLiteral("ADI"));
        break;
    case RegisterKind::Depot: sql = QStringLiteral("SELECT KODU, ADI FROM DEPO WHERE KODU IS NOT NULL ORDER BY KODU"); break;
    }
    std::vector<RegisterChoice> choices;
    QSqlQuery rows = books.exec(sql);
    while (rows.next())
        choices.push_back({rows.value(0), rows.value(1).toString()});
    return choices;
}

QString personTitle(const Connection &books, const QVariant &code)
{
    // A null or blank code answers empty without running a query.
    if (code.isNull() || code.toString().trimmed().isEmpty())
        return QString();
    return books.scalar(QStringLiteral("SELECT UNVAN FROM ISIM WHERE KODU = ?"), {code}).toString();
}

} // namespace stokdepo
