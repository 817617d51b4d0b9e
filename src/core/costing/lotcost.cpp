/*
 * Prices a draw of some quantity from the open lots of one stock code and, on request, records it.
 * One SELECT lists the open lots in date-then-ID order. The loop reads only until the quantity is
 * covered, keeping each lot's new consumed amount. The UPDATEs run only after the reading query
 * has closed.
 */
#include "core/costing/lotcost.h"

#include "core/costing/costinglocks.h"
#include "core/db/connection.h"

#include <QSqlQuery>

#include <vector>

namespace stokdepo {

namespace {
struct Lot {
    int id;
    double quantity;
    double consumed;
    double price;
};
} // namespace

double LotCost(const Connection &books, const QString &direction, const QString &stockCode, bool record, const QString &depot,
               double quantity, LotOrder order)
{
    if (!(quantity > 0))
        return 0.0;

    // Locking is attempted only inside a transaction, because lockStockCodesForCosting throws
    // outside one on a server database.
    if (record && books.inTransaction())
        lockStockCodesForCosting(books, {stockCode}); // the draw is read and written under the code's lock

    const QString sortWord = order == LotOrder::OldestFirst ? QStringLiteral("ASC") : QStringLiteral("DESC");
    QString sql = QStringLiteral("SELECT ID, ADET, E_CIKAN, FIYAT FROM STOKHAREKET "
                                 "WHERE E_CIKAN < ADET - ? AND STOKKODU = ? AND DURUM = ?");
    QVariantList values{kQuantityEpsilon, stockCode, direction};
    // Only receipt lots are narrowed to a depot; for any other direction `depot` is ignored.
    if (direction == QLatin1String("GIRIS") && !depot.isEmpty()) {
        sql += QStringLiteral(" AND GDEPO = ?");
        values << depot;
    }
    sql += QStringLiteral(" ORDER BY TARIH %1, ID %1").arg(sortWord);

    // Read only as many lots as the quantity needs, then write after the reading query is done.
    std::vector<Lot> drawn;
    double remaining = quantity;
    double costSum = 0.0;
    double quantitySum = 0.0;
    {
        QSqlQuery lots = books.exec(sql, values);
        while (remaining > kQuantityEpsilon && lots.next()) {
            const Lot lot{lots.value(0).toInt(), lots.value(1).toDouble(), lots.value(2).toDouble(), lots.value(3).toDouble()};
            const double open = lot.quantity - lot.consumed;
            // Takes the whole open part or just what is left: open lots of 4 and 10 against a
            // quantity of 6 take 4 then 2, answering (4 x p1 + 2 x p2) / 6.
            const double take = open <= remaining ? open : remaining;
            costSum += lot.price * take;
            quantitySum += take;
            remaining -= take;
            drawn.push_back({lot.id, lot.quantity, lot.consumed + take, lot.price});
        }
    }
    if (record) {
        for (const Lot &lot : drawn) {
            // A lot within kQuantityEpsilon of full gets E_CIKAN = ADET exactly, so rounding
            // residue never leaves it open to the next SELECT.
            const bool usedUp = lot.quantity - lot.consumed <= kQuantityEpsilon;
            if (usedUp)
                books.exec(QStringLiteral("UPDATE STOKHAREKET SET E_CIKAN = ADET WHERE ID = ?"), {lot.id});
            else
                books.exec(QStringLiteral("UPDATE STOKHAREKET SET E_CIKAN = ? WHERE ID = ?"), {lot.consumed, lot.id});
        }
    }
    if (remaining > kQuantityEpsilon || quantitySum <= 0)
        return 0.0;
    return costSum / quantitySum;
}

} // namespace stokdepo
