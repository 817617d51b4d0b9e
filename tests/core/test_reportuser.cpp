// User SQL reports: the tree from the OzelRapor folder, reading the files, running them on the
// company connection without ever changing it, the result's columns, and the date filter.

#include "data/apppaths.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "reports/userreports.h"
#include "support/testdatabases.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace stokdepo;
using namespace stokdepo::reports;
using namespace stokdepo::testing;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void fillCards(Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('A', 'Kağıt'), ('B', 'Kalem')"));
    db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez')"));
    const QList<QVariant> dates{QDate(2026, 2, 28), QDate(2026, 3, 1), QDate(2026, 3, 31), QDate(2026, 4, 1), QVariant(QMetaType::fromType<QDate>())};
    int n = 0;
    for (const QVariant &date : dates)
        db.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, ADET, FIYAT, TUTAR, DURUM, AYIR) "
                               "VALUES (?, ?, 'A', '01', 2, 5, 10, 'GIRIS', 'GFISI')"),
                {QString::number(++n), date});
}

// The company's rows as one text, to see that nothing changed.
QString books(Connection &db)
{
    QStringList rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT STOKKODU, STOKADI FROM STOK ORDER BY STOKKODU"));
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    rows << db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toString();
    return rows.join(QLatin1Char(';'));
}

QStringList column(const UserReportResult &result, int index)
{
    QStringList values;
    for (const QVector<QVariant> &row : result.rows)
        values << row.value(index).toString();
    return values;
}

} // namespace

class TestReportUser : public QObject {
    Q_OBJECT

    QTemporaryDir m_programFolder;

private Q_SLOTS:
    void initTestCase() { AppPaths::setProgramFolder(m_programFolder.path()); }
    void cleanupTestCase() { AppPaths::setProgramFolder(QString()); }
    void init() { QDir(UserReports::folder()).removeRecursively(); }

    void treeFromTheFolder()
    {
        QVERIFY(!QDir(UserReports::folder()).exists());
        QVERIFY(UserReports::list().isEmpty()); // a missing folder is made: the tree has its root only
        QVERIFY(QDir(UserReports::folder()).exists());

        const QDir dir(UserReports::folder());
        writeFile(dir.filePath(QStringLiteral("Aylık.giriş.özet.SQL")), "SELECT 1 AS BIR");
        writeFile(dir.filePath(QStringLiteral("B raporu.SQL")), "SELECT 2 AS IKI");
        writeFile(dir.filePath(QStringLiteral("küçük.sql")), "SELECT 3 AS UC");
        writeFile(dir.filePath(QStringLiteral("notlar.txt")), "SELECT 4");
        QVERIFY(dir.mkpath(QStringLiteral("Alt.SQL")));
        writeFile(dir.filePath(QStringLiteral("Alt.SQL/İç.SQL")), "SELECT 5");

        const QList<UserReport> reports = UserReports::list();
        QStringList names;
        for (const UserReport &report : reports)
            names << report.name;
        QCOMPARE(names, (QStringList{QStringLiteral("Aylık"), QStringLiteral("B raporu"), QStringLiteral("küçük")}));
        QCOMPARE(UserReports::rootCaption(), QStringLiteral("Ozel raporlar"));

        // A name with further dots runs its own file.
        TestCompany company;
        const UserReportResult result = UserReports::run(company.books(), reports.first());
        QCOMPARE(result.columns, QStringList{QStringLiteral("BIR")});
        QCOMPARE(result.rows.size(), 1);
        QCOMPARE(result.rows.first().first().toInt(), 1);

        QVERIFY(QFile::remove(reports.at(1).path));
        try {
            UserReports::run(company.books(), reports.at(1));
            QFAIL("ran a missing file");
        } catch (const std::invalid_argument &error) {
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
        UserReports::list();
        writeFile(QDir(UserReports::folder()).filePath(QStringLiteral("Türkçe.SQL")),
                  mark + QStringLiteral("-- açıklama satırı\nSELECT 'Çıkış İşlemi' AS \"Açıklama\";\n").toUtf8());
        TestCompany company;
        const UserReportResult result = UserReports::run(company.books(), UserReports::list().first());
        QCOMPARE(result.columns, QStringList{QStringLiteral("Açıklama")});
        QCOMPARE(result.rows.first().first().toString(), QStringLiteral("Çıkış İşlemi"));
    }

    void anyColumnNames()
    {
        TestCompany company;
        Connection &db = company.books();
        fillCards(db);
        const UserReportResult result = UserReports::runStatement(
            db, QStringLiteral("select stokkodu, STOKADI AS \"Stok Adı\", StokKodu, 1 AS \" \" FROM STOK ORDER BY STOKKODU"));
        QCOMPARE(result.columns, (QStringList{QStringLiteral("STOKKODU"), QStringLiteral("Stok Adı"), QStringLiteral("STOKKODU_2"), QStringLiteral(" ")}));
        QCOMPARE(column(result, 1), (QStringList{QStringLiteral("Kağıt"), QStringLiteral("Kalem")}));
        QCOMPARE(result.dateColumn(), -1);
    }

    void reportsNeverChangeTheBooks_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("refusal"); // "okuma": refused as a change; "tek": more than one statement; "hata": any error
        QTest::newRow("delete") << "DELETE FROM STOK" << "okuma";
        QTest::newRow("lower case, semicolon") << "delete from STOK where 1=1;" << "okuma";
        QTest::newRow("after a comment") << "/* temizlik */ UPDATE STOK SET STOKADI = 'x'" << "okuma";
        QTest::newRow("insert") << "INSERT INTO STOK (STOKKODU) VALUES ('Z')" << "okuma";
        QTest::newRow("drop") << "DROP TABLE STOK" << "okuma";
        QTest::newRow("transaction end") << "COMMIT" << "okuma";
        QTest::newRow("change behind WITH: the engine refuses") << "WITH eski AS (SELECT 1) DELETE FROM STOK" << "okuma";
        QTest::newRow("second statement") << "SELECT 1; DELETE FROM STOK" << "tek";
        QTest::newRow("second statement after a comment") << "SELECT 1 -- ;\n; DELETE FROM STOK" << "tek";
        // PostgreSQL reads a change inside the query and refuses it; SQLite does not know the syntax.
        QTest::newRow("change inside a query") << "WITH d AS (DELETE FROM STOK RETURNING *) SELECT COUNT(*) FROM d" << "hata";
        // Comments nest in PostgreSQL, not in SQLite: whatever an engine makes of it, nothing changes.
        QTest::newRow("nested comment") << "SELECT 1 /* /* */ ; DELETE FROM STOK /* */ */" << "";
    }
    void reportsNeverChangeTheBooks()
    {
        QFETCH(QString, statement);
        QFETCH(QString, refusal);
        TestCompany company;
        Connection &db = company.books();
        fillCards(db);
        const QString before = books(db);

        try {
            UserReports::runStatement(db, statement);
            if (!refusal.isEmpty())
                QFAIL("the statement ran");
        } catch (const DbError &error) {
            QVERIFY2(refusal == QLatin1String("okuma") || refusal == QLatin1String("hata") || refusal.isEmpty(), qPrintable(error.message()));
            if (refusal == QLatin1String("okuma")) {
                QCOMPARE(error.kind(), DbError::Kind::ReadOnly);
                QVERIFY(error.message().startsWith(QStringLiteral("Kullanıcı raporları yalnızca okur")));
            }
        } catch (const std::invalid_argument &error) {
            QVERIFY2(refusal == QLatin1String("tek") || refusal.isEmpty(), error.what());
        }
        QCOMPARE(books(db), before);

        // The connection writes again afterwards, and the next report runs.
        db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('C', 'Silgi')"));
        QCOMPARE(UserReports::runStatement(db, QStringLiteral("SELECT COUNT(*) AS N FROM STOK")).rows.first().first().toInt(), 3);
        QVERIFY(!db.inTransaction());
    }

    void readOnlyInsideAnOpenTransaction()
    {
        TestCompany company;
        Connection &db = company.books();
        fillCards(db);
        db.begin();
        db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('C', 'Silgi')"));
        QCOMPARE(UserReports::runStatement(db, QStringLiteral("SELECT COUNT(*) AS N FROM STOK")).rows.first().first().toInt(), 3);
        QVERIFY_THROWS_EXCEPTION(DbError, UserReports::runStatement(db, QStringLiteral("WITH x AS (SELECT 1) DELETE FROM STOK")));
        QVERIFY(db.inTransaction());
        db.exec(QStringLiteral("UPDATE STOK SET STOKADI = 'Defter' WHERE STOKKODU = 'B'"));
        db.commit();
        QCOMPARE(books(db), QStringLiteral("A=Kağıt;B=Defter;C=Silgi;5"));
    }

    void dateFilterTakesTheWholeEndDay()
    {
        TestCompany company;
        Connection &db = company.books();
        fillCards(db);
        const UserReportResult all = UserReports::runStatement(db, QStringLiteral("SELECT FISNO, TARIH, ADET FROM STOKHAREKET ORDER BY ID"));
        QCOMPARE(all.dateColumn(), 1);
        QCOMPARE(all.rows.at(0).at(1).typeId(), QMetaType::QDate); // a date on both engines
        const UserReportResult march = UserReports::filterByDate(all, QDate(2026, 3, 1), QDate(2026, 3, 31));
        QCOMPARE(column(march, 0), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(all.rows.size(), 5); // the filter works on a copy; the rows stay for "Tüm liste"

        // A time of day on the end date still counts; the next midnight does not.
        UserReportResult timed;
        timed.columns = QStringList{QStringLiteral("tarih"), QStringLiteral("NO")};
        timed.rows = {{QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)), 1}, {QDateTime(QDate(2026, 4, 1), QTime(0, 0)), 2},
                      {QStringLiteral("2026-03-15 08:00:00"), 3}, {QVariant(), 4}, {QDateTime(QDate(2026, 2, 28), QTime(23, 59)), 5}};
        QCOMPARE(column(UserReports::filterByDate(timed, QDate(2026, 3, 1), QDate(2026, 3, 31)), 1),
                 (QStringList{QStringLiteral("1"), QStringLiteral("3")}));

        // Without a TARIH column there is nothing to filter.
        UserReportResult undated;
        undated.columns = QStringList{QStringLiteral("TARIHI")};
        undated.rows = {{QDate(2020, 1, 1)}};
        QCOMPARE(undated.dateColumn(), -1);
        QCOMPARE(UserReports::filterByDate(undated, QDate(2026, 3, 1), QDate(2026, 3, 31)).rows.size(), 1);
    }

    void oneStatement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statement"); // empty: refused
        QTest::newRow("plain") << "SELECT 1" << "SELECT 1";
        QTest::newRow("trailing semicolons and comments") << "SELECT 1;\n;  -- son\n/* bitti */" << "SELECT 1";
        QTest::newRow("semicolon in a text") << "SELECT ';' AS A, 'x''; y' AS B" << "SELECT ';' AS A, 'x''; y' AS B";
        QTest::newRow("semicolon in a name") << "SELECT 1 AS \"a;b\"" << "SELECT 1 AS \"a;b\"";
        QTest::newRow("semicolon in a line comment") << "SELECT 1 -- ; DELETE\nFROM STOK" << "SELECT 1 -- ; DELETE\nFROM STOK";
        QTest::newRow("dollar quotes") << "SELECT $x$;$x$ AS A" << "SELECT $x$;$x$ AS A";
        QTest::newRow("escape string") << "SELECT E'\\';' AS A" << "SELECT E'\\';' AS A";
        QTest::newRow("two statements") << "SELECT 1; SELECT 2" << "";
        QTest::newRow("a text after the statement") << "SELECT 1; 'x'" << "";
        QTest::newRow("empty") << "  -- yalnız yorum\n" << "";
    }
    void oneStatement()
    {
        QFETCH(QString, text);
        QFETCH(QString, statement);
        if (statement.isEmpty())
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, UserReports::singleStatement(text));
        else
            QCOMPARE(UserReports::singleStatement(text), statement);
    }

    void shippedExamplesRun()
    {
        TestCompany company;
        fillCards(company.books());
        const QDir examples(qEnvironmentVariable("STOKDEPO_SOURCE_DIR") + QStringLiteral("/reports/OzelRapor"));
        const QStringList files = examples.entryList({QStringLiteral("*.SQL")}, QDir::Files);
        QCOMPARE(files.size(), 2);
        for (const QString &file : files) {
            const UserReportResult result = UserReports::run(company.books(), {file.section(QLatin1Char('.'), 0, 0), examples.filePath(file)});
            QVERIFY2(!result.rows.isEmpty(), qPrintable(file));
        }
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestReportUser)
#include "test_reportuser.moc"
