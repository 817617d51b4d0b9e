// The database services every part shares: the transaction guard, what a second connection sees,
// the stock balance, the connection guard, the shared statements and the bulk writer.

#include "core/company/databases.h"
#include "core/costing/stockbalance.h"
#include "core/db/bulkwriter.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/schema/sharedstatements.h"
#include "support/testdatabases.h"

#include <QHash>
#include <QSqlRecord>

using namespace stokdepo;
using namespace stokdepo::testing;

// Each slot creates its own TestCompany or TestServer, so the cases do not share any database
// state.
class TestDatabaseServices : public QObject {
    Q_OBJECT

    static int count(Connection &db, const QString &table) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
    // The name is made from the code alone, so two calls with the same code clash on KODU, which
    // the guard test relies on.
    static void addDepot(Connection &db, const QString &code)
    {
        db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES (?, ?)"), {code, QStringLiteral("Ambar ") + code});
    }

private Q_SLOTS:
    void guardRollsBackUnlessCommitted()
    {
        TestCompany company;
        Connection &db = company.books();
        try {
            // Leaving this scope through the exception without commit() must make the guard roll
            // the transaction back.
            TransactionGuard guard(db);
            addDepot(db, QStringLiteral("01"));
            // The duplicate throws a DuplicateKey DbError before commit(), so both inserts are
            // undone and the count below stays 0.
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
        Connection other(QStringLiteral("ikinci"));
        // arm() before open(); without it the connection refuses to connect, as the
        // unarmed-connection test checks.
        other.arm();
        other.open(company.server().settings(), company.books().databaseName());

        company.books().begin();
        addDepot(company.books(), QStringLiteral("01"));
        // The insert is still uncommitted on books(), so the second connection must count 0 until
        // the commit below.
        QCOMPARE(count(other, QStringLiteral("DEPO")), 0);
        company.books().commit();
        QCOMPARE(count(other, QStringLiteral("DEPO")), 1);
    }

    void stockBalance_data()
    {
        QTest::addColumn<QString>("depots");
        QTest::addColumn<double>("balance");
        // For 01, +10 received and -4 transferred out gives 6; for 02, +4 in and -1 issued gives
        // 3; "%" takes all depots, where the transfer cancels, giving 9; 03 gives 0.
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
        // A null QVariant with the QString type, so the missing depot side is bound as a typed
        // NULL.
        const QVariant none(QMetaType::fromType<QString>());
        db.exec(line, {QStringLiteral("150010101"), QStringLiteral("01"), none, 10.0, QStringLiteral("GIRIS")});
        db.exec(line, {QStringLiteral("150010101"), QStringLiteral("02"), QStringLiteral("01"), 4.0, QStringLiteral("CIKIS")});
        db.exec(line, {QStringLiteral("150010101"), none, QStringLiteral("02"), 1.0, QStringLiteral("CIKIS")});
        // A second stock code whose 50 must not leak into any balance asked for 150010101.
        db.exec(line, {QStringLiteral("150010102"), QStringLiteral("01"), none, 50.0, QStringLiteral("GIRIS")}); // another card

        // The same balance the data rows give, reached through StockBalance rather than a
        // statement.
        QCOMPARE(StockBalance(db).of(depots, QStringLiteral("150010101")), balance);
    }

    void unarmedConnectionNeverConnects()
    {
        TestServer server;
        Connection idle(QStringLiteral("bag"));
        try {
            // Unarmed, the open must fail with a Connection-kind DbError even though
            // CreateIfMissing is asked for.
            idle.open(server.settings(), server.settings().companyListDb, Connection::OpenMode::CreateIfMissing);
            QFAIL("an unarmed connection connected");
        } catch (const DbError &error) {
            QCOMPARE(error.kind(), DbError::Kind::Connection);
        }
        QVERIFY(!idle.isOpen());
        // The failed open must leave no company list database behind on the server.
        QVERIFY(!databaseExists(server.settings(), server.settings().companyListDb));
    }

    void databaseNamesCannotBePathsOrSql_data()
    {
        QTest::addColumn<QString>("name");
        // A path step, an SQL quote, a blank, a space and a non-ASCII letter: createEmptyDatabase
        // must throw a DbError for each.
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
        // Each parameterless statement is run on an empty company and must not throw.
        for (const QString &sql :
             {statements::institution(), statements::stockCards(), statements::entryVoucherHeaders(), statements::exitVoucherHeaders(),
              statements::requestVoucherHeaders(), statements::movementLines(), statements::requestLines(), statements::persons(),
              statements::accounts(), statements::reportDefinitions(), statements::cardsWithMovements()})
            company.books().exec(sql);
        // The card statements take a named STOKKODU parameter, bound here from the map for a card
        // with no rows.
        for (const QString &sql : {statements::receiptsOfCard(), statements::issuesOfCard(), statements::movementsOfCard(),
                                   statements::detailOfCard(), statements::receiptLinesWithSupplier(), statements::issueLinesWithDetails()})
            company.books().exec(sql, card);
    }

    // Few rows go as arrays, many as COPY on PostgreSQL (on SQLite one or many rows to a statement):
    // either way what is read back is what was written, texts with the characters those formats
    // escape included, and nulls stay null. A writer that writes as it goes (SQLite, in parts)
    // writes every row once, in the order added.
    void bulkWriterRoundTrip_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rowsPerWrite");
        // The many-row cases: 3001 is three parts of 1000 plus one row, and 42 parts of 70 plus
        // 61, so a short last part is always left for flush().
        QTest::newRow("a few rows") << 7 << 0;
        QTest::newRow("many rows") << 3001 << 0;
        QTest::newRow("many rows, in parts") << 3001 << 1000;
        QTest::newRow("many rows, in small parts") << 3001 << 70;
    }
    void bulkWriterRoundTrip()
    {
        QFETCH(int, rows);
        QFETCH(int, rowsPerWrite);
        TestCompany company;
        Connection &db = company.books();
        // Seven values that cycle with the row number: a tab, a backslash, quotes with braces and
        // a comma, line breaks, Turkish letters, the text \N that PostgreSQL's COPY text format
        // uses for null, and a null string.
        const QStringList awkward{QStringLiteral("tab\there"),
                                  QStringLiteral("back\\slash"),
                                  QStringLiteral("\"quoted\", {a,b}"),
                                  QStringLiteral("two\nlines\r"),
                                  QStringLiteral("ŞĞÜİÖÇ ığ"),
                                  QStringLiteral("\\N"),
                                  QString()};
        // code(row) picks awkward[row % 7], so rows 6, 13, 20 and so on get the null string.
        const auto code = [&](int row) { return awkward.at(row % awkward.size()); };
        using T = BulkWriter::Type;
        {
            TransactionGuard guard(db);
            BulkWriter insert(db, BulkWriter::Operation::Insert, QStringLiteral("CIKISLOT"),
                              {QStringLiteral("CIKISID"), QStringLiteral("GIRISID"), QStringLiteral("STOKKODU"), QStringLiteral("ADET"),
                               QStringLiteral("FIYAT")},
                              {T::Int, T::Int, T::Text, T::Float, T::Float});
            insert.setRowsPerWrite(rowsPerWrite);
            for (int row = 0; row < rows; ++row) {
                // Null-code rows go through add() with typed null QVariants for STOKKODU and
                // FIYAT, the other rows through addRow() with plain values.
                if (code(row).isNull())
                    insert.add(
                        {row, row + 100000, QVariant(QMetaType::fromType<QString>()), row / 3.0, QVariant(QMetaType::fromType<double>())});
                else
                    insert.addRow(row, row + 100000, code(row), row / 3.0, 0.1 * row);
            }
            // flush() returns how many rows it wrote, which must be every row added, whatever the
            // part size.
            QCOMPARE(insert.flush(), rows);
            guard.commit();
        }
        QHash<int, int> idOf;
        {
            QSqlQuery q = db.exec(QStringLiteral("SELECT CIKISID, ID FROM CIKISLOT"));
            while (q.next())
                idOf.insert(q.value(0).toInt(), q.value(1).toInt());
        }
        QCOMPARE(idOf.size(), rows);
        // IDs must rise with CIKISID, which shows the rows were inserted in the order they were
        // added.
        for (int row = 1; row < rows; ++row)
            QVERIFY2(idOf.value(row - 1) < idOf.value(row), qPrintable(QStringLiteral("row %1").arg(row)));
        {
            TransactionGuard guard(db);
            BulkWriter update(db, BulkWriter::Operation::Update, QStringLiteral("CIKISLOT"), {QStringLiteral("ID"), QStringLiteral("ADET")},
                              {T::Int, T::Float});
            BulkWriter remove(db, BulkWriter::Operation::Delete, QStringLiteral("CIKISLOT"), {QStringLiteral("ID")}, {T::Int});
            update.setRowsPerWrite(rowsPerWrite);
            remove.setRowsPerWrite(rowsPerWrite);
            for (int row = 0; row < rows; ++row) {
                // Odd rows are deleted; of the even ones, multiples of 4 get a null ADET and the
                // rest get row + 0.25, so row 2 reads 2.25.
                if (row % 2)
                    remove.addRow(idOf.value(row));
                else if (row % 4 == 0)
                    update.add({idOf.value(row), QVariant(QMetaType::fromType<double>())});
                else
                    update.addRow(idOf.value(row), row + 0.25);
            }
            // The update and the delete writer each flush within the one guard, so a failure in
            // either undoes both.
            update.flush();
            remove.flush();
            guard.commit();
        }
        QSqlQuery q = db.exec(QStringLiteral("SELECT CIKISID, GIRISID, STOKKODU, ADET, FIYAT FROM CIKISLOT ORDER BY CIKISID"));
        int seen = 0;
        while (q.next()) {
            const int row = q.value(0).toInt();
            // Only even rows survive, so any odd CIKISID means a delete was missed.
            QCOMPARE(row % 2, 0);
            QCOMPARE(q.value(1).toInt(), row + 100000);
            // The null check is needed as well because a null and an empty text both give an empty
            // toString(), so only isNull() tells the null string row apart.
            QCOMPARE(q.value(2).isNull(), code(row).isNull());
            QCOMPARE(q.value(2).toString(), code(row));
            if (row % 4 == 0)
                QVERIFY(q.value(3).isNull());
            else
                QCOMPARE(q.value(3).toDouble(), row + 0.25);
            // Rows with the null code were added with a null FIYAT; every other row must read back
            // 0.1 × row.
            if (code(row).isNull())
                QVERIFY(q.value(4).isNull());
            else
                QCOMPARE(q.value(4).toDouble(), 0.1 * row);
            ++seen;
        }
        // The even rows 0 to rows - 1 remain: for 7 rows that is 0, 2, 4, 6, which is (7 + 1) / 2
        // = 4, and 1501 for 3001.
        QCOMPARE(seen, (rows + 1) / 2);
    }

    // An update that names a key twice leaves the later values, and a null value writes NULL, however
    // many rows a statement carries.
    void bulkUpdateLaterRowOfAKeyWins_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("a few rows") << 5;
        // 300 rows is enough that one update needs several statements, so a repeated key may fall
        // in a different statement from its first value.
        QTest::newRow("rows for several statements") << 300;
    }
    void bulkUpdateLaterRowOfAKeyWins()
    {
        QFETCH(int, rows);
        TestCompany company;
        Connection &db = company.books();
        using T = BulkWriter::Type;
        TransactionGuard guard(db);
        BulkWriter insert(db, BulkWriter::Operation::Insert, QStringLiteral("CIKISLOT"),
                          {QStringLiteral("CIKISID"), QStringLiteral("ADET")}, {T::Int, T::Float});
        for (int row = 0; row < rows; ++row)
            insert.addRow(row, 1.0);
        insert.flush();
        const QVariantList ids = [&] {
            QVariantList list;
            QSqlQuery q = db.exec(QStringLiteral("SELECT ID FROM CIKISLOT ORDER BY CIKISID"));
            while (q.next())
                list << q.value(0);
            return list;
        }();
        QCOMPARE(int(ids.size()), rows);
        BulkWriter update(db, BulkWriter::Operation::Update, QStringLiteral("CIKISLOT"), {QStringLiteral("ID"), QStringLiteral("ADET")},
                          {T::Int, T::Float});
        // Every row is first given -1.0, and later values for the same key must replace it.
        for (int row = 0; row < rows; ++row)
            update.add({ids.at(row), -1.0});
        // The second pass runs backwards, so later-added rows come in a different key order from
        // the first pass; multiples of 3 get a null ADET.
        for (int row = rows - 1; row >= 0; --row) // the later rows, in the other order
            update.add({ids.at(row), row % 3 == 0 ? QVariant(QMetaType::fromType<double>()) : QVariant(row + 0.5)});
        // Both passes count, giving two added rows for each key, so flush() returns 2 × rows.
        QCOMPARE(update.flush(), 2 * rows);
        guard.commit();
        QSqlQuery q = db.exec(QStringLiteral("SELECT CIKISID, ADET FROM CIKISLOT ORDER BY CIKISID"));
        while (q.next()) {
            const int row = q.value(0).toInt();
            // A -1.0 read back anywhere would mean the first pass won; a multiple of 3 must read
            // NULL, the rest row + 0.5.
            if (row % 3 == 0)
                QVERIFY2(q.value(1).isNull(), qPrintable(QString::number(row)));
            else
                QCOMPARE(q.value(1).toDouble(), row + 0.5);
        }
    }

    // The secondary indexes go and come back as they were; the primary key stays. On SQLite a
    // statement still reading its rows (a grid filling itself in slices) keeps every index in place,
    // as SQLite would refuse to drop one.
    void secondaryIndexesDropAndComeBack_data()
    {
        QTest::addColumn<bool>("readingElsewhere");
        QTest::newRow("alone") << false;
        QTest::newRow("a read part way") << true;
    }
    void secondaryIndexesDropAndComeBack()
    {
        QFETCH(bool, readingElsewhere);
        TestCompany company;
        Connection &db = company.books();
        // The partly read case applies only to SQLite, so it is skipped on PostgreSQL.
        if (readingElsewhere && db.dialect().isPostgres())
            QSKIP("PostgreSQL hands a grid its whole result at once");
        // PostgreSQL stores unquoted names in lower case, hence 'cikislot'; on SQLite, "sql IS NOT
        // NULL" leaves out the indexes SQLite makes for keys itself.
        const QString list = db.dialect().isPostgres()
            ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND tablename = 'cikislot'")
            : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CIKISLOT' AND sql IS NOT NULL");
        const int before = db.scalar(list).toInt();
        // At least two indexes are needed so that, after the key's own index on PostgreSQL, at
        // least one secondary index is left to drop.
        QVERIFY(before >= 2);
        QSqlQuery reading;
        if (readingElsewhere) {
            for (const char *code : {"01", "02"})
                db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES (?, ?)"), {QString::fromLatin1(code), QStringLiteral("Ambar")});
            // Two rows are inserted and only two next() calls made, so the statement has not
            // reached its end and is still reading when the indexes are dropped.
            reading = db.exec(QStringLiteral("SELECT KODU FROM DEPO"));
            QVERIFY(reading.next() && reading.next());
        }
        QStringList creates;
        {
            TransactionGuard guard(db);
            creates = dropSecondaryIndexes(db, QStringLiteral("CIKISLOT"));
            // Alone: SQLite drops every counted index, PostgreSQL all but the primary key's; with
            // a read open on SQLite nothing is dropped.
            const int dropped = readingElsewhere ? 0 : db.dialect().isPostgres() ? before - 1 : before; // the key's own index stays
            QCOMPARE(int(creates.size()), dropped);
            // The count falls by exactly the number of CREATE statements returned, which are then
            // run again to restore the indexes.
            QCOMPARE(db.scalar(list).toInt(), before - int(creates.size()));
            for (const QString &create : creates)
                db.exec(create);
            guard.commit();
        }
        // After the commit the index count must be what it was at the start.
        QCOMPARE(db.scalar(list).toInt(), before);
    }

    void institutionStatementNamesTheSignatories()
    {
        TestCompany company;
        Connection &db = company.books();
        db.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (?, ?, ?)"),
                {3, QStringLiteral("Ayşe Kaya"), QStringLiteral("Harcama Yetkilisi")});
        // HARCAMAYET holds 3, which matches the ISIM row's KODU and supplies the signatory's name
        // and title.
        db.exec(QStringLiteral("INSERT INTO SIRKET (KURUMUNVANI, HARCAMAYET) VALUES (?, ?)"), {QStringLiteral("Deneme Müdürlüğü"), 3});
        QSqlQuery row = db.exec(statements::institution());
        QVERIFY(row.next());
        QCOMPARE(row.record().value(QStringLiteral("HAR_YET_ADI")).toString(), QStringLiteral("Ayşe Kaya"));
        QCOMPARE(row.record().value(QStringLiteral("HAR_YET_UNVAN")).toString(), QStringLiteral("Harcama Yetkilisi"));
        // With no MUH_YET value set the row still comes back, its name null, so a missing
        // signatory must not drop the company row.
        QVERIFY(row.record().value(QStringLiteral("MUH_YET_ADI")).isNull());
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestDatabaseServices)
#include "test_db.moc"
