// The new working year: next year's company opens with what every depot held on 31 December, lot by
// lot at its own price, so balances, values and first-in-first-out costing go on across the year.

#include "core/books/yearend.h"
#include "core/common/refusal.h"
#include "core/company/databases.h"
#include "core/costing/lotcost.h"
#include "core/costing/stockbalance.h"
#include "core/db/connection.h"
#include "core/vouchers/voucherstore.h"
#include "support/adminprocess.h"
#include "support/testdatabases.h"
#include "support/voucherlines.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Sum of the opening lines for one stock/depot pair: quantity adds ADET, value adds ADET × FIYAT,
// so a line of 10 at 3 gives 10 and 30.
struct Holding {
    double quantity = 0;
    double value = 0;
};

// Old books of 2026: receipts, an issue across three lots, a transfer, an issue out of the
// transferred stock, and a receipt already dated in 2027.
struct OldYear {
    TestServer server;
    // Connection to the company list, where createCompany registers the 2026 company and
    // rollOverYear registers the new one.
    Connection list{QStringLiteral("qsirket")};
    // Connection to the 2026 books themselves; vouchers and direct inserts go through it.
    Connection books{QStringLiteral("bag")};
    QString dbName;

    // Order matters: the company list is opened before createCompany registers the company, and
    // the books are opened only after the database exists. By first in, first out, the vouchers
    // below leave Kağıt 10 at 3 in 01 and 5 at 3 in 02, and Kalem 3 at 7,50 in 01: 67,50 in all.
    OldYear()
    {
        list.arm();
        openCompanyList(list, server.settings(), true);
        dbName = server.uniqueName(QStringLiteral("kurum2026"));
        createCompany(list, server.settings(), QStringLiteral("Çankaya Kaymakamlığı"), 2026, dbName);
        books.arm();
        openCompany(books, server.settings(), dbName);
        // Two depots: 01 takes every receipt, 02 gets stock only by the transfer C2.
        books.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Ana Depo'), ('02', 'Mutfak')"));
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, BIRIM, KDVORAN, SFIYAT) VALUES "
                                  "('150010001', 'Kağıt', 'PAKET', 20, 3), ('150010002', 'Kalem', 'ADET', 10, 7.5)"));
        // The year row the rollover must turn into 2027 in the new books.
        books.exec(QStringLiteral("INSERT INTO SIRKET (YILI, KURUMUNVANI) VALUES ('2026', 'Çankaya Kaymakamlığı')"));
        // Code 5 is the person every voucher names in KAYITYET, KOMBASKAN and TESLIMEDEN; S001 is
        // the supplier of every receipt.
        books.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI) VALUES (5, 'Ayşe Yılmaz')"));
        books.exec(QStringLiteral("INSERT INTO SATICI (KODU, UNVANI) VALUES ('S001', 'Kırtasiye Ltd.')"));
        // A layout row whose ID must come across unchanged, with new rows still numbered after it.
        books.exec(QStringLiteral("INSERT INTO RAPOR (RAPORADI, RAPORICERIK, AKTIF, SIRA) VALUES ('STOKLISTE', 'Özel liste', 1, 9)"));
        // The card's own opening entry of the year: 5 at 1,00.
        books.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, DURUM, ISLEM, CKODU, AYIR, STOKKODU, GDEPO, TARIH, ADET, FIYAT, "
                                  "KDVORAN, TUTAR) VALUES ('DEVIR', 'GIRIS', 'DEVIR GIRIS', 'DEVIR', 'DFISI', '150010001', '01', ?, "
                                  "5, 1, 20, 5)"),
                   {QDate(2026, 1, 1)});
        // Kağıt 10 at 2; Kalem 4 at 7,50, its only receipt of the year.
        entry(QStringLiteral("G1"), QDate(2026, 2, 1),
              {voucherLine(QStringLiteral("150010001"), 10, 2), voucherLine(QStringLiteral("150010002"), 4, 7.5, 10)});
        // Kağıt 20 at 3, the lot that is left at year end.
        entry(QStringLiteral("G2"), QDate(2026, 3, 1), {voucherLine(QStringLiteral("150010001"), 20, 3)});
        // Taking 18 from 01 uses up the opening lot, all of G1 and 3 of G2, leaving 17 at 3 in
        // depot 01.
        exit(QStringLiteral("C1"), QDate(2026, 4, 1), QStringLiteral("01"), QString(), QStringLiteral("150010001"), 18); // 5@1, 10@2, 3@3
        // A transfer: GDEPO set to 02 moves 7 at G2's price, so 01 keeps 10 at 3 and 02 gets 7 at
        // 3.
        exit(QStringLiteral("C2"), QDate(2026, 5, 1), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("150010001"), 7); // at 3
        // Depot 02 issues 2 of its 7, leaving 5 at 3.
        exit(QStringLiteral("C3"), QDate(2026, 6, 1), QStringLiteral("02"), QString(), QStringLiteral("150010001"), 2);
        // Dated on the last day, so it still counts: Kalem in 01 drops from 4 to 3, and 3 × 7,50 =
        // 22,50.
        exit(QStringLiteral("C4"), QDate(2026, 12, 31), QStringLiteral("01"), QString(), QStringLiteral("150010002"), 1);
        // Dated after 31 December, so it must stay out of the opening; counted, Kağıt in 01 would
        // open with 110 and the total value would be 967,50.
        entry(QStringLiteral("G3"), QDate(2027, 1, 5), {voucherLine(QStringLiteral("150010001"), 100, 9)}); // next year's
    }

    // Saves a purchase receipt into depot 01 from supplier S001 through VoucherStore with every
    // right, as a user would enter it.
    void entry(const QString &number, const QDate &date, const std::vector<VoucherLine> &lines)
    {
        const VoucherStore store(books, VoucherKind::Entry, Rights::all());
        Voucher v = store.startNew();
        v.number = number;
        v.setField(QStringLiteral("TARIH"), date);
        v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("SATIN ALMA"));
        v.setField(QStringLiteral("GDEPO"), QStringLiteral("01"));
        v.setField(QStringLiteral("CARIKODU"), QStringLiteral("S001"));
        v.setField(QStringLiteral("KAYITYET"), 5);
        v.setField(QStringLiteral("KOMBASKAN"), 5);
        v.lines = lines;
        store.save(v);
    }
    // Saves an issue out of `depot`; a non-empty `toDepot` makes it a transfer into that depot, as
    // C2 uses.
    void exit(const QString &number, const QDate &date, const QString &depot, const QString &toDepot, const QString &code, double quantity)
    {
        const VoucherStore store(books, VoucherKind::Exit, Rights::all());
        Voucher v = store.startNew();
        v.number = number;
        v.setField(QStringLiteral("TARIH"), date);
        v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("CIKIS"));
        v.setField(QStringLiteral("CDEPO"), depot);
        if (!toDepot.isEmpty())
            v.setField(QStringLiteral("GDEPO"), toDepot);
        v.setField(QStringLiteral("TESLIMEDEN"), 5);
        // The line carries price 0; the last check of the year-end test expects the saved price of
        // an issue to come from the lots it draws on.
        v.lines = {voucherLine(code, quantity, 0)};
        store.save(v);
    }
    QString newName() { return server.uniqueName(QStringLiteral("kurum2027")); }
};

// Per "stock/depot": the quantity and value of the opening lines of the new books.
QMap<QString, Holding> openingHoldings(const Connection &books)
{
    // Keyed as "stock/depot", e.g. "150010001/01", so several lines of one pair add up.
    QMap<QString, Holding> held;
    QSqlQuery lines = books.exec(QStringLiteral("SELECT STOKKODU, GDEPO, ADET, FIYAT, TARIH, FISNO, AYIR, ISLEM, CKODU, DURUM, E_CIKAN "
                                                "FROM STOKHAREKET ORDER BY ID"));
    while (lines.next()) {
        Holding &h = held[lines.value(0).toString() + QLatin1Char('/') + lines.value(1).toString()];
        h.quantity += lines.value(2).toDouble();
        h.value += lines.value(2).toDouble() * lines.value(3).toDouble();
        // Each line must look like an opening entry: dated 1 January 2027, voucher DEVIR, kind
        // DFISI, DEVIR GIRIS, a receipt with nothing issued from it yet. A line that does not only
        // raises a warning; its quantity and value are already summed.
        if (lines.value(4).toDate() != QDate(2027, 1, 1) || lines.value(5).toString() != QLatin1String("DEVIR") ||
            lines.value(6).toString() != QLatin1String("DFISI") || lines.value(7).toString() != QLatin1String("DEVIR GIRIS") ||
            lines.value(8).toString() != QLatin1String("DEVIR") || lines.value(9).toString() != QLatin1String("GIRIS") ||
            lines.value(10).toDouble() != 0)
            qWarning("not an opening entry: line of %s", qPrintable(lines.value(0).toString()));
    }
    return held;
}

} // namespace

class TestYearEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The value and balance of every stock in every depot on 1 January equal those of 31 December;
    // the lots keep their prices, so the first issue of the new year costs what it would have cost.
    void newYearOpensWithTheOldYearsLots()
    {
        // Each test builds its own 2026 company, so every check starts from the same books.
        OldYear old;
        const QString target = old.newName();
        // The target is handed to dropAtEnd before the rollover makes it.
        old.server.dropAtEnd(target);
        // Rolls the 2026 books into a new database for 2027, registered in the company list.
        const books::YearEndResult result = books::rollOverYear(old.list, old.server.settings(), old.dbName, 2027, target, Rights::all());

        // 31 December 2026, worked out by hand: Kağıt in 01 is the rest of G2 (10 at 3,00); in 02 what
        // came by transfer at 3,00 less the 2 issued; Kalem 3 of its 4 at 7,50.
        const QMap<QString, Holding> expected{{QStringLiteral("150010001/01"), {10, 30}},
                                              {QStringLiteral("150010001/02"), {5, 15}},
                                              {QStringLiteral("150010002/01"), {3, 22.5}}};
        // A connection of its own to the new database, opened like any company's books.
        Connection fresh(QStringLiteral("yeni"));
        fresh.arm();
        openCompany(fresh, old.server.settings(), target);
        const QMap<QString, Holding> held = openingHoldings(fresh);
        // Exactly three pairs: the 2027 receipt G3 adds no line and no other pair appears.
        QCOMPARE(held.keys(), expected.keys());
        const StockBalance balance(fresh);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QCOMPARE(held.value(it.key()).quantity, it->quantity);
            QCOMPARE(held.value(it.key()).value, it->value);
            // StockBalance::of takes the depot first, then the stock code, both cut from the key.
            QCOMPARE(balance.of(it.key().section(QLatin1Char('/'), 1), it.key().section(QLatin1Char('/'), 0, 0)), it->quantity);
        }
        // The old books' own lot costing agrees for what came in as receipts.
        QCOMPARE(old.books
                     .scalar(QStringLiteral("SELECT SUM((ADET - E_CIKAN) * FIYAT) FROM STOKHAREKET WHERE DURUM = 'GIRIS' "
                                            "AND STOKKODU = '150010001' AND GDEPO = '01' AND TARIH <= ?"),
                             {QDate(2026, 12, 31)})
                     .toDouble(),
                 30.0);
        // Three lines, one per pair; 30 + 15 + 22,50 = 67,50; two stock cards, Kağıt and Kalem.
        QCOMPARE(result.openingLines, 3);
        QCOMPARE(result.value, 67.5);
        QCOMPARE(result.stockCards, 2);
        // Kalem's lot in depot 01 keeps its price of 7,50 in the new books.
        QCOMPARE(LotCost(fresh, QStringLiteral("GIRIS"), QStringLiteral("150010002"), false, QStringLiteral("01"), 2), 7.5);

        // Master data and layouts came along, layouts with their numbers.
        for (const char *table : {"DEPO", "STOK", "SIRKET", "ISIM", "SATICI", "RAPOR", "M_HESAP"})
            QCOMPARE(fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(),
                     old.books.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt());
        // The copied layout keeps the ID it had in the old books.
        QCOMPARE(fresh.scalar(QStringLiteral("SELECT ID FROM RAPOR WHERE RAPORICERIK = 'Özel liste'")),
                 old.books.scalar(QStringLiteral("SELECT ID FROM RAPOR WHERE RAPORICERIK = 'Özel liste'")));
        // No vouchers come across, only the opening lines in STOKHAREKET.
        QCOMPARE(fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKFIS")).toInt(), 0);
        // The copied SIRKET row now carries the new year.
        QCOMPARE(fresh.scalar(QStringLiteral("SELECT YILI FROM SIRKET")).toString(), QStringLiteral("2027"));
        // New rows still get numbers of their own after the copied ones.
        fresh.exec(QStringLiteral("INSERT INTO RAPOR (RAPORADI, RAPORICERIK, AKTIF, SIRA) VALUES ('STOKLISTE', 'Yeni', 1, 10)"));
        // After the copied IDs, the new books still number a new row above them.
        QVERIFY(fresh.scalar(QStringLiteral("SELECT ID FROM RAPOR WHERE RAPORICERIK = 'Yeni'")).toInt() >
                fresh.scalar(QStringLiteral("SELECT ID FROM RAPOR WHERE RAPORICERIK = 'Özel liste'")).toInt());
        // The company list gains a 2027 entry for the target, under the old company's name.
        QCOMPARE(
            old.list.scalar(QStringLiteral("SELECT SirketAdi FROM sirketler WHERE DBAdi = ? AND CalismaYili = 2027"), {target}).toString(),
            QStringLiteral("Çankaya Kaymakamlığı"));

        // The first issue of the new year out of the transferred stock costs the transfer's price.
        const VoucherStore exits(fresh, VoucherKind::Exit, Rights::all());
        // Depot 02 opens with 5 at 3; taking 4 by first in, first out must price the line at 3,
        // though it is written with 0.
        Voucher v = exits.startNew();
        v.number = QStringLiteral("C1");
        v.setField(QStringLiteral("TARIH"), QDate(2027, 1, 10));
        v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("CIKIS"));
        v.setField(QStringLiteral("CDEPO"), QStringLiteral("02"));
        v.setField(QStringLiteral("TESLIMEDEN"), 5);
        v.lines = {voucherLine(QStringLiteral("150010001"), 4, 0)};
        exits.save(v);
        QCOMPARE(fresh.scalar(QStringLiteral("SELECT FIYAT FROM STOKHAREKET WHERE FISNO = 'C1'")).toDouble(), 3.0);
    }

    // Each row makes one thing wrong and names a piece of text the refusal must contain.
    void refusesAndMakesNothing_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("overdraw");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<QString>("said");
        // The new year equals the old year, 2026.
        QTest::newRow("a year not after the old one") << 2026 << false << false << true << "2026 yılından sonra";
        // The target is the old database itself, which surely exists.
        QTest::newRow("a target that exists") << 2027 << true << false << true << "zaten var";
        // Depot 02 never received Kalem, so the extra issue C9 leaves it at -1; the message names
        // the pair.
        QTest::newRow("a depot that issued more than it had") << 2027 << false << true << true << "150010002 / 02";
        // An empty text is contained in any message, so this row checks only the reason.
        QTest::newRow("without the administrator's right") << 2027 << false << false << false << "";
    }
    void refusesAndMakesNothing()
    {
        QFETCH(int, year);
        QFETCH(bool, targetExists);
        QFETCH(bool, overdraw);
        QFETCH(bool, administrator);
        QFETCH(QString, said);
        OldYear old;
        // With targetExists the old company's own database is the target.
        const QString target = targetExists ? old.dbName : old.newName();
        old.server.dropAtEnd(target);
        // Written straight into STOKHAREKET rather than through VoucherStore.
        if (overdraw)
            old.books.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, DURUM, STOKKODU, CDEPO, TARIH, ADET, FIYAT, AYIR) "
                                          "VALUES ('C9', 'CIKIS', '150010002', '02', ?, 1, 7.5, 'CFISI')"),
                           {QDate(2026, 7, 1)});
        Rights rights = Rights::all();
        // Only the administrator right changes; every other right stays on.
        rights.yonet = administrator;
        // Counted before the rollover, to show afterwards that no company was registered.
        const int companies = old.list.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler")).toInt();
        try {
            books::rollOverYear(old.list, old.server.settings(), old.dbName, year, target, rights);
            // Reached only when rollOverYear returns without a Refusal.
            QFAIL("the rollover went through");
        } catch (const Refusal &refused) {
            QVERIFY2(refused.message().contains(said), qPrintable(refused.message()));
            // MissingRight is the reason exactly when the administrator right is off; the other
            // rows refuse for another reason.
            QCOMPARE(refused.reason() == Refusal::Reason::MissingRight, !administrator);
        }
        QCOMPARE(old.list.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler")).toInt(), companies);
        // The target exists afterwards only where it did before: a refused rollover leaves no
        // database behind.
        QCOMPARE(databaseExists(old.server.settings(), target), targetExists);
    }

    void proposedDatabaseName_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("proposed");
        // The old year 2026 at the end of the name is replaced by 2027.
        QTest::newRow("the year at the end") << "kurum2026"
                                             << "kurum2027";
        // With no year in the name, _2027 is appended.
        QTest::newRow("no year in the name") << "stok"
                                             << "stok_2027";
        // A year other than the old one is kept and _2027 is appended after it.
        QTest::newRow("another year in the name") << "kurum2020"
                                                  << "kurum2020_2027";
    }
    void proposedDatabaseName()
    {
        QFETCH(QString, old);
        QFETCH(QString, proposed);
        // Called with the old year 2026 and the new year 2027.
        QCOMPARE(books::proposedDatabaseName(old, 2026, 2027), proposed);
    }

    // stokdepo-admin year-end, then again on the same target.
    void adminYearEnd()
    {
        OldYear old;
        // The admin process finds the server through a settings file written for it.
        const QString ini = old.server.writeSettingsFile();
        const QString target = old.newName();
        old.server.dropAtEnd(target);
        const QStringList arguments{QStringLiteral("year-end"), QStringLiteral("--from"), old.dbName, QStringLiteral("--year"),
                                    QStringLiteral("2027"),     QStringLiteral("--db"),   target};
        AdminOutcome o = runAdmin(ini, arguments);
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        // The report shows the same figures as rollOverYear: 3 opening lines worth 67,50, written
        // with a decimal comma.
        QVERIFY2(o.out.contains(QStringLiteral("3 devir satırı, devir değeri 67,50")), qPrintable(o.out));
        // The second run with the same arguments finds the target existing and ends with code 1.
        o = runAdmin(ini, arguments);
        QCOMPARE(o.exitCode, 1);
        QVERIFY2(o.err.contains(QStringLiteral("zaten")), qPrintable(o.err));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestYearEnd)
#include "test_yearend.moc"
