// stokdepo-admin, run as a real process against real databases: init, company add, user add,
// migrate, the demo company twice in a row, and vouchers saved headless.

#include "core/auth/passwords.h"
#include "core/company/databases.h"
#include "core/db/connection.h"
#include "core/schema/ddl.h"
#include "core/schema/migrations.h"
#include "print/tablexlsx.h"
#include "support/adminprocess.h"
#include "support/testdatabases.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

using Outcome = AdminOutcome;

// Runs stokdepo-admin against the given settings file. The optional input is the text the tests
// pass along with --password-stdin.
Outcome admin(const QString &settingsFile, const QStringList &arguments, const QString &input = QString())
{
    return runAdmin(settingsFile, arguments, input);
}

// A company with two depots and a stock card, ready for vouchers from the command line.
struct VoucherBooks {
    // One TestServer per fixture. Its folder also holds the CSV files that linesFile writes.
    TestServer server;
    // Path of the settings file that every admin call in the fixture passes along.
    QString ini;
    // A unique database name, so that fixtures from different tests never share books.
    QString dbName;

    // Builds the company with the admin tool, then inserts depots 01 and 02 and card 15001 (unit
    // PAKET, VAT 20) directly through SQL. qFatal stops the run when setup fails, because a
    // constructor cannot use QVERIFY.
    VoucherBooks()
    {
        ini = server.writeSettingsFile();
        dbName = server.uniqueName(QStringLiteral("fis"));
        const Outcome o = adminMadeCompany(ini, dbName);
        if (o.exitCode != 0)
            qFatal("%s", qPrintable(o.err));
        Connection books(QStringLiteral("bag"));
        books.arm();
        openCompany(books, server.settings(), dbName);
        books.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Ana Depo'), ('02', 'Mutfak')"));
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, BIRIM, KDVORAN) VALUES ('15001', 'Kağıt', 'PAKET', 20)"));
    }

    // Writes the bytes exactly as given. Tests can therefore choose CRLF or LF line endings, blank
    // lines and decimal commas. A short write is fatal.
    QString linesFile(const QString &name, const QByteArray &text) const
    {
        const QString path = server.folder() + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    Outcome voucher(QStringList arguments) const
    {
        // "add" is prepended before "voucher", so the command line starts "voucher add".
        arguments.prepend(QStringLiteral("add"));
        arguments.prepend(QStringLiteral("voucher"));
        // --db is appended last, so each test only passes the voucher options themselves.
        arguments << QStringLiteral("--db") << dbName;
        return admin(ini, arguments);
    }
};

} // namespace

class TestAdmin : public QObject {
    Q_OBJECT

    static QStringList column(Connection &db, const QString &sql)
    {
        // Collects the first column of every result row as text, in the query's own order.
        QStringList values;
        QSqlQuery q = db.exec(sql);
        while (q.next())
            values << q.value(0).toString();
        return values;
    }

    // Checks the invariants that any demo database must hold. Every line must have a header of its
    // kind, and every header total must be the sum of its lines. Numbering must be gapless in
    // creation order, and no depot may go negative on any day.
    static void checkDemoIsConsistent(Connection &db)
    {
        // Every voucher line belongs to a header of its kind.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET H WHERE AYIR = 'GFISI' AND NOT EXISTS "
                                          "(SELECT 1 FROM STOKFIS F WHERE F.FISNO = H.FISNO AND F.DURUM = 'GIRIS')"))
                     .toInt(),
                 0);
        // Exit lines (AYIR CFISI) must point at an exit header whose DURUM is CIKIS, just as entry
        // lines must point at a GIRIS entry header.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET H WHERE AYIR = 'CFISI' AND NOT EXISTS "
                                          "(SELECT 1 FROM CSTOKFIS F WHERE F.FISNO = H.FISNO AND F.DURUM = 'CIKIS')"))
                     .toInt(),
                 0);
        // Request lines only need a request header with the same number.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ISTEKHAREKET H WHERE NOT EXISTS "
                                          "(SELECT 1 FROM ISTEKFIS F WHERE F.FISNO = H.FISNO)"))
                     .toInt(),
                 0);
        // Header totals are the sums of their lines.
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM CSTOKFIS F WHERE ABS(COALESCE(F.TUTAR, 0) - (SELECT COALESCE(SUM(TUTAR), 0) "
                                     "FROM STOKHAREKET H WHERE H.FISNO = F.FISNO AND H.AYIR = 'CFISI')) > 0.005"))
                .toInt(),
            0);
        // Totals may differ from their line sums by at most 0.005, which allows for rounding of
        // money to two decimals.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKFIS F WHERE ABS(COALESCE(F.TUTAR, 0) - (SELECT COALESCE(SUM(TUTAR), 0) "
                                          "FROM STOKHAREKET H WHERE H.FISNO = F.FISNO AND H.AYIR = 'GFISI')) > 0.005"))
                     .toInt(),
                 0);
        // E_CIKAN, the quantity already taken from an entry line, must stay between 0 and the
        // line's ADET. The small tolerance absorbs floating-point sums.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE E_CIKAN > ADET + 0.0000001 OR E_CIKAN < 0")).toInt(), 0);

        // Numbers follow the numbering rule, in the order the vouchers were made.
        for (const char *table : {"STOKFIS", "CSTOKFIS", "ISTEKFIS"}) {
            // Numbers are seven-digit and zero-padded, in ID order: the first voucher is
            // "0000001", the tenth is "0000010".
            const QStringList numbers = column(db, QStringLiteral("SELECT FISNO FROM %1 ORDER BY ID").arg(QLatin1String(table)));
            // An empty table would pass the loop trivially, so each voucher kind must have at
            // least one voucher.
            QVERIFY2(!numbers.isEmpty(), table);
            for (int i = 0; i < numbers.size(); ++i)
                QCOMPARE(numbers.at(i), QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')));
        }

        // No depot ever goes below zero: walk the lines day by day.
        QMap<QPair<QString, QString>, double> balance;
        // Lines are read by date and then ID. Each (stock, depot) balance gains ADET when the
        // line's GDEPO names the depot and loses it when CDEPO does, so a transfer line moves
        // quantity between two depots.
        QSqlQuery lines = db.exec(QStringLiteral("SELECT TARIH, STOKKODU, GDEPO, CDEPO, ADET FROM STOKHAREKET ORDER BY TARIH, ID"));
        // The day starts as a null QDate, so the first line triggers a check of a still-empty map.
        QDate day;
        // Balances are checked only when a day ends. A stock issued and received back on the same
        // day may dip below zero in ID order without failing.
        const auto checkDay = [&] {
            for (auto it = balance.cbegin(); it != balance.cend(); ++it)
                QVERIFY2(it.value() > -0.0000001,
                         qPrintable(QStringLiteral("%1 %2 %3 on %4")
                                        .arg(it.key().first, it.key().second)
                                        .arg(it.value())
                                        .arg(day.toString(Qt::ISODate))));
        };
        while (lines.next()) {
            const QDate date = lines.value(0).toDate();
            // A new date closes the previous day before this line's quantities are added.
            if (date != day) {
                checkDay();
                day = date;
            }
            const QString stock = lines.value(1).toString();
            const double quantity = lines.value(4).toDouble();
            if (!lines.value(2).toString().isEmpty())
                balance[{stock, lines.value(2).toString()}] += quantity;
            if (!lines.value(3).toString().isEmpty())
                balance[{stock, lines.value(3).toString()}] -= quantity;
        }
        // The last day has no following date to close it, so it is checked here.
        checkDay();
    }

private Q_SLOTS:
    // Walks the whole first setup. It runs init, company add with its refusals, user add, migrate
    // and demo --first-use, then reads back the company list and the books.
    void initCompanyAndUsers()
    {
        TestServer server;
        const QString ini = server.writeSettingsFile();

        Outcome o = admin(ini,
                          {QStringLiteral("init"), QStringLiteral("--admin"), QStringLiteral("yonetici"), QStringLiteral("--name"),
                           QStringLiteral("Ayşe Yılmaz"), QStringLiteral("--password-stdin")},
                          QStringLiteral("gizli şifre\n"));
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        // A second init with the same administrator short name is refused with exit code 1.
        o = admin(ini,
                  {QStringLiteral("init"), QStringLiteral("--admin"), QStringLiteral("yonetici"), QStringLiteral("--name"),
                   QStringLiteral("Başkası"), QStringLiteral("--password-stdin")},
                  QStringLiteral("x\n"));
        QCOMPARE(o.exitCode, 1); // the short name is taken
        QVERIFY(!o.err.isEmpty());

        const QString dbName = server.uniqueName(QStringLiteral("kurum"));
        o = admin(ini,
                  {QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("--name"), QStringLiteral("Çankaya Kaymakamlığı"),
                   QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--db"), dbName});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        // Registering the same database a second time, even under another name, is refused with
        // exit code 1.
        o = admin(ini,
                  {QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("--name"), QStringLiteral("İkinci"),
                   QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--db"), dbName});
        QCOMPARE(o.exitCode, 1); // the database is registered already
        // A database name with a path in it is refused with exit code 1.
        o = admin(ini,
                  {QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("--name"), QStringLiteral("Bozuk"),
                   QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--db"), QStringLiteral("../bozuk")});
        QCOMPARE(o.exitCode, 1);
        // Leaving out --year is a usage error, so it gets exit code 2 rather than the 1 of a
        // refused action.
        o = admin(ini,
                  {QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("--name"), QStringLiteral("Yılsız"),
                   QStringLiteral("--db"), QStringLiteral("yilsiz")});
        QCOMPARE(o.exitCode, 2);

        o = admin(ini,
                  {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("--short"), QStringLiteral("memur"),
                   QStringLiteral("--name"), QStringLiteral("Ali Veli"), QStringLiteral("--rights"), QStringLiteral("ekle,duzelt"),
                   QStringLiteral("--password-stdin")},
                  QStringLiteral("memur123\r\n"));
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));

        o = admin(ini, {QStringLiteral("migrate")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));

        // The quick start's demo never lands in books that already exist.
        o = admin(ini, {QStringLiteral("demo"), QStringLiteral("--first-use")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));

        // The company list and the books are opened on separately named connections so that both
        // can stay open at once.
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings());
        QSqlQuery company = list.exec(QStringLiteral("SELECT SirketAdi, CalismaYili FROM sirketler WHERE DBAdi = ?"), {dbName});
        QVERIFY(company.next());
        QCOMPARE(company.value(0).toString(), QStringLiteral("Çankaya Kaymakamlığı"));
        QCOMPARE(company.value(1).toInt(), 2026);
        QSqlQuery user =
            list.exec(QStringLiteral("SELECT Sifre, EKLE, SIL, DUZELT, YONET FROM kullanicilar WHERE KAdi = ?"), {QStringLiteral("memur")});
        QVERIFY(user.next());
        QVERIFY(Passwords::verify(QStringLiteral("memur123"), user.value(0).toString()));
        // The columns are read as EKLE, SIL, DUZELT, YONET, so {1, 0, 1, 0} means only add and
        // edit.
        QCOMPARE((QList<int>{user.value(1).toInt(), user.value(2).toInt(), user.value(3).toInt(), user.value(4).toInt()}),
                 (QList<int>{1, 0, 1, 0}));
        // No demo user and still exactly one company confirm that demo --first-use added nothing
        // to a list that already had companies.
        QCOMPARE(list.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar WHERE KAdi = 'demo'")).toInt(), 0);
        QCOMPARE(list.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler")).toInt(), 1);
        QVERIFY(Passwords::verify(
            QStringLiteral("gizli şifre"),
            list.scalar(QStringLiteral("SELECT Sifre FROM kullanicilar WHERE KAdi = ?"), {QStringLiteral("yonetici")}).toString()));

        Connection books(QStringLiteral("bag"));
        books.arm();
        openCompany(books, server.settings(), dbName);
        QVERIFY(relationExists(books, QStringLiteral("STOKHAREKET")));
        // The schema version must equal the latest in SchemaPlan, which proves migrate brought the
        // books up to date.
        QCOMPARE(readSchemaVersion(books), SchemaPlan::company().currentVersion);
    }

    // A list made by "init" with its administrator.
    static QString initialisedList(TestServer &server)
    {
        // Writes settings and runs init with a known administrator. qFatal is used because a
        // helper that returns a value cannot use QVERIFY.
        const QString ini = server.writeSettingsFile();
        const Outcome o = admin(ini,
                                {QStringLiteral("init"), QStringLiteral("--admin"), QStringLiteral("yonetici"), QStringLiteral("--name"),
                                 QStringLiteral("Ayşe Yılmaz"), QStringLiteral("--password-stdin")},
                                QStringLiteral("gizli\n"));
        if (o.exitCode != 0)
            qFatal("init failed: %s", qPrintable(o.err));
        return ini;
    }

    void usageErrorsNameTheArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        // Empty rights, rights made only of commas and spaces, and an unknown right name are all
        // usage errors.
        QTest::newRow("empty rights") << QStringList{"user", "add", "--short", "memur", "--name", "Ali", "--rights", "", "--password-stdin"}
                                      << "--rights";
        QTest::newRow("rights of commas only") << QStringList{"user", "add",      "--short", "memur",           "--name",
                                                              "Ali",  "--rights", " , ",     "--password-stdin"}
                                               << "--rights";
        QTest::newRow("unknown right") << QStringList{"user", "add",      "--short", "memur",           "--name",
                                                      "Ali",  "--rights", "hepsi",   "--password-stdin"}
                                       << "hepsi";
    }
    // Each bad rights value must exit with 2, its message must name the value or option at fault,
    // and no user row may be written.
    void usageErrorsNameTheArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        TestServer server;
        const QString ini = initialisedList(server);
        const Outcome o = admin(ini, arguments, QStringLiteral("sifre\n"));
        QCOMPARE(o.exitCode, 2);
        QVERIFY2(o.err.contains(named), qPrintable(o.err));
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings());
        QCOMPARE(list.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar WHERE KAdi = 'memur'")).toInt(), 0);
    }

    // A settings file named on the command line that does not exist is an error, not new books.
    // Every command explains itself; a malformed line is refused with exit code 2, naming the
    // argument at fault, before any settings file or database is touched.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // on standard output for 0, on standard error otherwise
        // Each "said" string is a fragment that must appear in the relevant output.
        QTest::newRow("help of one command") << QStringList{"help", "company", "add"} << 0 << "--year YIL";
        QTest::newRow("--help of one command") << QStringList{"voucher", "add", "--help"} << 0 << "--lines DOSYA";
        QTest::newRow("--help after a bad value") << QStringList{"user", "add", "--rights", "", "--help"} << 0 << "--rights YETKILER";
        QTest::newRow("help of every command") << QStringList{"help"} << 0 << "stock search";
        // The expected text joins the literal with the STOKDEPO_VERSION macro at compile time.
        QTest::newRow("version") << QStringList{"--version"} << 0 << "stokdepo-admin " STOKDEPO_VERSION " (derleme ";
        // The empty expected text matches any standard error, so this row checks only the exit
        // code.
        QTest::newRow("no command") << QStringList{} << 2 << "";
        QTest::newRow("unknown command") << QStringList{"company", "remove"} << 2 << "\"company remove\"";
        QTest::newRow("help of an unknown command") << QStringList{"help", "yedek"} << 2 << "\"yedek\"";
        // recost knows no --stok option, so the unknown option itself is named.
        QTest::newRow("unknown option") << QStringList{"recost", "--stok", "150"} << 2 << "--stok";
        QTest::newRow("option of another command") << QStringList{"migrate", "--db", "x"} << 2 << "--db";
        QTest::newRow("missing value") << QStringList{"company", "add", "--name"} << 2 << "--name için bir değer";
        QTest::newRow("value given to a flag") << QStringList{"demo", "--force=evet"} << 2 << "--force bir değer almaz";
        QTest::newRow("stray argument") << QStringList{"recost", "fazla"} << 2 << "\"fazla\"";
        // Without --db, company add cannot name a database, so --db is what the message must name.
        QTest::newRow("a required option left out") << QStringList{"company", "add", "--name", "A", "--year", "2026"} << 2 << "--db";
        QTest::newRow("a year that is none") << QStringList{"company", "add", "--name", "A", "--year", "yirmi", "--db", "a"} << 2
                                             << "yirmi";
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QTemporaryDir dir;
        // The settings path points at a file that does not exist in a fresh temporary directory,
        // so no command in these rows can reach a database.
        const Outcome o = admin(dir.filePath(QStringLiteral("yok.Ini")), arguments);
        QCOMPARE(o.exitCode, exitCode);
        QVERIFY2((exitCode == 0 ? o.out : o.err).contains(said), qPrintable(o.out + o.err));
        // Neither help nor a usage error may create the settings file as a side effect.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("yok.Ini"))));
        // For "help X ..." the same text must come from "X ... --help", so the two ways of asking
        // stay identical.
        if (exitCode == 0 && arguments.value(0) == QLatin1String("help") && arguments.size() > 1) {
            QStringList asOption = arguments.mid(1);
            asOption << QStringLiteral("--help");
            QCOMPARE(admin(dir.filePath(QStringLiteral("yok.Ini")), asOption).out, o.out);
        }
    }

    void missingSettingsFileIsAnError_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // init, demo and company add would otherwise create fresh books, so these rows show that a
        // mistyped settings path is refused instead.
        QTest::newRow("init") << QStringList{"init", "--admin", "yonetici", "--name", "Ayşe", "--password-stdin"};
        QTest::newRow("demo") << QStringList{"demo", "--first-use"};
        QTest::newRow("company add") << QStringList{"company", "add", "--name", "Kurum", "--year", "2026", "--db", "kurum"};
    }
    void missingSettingsFileIsAnError()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("yazim-hatasi.Ini"));
        // Exit code 1 and a message that repeats the path and says "bulunamadı".
        const Outcome o = admin(missing, arguments, QStringLiteral("gizli\n"));
        QCOMPARE(o.exitCode, 1);
        QVERIFY2(o.err.contains(missing) && o.err.contains(QStringLiteral("bulunamadı")), qPrintable(o.err));
        // The directory must still be empty, including hidden entries, so no settings file or
        // database file was created.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }

    // The demo user (a known password, every right) never enters a company list that has users;
    // with --force the demo company is added and the list's own users sign in to it.
    void demoOnAListWithUsers()
    {
        TestServer server;
        const QString ini = initialisedList(server);
        // The name demo<current year − 3> keeps this test off the database that
        // demoTwiceLeavesOneConsistentDemo makes for the current year.
        const int year = QDate::currentDate().year() - 3; // a demo database no other test makes
        const QString dbName = QStringLiteral("demo%1").arg(year);
        // On PostgreSQL the server is shared between runs. An existing demo database skips the
        // test, and a new one is dropped when the test ends.
        if (server.settings().engine == Engine::PostgreSQL) {
            if (databaseExists(server.settings(), dbName))
                QSKIP("the server already holds a demo database of another run");
            server.dropAtEnd(dbName);
        }
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings());

        // Without --force the demo is refused, with a hint to use --force, and neither a company
        // row nor a database is made.
        Outcome o = admin(ini, {QStringLiteral("demo"), QStringLiteral("--year"), QString::number(year)});
        QCOMPARE(o.exitCode, 1);
        QVERIFY2(o.err.contains(QStringLiteral("--force")), qPrintable(o.err));
        QCOMPARE(list.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler")).toInt(), 0);
        QVERIFY(!databaseExists(server.settings(), dbName));

        // With --force the demo company is added, but the list still holds only the one user that
        // init made and no demo user.
        o = admin(ini, {QStringLiteral("demo"), QStringLiteral("--year"), QString::number(year), QStringLiteral("--force")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        QCOMPARE(list.scalar(QStringLiteral("SELECT DBAdi FROM sirketler")).toString(), dbName);
        QCOMPARE(list.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar")).toInt(), 1);
        QCOMPARE(list.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar WHERE KAdi = 'demo'")).toInt(), 0);
    }

    // Two "company add" runs for one database name at the same moment: one makes it, the other is
    // told so, and the winner's database and row stay.
    void sameCompanyAddedTwiceAtOnce()
    {
        // Runs three rounds, each with a new database name. Both processes start before either is
        // waited on, so they really race.
        TestServer server;
        const QString ini = initialisedList(server);
        for (int round = 0; round < 3; ++round) {
            const QString dbName = server.uniqueName(QStringLiteral("yaris"));
            QList<QProcess *> runs;
            for (const char *name : {"Birinci Kurum", "İkinci Kurum"}) {
                // The processes are parented to the test object but deleted explicitly once they
                // have finished.
                auto *process = new QProcess(this);
                process->start(QStringLiteral(STOKDEPO_BIN_DIR "/stokdepo-admin"),
                               {QStringLiteral("--settings"), ini, QStringLiteral("company"), QStringLiteral("add"),
                                QStringLiteral("--name"), QString::fromUtf8(name), QStringLiteral("--year"), QStringLiteral("2026"),
                                QStringLiteral("--db"), dbName});
                runs << process;
            }
            QList<int> codes;
            QString errors;
            for (QProcess *process : runs) {
                // Each run gets two minutes; a hang fails the test instead of blocking it.
                QVERIFY(process->waitForFinished(120000));
                codes << process->exitCode();
                errors += QString::fromUtf8(process->readAllStandardError());
                delete process;
            }
            // Sorting removes which process won, so the check is just one success (0) and one
            // refusal (1).
            std::sort(codes.begin(), codes.end());
            QCOMPARE(codes, (QList<int>{0, 1}));
            // The loser's standard error must name the database and say "zaten".
            QVERIFY2(errors.contains(dbName) && errors.contains(QStringLiteral("zaten")), qPrintable(errors));

            Connection list(QStringLiteral("qsirket"));
            list.arm();
            openCompanyList(list, server.settings());
            // Exactly one company row for the name shows that the loser neither added a second row
            // nor removed the winner's.
            QCOMPARE(list.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler WHERE DBAdi = ?"), {dbName}).toInt(), 1);
            Connection books(QStringLiteral("bag"));
            books.arm();
            openCompany(books, server.settings(), dbName);
            QCOMPARE(readSchemaVersion(books), SchemaPlan::company().currentVersion);
            // RAPOR rows in the winner's books show that the database was completely set up, not
            // left half-made by the race.
            QVERIFY(books.scalar(QStringLiteral("SELECT COUNT(*) FROM RAPOR")).toInt() > 0);
        }
    }

    // What does not fit is refused before anything is made: no database, no row.
    void companyThatDoesNotFitLeavesNothing_data()
    {
        QTest::addColumn<QString>("companyName");
        QTest::addColumn<QString>("said");
        // Fifty-one copies of a Turkish letter pass 50 characters, while their UTF-8 form is twice
        // as long in bytes.
        QTest::newRow("name over 50 characters") << QString(51, QChar(u'Ş')) << "50";
        // A name of spaces only counts as empty, so the message points at --name.
        QTest::newRow("empty name") << "   "
                                    << "--name";
    }
    void companyThatDoesNotFitLeavesNothing()
    {
        QFETCH(QString, companyName);
        QFETCH(QString, said);
        TestServer server;
        const QString ini = initialisedList(server);
        const QString dbName = server.uniqueName(QStringLiteral("uzun"));
        const Outcome o = admin(ini,
                                {QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("--name"), companyName,
                                 QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--db"), dbName});
        // Only a nonzero exit is required here; the message carries the detail.
        QVERIFY(o.exitCode != 0);
        QVERIFY2(o.err.contains(said), qPrintable(o.err));
        // Neither a database nor a company row may exist after the refusal.
        QVERIFY(!databaseExists(server.settings(), dbName));
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings());
        QCOMPARE(list.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler")).toInt(), 0);
    }

    // A database that is there but not in the list is someone's: never taken over, never removed.
    void unregisteredDatabaseIsLeftAlone()
    {
        TestServer server;
        const QString ini = initialisedList(server);
        const QString dbName = server.uniqueName(QStringLiteral("baskasi"));
        // A database made outside the tool, with a table and a row of its own, stands for books
        // the company list does not know.
        createEmptyDatabase(server.settings(), dbName);
        {
            Connection other(QStringLiteral("diger"));
            other.arm();
            other.open(server.settings(), dbName);
            other.exec(QStringLiteral("CREATE TABLE NOTLAR (METIN VARCHAR(20))"));
            other.exec(QStringLiteral("INSERT INTO NOTLAR (METIN) VALUES ('kalmalı')"));
        }
        const Outcome o = admin(ini,
                                {QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("--name"), QStringLiteral("Kurum"),
                                 QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--db"), dbName});
        // Exit 1 with "zaten var": the existing database is neither adopted nor dropped.
        QCOMPARE(o.exitCode, 1);
        QVERIFY2(o.err.contains(QStringLiteral("zaten var")), qPrintable(o.err));
        Connection other(QStringLiteral("diger"));
        other.arm();
        other.open(server.settings(), dbName);
        // The foreign row is still there.
        QCOMPARE(other.scalar(QStringLiteral("SELECT METIN FROM NOTLAR")).toString(), QStringLiteral("kalmalı"));
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings());
        // No company row was registered for the foreign database.
        QCOMPARE(list.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler")).toInt(), 0);
    }

    void commandsWithoutACompanyListSayWhatToDo()
    {
        TestServer server;
        // Settings are written but init never ran, so there is no company list. migrate exits 1
        // and tells the user to run init.
        const Outcome o = admin(server.writeSettingsFile(), {QStringLiteral("migrate")});
        QCOMPARE(o.exitCode, 1);
        QVERIFY(o.err.contains(QStringLiteral("init")));
    }

    void demoTwiceLeavesOneConsistentDemo()
    {
        TestServer server;
        const QString ini = server.writeSettingsFile();
        // The demo database is named demo<current year>, which is the name that plain "demo" uses.
        const int year = QDate::currentDate().year();
        const QString dbName = QStringLiteral("demo%1").arg(year);
        if (server.settings().engine == Engine::PostgreSQL) {
            if (databaseExists(server.settings(), dbName))
                QSKIP("the server already holds a demo database of another run");
            server.dropAtEnd(dbName);
        }

        Outcome o = admin(ini, {QStringLiteral("demo")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));

        Connection books(QStringLiteral("bag"));
        books.arm();
        openCompany(books, server.settings(), dbName);
        checkDemoIsConsistent(books);
        // These tables are counted after the first demo and again after the second, to prove that
        // a repeated demo adds nothing.
        const QStringList tables{QStringLiteral("STOK"),     QStringLiteral("STOKHAREKET"), QStringLiteral("STOKFIS"),
                                 QStringLiteral("CSTOKFIS"), QStringLiteral("ISTEKFIS"),    QStringLiteral("DEPO"),
                                 QStringLiteral("ISIM"),     QStringLiteral("SATICI"),      QStringLiteral("M_HESAP"),
                                 QStringLiteral("SIRKET")};
        QMap<QString, int> counts;
        for (const QString &table : tables)
            counts[table] = books.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
        // The demo should hold at least 150 cards, four depots and one company row.
        QVERIFY(counts[QStringLiteral("STOK")] >= 150);
        QCOMPARE(counts[QStringLiteral("DEPO")], 4);
        QCOMPARE(counts[QStringLiteral("SIRKET")], 1);
        // Some exits transfer into another depot, and DFISI lines exist as well.
        QVERIFY(books.scalar(QStringLiteral("SELECT COUNT(*) FROM CSTOKFIS WHERE GDEPO IS NOT NULL AND GDEPO <> ''")).toInt() > 0);
        QVERIFY(books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE AYIR = 'DFISI'")).toInt() > 0);
        // Both level-code tables must be populated. The names are used in the case that appears
        // here.
        QVERIFY(books.scalar(QStringLiteral("SELECT COUNT(*) FROM duzeykodu1")).toInt() > 0);
        QVERIFY(books.scalar(QStringLiteral("SELECT COUNT(*) FROM DUZEYKODU2")).toInt() > 0);

        // The demo's issue prices are first-in-first-out already: re-costing changes nothing.
        o = admin(ini, {QStringLiteral("recost")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        QVERIFY2(
            o.out.contains(QStringLiteral("; 0 çıkış satırının fiyatı, 0 giriş satırının çıkan miktarı, 0 satırın lot dağılımı, 0 çıkış")),
            qPrintable(o.out));
        QVERIFY(books.scalar(QStringLiteral("SELECT COUNT(*) FROM CIKISLOT")).toInt() > 0);

        // The running totals agree with the demo's lines; a difference is told and mended.
        o = admin(ini, {QStringLiteral("totals")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        // Only on PostgreSQL, one CIKAN running total is raised by 1 for the smallest stock code.
        // totals must then exit 1 naming CIKAN, --rebuild must mend it, and a final totals must
        // exit 0.
        if (books.dialect().isPostgres()) {
            books.exec(QStringLiteral("UPDATE DEPOSTOKTOPLAM SET CIKAN = CIKAN + 1 WHERE STOKKODU = (SELECT MIN(STOKKODU) FROM DEPOSTOKTOPLAM)"));
            o = admin(ini, {QStringLiteral("totals")});
            QVERIFY2(o.exitCode == 1 && o.out.contains(QStringLiteral("CIKAN ")), qPrintable(o.out + o.err));
            QVERIFY2(admin(ini, {QStringLiteral("totals"), QStringLiteral("--rebuild")}).exitCode == 0, qPrintable(o.out + o.err));
            QCOMPARE(admin(ini, {QStringLiteral("totals")}).exitCode, 0);
        }

        // Running demo a second time must leave every counted table exactly as it was.
        o = admin(ini, {QStringLiteral("demo")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        for (const QString &table : tables)
            QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), counts[table]);

        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings());
        // The list holds one company, "Demo Kurum", and the demo user signs in with the password
        // "demo".
        QCOMPARE(list.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler")).toInt(), 1);
        QCOMPARE(list.scalar(QStringLiteral("SELECT SirketAdi FROM sirketler")).toString(), QStringLiteral("Demo Kurum"));
        QVERIFY(Passwords::verify(
            QStringLiteral("demo"),
            list.scalar(QStringLiteral("SELECT Sifre FROM kullanicilar WHERE KAdi = ?"), {QStringLiteral("demo")}).toString()));
    }

    void voucherAddSavesAsTheFormDoes()
    {
        VoucherBooks b;
        // The file mixes CRLF and LF and ends with a blank line, which is skipped. "2,50" uses a
        // decimal comma. Code 150.01 resolves to card 15001.
        const QString entryLines = b.linesFile(QStringLiteral("giris.csv"), "150.01;10;2,50\r\n150.01;1000;3\n\n");
        Outcome o = b.voucher({QStringLiteral("--kind"), QStringLiteral("giris"), QStringLiteral("--depot"), QStringLiteral("01"),
                               QStringLiteral("--date"), QStringLiteral("02.01.2026"), QStringLiteral("--field"),
                               QStringLiteral("ISLEMTIPI=SATIN ALMA"), QStringLiteral("--field"), QStringLiteral("CARIKODU=S1"),
                               QStringLiteral("--field"), QStringLiteral("kayityet=1"), QStringLiteral("--field"),
                               QStringLiteral("KOMBASKAN=2"), QStringLiteral("--lines"), entryLines});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        // Standard output carries only the new voucher number; the first entry is "0000001".
        QCOMPARE(o.out.trimmed(), QStringLiteral("0000001"));

        // The exit takes the defaults of the last exit (none yet), its price from the lots.
        const QString exitLines = b.linesFile(QStringLiteral("cikis.csv"), "150.01;12;999\n");
        o = b.voucher({QStringLiteral("--kind"), QStringLiteral("cikis"), QStringLiteral("--depot"), QStringLiteral("01"),
                       QStringLiteral("--to-depot"), QStringLiteral("02"), QStringLiteral("--date"), QStringLiteral("03.01.2026"),
                       QStringLiteral("--field"), QStringLiteral("ISLEMTIPI=NAKIL"), QStringLiteral("--field"),
                       QStringLiteral("TESLIMEDEN=5"), QStringLiteral("--lines"), exitLines});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        // Exits are numbered apart from entries, so the first exit is also "0000001".
        QCOMPARE(o.out.trimmed(), QStringLiteral("0000001"));
        // The next exit proposes the next number and keeps the last one's person and operation.
        o = b.voucher({QStringLiteral("--kind"), QStringLiteral("cikis"), QStringLiteral("--depot"), QStringLiteral("01"),
                       QStringLiteral("--lines"), b.linesFile(QStringLiteral("c2.csv"), "15001;2\n")}); // typed as stored: the same card
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QCOMPARE(o.out.trimmed(), QStringLiteral("0000002"));
        // An explicit number, "IST-7", is kept as given. The line "4,5" requests 4.5 with nothing
        // met. The line "2;3" requests 2 and meets 3.
        o = b.voucher({QStringLiteral("--kind"), QStringLiteral("istek"), QStringLiteral("--depot"), QStringLiteral("02"),
                       QStringLiteral("--number"), QStringLiteral("IST-7"), QStringLiteral("--field"), QStringLiteral("KAYITYET=1"),
                       QStringLiteral("--field"), QStringLiteral("BIRIMYON=3"), QStringLiteral("--lines"),
                       b.linesFile(QStringLiteral("i.csv"), "150.01;4,5\n150.01;2;3\n")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QCOMPARE(o.out.trimmed(), QStringLiteral("IST-7"));
        // A request copied from the first exit: its quantity both requested and met.
        o = b.voucher({QStringLiteral("--kind"), QStringLiteral("istek"), QStringLiteral("--depot"), QStringLiteral("02"),
                       QStringLiteral("--from-voucher"), QStringLiteral("cikis:0000001")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QCOMPARE(o.out.trimmed(), QStringLiteral("IST-8"));
        // A source voucher that does not exist exits 1 and names its number.
        o = b.voucher({QStringLiteral("--kind"), QStringLiteral("istek"), QStringLiteral("--depot"), QStringLiteral("02"),
                       QStringLiteral("--from-voucher"), QStringLiteral("giris:7777777")});
        QCOMPARE(o.exitCode, 1);
        QVERIFY2(o.err.contains(QStringLiteral("7777777")), qPrintable(o.err));

        Connection books(QStringLiteral("bag"));
        books.arm();
        openCompany(books, b.server.settings(), b.dbName);
        QSqlQuery entry = books.exec(QStringLiteral("SELECT TARIH, GDEPO, KAYITYET, TUTAR, KALEM FROM STOKFIS"));
        QVERIFY(entry.next());
        QCOMPARE(entry.value(0).toDate(), QDate(2026, 1, 2));
        QCOMPARE(entry.value(1).toString(), QStringLiteral("01"));
        QCOMPARE(entry.value(2).toInt(), 1);
        // The entry total is 10 × 2.5 + 1000 × 3 = 3025, and KALEM spells the line count as "2(
        // iki ) Kalem".
        QCOMPARE(entry.value(3).toDouble(), 10 * 2.5 + 1000 * 3.0);
        QCOMPARE(entry.value(4).toString(), QStringLiteral("2( iki ) Kalem"));
        QSqlQuery exit = books.exec(QStringLiteral("SELECT H.FIYAT, H.GDEPO, H.TEDEN, H.BIRIM, H.KDVORAN, F.ISLEMTIPI FROM STOKHAREKET H "
                                                   "JOIN CSTOKFIS F ON F.FISNO = H.FISNO WHERE H.DURUM = 'CIKIS' ORDER BY H.ID"));
        QVERIFY(exit.next());
        // The exit price is (10 × 2.5 + 2 × 3) / 12 from first in, first out, not the 999 from the
        // file.
        QCOMPARE(exit.value(0).toDouble(), (10 * 2.5 + 2 * 3.0) / 12); // first in, first out, not the 999 of the file
        QCOMPARE(exit.value(1).toString(), QStringLiteral("02"));
        QCOMPARE(exit.value(2).toInt(), 5);
        // Unit and VAT rate come from the stock card, not from the lines file.
        QCOMPARE(exit.value(3).toString(), QStringLiteral("PAKET"));
        QCOMPARE(exit.value(4).toDouble(), 20.0);
        QVERIFY(exit.next());
        // The second exit's 2 units all come from the lot priced at 3, since the first lot was
        // used up by the earlier exit.
        QCOMPARE(exit.value(0).toDouble(), 3.0);
        QCOMPARE(exit.value(2).toInt(), 5);
        QCOMPARE(exit.value(5).toString(), QStringLiteral("NAKIL"));
        // The lot records total 12 + 2 = 14, one per unit issued by the two exits.
        QCOMPARE(books.scalar(QStringLiteral("SELECT SUM(ADET) FROM CIKISLOT")).toDouble(), 14.0);
        // Both "150.01" and "15001" resolved to the same card, so no line holds any other code.
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE STOKKODU <> '15001'")).toInt(), 0);
        QSqlQuery requested = books.exec(QStringLiteral("SELECT FISNO, ISTENENADET, KARSILANAN, BIRIM FROM ISTEKHAREKET ORDER BY ID"));
        QStringList rows;
        while (requested.next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(requested.value(0).toString())
                        .arg(requested.value(1).toDouble())
                        .arg(requested.value(2).toDouble())
                        .arg(requested.value(3).toString());
        // The request lines, read back in ID order, match the two typed lines and the one copied
        // line.
        QCOMPARE(rows, (QStringList{"IST-7|4.5|0|PAKET", "IST-7|2|3|PAKET", "IST-8|12|12|PAKET"}));
        QCOMPARE(books.scalar(QStringLiteral("SELECT KAYITYET FROM ISTEKFIS WHERE FISNO = 'IST-8'")).toInt(), 1); // the last one's
    }

    // "voucher delete" deletes as the form's "Sil" does: an exit's lots open again in the same
    // transaction; a number that names no voucher is an error and changes nothing.
    void voucherDeleteGivesTheLotsBack()
    {
        // Sets up an entry of 10 at 2, then an exit of 4 from it, so E_CIKAN of the entry line
        // becomes 4.
        VoucherBooks b;
        Outcome o =
            b.voucher({QStringLiteral("--kind"), QStringLiteral("giris"), QStringLiteral("--depot"), QStringLiteral("01"),
                       QStringLiteral("--field"), QStringLiteral("ISLEMTIPI=SATIN ALMA"), QStringLiteral("--field"),
                       QStringLiteral("CARIKODU=S1"), QStringLiteral("--field"), QStringLiteral("KAYITYET=1"), QStringLiteral("--field"),
                       QStringLiteral("KOMBASKAN=2"), QStringLiteral("--lines"), b.linesFile(QStringLiteral("g.csv"), "150.01;10;2\n")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        o = b.voucher({QStringLiteral("--kind"), QStringLiteral("cikis"), QStringLiteral("--depot"), QStringLiteral("01"),
                       QStringLiteral("--field"), QStringLiteral("ISLEMTIPI=CIKIS"), QStringLiteral("--field"),
                       QStringLiteral("TESLIMEDEN=5"), QStringLiteral("--lines"), b.linesFile(QStringLiteral("c.csv"), "150.01;4\n")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        Connection books(QStringLiteral("bag"));
        books.arm();
        openCompany(books, b.server.settings(), b.dbName);
        const auto consumed = [&books] {
            return books.scalar(QStringLiteral("SELECT E_CIKAN FROM STOKHAREKET WHERE DURUM = 'GIRIS'")).toDouble();
        };
        QCOMPARE(consumed(), 4.0);

        const QStringList remove{QStringLiteral("voucher"),  QStringLiteral("delete"),  QStringLiteral("--kind"), QStringLiteral("cikis"),
                                 QStringLiteral("--number"), QStringLiteral("0000001"), QStringLiteral("--db"),   b.dbName};
        // Deleting exit 0000001 prints its number, resets E_CIKAN to 0 and removes both the exit
        // header and its lots.
        o = admin(b.ini, remove);
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QCOMPARE(o.out.trimmed(), QStringLiteral("0000001"));
        QCOMPARE(consumed(), 0.0);
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM CSTOKFIS")).toInt(), 0);
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM CIKISLOT")).toInt(), 0);
        // Entry 0000001 stays, because entries and exits have separate numbering.
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKFIS")).toInt(), 1); // the entry of the same number stays

        // Deleting the same number again finds nothing, exits 1 and names the number.
        o = admin(b.ini, remove);
        QCOMPARE(o.exitCode, 1);
        QVERIFY2(o.err.contains(QStringLiteral("0000001")), qPrintable(o.err));
    }

    // "voucher list" reads what a voucher list shows, by month of the books' year or all;
    // "voucher lines" what its transfer copies.
    void voucherListAndLines()
    {
        // Three identical entries (4 at 2,5) are dated 29.02.2024, 31.01.2026 and 01.02.2026. They
        // get numbers 0000001 to 0000003 in that order.
        VoucherBooks b;
        const QStringList entry{QStringLiteral("--kind"),     QStringLiteral("giris"),       QStringLiteral("--depot"),
                                QStringLiteral("01"),         QStringLiteral("--field"),     QStringLiteral("ISLEMTIPI=SATIN ALMA"),
                                QStringLiteral("--field"),    QStringLiteral("CARIKODU=S1"), QStringLiteral("--field"),
                                QStringLiteral("KAYITYET=1"), QStringLiteral("--field"),     QStringLiteral("KOMBASKAN=2")};
        const QString lines = b.linesFile(QStringLiteral("g.csv"), "150.01;4;2,5\n");
        for (const char *date : {"29.02.2024", "31.01.2026", "01.02.2026"}) {
            const Outcome o =
                b.voucher(entry + QStringList{QStringLiteral("--date"), QString::fromLatin1(date), QStringLiteral("--lines"), lines});
            QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        }
        const auto list = [&](const QStringList &more) {
            return admin(b.ini,
                         QStringList{QStringLiteral("voucher"), QStringLiteral("list"), QStringLiteral("--kind"), QStringLiteral("giris"),
                                     QStringLiteral("--db"), b.dbName} +
                             more);
        };
        // --month alone means that month of the books' year, 2026. So only 01.02.2026 matches:
        // 31.01 is in January and the 2024 leap day is in another year.
        Outcome o = list({QStringLiteral("--month"), QStringLiteral("2")}); // the books' year: 2026
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QCOMPARE(o.out, QStringLiteral("0000003;01.02.2026;01;Ana Depo;12\n"));
        // With --year 2024 the leap-day entry is the only match.
        o = list({QStringLiteral("--month"), QStringLiteral("2"), QStringLiteral("--year"), QStringLiteral("2024")});
        QCOMPARE(o.out, QStringLiteral("0000001;29.02.2024;01;Ana Depo;12\n"));
        // A month with no vouchers prints nothing and still exits 0.
        o = list({QStringLiteral("--month"), QStringLiteral("6")});
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(o.out, QString());
        // Without --month every entry of every year is listed, one line each.
        o = list({});
        QCOMPARE(o.out.count(QLatin1Char('\n')), 3);
        // Month 13 is a usage error, and --year without --month is one too.
        QCOMPARE(list({QStringLiteral("--month"), QStringLiteral("13")}).exitCode, 2);
        QCOMPARE(list({QStringLiteral("--year"), QStringLiteral("2024")}).exitCode, 2);

        // The list prints without the desktop program: every entry, each with its lines.
        const QString page = b.server.folder() + QStringLiteral("/giris-listesi.html");
        // Prints the STOKGIRISLISTE report to an HTML file through the admin tool.
        o = admin(b.ini,
                  {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKGIRISLISTE"), QStringLiteral("--out"), page,
                   QStringLiteral("--db"), b.dbName});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QFile printed(page);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(printed.readAll());
        // "Kağıt" appears three times, once for the single line of each entry, and the 2024 entry
        // is included.
        QCOMPARE(html.count(QStringLiteral("Kağıt")), 3);
        QVERIFY(html.contains(QStringLiteral("29.02.2024")));

        o = admin(b.ini,
                  {QStringLiteral("voucher"), QStringLiteral("lines"), QStringLiteral("--kind"), QStringLiteral("giris"),
                   QStringLiteral("--fisno"), QStringLiteral("0000002"), QStringLiteral("--db"), b.dbName});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        // Entry 0000002's line comes out as code, name, unit, quantity 4, price 2,5 and amount 10.
        QCOMPARE(o.out, QStringLiteral("15001;Kağıt;PAKET;4;2,5;10\n"));
        o = admin(b.ini,
                  {QStringLiteral("voucher"), QStringLiteral("lines"), QStringLiteral("--kind"), QStringLiteral("cikis"),
                   QStringLiteral("--fisno"), QStringLiteral("0000002"), QStringLiteral("--db"), b.dbName});
        // No exit 0000002 exists, so asking for its lines exits 1.
        QCOMPARE(o.exitCode, 1);
    }

    // "stock search" finds cards as the picker does (Turkish letters, from the start) with the balance.
    void stockSearchAsThePicker()
    {
        // An entry of 7,5 into depot 01 gives the card a balance to report.
        VoucherBooks b;
        Outcome o =
            b.voucher({QStringLiteral("--kind"), QStringLiteral("giris"), QStringLiteral("--depot"), QStringLiteral("01"),
                       QStringLiteral("--field"), QStringLiteral("ISLEMTIPI=SATIN ALMA"), QStringLiteral("--field"),
                       QStringLiteral("CARIKODU=S1"), QStringLiteral("--field"), QStringLiteral("KAYITYET=1"), QStringLiteral("--field"),
                       QStringLiteral("KOMBASKAN=2"), QStringLiteral("--lines"), b.linesFile(QStringLiteral("g.csv"), "150.01;7,5;2\n")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        // "KAĞ" matches "Kağıt" regardless of case, with Turkish letters compared as such. The
        // last field is the balance in depot 01, 7,5.
        o = admin(b.ini,
                  {QStringLiteral("stock"), QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("KAĞ"),
                   QStringLiteral("--depot"), QStringLiteral("01"), QStringLiteral("--db"), b.dbName});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QCOMPARE(o.out, QStringLiteral("15001;Kağıt;PAKET;20;;7,5\n"));
        // "ğıt" sits in the middle of the name and matches nothing, because the search matches
        // from the start.
        o = admin(b.ini,
                  {QStringLiteral("stock"), QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("ğıt"),
                   QStringLiteral("--db"), b.dbName});
        QCOMPARE(o.out, QString());
        // --name and --code together are a usage error (exit 2).
        o = admin(b.ini,
                  {QStringLiteral("stock"), QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("a"),
                   QStringLiteral("--code"), QStringLiteral("1"), QStringLiteral("--db"), b.dbName});
        QCOMPARE(o.exitCode, 2);
    }

    // --lines may be a workbook: read as "Excel'den Satır Al" reads it, a row at fault named.
    void voucherAddFromAWorkbook()
    {
        VoucherBooks b;
        const QString workbook = QDir(b.server.folder()).filePath(QStringLiteral("satirlar.xlsx"));
        // The first row names a known card, 7,5 at 2. The second names code 999, which matches no
        // card.
        const QList<QVariantList> rows{{QStringLiteral("150.01"), 7.5, 2}, {QStringLiteral("999"), 1, 1}};
        // The good pass writes only the first row, and the bad pass rewrites the workbook with
        // both rows.
        for (int good = 1; good >= 0; --good) {
            print::writeXlsx(workbook, {{QStringLiteral("Kod")}, {QStringLiteral("Miktar")}, {QStringLiteral("Fiyat")}}, good ? 1 : 2,
                             [&](int row, int column) { return rows.at(row).at(column); });
            const Outcome o = b.voucher({QStringLiteral("--kind"), QStringLiteral("giris"), QStringLiteral("--depot"), QStringLiteral("01"),
                                         QStringLiteral("--field"), QStringLiteral("ISLEMTIPI=SATIN ALMA"), QStringLiteral("--field"),
                                         QStringLiteral("CARIKODU=S1"), QStringLiteral("--field"), QStringLiteral("KAYITYET=1"),
                                         QStringLiteral("--field"), QStringLiteral("KOMBASKAN=2"), QStringLiteral("--lines"), workbook});
            QCOMPARE(o.exitCode, good ? 0 : 1);
            if (!good)
                QVERIFY2(o.err.contains(QStringLiteral("Satır 3: \"999\"")), qPrintable(o.err));
        }
        Connection books(QStringLiteral("bag"));
        books.arm();
        openCompany(books, b.server.settings(), b.dbName);
        // Only the good run's single line exists: the failed run saved nothing. Its amount is 7.5
        // × 2 = 15.
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toInt(), 1);
        QCOMPARE(books.scalar(QStringLiteral("SELECT ADET * FIYAT FROM STOKHAREKET")).toDouble(), 15.0);
    }

    void voucherAddRefuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QStringList exit{QStringLiteral("--kind"), QStringLiteral("cikis"), QStringLiteral("--depot"), QStringLiteral("01")};
        const QStringList exitWithPerson = exit +
            QStringList{QStringLiteral("--field"), QStringLiteral("ISLEMTIPI=CIKIS"), QStringLiteral("--field"),
                        QStringLiteral("TESLIMEDEN=5")};
        // An exit lacking both the operation type and the delivering person is refused with the
        // form's own messages, joined together.
        QTest::newRow("required fields, in the form's words")
            << exit << QByteArray("150.01;1\n") << 1 << QStringLiteral("-İşlem Tipi Seçin-Teslim Eden Seçin");
        QTest::newRow("a column of another kind")
            << (exitWithPerson + QStringList{QStringLiteral("--field"), QStringLiteral("CARIKODU=S1")}) << QByteArray("150.01;1\n") << 2
            << QStringLiteral("CARIKODU");
        // A field name carrying SQL is refused as a usage error. The message is matched without
        // regard to case, so "tarih" must appear.
        QTest::newRow("SQL in a column name") << (exitWithPerson +
                                                  QStringList{QStringLiteral("--field"), QStringLiteral("TARIH=1;DROP TABLE STOK--=x")})
                                              << QByteArray("150.01;1\n") << 2 << QStringLiteral("tarih");
        // Depots may be set only through --depot or --to-depot, never through --field.
        QTest::newRow("a depot through --field") << (exitWithPerson + QStringList{QStringLiteral("--field"), QStringLiteral("CDEPO=02")})
                                                 << QByteArray("150.01;1\n") << 2 << QStringLiteral("--depot");
        QTest::newRow("a person code that is no number")
            << (exit + QStringList{QStringLiteral("--field"), QStringLiteral("TESLIMEDEN=Ali")}) << QByteArray("150.01;1\n") << 2
            << QStringLiteral("TESLIMEDEN");
        // A transfer into the issuing depot is refused with exit 1.
        QTest::newRow("a transfer into the issuing depot")
            << (exitWithPerson + QStringList{QStringLiteral("--to-depot"), QStringLiteral("01")}) << QByteArray("150.01;1\n") << 1
            << QStringLiteral("Çıkış ve giriş deposu aynı olamaz.");
        QTest::newRow("an unknown stock card") << exitWithPerson << QByteArray("150.01;1\n999;2\n") << 1 << QStringLiteral("satır 2");
        QTest::newRow("a quantity that is no number") << exitWithPerson << QByteArray("150.01;bir\n") << 1 << QStringLiteral("satır 1");
        // An entry line needs a price; with none the entry is refused.
        QTest::newRow("an entry line without its price")
            << QStringList{QStringLiteral("--kind"), QStringLiteral("giris"), QStringLiteral("--depot"), QStringLiteral("01")}
            << QByteArray("150.01;1\n") << 1 << QStringLiteral("fiyat");
        QTest::newRow("an unknown depot") << QStringList{QStringLiteral("--kind"), QStringLiteral("cikis"), QStringLiteral("--depot"),
                                                         QStringLiteral("09")}
                                          << QByteArray("150.01;1\n") << 1 << QStringLiteral("09");
        QTest::newRow("a transfer target on a request")
            << QStringList{QStringLiteral("--kind"), QStringLiteral("istek"),      QStringLiteral("--depot"),
                           QStringLiteral("01"),     QStringLiteral("--to-depot"), QStringLiteral("02")}
            << QByteArray("150.01;1\n") << 2 << QStringLiteral("--to-depot");
        const QStringList request{QStringLiteral("--kind"),  QStringLiteral("istek"),     QStringLiteral("--depot"),
                                  QStringLiteral("02"),      QStringLiteral("--field"),   QStringLiteral("KAYITYET=1"),
                                  QStringLiteral("--field"), QStringLiteral("BIRIMYON=3")};
        QTest::newRow("a negative quantity met") << request << QByteArray("150.01;2;-1\n") << 1 << QStringLiteral("satır 1");
        // Taking lines from a file and from another voucher at once is a usage error, and so is
        // copying lines into an exit.
        QTest::newRow("lines both from a file and from a voucher")
            << (request + QStringList{QStringLiteral("--from-voucher"), QStringLiteral("cikis:0000001")}) << QByteArray("150.01;1\n") << 2
            << QStringLiteral("--from-voucher");
        QTest::newRow("lines from a voucher for an exit")
            << (exitWithPerson + QStringList{QStringLiteral("--from-voucher"), QStringLiteral("giris:0000001")}) << QByteArray("150.01;1\n")
            << 2 << QStringLiteral("--from-voucher");
        QTest::newRow("an unknown kind") << QStringList{QStringLiteral("--kind"), QStringLiteral("iade"), QStringLiteral("--depot"),
                                                        QStringLiteral("01")}
                                         << QByteArray("150.01;1\n") << 2 << QStringLiteral("--kind");
    }

    void voucherAddRefuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, lines);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        VoucherBooks b;
        // Every case also gets a --lines file, even those whose refusal comes from the arguments
        // alone.
        const Outcome o = b.voucher(arguments + QStringList{QStringLiteral("--lines"), b.linesFile(QStringLiteral("satirlar.csv"), lines)});
        QCOMPARE(o.exitCode, exitCode);
        // Matching ignores case, so a message may start a sentence with its word capitalised.
        QVERIFY2(o.err.contains(message, Qt::CaseInsensitive), qPrintable(o.err));
        // A refusal prints nothing on standard output, where a voucher number would otherwise
        // appear.
        QVERIFY(o.out.isEmpty());
        Connection books(QStringLiteral("bag"));
        books.arm();
        openCompany(books, b.server.settings(), b.dbName);
        // No header or line of any kind was written, and only the card from VoucherBooks remains
        // in STOK.
        for (const char *table : {"STOKFIS", "CSTOKFIS", "ISTEKFIS", "STOKHAREKET", "ISTEKHAREKET"})
            QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0);
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 1);
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestAdmin)
#include "test_admin.moc"
