// The shared data services: statement runners, transactions, stock balance, refresh-and-locate,
// and the connection guard.

#include "data/datamodule.h"
#include "data/databases.h"
#include "data/dberror.h"
#include "data/sharedstatements.h"
#include "data/transaction.h"
#include "support/testdatabases.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

using namespace stokdepo;
using namespace stokdepo::testing;

// Each slot builds its own TestCompany or TestServer and works against that alone, so no slot
// depends on rows or databases left by another.
class TestDataModule : public QObject {
    Q_OBJECT

    static int count(Connection &db, const QString &table)
    {
        // The table name is joined into the SQL text as it stands, so callers pass only fixed
        // table names from the tests, never outside input.
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    static void addDepot(Connection &db, const QString &code)
    {
        db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES (?, ?)"), {code, QStringLiteral("Ambar ") + code});
    }

private Q_SLOTS:
    void runnersOpenSelectsAndExecuteTheRest()
    {
        TestCompany company;
        DataModule dm(company.books());
        // Values are bound, so a quote in a name is just a character.
        dm.RunSql(QStringLiteral("INSERT INTO SATICI (KODU, UNVANI) VALUES (?, ?)"), {QStringLiteral("S1"), QStringLiteral("O'Neil Kırtasiye")});
        // A named ":kod" placeholder bound from a QVariantMap, where the insert above used
        // positional "?" values from a list.
        QSqlQuery &rows = dm.RunSql(QStringLiteral("select UNVANI from SATICI where KODU = :kod"), QVariantMap{{QStringLiteral("kod"), QStringLiteral("S1")}});
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("O'Neil Kırtasiye"));
        // The mixed-case "SeLeCt" checks that a select is recognised whatever its letter case, so
        // it comes back with a row to read rather than being executed as a write.
        QSqlQuery &second = dm.RunSql2(QStringLiteral("SeLeCt COUNT(*) FROM SATICI"));
        QVERIFY(second.next());
        QCOMPARE(second.value(0).toInt(), 1);
        // A statement the database rejects comes back as a thrown DbError, not as a query left in
        // a failed state.
        QVERIFY_THROWS_EXCEPTION(DbError, dm.RunSql(QStringLiteral("SELECT * FROM OLMAYAN_TABLO")));
    }

    void transactionModes()
    {
        TestCompany company;
        Connection &db = company.books();
        DataModule dm(db);

        // Only modes 0, 1 and 2 do anything: 1 and 2 with no transaction open, and any other
        // number, must leave the connection with no transaction.
        dm.SetTransaction(1); // commit with none open: nothing
        dm.SetTransaction(2); // roll back with none open: nothing
        dm.SetTransaction(7); // unknown mode: nothing
        QVERIFY(!db.inTransaction());

        dm.SetTransaction(0);
        // A second mode 0 while one is open joins it, so the single rollback below must undo depot
        // 01 and leave no transaction behind.
        dm.SetTransaction(0); // joins the open one
        addDepot(db, QStringLiteral("01"));
        dm.SetTransaction(2);
        QCOMPARE(count(db, QStringLiteral("DEPO")), 0);

        dm.SetTransaction(0);
        addDepot(db, QStringLiteral("02"));
        // Mode 1 commits, so depot 02 survives while the rolled-back depot 01 does not, giving the
        // count of 1.
        dm.SetTransaction(1);
        QVERIFY(!db.inTransaction());
        QCOMPARE(count(db, QStringLiteral("DEPO")), 1);
    }

    void guardRollsBackUnlessCommitted()
    {
        TestCompany company;
        Connection &db = company.books();
        try {
            // The guard opens the transaction, and leaving the scope without commit() must roll it
            // back.
            TransactionGuard guard(db);
            addDepot(db, QStringLiteral("01"));
            // The second insert throws before commit() is reached, so the rollback also takes away
            // the first depot 01; a count of 0 below proves both went.
            addDepot(db, QStringLiteral("01")); // duplicate code: the whole unit of work goes
            guard.commit();
        } catch (const DbError &error) {
            QCOMPARE(error.kind(), DbError::Kind::DuplicateKey);
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(count(db, QStringLiteral("DEPO")), 0);

        {
            TransactionGuard guard(db);
            addDepot(db, QStringLiteral("01"));
            guard.commit();
        }
        QCOMPARE(count(db, QStringLiteral("DEPO")), 1);
    }

    // A second workstation sees a commit at once, and nothing before it.
    void secondConnectionSeesCommittedWorkOnly()
    {
        TestCompany company;
        // A separate connection with its own name, opened on the same database; arm() has to come
        // first, as the unarmed-connection test shows.
        Connection other(QStringLiteral("ikinci"));
        other.arm();
        other.open(company.server().settings(), company.books().databaseName());

        company.books().begin();
        addDepot(company.books(), QStringLiteral("01"));
        // Inside the still-open transaction on books() the row is invisible to the other
        // connection; it appears only after the commit below.
        QCOMPARE(count(other, QStringLiteral("DEPO")), 0);
        company.books().commit();
        QCOMPARE(count(other, QStringLiteral("DEPO")), 1);
    }

    void fieldAsFloat_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("expected");
        // A null value and an empty string both read as 0.0 rather than failing, and text such as
        // "0.3" is parsed as a number.
        QTest::newRow("null") << QVariant() << 0.0;
        QTest::newRow("empty text") << QVariant(QString()) << 0.0;
        QTest::newRow("number") << QVariant(12.5) << 12.5;
        QTest::newRow("text number") << QVariant(QStringLiteral("0.3")) << 0.3;
    }
    void fieldAsFloat()
    {
        QFETCH(QVariant, value);
        QFETCH(double, expected);
        QCOMPARE(DataModule::FieldAsFloat(value), expected);
    }

    void stockBalance_data()
    {
        QTest::addColumn<QString>("depots");
        QTest::addColumn<double>("balance");
        // Depot 01 gets 10 and loses 4 to 02, giving 6; 02 gets 4 and issues 1, giving 3; "%"
        // covers all depots, where the transfer nets out to 10 - 1 = 9; 03 has no lines, giving 0.
        QTest::newRow("receiving depot after transfer") << "01" << 6.0;
        QTest::newRow("transfer target after issue") << "02" << 3.0;
        QTest::newRow("all depots") << "%" << 9.0;
        QTest::newRow("untouched depot") << "03" << 0.0;
    }
    // A receipt of 10 into 01, a transfer of 4 from 01 to 02, an issue of 1 from 02.
    void stockBalance()
    {
        QFETCH(QString, depots);
        QFETCH(double, balance);
        TestCompany company;
        Connection &db = company.books();
        const QString line = QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, GDEPO, CDEPO, ADET, DURUM) VALUES (?, ?, ?, ?, ?)");
        // A null QVariant carrying the QString type, so the empty GDEPO or CDEPO column is bound
        // as a typed NULL.
        const QVariant none(QMetaType::fromType<QString>());
        db.exec(line, {QStringLiteral("150010101"), QStringLiteral("01"), none, 10.0, QStringLiteral("GIRIS")});
        db.exec(line, {QStringLiteral("150010101"), QStringLiteral("02"), QStringLiteral("01"), 4.0, QStringLiteral("CIKIS")});
        db.exec(line, {QStringLiteral("150010101"), none, QStringLiteral("02"), 1.0, QStringLiteral("CIKIS")});
        // A line for a different stock code, so the 50 must be left out of every balance the cases
        // expect.
        db.exec(line, {QStringLiteral("150010102"), QStringLiteral("01"), none, 50.0, QStringLiteral("GIRIS")}); // another card

        DataModule dm(db);
        QCOMPARE(dm.stockBalance(depots, QStringLiteral("150010101")), balance);
        // StockBalanceSql() is only an expression, so "SELECT " is put in front and its ":depo"
        // and ":stok" parameters are bound by name; the result must equal stockBalance().
        QSqlQuery &q = dm.RunSql(QStringLiteral("SELECT ") + DataModule::StockBalanceSql(),
                                 QVariantMap{{QStringLiteral("depo"), depots}, {QStringLiteral("stok"), QStringLiteral("150010101")}});
        QVERIFY(q.next());
        QCOMPARE(DataModule::FieldAsFloat(q.value(0)), balance);
    }

    void refreshAndLocate()
    {
        TestCompany company;
        Connection &db = company.books();
        for (const char *code : {"01", "02", "03"})
            addDepot(db, QString::fromLatin1(code));
        DataModule dm(db);
        QSqlQueryModel model;
        // The model gets its query with a bound "?" value, so a refresh must re-run it with that
        // binding kept.
        model.setQuery(db.queryForModel(QStringLiteral("SELECT * FROM DEPO WHERE KODU <> ? ORDER BY KODU"), {QStringLiteral("99")}));
        const auto codeAt = [&](int row) { return model.record(row).value(QStringLiteral("KODU")).toString(); };

        // Before this, row 1 holds depot 02; with 00 sorting first, 02 moves to row 2, and
        // RefreshAndLocate must follow it by its ID rather than keep row 1.
        db.exec(QStringLiteral("INSERT INTO DEPO (KODU) VALUES (?)"), {QStringLiteral("00")}); // moves every row down
        int row = dm.RefreshAndLocate(model, QStringLiteral("ID"), 1);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(codeAt(row), QStringLiteral("02"));

        db.exec(QStringLiteral("DELETE FROM DEPO WHERE KODU = ?"), {QStringLiteral("02")}); // gone: first row
        // The row that was located has been deleted, so no ID matches and the result falls back to
        // row 0.
        row = dm.RefreshAndLocate(model, QStringLiteral("ID"), row);
        QCOMPARE(row, 0);

        db.exec(QStringLiteral("DELETE FROM DEPO"));
        // With no rows left, nothing can be located and -1 is returned.
        QCOMPARE(dm.RefreshAndLocate(model, QStringLiteral("ID"), 0), -1);
    }

    void unarmedConnectionNeverConnects()
    {
        TestServer server;
        Connection idle(QStringLiteral("bag"));
        try {
            // Without arm() the open must throw a Connection-kind DbError, even with
            // CreateIfMissing.
            idle.open(server.settings(), server.settings().companyListDb, Connection::OpenMode::CreateIfMissing);
            QFAIL("an unarmed connection connected");
        } catch (const DbError &error) {
            QCOMPARE(error.kind(), DbError::Kind::Connection);
        }
        QVERIFY(!idle.isOpen());
        // Besides not opening, the failed call must not have created the company list database on
        // the server.
        QVERIFY(!databaseExists(server.settings(), server.settings().companyListDb));
    }

    void databaseNamesCannotBePathsOrSql_data()
    {
        QTest::addColumn<QString>("name");
        // Each name here has a path step, SQL quoting, a blank, a space or a non-ASCII letter, and
        // createEmptyDatabase must reject every one with a DbError.
        QTest::newRow("path") << "../etc/x";
        QTest::newRow("quote") << "a\"; DROP DATABASE x; --";
        QTest::newRow("blank") << "";
        QTest::newRow("space") << "demo 2026";
        QTest::newRow("turkish letter") << "şirket";
    }
    void databaseNamesCannotBePathsOrSql()
    {
        QFETCH(QString, name);
        TestServer server;
        QVERIFY_THROWS_EXCEPTION(DbError, createEmptyDatabase(server.settings(), name));
    }

    void sharedStatementsRunOnAnEmptyCompany()
    {
        TestCompany company;
        const QVariantMap card{{QStringLiteral("STOKKODU"), QStringLiteral("150010101")}};
        // Statements without parameters; each must run on a freshly created company with no rows,
        // since exec throws a DbError on any error.
        for (const QString &sql : {statements::institution(), statements::stockCards(), statements::entryVoucherHeaders(),
                                   statements::exitVoucherHeaders(), statements::requestVoucherHeaders(), statements::movementLines(),
                                   statements::requestLines(), statements::persons(), statements::accounts(),
                                   statements::reportDefinitions(), statements::cardsWithMovements()})
            company.books().exec(sql);
        // These statements are run with the map's named STOKKODU value bound, for a card that has
        // no rows.
        for (const QString &sql : {statements::receiptsOfCard(), statements::issuesOfCard(), statements::movementsOfCard(),
                                   statements::detailOfCard(), statements::receiptLinesWithSupplier(), statements::issueLinesWithDetails()})
            company.books().exec(sql, card);
    }

    void institutionStatementNamesTheSignatories()
    {
        TestCompany company;
        Connection &db = company.books();
        db.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (?, ?, ?)"), {3, QStringLiteral("Ayşe Kaya"), QStringLiteral("Harcama Yetkilisi")});
        // HARCAMAYET holds 3, the KODU of the ISIM row above, which is how the signatory's name
        // and title are reached.
        db.exec(QStringLiteral("INSERT INTO SIRKET (KURUMUNVANI, HARCAMAYET) VALUES (?, ?)"), {QStringLiteral("Deneme Müdürlüğü"), 3});
        QSqlQuery row = db.exec(statements::institution());
        QVERIFY(row.next());
        QCOMPARE(row.record().value(QStringLiteral("HAR_YET_ADI")).toString(), QStringLiteral("Ayşe Kaya"));
        QCOMPARE(row.record().value(QStringLiteral("HAR_YET_UNVAN")).toString(), QStringLiteral("Harcama Yetkilisi"));
        // No MUH_YET value was set, yet the company row still comes back with that name as null,
        // so a missing signatory must not drop the row.
        QVERIFY(row.record().value(QStringLiteral("MUH_YET_ADI")).isNull());
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestDataModule)
#include "test_datamodule.moc"
