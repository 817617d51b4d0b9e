/*
 * Reads the balance of a stock code in the matching depots by putting SELECT in front of the
 * shared balance expression. It binds :depo and :stok by name, and each name is used twice in the
 * expression. A query with no row answers 0.
 */
#include "core/costing/stockbalance.h"

#include "core/db/connection.h"

#include <QSqlQuery>
#include <QVariantMap>

namespace stokdepo {

QString StockBalance::expressionSql()
{
    return QStringLiteral("COALESCE((SELECT SUM(ADET) FROM STOKHAREKET WHERE GDEPO LIKE :depo AND STOKKODU=:stok),0)"
                          "-COALESCE((SELECT SUM(ADET) FROM STOKHAREKET WHERE CDEPO LIKE :depo AND STOKKODU=:stok),0)");
}

double StockBalance::of(const QString &depotPattern, const QString &stockCode) const
{
    QSqlQuery query = m_books.exec(QStringLiteral("SELECT ") + expressionSql(),
                                   QVariantMap{{QStringLiteral("depo"), depotPattern}, {QStringLiteral("stok"), stockCode}});
    return query.next() ? query.value(0).toDouble() : 0.0;
}

} // namespace stokdepo
