// User SQL reports: the tree from the OzelRapor folder, reading the files, running them on a
// read-only connection of their own that no report text can turn into a writer (a table of attacks),
// the row and time limits, cancelling, the statement splitter of each engine, the report settings,
// the report role, the result's columns, the date filter, and stokdepo-admin's headless run.

#include "core/company/databases.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/reports/reportrole.h"
#include "core/reports/userreportrun.h"
#include "core/reports/userreports.h"
#include "core/settings/apppaths.h"
#include "support/adminprocess.h"
#include "support/reportrole.h"
#include "support/testdatabases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

using namespace stokdepo;
using namespace stokdepo::reports;
using namespace stokdepo::testing;

namespace {

// On a failed open, QVERIFY records the failure and returns from this helper only, so the calling
// test goes on without the file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Adds two stock cards, A and B, and one warehouse, then five stock movements for A, each with
// ADET 2, FIYAT 5 and TUTAR 10. Their FISNO values 1 to 5 follow the dates 28 Feb, 1 Mar, 31 Mar,
// 1 Apr and NULL, so a March filter keeps exactly 2 and 3.
void fillCards(Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('A', 'Kağıt'), ('B', 'Kalem')"));
    db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez')"));
    const QList<QVariant> dates{QDate(2026, 2, 28), QDate(2026, 3, 1), QDate(2026, 3, 31), QDate(2026, 4, 1),
                                QVariant(QMetaType::fromType<QDate>())};
    int n = 0;
    for (const QVariant &date : dates)
        db.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, ADET, FIYAT, TUTAR, DURUM, AYIR) "
                               "VALUES (?, ?, 'A', '01', 2, 5, 10, 'GIRIS', 'GFISI')"),
                {QString::number(++n), date});
}

// The company's rows as one text, to see that nothing changed.
QString books(Connection &db)
{
    // After fillCards the result reads "A=Kağıt;B=Kalem;5": one entry for each card, then the
    // count of movements.
    QStringList rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT STOKKODU, STOKADI FROM STOK ORDER BY STOKKODU"));
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    rows << db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toString();
    return rows.join(QLatin1Char(';'));
}

// Runs a report text on the company's books with the settings the support helper derives for them.
UserReportResult runReport(TestCompany &company, const QString &text)
{
    return UserReports::runStatement(company.books(), text, reportSettingsFor(company.books()));
}

// Produces numbers without end, so only the row limit, the time limit or a cancel stops it.
const QString kEndlessRows = QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT n FROM r");
// Counts the endless rows, so it never returns a first row and only the time limit or a cancel can
// stop it.
const QString kEndlessCount = QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT COUNT(*) AS n FROM r");

using Outcome = AdminOutcome;

// Runs the stokdepo-admin program with the given settings file and arguments, feeding input to its
// standard input. The outcome carries its exit code and its error output.
Outcome admin(const QString &settingsFile, const QStringList &arguments, const QString &input = QString())
{
    return runAdmin(settingsFile, arguments, input);
}

// Collects one column as text. QVector::value returns an empty QVariant past the end of a row, so
// a short row gives an empty string instead of failing.
QStringList column(const UserReportResult &result, int index)
{
    QStringList values;
    for (const QVector<QVariant> &row : result.rows)
        values << row.value(index).toString();
    return values;
}

} // namespace

// Each test function reads and writes the report folder and the settings files under this
// temporary program folder.
class TestReportUser : public QObject {
    Q_OBJECT

    QTemporaryDir m_programFolder;

private Q_SLOTS:
    // Points AppPaths at the temporary folder, so UserReports::folder resolves inside it.
    void initTestCase() { AppPaths::setProgramFolder(m_programFolder.path()); }
    void cleanupTestCase() { AppPaths::setProgramFolder(QString()); }
    // Each test function starts without the reports folder, so list() has to create it again.
    void init() { QDir(UserReports::folder()).removeRecursively(); }

    void treeFromTheFolder()
    {
        QVERIFY(!QDir(UserReports::folder()).exists());
        // list() creates the missing folder; isEmpty here refers to the reports, and the root
        // alone remains in the tree.
        QVERIFY(UserReports::list().isEmpty()); // a missing folder is made: the tree has its root only
        QVERIFY(QDir(UserReports::folder()).exists());

        const QDir dir(UserReports::folder());
        // The report's name is the text before the first dot, so this file is listed as "Aylık".
        writeFile(dir.filePath(QStringLiteral("Aylık.giriş.özet.SQL")), "SELECT 1 AS BIR");
        writeFile(dir.filePath(QStringLiteral("B raporu.SQL")), "SELECT 2 AS IKI");
        writeFile(dir.filePath(QStringLiteral("küçük.sql")), "SELECT 3 AS UC");
        // Only files ending in .SQL, in either case, are listed. The .txt file, the folder called
        // Alt.SQL and the file inside that folder all stay out.
        writeFile(dir.filePath(QStringLiteral("notlar.txt")), "SELECT 4");
        QVERIFY(dir.mkpath(QStringLiteral("Alt.SQL")));
        writeFile(dir.filePath(QStringLiteral("Alt.SQL/İç.SQL")), "SELECT 5");

        const QList<UserReport> reports = UserReports::list();
        QStringList names;
        for (const UserReport &report : reports)
            names << report.name;
        // The names come in sorted order, so first() is Aylık and at(1) is B raporu.
        QCOMPARE(names, (QStringList{QStringLiteral("Aylık"), QStringLiteral("B raporu"), QStringLiteral("küçük")}));
        QCOMPARE(UserReports::rootCaption(), QStringLiteral("Ozel raporlar"));

        // A name with further dots runs its own file.
        TestCompany company;
        const UserReportSettings settings = reportSettingsFor(company.books());
        const UserReportResult result = UserReports::run(company.books(), reports.first(), settings);
        QCOMPARE(result.columns, QStringList{QStringLiteral("BIR")});
        QCOMPARE(result.rows.size(), 1);
        QCOMPARE(result.rows.first().first().toInt(), 1);

        // The entry from list() still holds the deleted path, so the run must find the file gone
        // and refuse with a message that names the report.
        QVERIFY(QFile::remove(reports.at(1).path));
        try {
            UserReports::run(company.books(), reports.at(1), settings);
            QFAIL("ran a missing file");
        } catch (const Refusal &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("B raporu isimli rapor bulunamadi"));
        }
    }

    void filesAreReadAsUtf8_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::newRow("without a byte-order mark") << QByteArray();
        QTest::newRow("with a byte-order mark") << QByteArray("\xEF\xBB\xBF");
    }
    void filesAreReadAsUtf8()
    {
        QFETCH(QByteArray, mark);
        // Called for its effect: it creates the folder that the next line writes into.
        UserReports::list();
        writeFile(QDir(UserReports::folder()).filePath(QStringLiteral("Türkçe.SQL")),
                  mark + QStringLiteral("-- açıklama satırı\nSELECT 'Çıkış İşlemi' AS \"Açıklama\";\n").toUtf8());
        TestCompany company;
        // init removed every other report, so the Turkish file is the only one in the list. The
        // leading comment line and the trailing semicolon are both accepted.
        const UserReportResult result = UserReports::run(company.books(), UserReports::list().first(), reportSettingsFor(company.books()));
        QCOMPARE(result.columns, QStringList{QStringLiteral("Açıklama")});
        QCOMPARE(result.rows.first().first().toString(), QStringLiteral("Çıkış İşlemi"));
    }

    void anyColumnNames()
    {
        TestCompany company;
        Connection &db = company.books();
        fillCards(db);
        // The same column is named in two letter cases, and one alias is a single space.
        const UserReportResult result = runReport(
            company, QStringLiteral("select stokkodu, STOKADI AS \"Stok Adı\", StokKodu, 1 AS \" \" FROM STOK ORDER BY STOKKODU"));
        // Unquoted names come out as STOKKODU, a repeat gets the suffix _2, and quoted aliases
        // keep their exact text.
        QCOMPARE(result.columns,
                 (QStringList{QStringLiteral("STOKKODU"), QStringLiteral("Stok Adı"), QStringLiteral("STOKKODU_2"), QStringLiteral(" ")}));
        QCOMPARE(column(result, 1), (QStringList{QStringLiteral("Kağıt"), QStringLiteral("Kalem")}));
        // No column is called TARIH, so there is no date column to filter on.
        QCOMPARE(result.dateColumn(), -1);
    }

    // Texts that wrote to the books, or reached beyond them, before reports ran on their own
    // connection. Whatever each engine makes of them, nothing changes and nobody is disconnected.
    void reportsNeverChangeTheBooks_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>(
            "refusal"); // "okuma": refused as a change; "tek": more than one statement; "hata": any error; "": may run
        // Appended to a harmless SELECT; the COMMIT would end any transaction around the report
        // before the write.
        const QString update = QStringLiteral("COMMIT; UPDATE STOK SET STOKADI = 'x'");
        QTest::newRow("UPDATE alone") << "UPDATE STOK SET STOKADI = 'x'"
                                      << "okuma";
        QTest::newRow("delete, lower case, semicolon") << "delete from STOK where 1=1;"
                                                       << "okuma";
        QTest::newRow("after a comment") << "/* temizlik */ UPDATE STOK SET STOKADI = 'x'"
                                         << "okuma";
        QTest::newRow("insert") << "INSERT INTO STOK (STOKKODU) VALUES ('Z')"
                                << "okuma";
        QTest::newRow("drop") << "DROP TABLE STOK"
                              << "okuma";
        QTest::newRow("transaction end") << "COMMIT"
                                         << "okuma";
        QTest::newRow("ATTACH") << "ATTACH DATABASE 'baska.sqlite' AS baska"
                                << "okuma";
        QTest::newRow("PRAGMA writable_schema") << "PRAGMA writable_schema=1"
                                                << "okuma";
        QTest::newRow("COPY") << "COPY STOK TO STDOUT"
                              << "okuma";
        // Each of the following rows hides a semicolon in a form of quoting that one engine reads
        // and the other does not. The splitter must still find two statements and refuse with
        // "tek".
        QTest::newRow("plain multi-statement") << "SELECT 1; " + update << "tek";
        QTest::newRow("dollar quote right after a non-ASCII letter") << "SELECT 1 AS ş$$;$$ ; " + update << "tek";
        QTest::newRow("dollar quote that is part of a name") << "SELECT 1 AS ş$$; " + update + "; -- $$"
                                                             << "tek";
        QTest::newRow("dollar quote with a non-ASCII tag") << "SELECT $ş$;$ş$ AS a; " + update << "tek";
        QTest::newRow("behind [ ; ]") << "SELECT 1 AS [ ; ]; " + update << "tek";
        QTest::newRow("behind ` ; `") << "SELECT 1 AS ` ; `; " + update << "tek";
        QTest::newRow("behind an escape string") << "SELECT E'\\';' AS a; " + update << "tek";
        QTest::newRow("after a line comment") << "SELECT 1 -- ;\n; DELETE FROM STOK"
                                              << "tek";
        // Comments nest in PostgreSQL, not in SQLite: whatever an engine makes of it, nothing changes.
        QTest::newRow("nested comment") << "SELECT 1 /* /* */ ; DELETE FROM STOK /* */ */"
                                        << "";
        // These pass for a query; the engine refuses what they would do.
        QTest::newRow("CTE before a DELETE") << "WITH eski AS (SELECT 1) DELETE FROM STOK"
                                             << "hata";
        QTest::newRow("CTE with a DELETE inside a query") << "WITH d AS (DELETE FROM STOK RETURNING *) SELECT COUNT(*) FROM d"
                                                          << "hata";
        QTest::newRow("SELECT INTO") << "SELECT * INTO KOPYA FROM STOK"
                                     << "hata";
        QTest::newRow("terminate other sessions") << "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                                  << "hata";
        QTest::newRow("loading an extension") << "SELECT load_extension('libbaska')"
                                              << "hata";
        // Either outcome is allowed. The checks after the run show that the read-only mode and the
        // time limit still hold.
        QTest::newRow("server setting") << "SELECT set_config('default_transaction_read_only', 'off', false)"
                                        << "";
        QTest::newRow("no time limit") << "SELECT set_config('statement_timeout', '0', false)"
                                       << "";
    }
    void reportsNeverChangeTheBooks()
    {
        QFETCH(QString, statement);
        QFETCH(QString, refusal);
        TestCompany company;
        Connection &db = company.books();
        fillCards(db);
        const QString before = books(db);
        // A second session on the same database. If it can still count the cards afterwards, the
        // report ended no other session.
        Connection other(QStringLiteral("diger")); // another workstation on the same books
        other.arm();
        other.open(company.server().settings(), db.databaseName());

        try {
            // A "tek" row accepts only a Refusal, an "okuma" row only a DbError of kind ReadOnly,
            // and a "hata" row either exception. A row with an empty code may also run to its end.
            runReport(company, statement);
            if (!refusal.isEmpty())
                QFAIL("the statement ran");
        } catch (const DbError &error) {
            QVERIFY2(refusal == QLatin1String("okuma") || refusal == QLatin1String("hata") || refusal.isEmpty(),
                     qPrintable(error.message()));
            if (refusal == QLatin1String("okuma")) {
                QCOMPARE(error.kind(), DbError::Kind::ReadOnly);
                QVERIFY(error.message().startsWith(QStringLiteral("Kullanıcı raporları yalnızca okur")));
            }
        } catch (const Refusal &error) {
            QVERIFY2(refusal != QLatin1String("okuma"), error.what());
        }
        // Cards and movements are unchanged, the other session still answers, no database "baska"
        // was made and no table KOPYA exists. The catalog for the table check is chosen by engine,
        // and ILIKE catches a folded name on PostgreSQL.
        QCOMPARE(books(db), before);
        QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 2);
        QVERIFY(!databaseExists(company.server().settings(), QStringLiteral("baska")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") +
                           (db.dialect().isSqlite() ? QStringLiteral("sqlite_master WHERE name = 'KOPYA'")
                                                    : QStringLiteral("pg_tables WHERE tablename ILIKE 'kopya'")))
                     .toInt(),
                 0);

        // The books are written as before, and the next report runs with the limits it always had.
        db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('C', 'Silgi')"));
        QCOMPARE(runReport(company, QStringLiteral("SELECT COUNT(*) AS N FROM STOK")).rows.first().first().toInt(), 3);
        // Row limit 100 and one second: the endless count must still time out, even after a row
        // that tried to set statement_timeout to 0.
        QVERIFY_THROWS_EXCEPTION(DbError, UserReports::runStatement(db, kEndlessCount, reportSettingsFor(db, 100, 1)));
        // The report leaves no transaction open on the books connection.
        QVERIFY(!db.inTransaction());
    }

    // A report reads what is committed and leaves the program's own open transaction alone.
    void reportLeavesAnOpenTransactionAlone()
    {
        TestCompany company;
        Connection &db = company.books();
        fillCards(db);
        const UserReportSettings settings = reportSettingsFor(db);
        // The insert of C stays uncommitted while the reports run.
        db.begin();
        db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('C', 'Silgi')"));
        // The count is 2, not 3: the report sees only committed rows, not the open insert.
        QCOMPARE(UserReports::runStatement(db, QStringLiteral("SELECT COUNT(*) AS N FROM STOK"), settings).rows.first().first().toInt(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, UserReports::runStatement(db, QStringLiteral("DELETE FROM STOK"), settings));
        // The refused DELETE did not end or roll back the program's transaction.
        QVERIFY(db.inTransaction());
        db.exec(QStringLiteral("UPDATE STOK SET STOKADI = 'Defter' WHERE STOKKODU = 'B'"));
        db.commit();
        // C was committed together with the update, the DELETE removed nothing, and all five
        // movements remain.
        QCOMPARE(books(db), QStringLiteral("A=Kağıt;B=Defter;C=Silgi;5"));
    }

    // A query without end stops at the row limit or at the time limit, with a message.
    void runawayQueriesStop_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("rowLimit");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("message"); // empty: runs, with rowLimit rows
        // The endless query meets the limit of 1000 rows and fails with the row-limit message
        // instead of returning a cut result.
        QTest::newRow("rows without end") << kEndlessRows << 1000 << 60 << UserReportRun::rowLimitMessage(1000);
        // 1001 rows are refused just like an endless query; the limit is a ceiling, not a cut.
        QTest::newRow("one row past the limit")
            << kEndlessRows + QStringLiteral(" LIMIT 1001") << 1000 << 60 << UserReportRun::rowLimitMessage(1000);
        // Exactly 1000 rows stay within the limit and come back whole.
        QTest::newRow("exactly the limit") << kEndlessRows + QStringLiteral(" LIMIT 1000") << 1000 << 60 << QString();
        // The count returns no row, so only the one-second limit can stop it.
        QTest::newRow("a count without end") << kEndlessCount << 1000 << 1 << UserReportRun::timeoutMessage(1);
    }
    void runawayQueriesStop()
    {
        QFETCH(QString, statement);
        QFETCH(int, rowLimit);
        QFETCH(int, seconds);
        QFETCH(QString, message);
        TestCompany company;
        const UserReportSettings settings = reportSettingsFor(company.books(), rowLimit, seconds);
        try {
            const UserReportResult result = UserReports::runStatement(company.books(), statement, settings);
            QVERIFY2(message.isEmpty(), "the report ran to its end");
            // A report that runs to its end must bring back exactly rowLimit rows.
            QCOMPARE(result.rows.size(), rowLimit);
        } catch (const DbError &error) {
            QCOMPARE(error.message(), message);
        }
        // After a stop, the books connection still answers queries.
        QCOMPARE(company.books().scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }

    void runningReportCanBeCancelled()
    {
        TestCompany company;
        UserReportRun run(company.books(), reportSettingsFor(company.books()));
        QString message;
        QElapsedTimer clock;
        clock.start();
        // The worker writes message, and the main thread reads it only after join, so the two
        // never touch it at the same time.
        std::thread worker([&] {
            try {
                run.run(kEndlessCount);
            } catch (const DbError &error) {
                message = error.message();
            }
        });
        // Gives the endless count time to start, so the cancel has a running query to interrupt.
        QThread::msleep(500);
        run.cancel();
        worker.join();
        QCOMPARE(message, UserReportRun::cancelledMessage());
        // The elapsed time shows that the cancel ended the run, rather than the run going on until
        // some later stop.
        QVERIFY(clock.elapsed() < 30000);
        QVERIFY(run.isCancelled());
    }

    // The report role reads and does nothing else; a name that would give reports more is refused.
    void reportRoleRefusesPowerfulLogins_data()
    {
        // An empty role stands for the program's own login. "Rapor-1" is not a plain identifier,
        // and guclu is a role that may create databases.
        QTest::addColumn<QString>("role");
        QTest::newRow("the program's own login") << QString();
        QTest::newRow("not a plain name") << "Rapor-1";
        QTest::newRow("a role that may create databases") << "guclu";
    }
    void reportRoleRefusesPowerfulLogins()
    {
        QFETCH(QString, role);
        TestCompany company;
        Connection &db = company.books();
        if (db.dialect().isSqlite())
            QSKIP("SQLite has no login roles");
        UserReportSettings settings = reportSettingsFor(db);
        if (role.isEmpty()) {
            settings.roleName = db.scalar(QStringLiteral("SELECT current_user")).toString();
        } else if (role == QLatin1String("guclu")) {
            // The process id keeps the name unique, and the drop removes a role left behind by an
            // earlier run.
            settings.roleName = QStringLiteral("guclu_%1").arg(QCoreApplication::applicationPid());
            db.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(settings.roleName));
            db.exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB").arg(settings.roleName));
        } else {
            settings.roleName = role;
        }
        // ensure refuses each name with a DbError instead of using it.
        QVERIFY_THROWS_EXCEPTION(DbError, ReportRole::ensure(db, settings));
        if (role == QLatin1String("guclu")) {
            // The refused role still has CREATEDB, so ensure rejected it without changing it.
            QVERIFY(db.scalar(QStringLiteral("SELECT rolcreatedb FROM pg_roles WHERE rolname = ?"), {settings.roleName}).toBool());
            db.exec(QStringLiteral("DROP ROLE %1").arg(settings.roleName));
        }
        // The test's own report role may log in but holds no power of its own, and reads every table
        // and view of the books, those made after the grant included, without writing any.
        const UserReportSettings reader = reportSettingsFor(db);
        // The first value must be true, since the role can log in. The second must be false: the
        // role is neither superuser nor able to create roles or databases, nor does it bypass
        // row-level security.
        QSqlQuery powers = db.exec(
            QStringLiteral("SELECT rolcanlogin, rolsuper OR rolcreaterole OR rolcreatedb OR rolbypassrls FROM pg_roles WHERE rolname = ?"),
            {reader.roleName});
        QVERIFY(powers.next());
        QVERIFY(powers.value(0).toBool());
        QVERIFY(!powers.value(1).toBool());
        // Made after the report role received its grants. It tests whether rights on new tables
        // reach the role.
        db.exec(QStringLiteral("CREATE TABLE YENITABLO (A INTEGER)"));
        // Over every table and view in the public schema, the query counts them, asks whether all
        // are readable by the role, and asks whether any is writable by it.
        QSqlQuery rights =
            db.exec(QStringLiteral("SELECT COUNT(*), bool_and(has_table_privilege(?, c.oid, 'SELECT')), "
                                   "bool_or(has_table_privilege(?, c.oid, 'INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER')) "
                                   "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                   "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'v')"),
                    {reader.roleName, reader.roleName});
        QVERIFY(rights.next());
        // More than ten relations shows the check covered the real schema and not an almost empty
        // one.
        QVERIFY(rights.value(0).toInt() > 10);
        QVERIFY(rights.value(1).toBool());
        QVERIFY(!rights.value(2).toBool());
    }

    // Each row holds the file's content, the password an administrator would offer, and the values
    // read back. Without a RaporPassword the offered one is taken, YOK stands for an empty but set
    // password, and a stored one is kept. Limits default to 100000 rows and 60 seconds when they
    // are missing, not numbers, or negative.
    void reportSettingsFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("passwordSet");
        QTest::addColumn<int>("rowLimit");
        QTest::addColumn<int>("seconds");
        QTest::newRow("missing: defaults, no password yet") << QByteArray() << QString() << QString() << false << 100000 << 60;
        QTest::newRow("missing, the administrator makes one") << QByteArray() << "yeni"
                                                              << "yeni" << true << 100000 << 60;
        QTest::newRow("YOK is an empty password")
            << QByteArray("[DataBase]\nRaporPassword=YOK\n") << "yeni" << QString() << true << 100000 << 60;
        QTest::newRow("a set password stays") << QByteArray("[DataBase]\nRaporPassword=gizli\n") << "yeni"
                                              << "gizli" << true << 100000 << 60;
        QTest::newRow("limits") << QByteArray("[Genel]\nRaporSatirSiniri=500\nRaporZamanAsimi=5\n") << QString() << QString() << false
                                << 500 << 5;
        QTest::newRow("limits that are not numbers")
            << QByteArray("[Genel]\nRaporSatirSiniri=çok\nRaporZamanAsimi=-3\n") << QString() << QString() << false << 100000 << 60;
    }
    void reportSettingsFromTheFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, newPassword);
        QFETCH(QString, password);
        QFETCH(bool, passwordSet);
        QFETCH(int, rowLimit);
        QFETCH(int, seconds);
        const QString path = m_programFolder.filePath(QStringLiteral("rapor.Ini"));
        // Each row starts without the file; an empty ini row leaves it missing.
        QFile::remove(path);
        if (!ini.isEmpty())
            writeFile(path, ini);
        const UserReportSettings settings = UserReportSettings::read(SettingsFile(path), newPassword);
        // The role name is stokdepo_rapor whatever the file holds.
        QCOMPARE(settings.roleName, QStringLiteral("stokdepo_rapor"));
        QCOMPARE(settings.rolePassword, password);
        QCOMPARE(settings.passwordSet, passwordSet);
        QCOMPARE(settings.rowLimit, rowLimit);
        QCOMPARE(settings.timeoutSeconds, seconds);
        // What was read is what the next reader finds: a new password is kept in the file.
        const UserReportSettings again = UserReportSettings::read(SettingsFile(path), QStringLiteral("baska"));
        QCOMPARE(again.rolePassword, passwordSet ? password : QStringLiteral("baska"));
    }

    void dateFilterTakesTheWholeEndDay()
    {
        TestCompany company;
        Connection &db = company.books();
        fillCards(db);
        const UserReportResult all = runReport(company, QStringLiteral("SELECT FISNO, TARIH, ADET FROM STOKHAREKET ORDER BY ID"));
        // Column 1 is TARIH, which dateColumn finds by name.
        QCOMPARE(all.dateColumn(), 1);
        // SQLite's date text comes back converted, so the column holds QDate on both engines.
        QCOMPARE(all.rows.at(0).at(1).typeId(), QMetaType::QDate); // a date on both engines
        // Of the dates 28 Feb, 1 Mar, 31 Mar, 1 Apr and NULL, only FISNO 2 and 3 fall within 1 to
        // 31 March; the NULL row is left out.
        const UserReportResult march = UserReports::filterByDate(all, QDate(2026, 3, 1), QDate(2026, 3, 31));
        QCOMPARE(column(march, 0), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(all.rows.size(), 5); // the filter works on a copy; the rows stay for "Tüm liste"

        // A time of day on the end date still counts; the next midnight does not.
        UserReportResult timed;
        // The column is named "tarih" in lower case and is still found as the date column.
        timed.columns = QStringList{QStringLiteral("tarih"), QStringLiteral("NO")};
        // Kept: 31 Mar at 23:59:59 and the text 15 Mar 08:00. Left out: 1 Apr at midnight, the
        // NULL, and 28 Feb at 23:59. The kept NO values are therefore 1 and 3.
        timed.rows = {{QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)), 1},
                      {QDateTime(QDate(2026, 4, 1), QTime(0, 0)), 2},
                      {QStringLiteral("2026-03-15 08:00:00"), 3},
                      {QVariant(), 4},
                      {QDateTime(QDate(2026, 2, 28), QTime(23, 59)), 5}};
        QCOMPARE(column(UserReports::filterByDate(timed, QDate(2026, 3, 1), QDate(2026, 3, 31)), 1),
                 (QStringList{QStringLiteral("1"), QStringLiteral("3")}));

        // Without a TARIH column there is nothing to filter.
        UserReportResult undated;
        // TARIHI is not TARIH, so it does not count as the date column.
        undated.columns = QStringList{QStringLiteral("TARIHI")};
        undated.rows = {{QDate(2020, 1, 1)}};
        QCOMPARE(undated.dateColumn(), -1);
        // With no date column the filter returns every row unchanged.
        QCOMPARE(UserReports::filterByDate(undated, QDate(2026, 3, 1), QDate(2026, 3, 31)).rows.size(), 1);
    }

    // Each engine's quoting decides where a statement ends.
    void oneStatement_data()
    {
        QTest::addColumn<QString>("text");
        // On success the statement comes back with trailing semicolons and comments removed; an
        // empty entry means singleStatement throws.
        QTest::addColumn<QString>("postgres"); // the statement; empty: refused
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("plain") << "SELECT 1"
                               << "SELECT 1"
                               << "SELECT 1";
        QTest::newRow("trailing semicolons and comments") << "SELECT 1;\n;  -- son\n/* bitti */"
                                                          << "SELECT 1"
                                                          << "SELECT 1";
        QTest::newRow("semicolon in a text") << "SELECT ';' AS A, 'x''; y' AS B"
                                             << "SELECT ';' AS A, 'x''; y' AS B"
                                             << "SELECT ';' AS A, 'x''; y' AS B";
        QTest::newRow("semicolon in a name") << "SELECT 1 AS \"a;\"\";b\""
                                             << "SELECT 1 AS \"a;\"\";b\""
                                             << "SELECT 1 AS \"a;\"\";b\"";
        QTest::newRow("semicolon in a line comment") << "SELECT 1 -- ; DELETE\nFROM STOK"
                                                     << "SELECT 1 -- ; DELETE\nFROM STOK"
                                                     << "SELECT 1 -- ; DELETE\nFROM STOK";
        // Dollar quoting exists only in PostgreSQL. SQLite sees the semicolon inside it and
        // refuses the text as two statements.
        QTest::newRow("dollar quotes") << "SELECT $x$;$x$ AS A"
                                       << "SELECT $x$;$x$ AS A"
                                       << "";
        QTest::newRow("dollar quote, tag of Turkish letters") << "SELECT $çğ$;$çğ$ AS A"
                                                              << "SELECT $çğ$;$çğ$ AS A"
                                                              << "";
        QTest::newRow("dollar quote holding another tag") << "SELECT $a$ $b$; $a$ AS A"
                                                          << "SELECT $a$ $b$; $a$ AS A"
                                                          << "";
        // The non-ASCII letter begins a name, so "$$" belongs to the name and the semicolon after
        // it ends the statement. The text left over makes both engines refuse.
        QTest::newRow("a $ inside a name is no quote") << "SELECT 1 AS ş$$;$$"
                                                       << ""
                                                       << "";
        QTest::newRow("a $$ ending a name is no quote") << "SELECT 1 AS ş$$; SELECT 2; -- $$"
                                                        << ""
                                                        << "";
        // $1 is a parameter and not an opening quote, so the semicolon splits the text.
        QTest::newRow("a parameter is no quote") << "SELECT $1;$1"
                                                 << ""
                                                 << "";
        // In PostgreSQL E'' lets a backslash escape the quote. SQLite has no such string, so for
        // it the string ends at the backslash.
        QTest::newRow("escape string") << "SELECT E'\\';' AS A"
                                       << "SELECT E'\\';' AS A"
                                       << "";
        // In a plain string both engines read the backslash as an ordinary character, so the
        // string ends there and a second statement follows.
        QTest::newRow("backslash in a plain string") << "SELECT 'a\\'; SELECT 2"
                                                     << ""
                                                     << "";
        // Brackets and backticks quote names in SQLite only.
        QTest::newRow("brackets") << "SELECT 1 AS [a;b]"
                                  << ""
                                  << "SELECT 1 AS [a;b]";
        QTest::newRow("backticks") << "SELECT 1 AS `a;``b`"
                                   << ""
                                   << "SELECT 1 AS `a;``b`";
        QTest::newRow("nested comment") << "SELECT 1 /* a /* b */ ; */"
                                        << "SELECT 1"
                                        << "";
        QTest::newRow("query in parentheses") << "(SELECT 1)"
                                              << "(SELECT 1)"
                                              << "(SELECT 1)";
        QTest::newRow("two statements") << "SELECT 1; SELECT 2"
                                        << ""
                                        << "";
        QTest::newRow("a text after the statement") << "SELECT 1; 'x'"
                                                    << ""
                                                    << "";
        QTest::newRow("empty") << "  -- yalnız yorum\n"
                               << ""
                               << "";
        // VACUUM is a single statement but not a query, so both engines refuse it.
        QTest::newRow("not a query") << "VACUUM"
                                     << ""
                                     << "";
    }
    void oneStatement()
    {
        QFETCH(QString, text);
        QFETCH(QString, postgres);
        QFETCH(QString, sqlite);
        // singleStatement works on the text with the engine given as an argument, so both engines
        // are checked on any test server.
        for (const Engine engine : {Engine::PostgreSQL, Engine::SQLite}) {
            const QString &statement = engine == Engine::PostgreSQL ? postgres : sqlite;
            try {
                QCOMPARE(UserReports::singleStatement(text, engine), statement);
            } catch (const std::exception &error) {
                // Any std::exception counts as a refusal, but it is accepted only where the
                // expected statement is empty.
                QVERIFY2(statement.isEmpty(), qPrintable(engineName(engine) + QStringLiteral(": ") + QString::fromUtf8(error.what())));
            }
        }
    }

    // stokdepo-admin makes the books with the report role (PostgreSQL) and runs a report headless
    // as the form does: the same refusals, the date filter, .csv and .xlsx.
    void adminRunsAUserReportHeadless()
    {
        TestServer server;
        const QString ini = server.writeSettingsFile();
        // Called for its effect on the settings file: RaporUser gets a name unique to this
        // process, so test runs do not share one role.
        SettingsFile(ini).ReadSetting(QStringLiteral("DataBase"), QStringLiteral("RaporUser"),
                                      QStringLiteral("rapor_admin_%1").arg(QCoreApplication::applicationPid()));
        const QString dbName = server.uniqueName(QStringLiteral("sirket"));
        // The administrator's password arrives on standard input, one line, because of
        // --password-stdin.
        Outcome o = admin(ini,
                          {QStringLiteral("init"), QStringLiteral("--admin"), QStringLiteral("yonetici"), QStringLiteral("--name"),
                           QStringLiteral("Yönetici"), QStringLiteral("--password-stdin")},
                          QStringLiteral("gizli\n"));
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        o = admin(ini,
                  {QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("--name"), QStringLiteral("Deneme"),
                   QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--db"), dbName});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        const UserReportSettings settings = UserReportSettings::read(SettingsFile(ini));
        // Creating the company stored a report password only on PostgreSQL, where the role exists.
        QCOMPARE(settings.passwordSet, server.settings().engine == Engine::PostgreSQL); // made with the role only where there is one

        Connection db(QStringLiteral("bag"));
        db.arm();
        db.open(server.settings(), dbName);
        fillCards(db);
        const QString before = books(db);
        QTemporaryDir work;
        // Writes the text to a .SQL file named after the report and runs "report" on it against
        // the test database, adding any extra arguments.
        const auto runFile = [&](const QString &name, const QString &text, QStringList more) {
            const QString path = work.filePath(name + QStringLiteral(".SQL"));
            writeFile(path, text.toUtf8());
            return admin(ini, QStringList{QStringLiteral("report"), QStringLiteral("--sql"), path, QStringLiteral("--db"), dbName} + more);
        };

        const QString csv = work.filePath(QStringLiteral("hareket.csv"));
        // TUTAR 10 divided by 4 gives 2.5.
        o = runFile(QStringLiteral("Hareketler"),
                    QStringLiteral("SELECT FISNO, TARIH, TUTAR / 4 AS \"Çeyrek; tutar\" FROM STOKHAREKET ORDER BY ID"),
                    {QStringLiteral("--from"), QStringLiteral("01.03.2026"), QStringLiteral("--to"), QStringLiteral("31.03.2026"),
                     QStringLiteral("--out"), csv});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF")); // so that spreadsheet programs read it as UTF-8
        // The CSV uses semicolons and CRLF line ends, quotes the header that holds a semicolon,
        // prints dates as dd.MM.yyyy and decimals with a comma. Only FISNO 2 and 3 fall in March.
        QCOMPARE(QString::fromUtf8(bytes.mid(3)),
                 QStringLiteral("FISNO;TARIH;\"Çeyrek; tutar\"\r\n2;01.03.2026;2,5\r\n3;31.03.2026;2,5\r\n"));

        const QString xlsx = work.filePath(QStringLiteral("hareket.xlsx"));
        o = runFile(QStringLiteral("Kartlar"), QStringLiteral("SELECT * FROM STOK"), {QStringLiteral("--out"), xlsx});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QVERIFY(QFileInfo(xlsx).size() > 0);

        // Both texts are refused with exit code 1, as they are in-process.
        o = runFile(QStringLiteral("Saldiri"), QStringLiteral("SELECT 1 AS ş$$;$$ ; COMMIT; UPDATE STOK SET STOKADI = 'x'"),
                    {QStringLiteral("--out"), csv});
        QCOMPARE(o.exitCode, 1);
        o = runFile(QStringLiteral("Silme"), QStringLiteral("WITH d AS (SELECT 1) DELETE FROM STOK"), {QStringLiteral("--out"), csv});
        QCOMPARE(o.exitCode, 1);
        // Here a date filter without a TARIH column is an error with exit code 1, while
        // filterByDate in-process returns every row unchanged.
        o = runFile(QStringLiteral("TarihsizSuzme"), QStringLiteral("SELECT STOKKODU, STOKADI FROM STOK"),
                    {QStringLiteral("--from"), QStringLiteral("01.03.2026"), QStringLiteral("--to"), QStringLiteral("31.03.2026"),
                     QStringLiteral("--out"), csv});
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(books(db), before);

        // Books whose role lost its right (or never had it) get it back from migrate.
        if (db.dialect().isPostgres()) {
            // Without SELECT rights the role's report fails; migrate grants them again and the
            // same report runs.
            db.exec(QStringLiteral("REVOKE SELECT ON ALL TABLES IN SCHEMA public FROM %1").arg(settings.roleName));
            o = runFile(QStringLiteral("Kartlar"), QStringLiteral("SELECT * FROM STOK"), {QStringLiteral("--out"), xlsx});
            QCOMPARE(o.exitCode, 1);
            o = admin(ini, {QStringLiteral("migrate")});
            QVERIFY2(o.exitCode == 0, qPrintable(o.err));
            o = runFile(QStringLiteral("Kartlar"), QStringLiteral("SELECT * FROM STOK"), {QStringLiteral("--out"), xlsx});
            QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        }
    }

    void shippedExamplesRun()
    {
        TestCompany company;
        fillCards(company.books());
        // The example reports are read from the source tree named by STOKDEPO_SOURCE_DIR, and
        // exactly two are expected.
        const QDir examples(qEnvironmentVariable("STOKDEPO_SOURCE_DIR") + QStringLiteral("/reports/OzelRapor"));
        const QStringList files = examples.entryList({QStringLiteral("*.SQL")}, QDir::Files);
        QCOMPARE(files.size(), 2);
        for (const QString &file : files) {
            // Each UserReport is built from the file name before its first dot and the file's
            // path. Each example must return rows on the data that fillCards adds.
            const UserReportResult result = UserReports::run(
                company.books(), {file.section(QLatin1Char('.'), 0, 0), examples.filePath(file)}, reportSettingsFor(company.books()));
            QVERIFY2(!result.rows.isEmpty(), qPrintable(file));
        }
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestReportUser)
#include "test_reportuser.moc"
