// The price maintenance commands over every stock card.

#include "core/costing/pricemaintenance.h"
#include "core/db/connection.h"
#include "support/testdatabases.h"

#include <QDate>

using namespace stokdepo;
using namespace stokdepo::testing;

// Checks two stock-card maintenance commands. updateLastPurchasePrices writes each card's latest
// receipt price into SFIYAT, and updateAveragePurchasePrices writes an average receipt price into
// AFIYAT. The line helper inserts one STOKHAREKET row of quantity 1 on a January 2026 day, and
// card reads one STOK column back as a double. All four cards start at 99 in both columns. So the
// expected zeros for D, which has no movements, show that the commands overwrite a card that has
// no receipts.
class TestPriceMaintenance : public QObject {
    Q_OBJECT

    static void line(Connection &db, const char *stock, const char *direction, const char *depot, int day, QVariant price)
    {
        // Only the exact text GIRIS counts as a receipt: it fills GDEPO and leaves CDEPO null, and
        // any other direction does the reverse.
        const bool receipt = QLatin1String(direction) == QLatin1String("GIRIS");
        db.exec(QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, DURUM, GDEPO, CDEPO, TARIH, ADET, FIYAT) VALUES (?, ?, ?, ?, ?, 1, ?)"),
                {QString::fromLatin1(stock), QString::fromLatin1(direction), receipt ? QVariant(QString::fromLatin1(depot)) : QVariant(),
                 receipt ? QVariant() : QVariant(QString::fromLatin1(depot)), QDate(2026, 1, day), price});
    }
    static double card(Connection &db, const char *column, const char *stock)
    {
        // The column name is pasted into the SQL text while the stock code is bound, so callers
        // pass only fixed column names.
        return db.scalar(QStringLiteral("SELECT %1 FROM STOK WHERE STOKKODU = ?").arg(QLatin1String(column)), {QString::fromLatin1(stock)})
            .toDouble();
    }

private Q_SLOTS:
    void lastAndAveragePurchasePrices()
    {
        TestCompany company;
        Connection &db = company.books();
        for (const char *code : {"A", "B", "C", "D"})
            db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, SFIYAT, AFIYAT) VALUES (?, 99, 99)"), {QString::fromLatin1(code)});
        // A's latest receipt by date is day 9 at price 4; the depot 02 receipt at 8 is dated day
        // 5, so it is not the latest.
        line(db, "A", "GIRIS", "01", 1, 2.0);
        line(db, "A", "GIRIS", "01", 9, 4.0);
        line(db, "A", "GIRIS", "02", 5, 8.0);
        line(db, "A", "CIKIS", "01", 20, 100.0); // an issue is not a purchase
        line(db, "B", "GIRIS", "01", 1, 5.0);
        // A typed null price on B's newest receipt: SFIYAT follows this null to 0 rather than
        // falling back to the earlier 5.
        line(db, "B", "GIRIS", "01", 3, QVariant(QMetaType::fromType<double>())); // latest receipt without a price
        line(db, "C", "GIRIS", "01", 1, 1.0);
        line(db, "C", "GIRIS", "01", 2, 1.0);
        // Prices 1, 1 and 2 average to 4 / 3 = 1.3333…, which the command stores as 1.333.
        line(db, "C", "GIRIS", "01", 3, 2.0);

        updateLastPurchasePrices(db);
        QCOMPARE(card(db, "SFIYAT", "A"), 4.0);
        QCOMPARE(card(db, "SFIYAT", "B"), 0.0);
        QCOMPARE(card(db, "SFIYAT", "D"), 0.0);

        // Runs after the last-price update, so SFIYAT is already settled and only AFIYAT is
        // checked here.
        updateAveragePurchasePrices(db);
        QCOMPARE(card(db, "AFIYAT", "A"), 3.0);   // depot 01 only: (2 + 4) / 2
        QCOMPARE(card(db, "AFIYAT", "B"), 5.0);   // the line without a price is left out
        QCOMPARE(card(db, "AFIYAT", "C"), 1.333); // rounded to three decimals
        QCOMPARE(card(db, "AFIYAT", "D"), 0.0);
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestPriceMaintenance)
#include "test_pricemaintenance.moc"
