// Schema versions: ordered steps that commit with their version bump, and a database newer than the
// program opened for reading only.

#include "core/company/databases.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/schema/ddl.h"
#include "core/schema/depotstocktotals.h"
#include "core/schema/migrations.h"
#include "support/testdatabases.h"

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

Schema smallSchema()
{
    Schema schema;
    schema.tables.push_back(Table(QStringLiteral("NOT_DEFTERI"),
                                  {Column{QStringLiteral("ID"), ColumnType::Identity, 0, {}, false},
                                   Column{QStringLiteral("METIN"), ColumnType::VarChar, 20, {}, false}}));
    return schema;
}

// Version 1 is the small schema; version 2 adds a column; version 3 (optional) fails half-way.
SchemaPlan plan(int upTo, bool failingThirdStep = false)
{
    // The plan keeps only a pointer to its schema (&schema below), so the Schema must outlive
    // every plan this function returns; a function-local static is built once on first call and
    // lives until the program ends, so all plans share it.
    static const Schema schema = smallSchema();
    // The version-2 step is added even to plan(1); the target version upTo decides how far migrate
    // goes. On a version-1 database, migrate with plan(2) runs exactly one step, and with plan(1)
    // it runs none.
    SchemaPlan p{QStringLiteral("deneme"), &schema, upTo, {}};
    p.migrations.push_back({2,
                            QStringLiteral("tarih sütunu"),
                            [](Connection &db) {
                                // The step both changes the table and writes a row, so a test can
                                // see that the DDL and the data change were committed together
                                // with the version bump to 2.
                                db.exec(QStringLiteral("ALTER TABLE NOT_DEFTERI ADD COLUMN TARIH DATE"));
                                db.exec(QStringLiteral("INSERT INTO NOT_DEFTERI (METIN) VALUES (?)"), {QStringLiteral("göç 2")});
                            },
                            {}});
    // The third step creates YARIM and then inserts into a table that does not exist, so it throws
    // after doing part of its work. failedStepLeavesTheLastWholeVersion expects YARIM to be absent
    // afterwards, so the whole step has to be undone.
    if (failingThirdStep)
        p.migrations.push_back({3,
                                QStringLiteral("yarım kalan"),
                                [](Connection &db) {
                                    db.exec(QStringLiteral("CREATE TABLE YARIM (A INTEGER)"));
                                    db.exec(QStringLiteral("INSERT INTO OLMAYAN_TABLO (A) VALUES (1)"));
                                },
                                {}});
    return p;
}

} // namespace

class TestMigrations : public QObject {
    Q_OBJECT

    struct Fresh {
        // server is declared before db, so it is constructed first and is usable in the
        // constructor body; members are destroyed in reverse order, so db goes before server.
        TestServer server;
        Connection db{QStringLiteral("bag")};
        Fresh()
        {
            // Each Fresh gets its own uniquely named database, so the test slots do not see one
            // another's tables. The database is created empty before open() is called on it.
            const QString name = server.uniqueName();
            createEmptyDatabase(server.settings(), name);
            db.arm();
            db.open(server.settings(), name);
        }
    };

private Q_SLOTS:
    void olderDatabaseIsBroughtUpToDateStepByStep()
    {
        Fresh f;
        createSchema(f.db, plan(1));
        f.db.exec(QStringLiteral("INSERT INTO NOT_DEFTERI (METIN) VALUES (?)"), {QStringLiteral("eski kayıt")});
        // createSchema with plan(1) builds the small schema and stamps version 1, even though the
        // plan also carries the version-2 step.
        QCOMPARE(readSchemaVersion(f.db), 1);

        // migrate returns the number of steps it ran: one step, from version 1 to version 2.
        QCOMPARE(migrate(f.db, plan(2)), 1);
        QCOMPARE(readSchemaVersion(f.db), 2);
        // The column list is upper-cased before the search because engines may report identifiers
        // in a different case (PostgreSQL folds unquoted names to lower case).
        QVERIFY(existingColumns(f.db, QStringLiteral("NOT_DEFTERI")).join(',').toUpper().contains(QStringLiteral("TARIH")));
        // The 2 rows are the row inserted before the upgrade plus the one the version-2 step
        // inserts itself.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM NOT_DEFTERI")).toInt(), 2); // nothing lost
        QCOMPARE(migrate(f.db, plan(2)), 0);                                                  // already current
    }

    void failedStepLeavesTheLastWholeVersion()
    {
        Fresh f;
        createSchema(f.db, plan(1));
        // Step 2 succeeds and commits. Step 3 then throws at its insert into OLMAYAN_TABLO, and
        // the DbError reaches the caller.
        QVERIFY_THROWS_EXCEPTION(DbError, migrate(f.db, plan(3, true)));
        // The version is 2, not 1 or 3: each step commits together with its own version bump, so a
        // later failure does not undo a step that already finished.
        QCOMPARE(readSchemaVersion(f.db), 2);
        QVERIFY(!relationExists(f.db, QStringLiteral("YARIM")));
        // No transaction is left open after the exception, so the connection can go on being used
        // normally.
        QVERIFY(!f.db.inTransaction());
    }

    void emptyDatabaseGetsTheWholeSchema()
    {
        Fresh f;
        // A database with no version record at all reads as version 0, so migrate builds the whole
        // company schema from nothing.
        QCOMPARE(readSchemaVersion(f.db), 0);
        migrate(f.db, SchemaPlan::company());
        QCOMPARE(readSchemaVersion(f.db), SchemaPlan::company().currentVersion);
        QVERIFY(relationExists(f.db, QStringLiteral("STOKHAREKET")));
    }

    // A company database of the first version (without the costing trace) is brought up to date.
    void companyDatabaseOfTheFirstVersion()
    {
        Fresh f;
        createSchema(f.db, SchemaPlan::company());
        // Dropping CIKISLOT and stamping version 1 turns a current database into one shaped like
        // the first version. The STOK row checks that the upgrade keeps existing data.
        f.db.exec(QStringLiteral("DROP TABLE CIKISLOT"));
        f.db.exec(QStringLiteral("UPDATE schema_version SET version = 1"));
        f.db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU) VALUES (?)"), {QStringLiteral("150010101")});

        // prepareOnOpen returns true here because the books can be upgraded and written. On a
        // newer database it returns false instead (see newerDatabaseIsNotWritten).
        QVERIFY(prepareOnOpen(f.db, SchemaPlan::company()));
        QCOMPARE(readSchemaVersion(f.db), SchemaPlan::company().currentVersion);
        QVERIFY(relationExists(f.db, QStringLiteral("CIKISLOT")));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 1);
    }

    // Books from before the running totals (PostgreSQL) get them, filled from the lines they hold,
    // whether they are brought up step by step or adopted without a version.
    void runningTotalsComeWithTheUpgrade_data()
    {
        QTest::addColumn<QString>("stamp");
        // The two rows reach the upgrade by different paths: a stamped version 6 is brought up
        // step by step, and a database without schema_version is adopted without a version.
        QTest::newRow("version 6") << QStringLiteral("UPDATE schema_version SET version = 6");
        QTest::newRow("no version") << QStringLiteral("DROP TABLE schema_version");
    }
    void runningTotalsComeWithTheUpgrade()
    {
        QFETCH(QString, stamp);
        Fresh f;
        createSchema(f.db, SchemaPlan::company());
        // The totals exist only where keepsDepotStockTotals is true; on SQLite the row is skipped
        // rather than failed.
        if (!keepsDepotStockTotals(f.db))
            QSKIP("SQLite books keep no totals");
        // CASCADE also drops the objects that depend on each function, such as its triggers.
        // Together with dropping the table, this leaves books without any of the totals machinery.
        f.db.exec(QStringLiteral("DROP FUNCTION DEPOSTOKTOPLAM_SATIRLAR() CASCADE"));
        f.db.exec(QStringLiteral("DROP FUNCTION DEPOSTOKTOPLAM_SATIR() CASCADE"));
        f.db.exec(QStringLiteral("DROP TABLE DEPOSTOKTOPLAM"));
        f.db.exec(stamp);
        // G1 receives 10 into depot 01. C1 moves 4 out of 01 into 02 (CDEPO '01', GDEPO '02').
        f.db.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, CDEPO, ADET, FIYAT, DURUM) VALUES "
                                 "('G1', '2026-03-01', '150010101', '01', NULL, 10, 2, 'GIRIS'), "
                                 "('C1', '2026-03-02', '150010101', '02', '01', 4, 2, 'CIKIS')"));

        QVERIFY(prepareOnOpen(f.db, SchemaPlan::company()));
        QCOMPARE(readSchemaVersion(f.db), SchemaPlan::company().currentVersion);
        // For depot 01, GIREN − CIKAN = 10 − 4 = 6. This shows the upgrade filled the new table
        // from the lines already in STOKHAREKET.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT GIREN - CIKAN FROM DEPOSTOKTOPLAM WHERE DEPO = '01'")).toDouble(), 6.0);
        f.db.exec(QStringLiteral("DELETE FROM STOKHAREKET WHERE FISNO = 'C1'")); // the triggers are there too
        // An empty difference list means the stored totals agree with what the remaining lines
        // give.
        QVERIFY(depotStockTotalsDifferences(f.db).isEmpty());
        // With C1 removed, the trigger takes 4 off CIKAN, so depot 01 is back to 10 − 0 = 10.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT GIREN - CIKAN FROM DEPOSTOKTOPLAM WHERE DEPO = '01'")).toDouble(), 10.0);
    }

    // Indexes that suit one engine only: new books get them on that engine, older books from the
    // step that adds them, and the other engine never; the step may run on books that have one already.
    void engineIndexesAdded_data()
    {
        // olderVersion is the version whose step adds the indexes; stamping it makes that step run
        // again on the next open.
        QTest::addColumn<int>("olderVersion");
        QTest::addColumn<QString>("suffix"); // IX_STOKHAREKET_GDEPO_<suffix>, IX_STOKHAREKET_CDEPO_<suffix>
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<bool>("onSqlite");
        // On the DEGER row only the CDEPO index is dropped, so the step runs on books that already
        // have the GDEPO one.
        QTest::newRow("stock value's, SQLite only, one there already") << 4 << "DEGER" << QStringList{"CDEPO"} << true;
        QTest::newRow("count sheet's, PostgreSQL only") << 5 << "ADET" << QStringList{"GDEPO", "CDEPO"} << false;
        QTest::newRow("count sheet's, PostgreSQL only, one there already") << 5 << "ADET" << QStringList{"CDEPO"} << false;
    }
    void engineIndexesAdded()
    {
        QFETCH(int, olderVersion);
        QFETCH(QString, suffix);
        QFETCH(QStringList, missing);
        QFETCH(bool, onSqlite);
        Fresh f;
        createSchema(f.db, SchemaPlan::company());
        const bool sqlite = f.db.dialect().isSqlite();
        // The expected count is 2 only when the running engine matches the row's engine. The other
        // engine must end with 0, both before and after the upgrade.
        const int expected = sqlite == onSqlite ? 2 : 0;
        const auto indexes = [&] {
            QStringList names;
            const QStringList wanted{QStringLiteral("IX_STOKHAREKET_GDEPO_") + suffix, QStringLiteral("IX_STOKHAREKET_CDEPO_") + suffix};
            // sqlite_master keeps index names as written. pg_indexes holds them folded to lower
            // case, so on PostgreSQL the wanted names are lowered before binding.
            QSqlQuery q = f.db.exec(sqlite ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name IN (?, ?)")
                                           : QStringLiteral("SELECT indexname FROM pg_indexes WHERE indexname IN (?, ?)"),
                                    sqlite ? QVariantList{wanted[0], wanted[1]} : QVariantList{wanted[0].toLower(), wanted[1].toLower()});
            while (q.next())
                names << q.value(0).toString();
            return names;
        };
        // Freshly created books already have both indexes on the matching engine.
        QCOMPARE(indexes().size(), expected);
        for (const QString &depot : missing)
            f.db.exec(QStringLiteral("DROP INDEX IF EXISTS IX_STOKHAREKET_%1_%2").arg(depot, suffix));
        // Example: on the matching engine with one index missing, 2 − 1 = 1 index is left. On the
        // other engine the count stays 0.
        QCOMPARE(indexes().size(), expected == 0 ? 0 : 2 - int(missing.size()));
        f.db.exec(QStringLiteral("UPDATE schema_version SET version = ?"), {olderVersion});
        QVERIFY(prepareOnOpen(f.db, SchemaPlan::company()));
        QCOMPARE(readSchemaVersion(f.db), SchemaPlan::company().currentVersion);
        // After the step both indexes are back, including the one that was never dropped, and the
        // other engine still has none.
        QCOMPARE(indexes().size(), expected);
    }

    // Stock codes written with dots become digits in the cards and everything that names them; a
    // dotted code whose digits another card has refuses the whole step and leaves the books as they were.
    void stockCodesBecomeDigits_data()
    {
        QTest::addColumn<QString>("otherCard");
        QTest::addColumn<bool>("converted");
        // 150010119 differs from the digits of the dotted code, so nothing clashes. 150010118 is
        // exactly those digits, so the conversion has to refuse.
        QTest::newRow("dotted codes converted") << QStringLiteral("150010119") << true;
        QTest::newRow("clash with a digit card") << QStringLiteral("150010118") << false;
    }
    void stockCodesBecomeDigits()
    {
        QFETCH(QString, otherCard);
        QFETCH(bool, converted);
        Fresh f;
        createSchema(f.db, SchemaPlan::company());
        // Version 3 makes the step that rewrites dotted codes run on the next open.
        f.db.exec(QStringLiteral("UPDATE schema_version SET version = 3"));
        const QString dotted = QStringLiteral("150.01.0118");
        // The dotted code is written into every table that names a stock code, so the test can
        // check that each table is converted, or that none is.
        f.db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES (?, 'Kağıt'), (?, 'Kalem')"), {dotted, otherCard});
        f.db.exec(QStringLiteral("INSERT INTO STOKALT (ID, STOKKODU) VALUES (1, ?)"), {dotted});
        f.db.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, STOKKODU, ADET) VALUES ('1', ?, 5), ('2', ?, -2), ('3', ?, 1)"),
                  {dotted, dotted, otherCard});
        f.db.exec(QStringLiteral("INSERT INTO ISTEKHAREKET (FISNO, STOKKODU) VALUES ('1', ?)"), {dotted});
        f.db.exec(QStringLiteral("INSERT INTO CIKISLOT (STOKKODU, CIKISID, GIRISID, ADET) VALUES (?, 2, 1, 2)"), {dotted});
        f.db.exec(QStringLiteral("INSERT INTO SAYIM (STOKKODU) VALUES (?)"), {dotted});

        // The table name is formatted into the statement while the code is bound as a parameter;
        // the function returns the number of rows naming that code.
        const auto codesIn = [&](const QString &table, const QString &code) {
            return f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE STOKKODU = ?").arg(table), {code}).toInt();
        };
        if (converted) {
            QVERIFY(prepareOnOpen(f.db, SchemaPlan::company()));
            QCOMPARE(readSchemaVersion(f.db), SchemaPlan::company().currentVersion);
        } else {
            // On a clash, migrate throws and the version stays 3. The whole step was rolled back,
            // not just the card table.
            QVERIFY_THROWS_EXCEPTION(DbError, migrate(f.db, SchemaPlan::company()));
            QCOMPARE(readSchemaVersion(f.db), 3);
        }
        // After conversion every table must name the digit form; after a refusal every table must
        // still name the dotted form.
        const QString expected = converted ? QStringLiteral("150010118") : dotted;
        // STOKHAREKET expects 2 rows because lines '1' and '2' name the dotted code, while line
        // '3' belongs to otherCard.
        const QList<QPair<QString, int>> counts{{QStringLiteral("STOK"), 1},        {QStringLiteral("STOKALT"), 1},
                                                {QStringLiteral("STOKHAREKET"), 2}, {QStringLiteral("ISTEKHAREKET"), 1},
                                                {QStringLiteral("CIKISLOT"), 1},    {QStringLiteral("SAYIM"), 1}};
        for (const auto &[table, count] : counts)
            QVERIFY2(codesIn(table, expected) == count, qPrintable(table));
        QCOMPARE(codesIn(QStringLiteral("STOKHAREKET"), otherCard), 1);
        // After conversion no card keeps a dot; after a refusal the one dotted card is still
        // there.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE STOKKODU LIKE '%.%'")).toInt(), converted ? 0 : 1);
    }

    // Receipts stored unrounded by older versions get their amounts to the kuruş, and the entry
    // headers the sums of their lines and the words; exit lines are left to the next re-cost.
    void receiptAmountsAreRoundedToTheKurus()
    {
        Fresh f;
        createSchema(f.db, SchemaPlan::company());
        // Stamping version 2 makes the rounding step run over lines that were stored unrounded.
        f.db.exec(QStringLiteral("UPDATE schema_version SET version = 2"));
        // Each line stores TUTAR = quantity × price and KDVTUTAR = 18% of that, both unrounded,
        // and the lambda returns the new row's ID.
        const auto line = [&](const char *number, const char *direction, const char *origin, double quantity, double price) {
            const double amount = quantity * price;
            return f.db.insertReturningId(
                QStringLiteral("INSERT INTO STOKHAREKET (FISNO, DURUM, AYIR, STOKKODU, ADET, FIYAT, KDVORAN, TUTAR, KDVTUTAR) "
                               "VALUES (?, ?, ?, 'A', ?, ?, 18, ?, ?)"),
                {QLatin1String(number), QLatin1String(direction), QLatin1String(origin), quantity, price, amount, amount * 0.18});
        };
        const int first = line("0000001", "GIRIS", "GFISI", 7, 1.005);    // 7,035 -> 7,04; VAT 1,2672 -> 1,27
        const int second = line("0000001", "GIRIS", "GFISI", 3, 33.3333); // 99,9999 -> 100,00; VAT 18,00
        const int opening = line("DEVIR", "GIRIS", "DFISI", 1, 0.125);    // 0,13; VAT 0,0234 -> 0,02
        const int issue = line("0000001", "CIKIS", "CFISI", 1, 0.125);
        // The header holds the unrounded sums of the two GIRIS lines numbered 0000001: 7.035 +
        // 99.9999 = 107.0349 and 1.2663 + 17.999982 ≈ 19.266, with a grand total of 126.3009. The
        // DEVIR line is numbered differently and is not part of this header.
        f.db.exec(QStringLiteral(
            "INSERT INTO STOKFIS (FISNO, DURUM, TUTAR, TUTARKDV, GTOPLAM, YAZI) VALUES ('0000001', 'GIRIS', 107.0349, 19.266, "
            "126.3009, 'yüzyirmialtı TL otuz KR')"));

        QVERIFY(prepareOnOpen(f.db, SchemaPlan::company()));
        const auto amounts = [&](int id) {
            QSqlQuery q = f.db.exec(QStringLiteral("SELECT TUTAR, KDVTUTAR FROM STOKHAREKET WHERE ID = ?"), {id});
            q.next();
            return std::make_pair(q.value(0).toDouble(), q.value(1).toDouble());
        };
        QCOMPARE(amounts(first), std::make_pair(7.04, 1.27));
        QCOMPARE(amounts(second), std::make_pair(100.0, 18.0));
        QCOMPARE(amounts(opening), std::make_pair(0.13, 0.02));
        QCOMPARE(amounts(issue).first, 0.125); // the re-cost's business
        QSqlQuery header = f.db.exec(QStringLiteral("SELECT TUTAR, TUTARKDV, GTOPLAM, YAZI FROM STOKFIS"));
        QVERIFY(header.next());
        // The header sums are rebuilt from the rounded lines: 7.04 + 100.00 = 107.04, VAT 1.27 +
        // 18.00 = 19.27, and grand total 126.31.
        QCOMPARE(header.value(0).toDouble(), 107.04);
        QCOMPARE(header.value(1).toDouble(), 19.27);
        QCOMPARE(header.value(2).toDouble(), 126.31);
        // The words are rewritten to follow the new grand total, so the kuruş part changes from
        // otuz to otuzbir.
        QCOMPARE(header.value(3).toString(), QStringLiteral("yüzyirmialtı TL otuzbir KR"));
    }

    // Books that have the tables but no version record are checked, then stamped and brought up to
    // date, with the indexes they lack; books that differ are refused with what differs, and left
    // exactly as they were.
    void unversionedBooksAreAdoptedOrRefused_data()
    {
        QTest::addColumn<QStringList>("change");      // applied to a whole company database
        QTest::addColumn<QStringList>("differences"); // empty: adopted
        // Dropping only the version record leaves books that match the schema exactly, so they are
        // adopted.
        QTest::newRow("tables match") << QStringList{"DROP TABLE schema_version"} << QStringList{};
        // Parts that a later version adds (a table, a view, indexes) do not block adoption; the
        // upgrade creates them.
        QTest::newRow("without the costing trace of a later version")
            << QStringList{"DROP TABLE schema_version", "DROP TABLE CIKISLOT"} << QStringList{};
        QTest::newRow("without a view") << QStringList{"DROP TABLE schema_version", "DROP VIEW TasinirSayimDokumCetveli"} << QStringList{};
        QTest::newRow("without some indexes")
            << QStringList{"DROP TABLE schema_version", "DROP INDEX IX_STOKHAREKET_GIRIS", "DROP INDEX IX_CIKISLOT_STOKKODU"}
            << QStringList{};
        // A missing table that the first version already had is a difference, and the refusal
        // message names it.
        QTest::newRow("a table missing") << QStringList{"DROP TABLE schema_version", "DROP TABLE ISIM"} << QStringList{"ISIM tablosu yok."};
        // DEPO is recreated with only two columns, so the message has to name the table and a
        // missing column, H_KODU.
        QTest::newRow("columns missing") << QStringList{"DROP TABLE schema_version", "DROP TABLE DEPO",
                                                        "CREATE TABLE DEPO (KODU VARCHAR(10), ADI VARCHAR(40))"}
                                         << QStringList{"DEPO tablosunda", "H_KODU"};
    }
    void unversionedBooksAreAdoptedOrRefused()
    {
        QFETCH(QStringList, change);
        QFETCH(QStringList, differences);
        Fresh f;
        createSchema(f.db, SchemaPlan::company());
        for (const QString &statement : change)
            f.db.exec(statement);
        // The STOK row is checked in both branches: adoption keeps it, and so does a refusal.
        f.db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU) VALUES (?)"), {QStringLiteral("150010101")});

        if (differences.isEmpty()) {
            QVERIFY(prepareOnOpen(f.db, SchemaPlan::company()));
            QCOMPARE(readSchemaVersion(f.db), SchemaPlan::company().currentVersion);
            for (const char *relation : {"CIKISLOT", "TasinirSayimDokumCetveli"})
                QVERIFY(relationExists(f.db, QLatin1String(relation)));
            // Index names are compared in lower case. SQLite keeps the case as written, so its
            // name is lowered in the query, while pg_indexes already holds lower case.
            for (const char *index : {"ix_stokhareket_giris", "ix_cikislot_stokkodu"})
                QCOMPARE(f.db
                             .scalar(f.db.dialect().isSqlite()
                                         ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND lower(name) = ?")
                                         : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?"),
                                     {QString::fromLatin1(index)})
                             .toInt(),
                         1);
            QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 1);
            return;
        }
        try {
            prepareOnOpen(f.db, SchemaPlan::company());
            QFAIL("books that differ from the schema were opened");
        } catch (const DbError &error) {
            const QString message = error.message();
            QVERIFY2(message.contains(QStringLiteral("schema_version")), qPrintable(message));
            for (const QString &part : differences)
                QVERIFY2(message.contains(part), qPrintable(message));
            // The message must not contain "already exists". That shows the refusal comes from the
            // check, before any attempt to create objects the books already hold.
            QVERIFY2(!message.contains(QStringLiteral("already exists")), qPrintable(message));
        }
        // The refused books get no version record, so they are left exactly as they were.
        QVERIFY(!relationExists(f.db, QStringLiteral("schema_version")));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 1);
    }

    void newerDatabaseIsNotWritten()
    {
        Fresh f;
        // The database is stamped version 2 while the program's plan only reaches version 1, so
        // the database is newer than the program.
        createSchema(f.db, plan(2));
        f.db.exec(QStringLiteral("INSERT INTO NOT_DEFTERI (METIN) VALUES (?)"), {QStringLiteral("yeni sürüm")});

        try {
            migrate(f.db, plan(1));
            QFAIL("a newer database was migrated");
        } catch (const DbError &error) {
            // The error kind is SchemaTooNew, not a generic failure; its message asks the user to
            // update the program.
            QCOMPARE(error.kind(), DbError::Kind::SchemaTooNew);
            QVERIFY(error.message().contains(QStringLiteral("güncelleyin")));
        }

        // prepareOnOpen returns false and switches the connection to read-only instead of
        // throwing.
        QVERIFY(!prepareOnOpen(f.db, plan(1)));
        QVERIFY(f.db.isReadOnly());
        QVERIFY_THROWS_EXCEPTION(DbError, f.db.ensureWritable());
        QVERIFY_THROWS_EXCEPTION(DbError, TransactionGuard{f.db});
        // Even a statement that bypasses the program's own check is refused by the engine.
        QVERIFY_THROWS_EXCEPTION(DbError, f.db.exec(QStringLiteral("DELETE FROM NOT_DEFTERI")));
        // The refused DELETE removed nothing, so the one row is still there.
        QCOMPARE(f.db.scalar(QStringLiteral("select COUNT(*) from NOT_DEFTERI")).toInt(), 1);
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestMigrations)
#include "test_migrations.moc"
