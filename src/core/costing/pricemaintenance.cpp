/*
 * Runs each price maintenance command as one UPDATE over STOK inside its own TransactionGuard,
 * committed only after the statement returns. The full re-costing is handed to
 * ButunCikislariDuzenle.
 */
#include "core/costing/pricemaintenance.h"

#include "core/db/connection.h"
#include "core/db/transaction.h"

namespace stokdepo {

void updateLastPurchasePrices(Connection &books)
{
    TransactionGuard transaction(books);
    // The inner COALESCE turns a latest line without a price into 0; the outer one covers a card
    // with no receipt line.
    books.exec(QStringLiteral("UPDATE STOK SET SFIYAT = COALESCE((SELECT COALESCE(H.FIYAT, 0) FROM STOKHAREKET H "
                              "WHERE H.DURUM = 'GIRIS' AND H.STOKKODU = STOK.STOKKODU ORDER BY H.TARIH DESC, H.ID DESC LIMIT 1), 0)"));
    transaction.commit();
}

void updateAveragePurchasePrices(Connection &books)
{
    TransactionGuard transaction(books);
    books.exec(QStringLiteral("UPDATE STOK SET AFIYAT = COALESCE((SELECT ROUND(CAST(AVG(H.FIYAT) AS NUMERIC), 3) FROM STOKHAREKET H "
                              "WHERE H.GDEPO = '01' AND H.STOKKODU = STOK.STOKKODU), 0)"));
    transaction.commit();
}

CostingResult recostAllIssues(Connection &books, const CostingProgress &progress) { return ButunCikislariDuzenle(books, progress); }

} // namespace stokdepo
