// The schema on a real database of each engine: every table and column, widths enforced, unique
// keys, defaults, the view, and Turkish text order and matching.

#include "core/company/databases.h"
#include "core/costing/costing.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/schema/ddl.h"
#include "core/schema/depotstocktotals.h"
#include "core/schema/migrations.h"
#include "core/schema/schema.h"
#include "support/testdatabases.h"

#include <QSqlQuery>

using namespace stokdepo;
using namespace stokdepo::testing;

// Each slot builds its own TestCompany or TestServer, so rows written by one slot never reach
// another; the same FISNO "0000001" can therefore be used in three voucher tables below.
class TestSchema : public QObject {
    Q_OBJECT

    static void checkTablesAndColumns(const Connection &db, const Schema &schema)
    {
        // For each declared table, checks that the relation exists, that every declared column is
        // present, and that the counts agree. The count check also catches a column the database
        // has but the schema lacks: with 3 declared and 4 present, every contains check passes but
        // 4 against 3 fails.
        for (const Table &table : schema.tables) {
            QVERIFY2(relationExists(db, table.name), qPrintable(table.name));
            QStringList present = existingColumns(db, table.name);
            // Both sides are uppercased, so a column declared as KAdi matches whatever case the
            // engine reports for it.
            for (QString &name : present)
                name = name.toUpper();
            for (const Column &column : table.columns)
                QVERIFY2(present.contains(column.name.toUpper()), qPrintable(table.name + QLatin1Char('.') + column.name));
            QCOMPARE(present.size(), int(table.columns.size()));
        }
    }

private Q_SLOTS:
    // Walks the whole company schema on a fresh company database, then checks the view and that
    // the stored schema version equals the company plan's current version.
    void companyDatabaseHoldsEveryTableAndColumn()
    {
        TestCompany company;
        checkTablesAndColumns(company.books(), companySchema());
        // checkTablesAndColumns walks only schema.tables, so the view is checked here by name.
        QVERIFY(relationExists(company.books(), QStringLiteral("TasinirSayimDokumCetveli")));
        QCOMPARE(readSchemaVersion(company.books()), SchemaPlan::company().currentVersion);
    }

    void companyListHoldsUsersAndCompanies()
    {
        TestServer server;
        // The list connection is armed before openCompanyList, the same order
        // duplicateUserShortNameIsRefused uses.
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings(), true);
        checkTablesAndColumns(list, companyListSchema());
        // An Argon2id hash in its text form fits the password column.
        const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$") + QString(120, QLatin1Char('x'));
        // The hash is a fixed prefix plus 120 filler characters. Reading back an equal string
        // shows the column stored it whole and did not cut it short.
        list.exec(QStringLiteral("INSERT INTO kullanicilar (KAdi, Sifre) VALUES (?, ?)"), {QStringLiteral("ayşe"), hash});
        QCOMPARE(list.scalar(QStringLiteral("SELECT Sifre FROM kullanicilar WHERE KAdi = ?"), {QStringLiteral("ayşe")}).toString(), hash);
    }

    // Every text column takes exactly its width, in Turkish letters, and refuses one more character.
    void everyTextWidthIsEnforced()
    {
        TestCompany company;
        Connection &db = company.books();
        // Only VarChar columns are tried. Each insert fills just the column under test, so the
        // first insert succeeds only if every other column of that table accepts its default or
        // NULL.
        for (const Table &table : companySchema().tables) {
            for (const Column &column : table.columns) {
                if (column.type != ColumnType::VarChar)
                    continue;
                const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table.name, column.name);
                const QString label = table.name + QLatin1Char('.') + column.name;
                try {
                    // The width is filled with ş, which takes two bytes in UTF-8. A width of 10 is
                    // then 10 characters but 20 bytes, so this passes only if the width counts
                    // characters.
                    db.exec(sql, {QString(column.width, QChar(0x015F))}); // ş
                } catch (const DbError &error) {
                    QFAIL(qPrintable(label + QStringLiteral(": ") + error.message()));
                }
                try {
                    // The overlong value uses ASCII, so the refusal comes from the character count
                    // alone. A refusal of any other kind fails with the engine's message.
                    db.exec(sql, {QString(column.width + 1, QLatin1Char('x'))});
                    QFAIL(qPrintable(label + QStringLiteral(" took an overlong value")));
                } catch (const DbError &error) {
                    QVERIFY2(error.kind() == DbError::Kind::ValueTooLong, qPrintable(label + QStringLiteral(": ") + error.message()));
                }
            }
        }
    }

    // Each row names a table, its unique column and one value of the column's type; ISIM.KODU
    // takes an integer where the others take text.
    void uniqueKeysRefuseDuplicates_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("stock code") << "STOK"
                                    << "STOKKODU" << QVariant(QStringLiteral("150010101"));
        QTest::newRow("depot") << "DEPO"
                               << "KODU" << QVariant(QStringLiteral("01"));
        QTest::newRow("supplier") << "SATICI"
                                  << "KODU" << QVariant(QStringLiteral("S001"));
        QTest::newRow("person") << "ISIM"
                                << "KODU" << QVariant(7);
        QTest::newRow("account") << "M_HESAP"
                                 << "KODU" << QVariant(QStringLiteral("150.01"));
        QTest::newRow("entry voucher") << "STOKFIS"
                                       << "FISNO" << QVariant(QStringLiteral("0000001"));
        QTest::newRow("exit voucher") << "CSTOKFIS"
                                      << "FISNO" << QVariant(QStringLiteral("0000001"));
        QTest::newRow("request voucher") << "ISTEKFIS"
                                         << "FISNO" << QVariant(QStringLiteral("0000001"));
    }
    // The second identical insert must fail as DuplicateKey in particular; any other DbError kind
    // fails the comparison.
    void uniqueKeysRefuseDuplicates()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        TestCompany company;
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column);
        company.books().exec(sql, {value});
        try {
            company.books().exec(sql, {value});
            QFAIL("a duplicate was stored");
        } catch (const DbError &error) {
            QCOMPARE(error.kind(), DbError::Kind::DuplicateKey);
        }
    }

    // Unlike uniqueKeysRefuseDuplicates, any DbError is accepted here for the repeated KAdi.
    void duplicateUserShortNameIsRefused()
    {
        TestServer server;
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings(), true);
        list.exec(QStringLiteral("INSERT INTO kullanicilar (KAdi) VALUES (?)"), {QStringLiteral("demo")});
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 list.exec(QStringLiteral("INSERT INTO kullanicilar (KAdi) VALUES (?)"), {QStringLiteral("demo")}));
    }

    void consumedQuantityDefaultsToZeroAndIsNeverNull()
    {
        TestCompany company;
        Connection &db = company.books();
        // E_CIKAN is left out of the insert, so its value comes from the column default.
        db.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, STOKKODU, GDEPO, ADET, DURUM) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("DEVIR"), QStringLiteral("150010101"), QStringLiteral("01"), 5.0, QStringLiteral("GIRIS")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT E_CIKAN FROM STOKHAREKET")).toDouble(), 0.0);
        QVERIFY(!db.scalar(QStringLiteral("SELECT E_CIKAN FROM STOKHAREKET")).isNull());
        // An explicit typed null for E_CIKAN must be refused, which shows a NOT NULL rule and not
        // only a default.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 db.exec(QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, E_CIKAN) VALUES (?, ?)"),
                                         {QStringLiteral("x"), QVariant(QMetaType::fromType<double>())}));
        // New report definitions are active.
        db.exec(QStringLiteral("INSERT INTO RAPOR (RAPORADI) VALUES (?)"), {QStringLiteral("STOKLISTE")});
        // AKTIF is left out of the insert, so the 1 comes from its default.
        QCOMPARE(db.scalar(QStringLiteral("SELECT AKTIF FROM RAPOR")).toInt(), 1);
    }

    // PostgreSQL keeps running totals per depot and stock: whatever writes the lines, and however,
    // the totals stay the lines' sums.
    void runningTotalsFollowEveryWrite()
    {
        TestCompany company;
        Connection &db = company.books();
        // Only books that keep depot and stock totals are checked; for others the test is skipped.
        if (!keepsDepotStockTotals(db))
            QSKIP("SQLite books sum their lines when asked");
        // depotStockTotalsDifferences returns one text per disagreeing pair and an empty list when
        // all agree; the label names the step after which the totals drifted.
        const auto agree = [&](const char *after) {
            const QStringList differences = depotStockTotalsDifferences(db);
            QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(after), differences.join(QStringLiteral("; ")))));
        };
        db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez'), ('02', 'Kırtasiye')"));
        db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('15001001', 'Kağıt'), ('15002001', 'Kalem')"));
        // The lines cover the awkward cases: an issue with only CDEPO (C1), a transfer with both
        // depots (C2), a NULL price (G3), a NULL date (G4) and a NULL stock code (G5).
        db.exec(QStringLiteral(
            "INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, CDEPO, ADET, FIYAT, DURUM, AYIR) VALUES "
            "('G1', '2026-03-01', '15001001', '01', NULL, 10, 10, 'GIRIS', 'GFISI'), ('G1', '2026-03-01', '15002001', '01', NULL, 5, 7, 'GIRIS', 'GFISI'), "
            "('G2', '2026-03-02', '15001001', '01', NULL, 30, 20, 'GIRIS', 'GFISI'), ('G3', '2026-03-03', '15001001', '02', NULL, 2, NULL, 'GIRIS', 'GFISI'), "
            "('C1', '2026-03-10', '15001001', NULL, '01', 4, 12.5, 'CIKIS', 'CFISI'), ('C2', '2026-03-12', '15001001', '02', '01', 6, 15, 'CIKIS', 'CFISI'), "
            "('G4', NULL, '15002001', '02', NULL, 3, 1, 'GIRIS', 'GFISI'), ('G5', '2026-03-04', NULL, '01', NULL, 9, 1, 'GIRIS', 'GFISI')"));
        agree("lines added");
        // Each pair is a statement and the label agree reports. Order matters: the last delete
        // finds a '15003001' line only because the rename of '15002001' ran earlier, and G4 is
        // already gone by then.
        const char *const changes[][2] = {
            {"UPDATE STOKHAREKET SET ADET = 12 WHERE FISNO = 'G1' AND STOKKODU = '15001001'", "a quantity"},
            {"UPDATE STOKHAREKET SET FIYAT = 16.25 WHERE FISNO = 'C2'", "a transfer's price"},
            {"UPDATE STOKHAREKET SET FIYAT = 13, TUTAR = 52 WHERE FISNO = 'C1'", "an issue's price"},
            {"UPDATE STOKHAREKET SET FIYAT = NULL WHERE FISNO = 'G2'", "a price taken away"},
            {"UPDATE STOKHAREKET SET GDEPO = '02' WHERE FISNO = 'G2'", "a receipt moved to another depot"},
            {"UPDATE STOKHAREKET SET CDEPO = '02', GDEPO = '01' WHERE FISNO = 'C2'", "a transfer turned round"},
            {"UPDATE STOKHAREKET SET STOKKODU = '15003001' WHERE STOKKODU = '15002001'", "a stock code changed"},
            {"UPDATE STOKHAREKET SET TARIH = '2026-03-05' WHERE FISNO = 'G4'", "a date given"},
            {"UPDATE STOKHAREKET SET TARIH = NULL WHERE FISNO = 'G3'", "a date taken away"},
            {"UPDATE STOKHAREKET SET STOKKODU = '15001001' WHERE FISNO = 'G5'", "a stock code given"},
            {"DELETE FROM STOKHAREKET WHERE FISNO = 'G4'", "the only line of a pair deleted"},
            {"DELETE FROM STOKHAREKET WHERE FISNO = 'G1' AND STOKKODU = '15003001'", "the last line of a code deleted"}};
        for (const auto &change : changes) {
            db.exec(QString::fromUtf8(change[0]));
            agree(change[1]);
        }
        // Both '15002001' lines, G1 and G4, were renamed to '15003001' and then deleted. No total
        // with a positive SATIR may remain for that code.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DEPOSTOKTOPLAM WHERE SATIR > 0 AND STOKKODU = '15003001'")).toInt(), 0);
        // The costing run rewrites prices through its own statements, so the totals must follow
        // those writes too.
        ButunCikislariDuzenle(db); // prices the issue and the transfer anew
        agree("a costing run");

        // A difference is told, and a rebuild mends it.
        db.exec(QStringLiteral("UPDATE DEPOSTOKTOPLAM SET GIREN = GIREN + 1 WHERE DEPO = '01' AND STOKKODU = '15001001'"));
        QCOMPARE(depotStockTotalsDifferences(db).size(), 1);
        QVERIFY(depotStockTotalsDifferences(db).constFirst().startsWith(QStringLiteral("01 / 15001001: GIREN ")));
        {
            // The rebuild runs inside a committed transaction, and the agree call after it shows
            // the rebuild restored the sums.
            TransactionGuard transaction(db);
            rebuildDepotStockTotals(db);
            transaction.commit();
        }
        agree("a rebuild");
        // In PostgreSQL, TRUNCATE empties the table without deleting row by row, so this checks
        // that the totals also follow that path.
        db.exec(QStringLiteral("TRUNCATE STOKHAREKET"));
        agree("the lines emptied");
    }

    void datesRoundTripAsDates()
    {
        TestCompany company;
        Connection &db = company.books();
        // The same day is stored and used as the inclusive upper bound of BETWEEN, so a count of 1
        // shows the bound day itself is matched.
        const QDate day(2026, 2, 28);
        db.exec(QStringLiteral("INSERT INTO STOKFIS (FISNO, TARIH) VALUES (?, ?)"), {QStringLiteral("0000001"), day});
        QCOMPARE(db.scalar(QStringLiteral("SELECT TARIH FROM STOKFIS")).toDate(), day);
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKFIS WHERE TARIH BETWEEN ? AND ?"), {QDate(2026, 2, 1), QDate(2026, 2, 28)})
                .toInt(),
            1);
    }

    // One row per account and first-level code among the cards with movements, with its level name.
    void countLedgerGroupsView()
    {
        TestCompany company;
        Connection &db = company.books();
        const QString card = QStringLiteral("INSERT INTO STOK (STOKKODU, HESAPKODU, DKODU1) VALUES (?, ?, ?)");
        db.exec(card, {QStringLiteral("150010101"), QStringLiteral("150"), QStringLiteral("01")});
        db.exec(card, {QStringLiteral("150010102"), QStringLiteral("150"), QStringLiteral("01")});
        db.exec(card, {QStringLiteral("255020101"), QStringLiteral("255"), QStringLiteral("02")});
        // This card has no STOKHAREKET line, so it must not appear in the view.
        db.exec(card, {QStringLiteral("253010101"), QStringLiteral("253"), QStringLiteral("01")}); // no movement
        db.exec(QStringLiteral("INSERT INTO duzeykodu1 (hkodu, duzeykodu1, DUZEYADI1) VALUES (?, ?, ?)"),
                {QStringLiteral("150"), QStringLiteral("01"), QStringLiteral("Kırtasiye Malzemeleri")});
        // Four lines are written: two for 150010101, one for 150010102 and one for 255020101.
        const QString line = QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, ADET) VALUES (?, 1)");
        for (const char *code : {"150010101", "150010101", "150010102", "255020101"})
            db.exec(line, {QString::fromLatin1(code)});

        // Two rows are expected. 150010101 and 150010102 share "15001" and DKODU1 "01", so their
        // three lines fold into one row; 255020101 gives "25502".
        QSqlQuery rows = db.exec(QStringLiteral("SELECT STK1, DKODU1, DUZEYADI, STK2 FROM TasinirSayimDokumCetveli ORDER BY STK1"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("15001"));
        QCOMPARE(rows.value(1).toString(), QStringLiteral("01"));
        QCOMPARE(rows.value(2).toString(), QStringLiteral("Kırtasiye Malzemeleri"));
        QCOMPARE(rows.value(3).toString(), QStringLiteral("15001"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("25502"));
        // No duzeykodu1 row exists for 255 and 02. The row still appears, with an empty name,
        // rather than being dropped.
        QVERIFY(rows.value(2).toString().isEmpty()); // no level name: listed with an empty name
        QVERIFY(!rows.next());
    }

    void turkishOrderAndCaseInsensitiveSearch()
    {
        TestCompany company;
        Connection &db = company.books();
        const QStringList names{QStringLiteral("Dolap"),      QStringLiteral("Çanta"),   QStringLiteral("Cam"), QStringLiteral("IŞIK"),
                                QStringLiteral("İnce kalem"), QStringLiteral("ıhlamur"), QStringLiteral("Ütü"), QStringLiteral("Uç")};
        int code = 0;
        for (const QString &name : names)
            db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES (?, ?)"), {QString::number(++code), name});

        QStringList ordered;
        QSqlQuery rows = db.exec(QStringLiteral("SELECT STOKADI FROM STOK ORDER BY ") + db.dialect().orderText(QStringLiteral("STOKADI")));
        while (rows.next())
            ordered << rows.value(0).toString();
        QCOMPARE(ordered,
                 (QStringList{QStringLiteral("Cam"), QStringLiteral("Çanta"), QStringLiteral("Dolap"), QStringLiteral("ıhlamur"),
                              QStringLiteral("IŞIK"), QStringLiteral("İnce kalem"), QStringLiteral("Uç"), QStringLiteral("Ütü")}));

        // Binds the pattern to likeInsensitive's placeholder and returns the matches in STOKKODU
        // order, which is the order the names were inserted.
        const auto matches = [&](const QString &pattern) {
            QStringList found;
            QSqlQuery q = db.exec(QStringLiteral("SELECT STOKADI FROM STOK WHERE ") +
                                      db.dialect().likeInsensitive(QStringLiteral("STOKADI"), QStringLiteral("?")) +
                                      QStringLiteral(" ORDER BY STOKKODU"),
                                  QVariantList{pattern});
            while (q.next())
                found << q.value(0).toString();
            return found;
        };
        // "%ı%" matches IŞIK and ıhlamur but not İnce kalem: dotless ı pairs with I, not with İ.
        QCOMPARE(matches(QStringLiteral("%ı%")), (QStringList{QStringLiteral("IŞIK"), QStringLiteral("ıhlamur")}));
        // "i%" matches only İnce kalem, because lowercase i pairs with İ and not with I.
        QCOMPARE(matches(QStringLiteral("i%")), QStringList{QStringLiteral("İnce kalem")});
        QCOMPARE(matches(QStringLiteral("%KALEM%")), QStringList{QStringLiteral("İnce kalem")});
        // upper must map i to İ and ı to I, giving "İNCE IŞIK" rather than a plain ASCII
        // uppercase.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ") + db.dialect().upper(QStringLiteral("?")), {QStringLiteral("ince ışık")}).toString(),
                 QStringLiteral("İNCE IŞIK"));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestSchema)
#include "test_schema.moc"
