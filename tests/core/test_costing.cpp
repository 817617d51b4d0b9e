// First-in-first-out costing of issue lines, checked against a plain computation written here, on
// hand-made ledgers and on a random one; LotCost's proposals; idempotence.

#include "core/common/money.h"
#include "core/costing/costing.h"
#include "core/costing/lotcost.h"
#include "core/db/connection.h"
#include "support/testdatabases.h"

#include <QDate>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <cmath>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Maps a day offset to a date counted from one fixed first day, so ledgers are written with small
// integers whose order is the order of their dates; receipt() also uses the offset to build its
// entry number.
QDate day(int d) { return QDate(2026, 1, 1).addDays(d); }

// Writes movement lines and exit headers the way the vouchers do.
struct Ledger {
    // Borrowed, not owned: a Ledger built from company.books() must not outlive the TestCompany it
    // came from.
    Connection &db;

    // Writes one GIRIS line into depot GDEPO and returns its new ID for price() and consumed().
    // The entry number comes from the date alone, so two receipts on the same day share one
    // number. TUTAR is price times quantity; a null price converts to 0, so TUTAR is 0 while FIYAT
    // stays null, which is the case nullPriceCountsAsZero builds.
    int receipt(const QString &stock, const QString &depot, int date, double quantity, QVariant price)
    {
        return db.insertReturningId(
            QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, ADET, FIYAT, TUTAR, DURUM, AYIR, KDVORAN) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 'GIRIS', 'GFISI', 0)"),
            {QStringLiteral("G%1").arg(date), day(date), stock, depot, quantity, price, price.toDouble() * quantity});
    }
    // Writes one CIKIS line out of depot `from`, with FIYAT 0 until the costing fills it in. The
    // header insert only happens for the first line of a number, so several calls with one number
    // share a header that keeps the date and depot of the first call. An empty `to` stores a typed
    // null GDEPO, which marks a plain issue; a non-empty `to` makes the line a transfer.
    int issue(const QString &number, const QString &stock, const QString &from, int date, double quantity, const QString &to = QString(),
              double vatRate = 20)
    {
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM CSTOKFIS WHERE FISNO = ?"), {number}).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO CSTOKFIS (FISNO, TARIH, CDEPO, DURUM) VALUES (?, ?, ?, 'CIKIS')"),
                    {number, day(date), from});
        return db.insertReturningId(
            QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, CDEPO, GDEPO, ADET, FIYAT, KDVORAN, DURUM, AYIR) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 'CIKIS', 'CFISI')"),
            {number, day(date), stock, from, to.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(to), quantity, vatRate});
    }
    // Reads FIYAT of one line; a missing row or a null price reads as 0.
    double price(int id) { return db.scalar(QStringLiteral("SELECT FIYAT FROM STOKHAREKET WHERE ID = ?"), {id}).toDouble(); }
    // Reads E_CIKAN, how much of a receipt line the costing has marked as drawn; a missing row
    // reads as 0.
    double consumed(int id) { return db.scalar(QStringLiteral("SELECT E_CIKAN FROM STOKHAREKET WHERE ID = ?"), {id}).toDouble(); }
};

// The expected outcome, computed the plain way: for every issue line in date order, scan all lots of
// its depot from the oldest.
struct Expected {
    QMap<int, double> price;                 // issue line -> unit price, for lines the lots cover
    // Keyed by lot price, so two lots at the same price merge into one part, matching the
    // per-price rounding that checkAgainstPlainComputation applies.
    QMap<int, QMap<double, double>> atPrice; // issue line -> quantity drawn at each lot price
    QMap<int, double> drawn;                 // issue line -> quantity drawn
    QMap<int, double> consumed;              // receipt line -> E_CIKAN
};

// Rebuilds the expected costing from STOKHAREKET alone, with no use of the costing code. GIRIS
// rows become lots of their GDEPO and every other row becomes an issue of its CDEPO, so a
// transfer's GDEPO is never a lot. The cost is lots times issues, which is acceptable at test
// sizes.
Expected computePlainly(Connection &db)
{
    struct Line {
        int id;
        QString stock, depot;
        QDate date;
        double quantity, price;
    };
    QList<Line> lots, issues;
    // COALESCE turns a null FIYAT into 0, the same rule nullPriceCountsAsZero expects of LotCost.
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID, STOKKODU, GDEPO, CDEPO, TARIH, ADET, COALESCE(FIYAT, 0), DURUM FROM STOKHAREKET"));
    while (q.next()) {
        const bool receipt = q.value(7).toString() == QLatin1String("GIRIS");
        // A receipt belongs to its GDEPO (column 2) and an issue to its CDEPO (column 3).
        const Line line{q.value(0).toInt(),  q.value(1).toString(), q.value(receipt ? 2 : 3).toString(),
                        q.value(4).toDate(), q.value(5).toDouble(), q.value(6).toDouble()};
        (receipt ? lots : issues).append(line);
    }
    // Same-day lines are ordered by ID, that is, in insertion order. The comparison with the
    // costing only holds if the costing breaks ties the same way.
    const auto older = [](const Line &a, const Line &b) { return a.date != b.date ? a.date < b.date : a.id < b.id; };
    std::sort(lots.begin(), lots.end(), older);
    std::sort(issues.begin(), issues.end(), older);

    Expected e;
    // Every lot starts at 0, so lots that no issue reaches, such as those freed by a deleted
    // issue, are still checked to read E_CIKAN 0.
    for (const Line &lot : lots)
        e.consumed[lot.id] = 0;
    for (const Line &issue : issues) {
        double need = issue.quantity, cost = 0, got = 0;
        for (const Line &lot : lots) {
            // A lot qualifies only for the same stock and depot and a date not after the issue; a
            // lot on the same day counts. Once the need is met, the rest of the loop is skipped.
            // The 1e-9 tolerance absorbs float residue such as three draws of 0.1.
            if (lot.stock != issue.stock || lot.depot != issue.depot || lot.date > issue.date || need <= 1e-9)
                continue;
            // Takes the lesser of what is still needed and what is left in the lot. For lots of 10
            // and 20 and an issue of 15, the first take is 10 and the second is min(5, 20) = 5.
            const double take = std::min(need, lot.quantity - e.consumed[lot.id]);
            // Skips exhausted lots, so an issue never records a zero draw.
            if (take <= 1e-9)
                continue;
            e.consumed[lot.id] += take;
            need -= take;
            cost += take * lot.price;
            got += take;
            e.atPrice[issue.id][lot.price] += take;
        }
        // Recorded even when nothing was drawn, so an issue with no lot is checked to have a trace
        // sum of 0.
        e.drawn[issue.id] = got;
        // Only fully covered lines get an expected price, the weighted average of their draws: 10
        // at 2 plus 5 at 3 gives 35 / 15. Uncovered lines take a price from the latest movement
        // into the depot (see issueLargerThanItsLots), which this computation does not model, so
        // their price is left unchecked.
        if (need <= 1e-9 && got > 0)
            e.price[issue.id] = cost / got;
    }
    return e;
}

// The tolerance is relative to |a| once |a| exceeds 1, and absolute 1e-9 below that. For 758.48 it
// allows about 7.6e-7.
bool close(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); }

} // namespace

// Builds each ledger in a fresh TestCompany and then compares what the costing runs leave in
// STOKHAREKET, CIKISLOT and CSTOKFIS with fixed numbers or with computePlainly.
class TestCosting : public QObject {
    Q_OBJECT

    static void checkAgainstPlainComputation(Connection &db)
    {
        const Expected e = computePlainly(db);
        for (auto it = e.consumed.cbegin(); it != e.consumed.cend(); ++it)
            QVERIFY2(close(Ledger{db}.consumed(it.key()), it.value()), qPrintable(QStringLiteral("lot %1").arg(it.key())));
        for (auto it = e.drawn.cbegin(); it != e.drawn.cend(); ++it) {
            // COALESCE makes a line without draws read as 0 instead of null.
            const double traced =
                db.scalar(QStringLiteral("SELECT COALESCE(SUM(ADET), 0) FROM CIKISLOT WHERE CIKISID = ?"), {it.key()}).toDouble();
            QVERIFY2(close(traced, it.value()), qPrintable(QStringLiteral("draws of %1").arg(it.key())));
        }
        for (auto it = e.price.cbegin(); it != e.price.cend(); ++it) {
            QSqlQuery line =
                db.exec(QStringLiteral("SELECT FIYAT, TUTAR, KDVTUTAR, ADET, KDVORAN FROM STOKHAREKET WHERE ID = ?"), {it.key()});
            QVERIFY(line.next());
            QVERIFY2(close(line.value(0).toDouble(), it.value()), qPrintable(QStringLiteral("price of %1").arg(it.key())));
            // To the kuruş, per lot price.
            double amount = 0, vat = 0;
            const QMap<double, double> &parts = e.atPrice[it.key()];
            for (auto part = parts.cbegin(); part != parts.cend(); ++part) {
                // Each price part is rounded on its own, and its VAT is taken from that rounded
                // amount and rounded again. For 294.72 at 18 % this gives 53.0496, which rounds to
                // 53.05.
                const double partAmount = roundToKurus(part.key() * part.value());
                amount += partAmount;
                vat += roundToKurus(partAmount * line.value(4).toDouble() / 100);
            }
            // The outer rounding removes float residue left by adding already rounded parts.
            QVERIFY(close(line.value(1).toDouble(), roundToKurus(amount)));
            QVERIFY(close(line.value(2).toDouble(), roundToKurus(vat)));
        }
    }

private Q_SLOTS:
    // Every row uses the same three lots: A in 01 on day 1 (10 at 2), A in 01 on day 2 (20 at 3),
    // and A in 02 on day 3 (10 at 7). firstConsumed and secondConsumed are the E_CIKAN values the
    // two 01 lots should hold after a recording call.
    void lotCostProposalsAndRecording_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("depot");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("firstConsumed");
        QTest::addColumn<double>("secondConsumed");
        QTest::newRow("15 across two lots") << 15.0 << 0 << "01" << (10 * 2.0 + 5 * 3.0) / 15 << 10.0 << 5.0;
        QTest::newRow("exactly the first lot") << 10.0 << 0 << "01" << 2.0 << 10.0 << 0.0;
        // 35 is more than the 30 held in 01, so the expected price is 0, yet recording still marks
        // both 01 lots fully drawn.
        QTest::newRow("more than the lots") << 35.0 << 0 << "01" << 0.0 << 10.0 << 20.0;
        QTest::newRow("nothing asked") << 0.0 << 0 << "01" << 0.0 << 0.0 << 0.0;
        // Newest first takes all 5 from the day-2 lot at 3 and leaves the first lot untouched.
        QTest::newRow("newest first") << 5.0 << 1 << "01" << 3.0 << 0.0 << 5.0;
        // An empty depot spans all depots: 10 at 2, 20 at 3 and 5 of the 02 lot at 7 make 115 /
        // 35.
        QTest::newRow("every depot") << 35.0 << 0 << "" << (10 * 2.0 + 20 * 3.0 + 5 * 7.0) / 35 << 10.0 << 20.0;
        QTest::newRow("fraction") << 0.3 << 0 << "01" << 2.0 << 0.3 << 0.0;
    }
    void lotCostProposalsAndRecording()
    {
        QFETCH(double, quantity);
        QFETCH(int, order);
        QFETCH(QString, depot);
        QFETCH(double, expected);
        QFETCH(double, firstConsumed);
        QFETCH(double, secondConsumed);
        TestCompany company;
        Ledger ledger{company.books()};
        const int first = ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 1, 10, 2.0);
        const int second = ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 2, 20, 3.0);
        ledger.receipt(QStringLiteral("A"), QStringLiteral("02"), 3, 10, 7.0);
        // The data column is an int because the rows carry the order as 0 or 1.
        const auto lotOrder = order == 0 ? LotOrder::OldestFirst : LotOrder::NewestFirst;

        // A proposal never records.
        QCOMPARE(LotCost(company.books(), QStringLiteral("GIRIS"), QStringLiteral("A"), false, depot, quantity, lotOrder), expected);
        QCOMPARE(ledger.consumed(first), 0.0);
        // The same call with the fourth argument true must give the same price and also write
        // E_CIKAN.
        QCOMPARE(LotCost(company.books(), QStringLiteral("GIRIS"), QStringLiteral("A"), true, depot, quantity, lotOrder), expected);
        QCOMPARE(ledger.consumed(first), firstConsumed);
        QCOMPARE(ledger.consumed(second), secondConsumed);
    }

    void nullPriceCountsAsZero()
    {
        TestCompany company;
        Ledger ledger{company.books()};
        // Puts a typed null into FIYAT. The expected 2.0 is (10 × 0 + 10 × 4) / 20.
        ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 1, 10, QVariant(QMetaType::fromType<double>()));
        ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 2, 10, 4.0);
        QCOMPARE(LotCost(company.books(), QStringLiteral("GIRIS"), QStringLiteral("A"), false, QStringLiteral("01"), 20), 2.0);
    }

    // Drawing 0,1 three times closes a lot of 0,3 exactly, with no sliver left open.
    void fractionalDrawsCloseTheLot()
    {
        TestCompany company;
        Ledger ledger{company.books()};
        const int lot = ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 1, 0.3, 5.0);
        // Each 0.1 draw costs the lot's price of 5.0 while the lot still covers it.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(LotCost(company.books(), QStringLiteral("GIRIS"), QStringLiteral("A"), true, QStringLiteral("01"), 0.1), 5.0);
        QCOMPARE(ledger.consumed(lot), 0.3);
        // A fourth proposal finds nothing left to cover and returns 0.
        QCOMPARE(LotCost(company.books(), QStringLiteral("GIRIS"), QStringLiteral("A"), false, QStringLiteral("01"), 0.1), 0.0);
    }

    void backDatedReceiptMovesLaterIssuePrices()
    {
        TestCompany company;
        Connection &db = company.books();
        Ledger ledger{db};
        // On its own, this day-5 lot of 10 at 4 covers the day-10 issue of 5, so the issue's price
        // is 4.0.
        ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 5, 10, 4.0);
        const int issue = ledger.issue(QStringLiteral("0000001"), QStringLiteral("A"), QStringLiteral("01"), 10, 5);
        CikislariDuzenle(db, QStringLiteral("A"));
        QCOMPARE(ledger.price(issue), 4.0);

        // Dated day 1, this lot becomes the oldest, so the rerun draws all 5 from it. The day-5
        // lot is then released, which checkAgainstPlainComputation checks.
        const int early = ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 1, 5, 2.0); // back-dated
        const CostingResult result = CikislariDuzenle(db, QStringLiteral("A"));
        QCOMPARE(ledger.price(issue), 2.0);
        QCOMPARE(ledger.consumed(early), 5.0);
        // Only the one issue line and its one header change.
        QCOMPARE(result.linesRepriced, 1);
        QCOMPARE(result.headersUpdated, 1);
        checkAgainstPlainComputation(db);

        // The header carries the new totals and their words.
        QSqlQuery header =
            db.exec(QStringLiteral("SELECT TUTAR, TUTARKDV, GTOPLAM, YAZI FROM CSTOKFIS WHERE FISNO = ?"), {QStringLiteral("0000001")});
        QVERIFY(header.next());
        // TUTAR 5 × 2 = 10, VAT at the default 20 % is 2, and the total is 12. YAZI holds the
        // total written out in words.
        QCOMPARE(header.value(0).toDouble(), 10.0);
        QCOMPARE(header.value(1).toDouble(), 2.0);
        QCOMPARE(header.value(2).toDouble(), 12.0);
        QCOMPARE(header.value(3).toString(), QStringLiteral("oniki TL"));
    }

    // An issue drawn from lots at two prices costs, per price, quantity x price rounded to the kuruş,
    // and its VAT per price, rounded: 12 x 24,56 + 17 x 27,28 = 758,48, never 29 x 26,15... = 758,35
    // or the average price's product. The header sums the rounded lines.
    void multiLotIssueIsTheSumOfItsRoundedParts()
    {
        TestCompany company;
        Connection &db = company.books();
        Ledger ledger{db};
        // Code B's lot of 10 at 0.125 gives a unit price that is half a kuruş.
        ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 1, 12, 24.56);
        ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 2, 17, 27.28);
        ledger.receipt(QStringLiteral("B"), QStringLiteral("01"), 1, 10, 0.125);
        // 29 uses both A lots exactly (12 + 17), with VAT at 18.
        const int twoLots = ledger.issue(QStringLiteral("0000001"), QStringLiteral("A"), QStringLiteral("01"), 3, 29, QString(), 18);
        const int half = ledger.issue(QStringLiteral("0000001"), QStringLiteral("B"), QStringLiteral("01"), 3, 1, QString(), 18);
        // Both codes are costed in one call, and both lines share header 0000001.
        recostStockCodes(db, {QStringLiteral("A"), QStringLiteral("B")});

        const auto amounts = [&](int id) {
            QSqlQuery q = db.exec(QStringLiteral("SELECT TUTAR, KDVTUTAR FROM STOKHAREKET WHERE ID = ?"), {id});
            q.next();
            return std::make_pair(q.value(0).toDouble(), q.value(1).toDouble());
        };
        // 12 × 24.56 = 294.72 and 17 × 27.28 = 463.76, which sum to 758.48.
        QCOMPARE(amounts(twoLots).first, 758.48);
        QCOMPARE(amounts(twoLots).second, 53.05 + 83.48); // 294,72 x 18 % = 53,0496; 463,76 x 18 % = 83,4768
        // 1 × 0.125 is expected to round up to 0.13.
        QCOMPARE(amounts(half).first, 0.13);
        QCOMPARE(amounts(half).second, 0.02); // 0,13 x 18 % = 0,0234
        QSqlQuery header = db.exec(QStringLiteral("SELECT TUTAR, TUTARKDV, GTOPLAM, YAZI FROM CSTOKFIS WHERE FISNO = '0000001'"));
        QVERIFY(header.next());
        // The header sums the rounded lines: 758.48 + 0.13 = 758.61, VAT 136.53 + 0.02 = 136.55,
        // and the total is 758.61 + 136.55 = 895.16.
        QCOMPARE(header.value(0).toDouble(), 758.61);
        QCOMPARE(header.value(1).toDouble(), 136.55);
        QCOMPARE(header.value(2).toDouble(), 895.16);
        QCOMPARE(header.value(3).toString(), QStringLiteral("sekizyüzdoksanbeş TL onaltı KR"));
        // A second run over the same codes reprices nothing.
        QCOMPARE(recostStockCodes(db, {QStringLiteral("A"), QStringLiteral("B")}).linesRepriced, 0); // stable
    }

    // A later receipt is not there yet; an issue beyond the lots takes the latest price into the depot.
    void issueLargerThanItsLots()
    {
        TestCompany company;
        Connection &db = company.books();
        Ledger ledger{db};
        const int lot = ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 1, 10, 2.0);
        ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 20, 10, 9.0); // after the issue
        // Only the day-1 lot is dated on or before day 10, so 10 of the 15 are covered and 5 are
        // not. computePlainly therefore leaves this line without an expected price.
        const int issue = ledger.issue(QStringLiteral("0000001"), QStringLiteral("A"), QStringLiteral("01"), 10, 15);
        CikislariDuzenle(db, QStringLiteral("A"));
        QCOMPARE(ledger.price(issue), 9.0);   // the latest movement into 01
        QCOMPARE(ledger.consumed(lot), 10.0); // what was there went
        QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(ADET) FROM CIKISLOT WHERE CIKISID = ?"), {issue}).toDouble(),
                 10.0); // shortfall 5 visible
        checkAgainstPlainComputation(db);
    }

    // Lots belong to their depot; a transfer issues from one depot and brings no lot into the other.
    void twoDepotsAndATransfer()
    {
        TestCompany company;
        Connection &db = company.books();
        Ledger ledger{db};
        ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 1, 10, 2.0);
        ledger.receipt(QStringLiteral("A"), QStringLiteral("02"), 1, 10, 5.0);
        // The transfer of 4 on day 2 draws from the 01 lot at 2, leaving 6 there. It creates no
        // lot in 02.
        const int transfer = ledger.issue(QStringLiteral("0000001"), QStringLiteral("A"), QStringLiteral("01"), 2, 4, QStringLiteral("02"));
        // In 02 only the 10 received at 5 is a lot, so 12 is short by 2 and the line is priced
        // from the latest movement into 02.
        const int from02 = ledger.issue(QStringLiteral("0000002"), QStringLiteral("A"), QStringLiteral("02"), 3, 12);
        // Exactly the 6 left in the 01 lot, at 2.
        const int from01 = ledger.issue(QStringLiteral("0000003"), QStringLiteral("A"), QStringLiteral("01"), 3, 6);
        CikislariDuzenle(db, QStringLiteral("A"));
        QCOMPARE(ledger.price(transfer), 2.0);
        QCOMPARE(ledger.price(from01), 2.0);
        QCOMPARE(ledger.price(from02), 2.0); // 12 > the 10 received into 02: latest into 02 is the transfer at 2,00
        checkAgainstPlainComputation(db);
    }

    void correctedReceiptLinesReopenTheirLots()
    {
        TestCompany company;
        Connection &db = company.books();
        Ledger ledger{db};
        const int lot = ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 1, 10, 2.0);
        ledger.issue(QStringLiteral("0000001"), QStringLiteral("A"), QStringLiteral("01"), 5, 8);
        CikislariDuzenle(db, QStringLiteral("A"));
        QCOMPARE(ledger.consumed(lot), 8.0);

        // A correction writes the entry's lines anew: the new row starts fully open...
        db.exec(QStringLiteral("DELETE FROM STOKHAREKET WHERE ID = ?"), {lot});
        // The new row gets a new ID and a new price of 2.5, so the old ID can be tested for
        // leftover draws.
        const int rewritten = ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 1, 10, 2.5);
        QCOMPARE(ledger.consumed(rewritten), 0.0);
        // ...until the costing runs again, which also re-traces the issue to the new row.
        CikislariDuzenle(db, QStringLiteral("A"));
        QCOMPARE(ledger.consumed(rewritten), 8.0);
        // The rerun leaves no draw pointing at the deleted ID.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CIKISLOT WHERE GIRISID = ?"), {lot}).toInt(), 0);
        checkAgainstPlainComputation(db);
    }

    void drawsOfDeletedIssueLinesGo()
    {
        TestCompany company;
        Connection &db = company.books();
        Ledger ledger{db};
        const int lot = ledger.receipt(QStringLiteral("A"), QStringLiteral("01"), 1, 10, 2.0);
        const int issue = ledger.issue(QStringLiteral("0000001"), QStringLiteral("A"), QStringLiteral("01"), 5, 8);
        CikislariDuzenle(db, QStringLiteral("A"));
        // The line goes, but its draws and the lot's E_CIKAN of 8 stay until the rerun.
        db.exec(QStringLiteral("DELETE FROM STOKHAREKET WHERE ID = ?"), {issue});
        CikislariDuzenle(db, QStringLiteral("A"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CIKISLOT")).toInt(), 0);
        QCOMPARE(ledger.consumed(lot), 0.0);
    }

    // A random ledger over several stock codes and depots: the full run, then the single-code runs,
    // agree with the plain computation, and a second run changes nothing. The large one is written
    // the way a run from scratch writes big ledgers (COPY on PostgreSQL, the trace filled before its
    // indexes are built again).
    void randomLedgerMatchesAndIsIdempotent_data()
    {
        QTest::addColumn<int>("lines");
        // Left at 0, no jump is made.
        QTest::addColumn<int>("idGap"); // IDs jump this far twice: a full run reads its lines in several ranges of IDs
        QTest::newRow("small") << 300 << 0;
        QTest::newRow("large") << 8000 << 0;
        // Two jumps of 150000 IDs split 300 lines into three distant ranges.
        QTest::newRow("IDs far apart") << 300 << 150000;
    }
    void randomLedgerMatchesAndIsIdempotent()
    {
        QFETCH(int, lines);
        QFETCH(int, idGap);
        TestCompany company;
        Connection &db = company.books();
        Ledger ledger{db};
        // A fixed seed gives the same ledger on every run.
        QRandomGenerator random(2026);
        // Moves the ID sequence forward, on PostgreSQL to MAX(ID) plus the gap, on SQLite by the
        // gap, so the next line's ID lands far from the last.
        const auto jumpIds = [&] {
            if (db.dialect().isPostgres())
                db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('stokhareket', 'id'), "
                                       "COALESCE((SELECT MAX(ID) FROM STOKHAREKET), 1) + ?)"),
                        {idGap});
            else
                db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = seq + ? WHERE name = 'STOKHAREKET'"), {idGap});
        };
        const QStringList stocks{QStringLiteral("150010101"), QStringLiteral("150010102"), QStringLiteral("255010101")};
        const QStringList depots{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
        // One transaction around the bulk insert, committed before any costing runs.
        db.begin();
        for (int n = 0; n < lines; ++n) {
            if (idGap > 0 && n > 0 && n % (lines / 3) == 0)
                jumpIds();
            const QString stock = stocks.at(random.bounded(int(stocks.size())));
            const QString depot = depots.at(random.bounded(int(depots.size())));
            const int date = random.bounded(120);
            // Half the lines are receipts of 1 to 20 units at 1.00 to 9.99. Issues are 1 to 30
            // units, divided by 10 about a third of the time to give fractional draws.
            if (random.bounded(2) == 0) {
                ledger.receipt(stock, depot, date, 1 + random.bounded(20), (100 + random.bounded(900)) / 100.0);
            } else {
                // About one issue in six is a transfer. A transfer to its own depot is written as
                // a plain issue.
                const QString to = random.bounded(6) == 0 ? depots.at(random.bounded(int(depots.size()))) : QString();
                // Each issue gets its own seven-digit number and so its own header.
                ledger.issue(QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')), stock, depot, date,
                             (1 + random.bounded(30)) / (random.bounded(3) == 0 ? 10.0 : 1.0), to == depot ? QString() : to);
            }
        }
        db.commit();

        const QString indexes = db.dialect().isPostgres()
            ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND tablename = 'cikislot'")
            : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CIKISLOT'");
        // The index count before the run is compared afterwards, so any indexes the full run drops
        // must be back.
        const int indexCount = db.scalar(indexes).toInt();
        int reported = 0;
        // The progress callback must never report done above total. Its last value is the number
        // of stock codes costed.
        const CostingResult first = ButunCikislariDuzenle(db, [&reported](int done, int total) {
            QVERIFY(done <= total);
            reported = done;
        });
        if (idGap > 0)
            QVERIFY(db.scalar(QStringLiteral("SELECT MAX(ID) - MIN(ID) FROM STOKHAREKET")).toInt() > 2 * idGap);
        QCOMPARE(first.stockCodes, 3);
        QCOMPARE(reported, 3);
        QVERIFY(first.linesRepriced > 0);
        QCOMPARE(db.scalar(indexes).toInt(), indexCount);
        checkAgainstPlainComputation(db);

        const CostingResult again = ButunCikislariDuzenle(db);
        // A second full run must report no change in any counter, and neither may each single-code
        // run after it.
        QCOMPARE(again.linesRepriced + again.lotsChanged + again.drawsRewritten + again.headersUpdated, 0);
        for (const QString &stock : stocks) {
            const CostingResult one = CikislariDuzenle(db, stock);
            QCOMPARE(one.linesRepriced + one.lotsChanged + one.drawsRewritten + one.headersUpdated, 0);
        }

        // Header totals are the sums of their lines.
        QCOMPARE(db.scalar(QStringLiteral(
                               "SELECT COUNT(*) FROM CSTOKFIS F WHERE ABS(F.GTOPLAM - (SELECT SUM(TUTAR + KDVTUTAR) FROM STOKHAREKET H "
                               "WHERE H.FISNO = F.FISNO AND H.DURUM = 'CIKIS' AND H.AYIR = 'CFISI')) > 0.000001"))
                     .toInt(),
                 0);
    }

    // Issue lines of one depot added and removed, each change costed over that depot's lines only:
    // the books end as a whole run leaves them. Most lines are covered and few are transfers, so
    // most changes stay in their depot; an uncovered line or a transfer whose price moves (into a
    // depot that receives nothing else) makes its code walked whole.
    void depotRunsLeaveTheBooksAsWholeRuns()
    {
        TestCompany company;
        Connection &db = company.books();
        Ledger ledger{db};
        QRandomGenerator random(17);
        QStringList stocks;
        // Eight codes, 150010101 to 150010108.
        for (int s = 1; s <= 8; ++s)
            stocks << QStringLiteral("1500101%1").arg(s, 2, 10, QLatin1Char('0'));
        const QStringList depots{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
        db.begin();
        for (int n = 0; n < 600; ++n) {
            const QString stock = stocks.at(random.bounded(int(stocks.size())));
            const QString depot = depots.at(random.bounded(int(depots.size())));
            if (random.bounded(5) < 2) { // nothing is received into 03: its lines take the price of what 02 moves into it
                // Receipts are 10 to 39 units, each dated within the 120 days.
                ledger.receipt(stock, depot == depots.last() ? depots.first() : depot, random.bounded(120), 10 + random.bounded(30),
                               (100 + random.bounded(900)) / 100.0);
            } else {
                // About one issue in fifteen is a transfer to the next depot in turn, 01 to 02, 02
                // to 03 and 03 to 01.
                const QString to = random.bounded(15) == 0 ? depots.at((depots.indexOf(depot) + 1) % 3) : QString();
                ledger.issue(QStringLiteral("E%1").arg(n), stock, depot, 5 + random.bounded(115), 1 + random.bounded(5), to);
            }
        }
        db.commit();
        // The whole run sets the baseline that each depot run must reproduce.
        ButunCikislariDuzenle(db);

        for (int round = 0; round < 40; ++round) {
            const QString depot = depots.at(random.bounded(int(depots.size())));
            QStringList codes;
            std::vector<int> removed;
            // Two rounds in three add 1 to 3 lines under one header, D plus the round; the rest
            // delete one plain issue code from one entry of the depot.
            if (random.bounded(3) > 0) {
                for (int l = 0, count = 1 + random.bounded(3); l < count; ++l) {
                    codes << stocks.at(random.bounded(int(stocks.size())));
                    ledger.issue(QStringLiteral("D%1").arg(round), codes.last(), depot, random.bounded(120), 1 + random.bounded(4));
                }
            } else {
                QSqlQuery lines = db.exec(QStringLiteral("SELECT FISNO, STOKKODU FROM STOKHAREKET WHERE DURUM = 'CIKIS' AND CDEPO = ? "
                                                         "AND GDEPO IS NULL ORDER BY ID"),
                                          {depot});
                QList<QPair<QString, QString>> candidates;
                while (lines.next())
                    candidates.append({lines.value(0).toString(), lines.value(1).toString()});
                const auto [number, stock] = candidates.at(random.bounded(int(candidates.size())));
                codes << stock;
                // The IDs are collected before the delete so the depot run can be told which draws
                // to drop.
                QSqlQuery ids = db.exec(QStringLiteral("SELECT ID FROM STOKHAREKET WHERE FISNO = ? AND STOKKODU = ? AND DURUM = 'CIKIS'"),
                                        {number, stock});
                while (ids.next())
                    removed.push_back(ids.value(0).toInt());
                db.exec(QStringLiteral("DELETE FROM STOKHAREKET WHERE FISNO = ? AND STOKKODU = ? AND DURUM = 'CIKIS'"), {number, stock});
            }
            // Costs only the changed codes within the chosen depot, given the removed IDs.
            recostStockCodesOfDepot(db, codes, depot, removed);
            const int traceRows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CIKISLOT")).toInt();
            // If the depot run left anything a whole run would change, a counter here becomes
            // nonzero or the trace row count moves.
            const CostingResult whole = ButunCikislariDuzenle(db);
            QCOMPARE(whole.linesRepriced + whole.lotsChanged + whole.drawsRewritten + whole.headersUpdated, 0);
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CIKISLOT")).toInt(), traceRows);
        }
        checkAgainstPlainComputation(db);
    }
};

// The moc include that follows supplies the meta-object code Q_OBJECT needs, because the class is
// declared in this .cpp file.
STOKDEPO_ENGINE_TEST_MAIN(TestCosting)
#include "test_costing.moc"
