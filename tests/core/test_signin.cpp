// Sign-in: the company list at start-up, the password check against its hash (and the one-time
// upgrade of a clear-text password), the user record, opening the chosen company, the first start.

#include "core/auth/firststart.h"
#include "core/auth/passwords.h"
#include "core/auth/signin.h"
#include "core/company/databases.h"
#include "core/db/dberror.h"
#include "support/testdatabases.h"

#include <QScopeGuard>

using namespace stokdepo;
using namespace stokdepo::testing;

// Each test sets up its own TestServer. List bundles a server with a company list that has been
// created, plus helpers that add companies and read back stored passwords.
class TestSignIn : public QObject {
    Q_OBJECT

    struct List {
        // Members are built in declaration order and destroyed in reverse, so the server exists
        // before the list connection opens and outlives it.
        TestServer server;
        Connection list{QStringLiteral("qsirket")};
        List()
        {
            // The connection is armed before openCompanyList, the same order stateOfTheCompanyList
            // uses for its own connection.
            list.arm();
            // When called with true, as here, the list exists afterwards but has no users;
            // stateOfTheCompanyList shows that same step taking it from Missing to NoUsers.
            openCompanyList(list, server.settings(), true);
        }
        CompanyEntry addCompany(const QString &name, int year)
        {
            // The database name comes from the server fixture rather than a fixed string, and the
            // entry returned carries it, so later calls open exactly this database.
            const QString db = server.uniqueName(QStringLiteral("sirket"));
            createCompany(list, server.settings(), name, year, db);
            // Returns the name, year and database just created, ready to compare with
            // listCompanies or to pass to openBooks.
            return {name, year, db};
        }
        QString storedPassword(const QString &shortName)
        {
            // Reads the raw Sifre column, with the short name bound as a parameter, so tests can
            // see whether clear text or a hash is stored.
            return list.scalar(QStringLiteral("SELECT Sifre FROM kullanicilar WHERE KAdi = ?"), {shortName}).toString();
        }
    };

private Q_SLOTS:
    void stateOfTheCompanyList()
    {
        TestServer server;
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        // The states follow the setup step by step: Missing before the list exists, with the
        // connection left closed; NoUsers once it is created; NoCompanies once a user is added;
        // Ready once a company exists.
        QCOMPARE(assessCompanyList(list, server.settings()), CompanyListState::Missing);
        QVERIFY(!list.isOpen());

        openCompanyList(list, server.settings(), true);
        QCOMPARE(assessCompanyList(list, server.settings()), CompanyListState::NoUsers);
        addUser(list, {QStringLiteral("ali"), QStringLiteral("Ali Veli"), QStringLiteral("x"), Rights::all()});
        QCOMPARE(assessCompanyList(list, server.settings()), CompanyListState::NoCompanies);
        createCompany(list, server.settings(), QStringLiteral("Kurum"), 2024, server.uniqueName(QStringLiteral("sirket")));
        QCOMPARE(assessCompanyList(list, server.settings()), CompanyListState::Ready);
    }

    void companiesNewestYearFirstAndEveryUser()
    {
        List l;
        // Companies are added out of year order, 2015, 2024, 2020, so the result is only 2024,
        // 2020, 2015 if listCompanies really sorts by year, newest first.
        l.addCompany(QStringLiteral("Eski Kurum"), 2015);
        const CompanyEntry newest = l.addCompany(QStringLiteral("Yeni Kurum"), 2024);
        l.addCompany(QStringLiteral("Orta Kurum"), 2020);
        for (const char *name : {"zeynep", "ali", "mehmet"})
            addUser(l.list, {QString::fromLatin1(name), QString(), QStringLiteral("x"), Rights::all()});

        const QList<CompanyEntry> companies = listCompanies(l.list);
        QCOMPARE(companies.size(), 3);
        QCOMPARE(companies.at(0).name, newest.name);
        QCOMPARE(companies.at(0).databaseName, newest.databaseName);
        QCOMPARE(companies.at(1).workingYear, 2020);
        QCOMPARE(companies.at(2).workingYear, 2015);
        // In whatever order the database returns them (SQLite reads them off the short-name index).
        QStringList users = listUserShortNames(l.list);
        // Sorting first makes the comparison hold whatever order the database returns.
        users.sort();
        QCOMPARE(users, (QStringList{"ali", "mehmet", "zeynep"}));
    }

    void passwordCheck_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("signsIn");
        // Columns: the password stored for user "demo", the short name entered, the password
        // typed, and whether sign-in must succeed; user "demo" is the only user added.
        QTest::newRow("right") << "demo"
                               << "demo"
                               << "demo" << true;
        QTest::newRow("wrong password") << "demo"
                                        << "demo"
                                        << "Demo" << false;
        QTest::newRow("unknown user") << "demo"
                                      << "kimse"
                                      << "demo" << false;
        // Doubled quotes must match exactly. An SQL fragment typed as the password must simply
        // fail as a wrong password.
        QTest::newRow("quote in password") << "o'ne''il"
                                           << "demo"
                                           << "o'ne''il" << true;
        QTest::newRow("sql in password") << "x"
                                         << "demo"
                                         << "' OR '1'='1" << false;
        QTest::newRow("turkish letters") << "Şİıüğ"
                                         << "demo"
                                         << "Şİıüğ" << true;
        // An empty stored password accepts an empty typed one, while the next row shows an empty
        // typed password is refused against a stored one.
        QTest::newRow("empty password") << ""
                                        << "demo"
                                        << "" << true;
        QTest::newRow("empty typed") << "demo"
                                     << "demo"
                                     << "" << false;
    }
    void passwordCheck()
    {
        QFETCH(QString, stored);
        QFETCH(QString, user);
        QFETCH(QString, typed);
        QFETCH(bool, signsIn);
        List l;
        addUser(l.list, {QStringLiteral("demo"), QStringLiteral("Demo Kullanıcı"), stored, Rights::all()});
        // signIn returns an optional user record; here only whether it holds a value is checked.
        QCOMPARE(signIn(l.list, user, typed, QStringLiteral("Kurum")).has_value(), signsIn);
    }

    void quoteInShortName()
    {
        List l;
        addUser(l.list, {QStringLiteral("o'neil"), QStringLiteral("Ali O'Neil"), QStringLiteral("s"), Rights::all()});
        QVERIFY(signIn(l.list, QStringLiteral("o'neil"), QStringLiteral("s"), QStringLiteral("K")).has_value());
    }

    void userRecordCarriesNamesRightsAndDate()
    {
        List l;
        // Rights parsed from "ekle,duzelt" must set only the add and edit flags; the delete and
        // manage flags stay false.
        addUser(l.list,
                {QStringLiteral("ayse"), QStringLiteral("Ayşe Yılmaz"), QStringLiteral("p"), Rights::parse(QStringLiteral("ekle,duzelt"))});
        // The date passed in becomes GirisTarihi, formatted day.month.year with two-digit parts,
        // so 16 December 2016 becomes "16.12.2016".
        const auto user = signIn(l.list, QStringLiteral("ayse"), QStringLiteral("p"), QStringLiteral("Demo Kurum"), QDate(2016, 12, 16));
        QVERIFY(user);
        QCOMPARE(user->GirisTarihi, QStringLiteral("16.12.2016"));
        QCOMPARE(user->KullaniciTamAdi, QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(user->AktifSirket, QStringLiteral("Demo Kurum"));
        QCOMPARE(user->KullaniciKisaAdi, QStringLiteral("ayse"));
        QVERIFY(user->YetkiEkle);
        QVERIFY(!user->YetkiSil);
        QVERIFY(user->YetkiDuzelt);
        QVERIFY(!user->YetkiYonet);
    }

    // An older database kept passwords in the clear: the right one signs in once and is replaced by
    // its hash; a wrong one changes nothing.
    void clearTextPasswordIsHashedAtSignIn()
    {
        List l;
        // Inserted directly instead of through addUser, so Sifre holds clear text, containing a
        // quote, just as an older database would.
        l.list.exec(QStringLiteral("INSERT INTO kullanicilar (KAdi, Sifre, AdiSoyadi, EKLE, SIL, DUZELT, YONET) "
                                   "VALUES (?, ?, ?, 1, 1, 1, 1)"),
                    {QStringLiteral("eski"), QStringLiteral("açık'şifre"), QStringLiteral("Eski Kullanıcı")});
        // A wrong password must neither sign in nor touch the clear-text value.
        QVERIFY(!signIn(l.list, QStringLiteral("eski"), QStringLiteral("yanlış"), QString()));
        QCOMPARE(l.storedPassword(QStringLiteral("eski")), QStringLiteral("açık'şifre"));

        QVERIFY(signIn(l.list, QStringLiteral("eski"), QStringLiteral("açık'şifre"), QString()));
        const QString stored = l.storedPassword(QStringLiteral("eski"));
        // After the right password, the stored value is a hash that no longer contains the clear
        // text, and the same password still signs in against that hash.
        QVERIFY(Passwords::isHash(stored));
        QVERIFY(!stored.contains(QStringLiteral("açık")));
        QVERIFY(signIn(l.list, QStringLiteral("eski"), QStringLiteral("açık'şifre"), QString()));
    }

    void openBooksOpensTheChosenCompany()
    {
        List l;
        const CompanyEntry first = l.addCompany(QStringLiteral("Birinci"), 2023);
        const CompanyEntry second = l.addCompany(QStringLiteral("İkinci"), 2024);
        Connection books(QStringLiteral("bag"));
        // The same Connection object is opened a second time, with the second company, and must
        // switch to that database.
        openBooks(books, l.server.settings(), first);
        QVERIFY(books.isOpen());
        QCOMPARE(books.databaseName(), first.databaseName);
        openBooks(books, l.server.settings(), second);
        QCOMPARE(books.databaseName(), second.databaseName);
    }

    // A login that may not connect to the maintenance database "postgres" still signs in and opens
    // its books: start-up reaches the company list directly.
    void signInWithoutTheMaintenanceDatabase()
    {
        if (currentEngine() != Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        List l;
        const CompanyEntry company = l.addCompany(QStringLiteral("Kurum"), 2024);
        addUser(l.list, {QStringLiteral("ali"), QStringLiteral("Ali Veli"), QStringLiteral("gizli"), Rights::all()});

        const QString role = l.server.uniqueName(QStringLiteral("rol"));
        // The role name comes from uniqueName and is written into the SQL text, while its password
        // is a literal. Revoking CONNECT from PUBLIC leaves the new role unable to reach the
        // postgres database.
        l.list.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'deneme'").arg(role));
        l.list.exec(QStringLiteral("GRANT pg_read_all_data, pg_write_all_data TO %1").arg(role));
        l.list.exec(QStringLiteral("REVOKE CONNECT ON DATABASE postgres FROM PUBLIC"));
        // The guard gives CONNECT back and drops the role however the test ends, including an
        // early return from a failed check; otherwise the server would stay locked for later
        // tests.
        const auto restore = qScopeGuard([&] {
            l.list.exec(QStringLiteral("GRANT CONNECT ON DATABASE postgres TO PUBLIC"));
            l.list.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        });
        {
            // The limited connections live in the inner block, so they are destroyed before the
            // guard's restore statements run.
            ConnectionSettings limited = l.server.settings();
            limited.user = role;
            limited.password = QStringLiteral("deneme");
            Connection maintenance(QStringLiteral("sunucu"));
            maintenance.arm();
            // Confirms the premise: if the role could still reach postgres, the rest of this test
            // would prove nothing.
            QVERIFY_THROWS_EXCEPTION(DbError, maintenance.open(limited, QStringLiteral("postgres"))); // the premise

            Connection list(QStringLiteral("qsirket"));
            list.arm();
            QCOMPARE(assessCompanyList(list, limited), CompanyListState::Ready);
            QVERIFY(signIn(list, QStringLiteral("ali"), QStringLiteral("gizli"), company.name, QDate(2024, 5, 1)));
            Connection books(QStringLiteral("bag"));
            openBooks(books, limited, listCompanies(list).value(0));
            // A non-zero row count in RAPOR shows that the books opened as a populated company
            // database, read through the limited role.
            QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM RAPOR")).toInt() > 0, true);
        }
    }

    void openBooksRefusesWhatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("databaseName");
        // Each name must make openBooks throw DbError and leave the connection closed: an empty
        // name, a database that does not exist, and a name with SQL in it.
        QTest::newRow("empty name") << "";
        QTest::newRow("missing database") << "yok_boyle_bir_veritabani";
        QTest::newRow("not a plain name") << "a; DROP DATABASE x";
    }
    void openBooksRefusesWhatCannotBeOpened()
    {
        QFETCH(QString, databaseName);
        List l;
        Connection books(QStringLiteral("bag"));
        QVERIFY_THROWS_EXCEPTION(DbError, openBooks(books, l.server.settings(), {QStringLiteral("Kurum"), 2024, databaseName}));
        QVERIFY(!books.isOpen());
    }

    void firstStartProblems_data()
    {
        QTest::addColumn<QString>("institution");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("problem");
        // Columns: institution, year, short name, password, password repeated, and the message
        // expected; an empty message means the input is accepted.
        QTest::newRow("fine") << "Kurum" << 2024 << "admin"
                              << "s"
                              << "s"
                              << "";
        // A name made of a single space counts as missing.
        QTest::newRow("no institution") << " " << 2024 << "admin"
                                        << "s"
                                        << "s"
                                        << "Kurum adını yazınız.";
        // The year must lie between 1900 and 9999, so 24 is refused.
        QTest::newRow("bad year") << "Kurum" << 24 << "admin"
                                  << "s"
                                  << "s"
                                  << "Çalışma yılı 1900 ile 9999 arasında olmalıdır.";
        QTest::newRow("no short name") << "Kurum" << 2024 << ""
                                       << "s"
                                       << "s"
                                       << "Yöneticinin kısa adını (giriş adını) yazınız.";
        QTest::newRow("no password") << "Kurum" << 2024 << "admin"
                                     << ""
                                     << ""
                                     << "Yönetici için bir şifre yazınız.";
        QTest::newRow("passwords differ") << "Kurum" << 2024 << "admin"
                                          << "s"
                                          << "S"
                                          << "Şifreler aynı değil; şifreyi iki kez aynı yazınız.";
    }
    void firstStartProblems()
    {
        QFETCH(QString, institution);
        QFETCH(int, year);
        QFETCH(QString, shortName);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, problem);
        const FirstStartInput input{institution, year, QStringLiteral("Ad Soyad"), shortName, password, again};
        QCOMPARE(firstStartProblem(input, true), problem);
    }

    void firstStartMakesListCompanyAndAdministrator()
    {
        TestServer server;
        Connection list(QStringLiteral("qsirket"));
        const FirstStartInput input{QStringLiteral("Ödemiş İlçe Milli Eğitim"),
                                    2025,
                                    QStringLiteral("Ayşe Yılmaz"),
                                    QStringLiteral("ayse"),
                                    QStringLiteral("gizli'1"),
                                    QStringLiteral("gizli'1")};
        // The list connection is neither armed nor opened beforehand; runFirstStart creates the
        // list, the company and the administrator in a single call.
        const FirstStartResult result = runFirstStart(list, server.settings(), input);
        // The company database's name is only known after the call, so it is registered here to be
        // dropped along with the server.
        server.dropAtEnd(result.company.databaseName);

        QCOMPARE(result.company.name, input.institutionName);
        QCOMPARE(result.company.workingYear, 2025);
        // Only the beginning of the name is fixed: "kurum" followed by the working year.
        QVERIFY(result.company.databaseName.startsWith(QStringLiteral("kurum2025")));
        QCOMPARE(result.user.KullaniciKisaAdi, QStringLiteral("ayse"));
        QVERIFY(result.user.YetkiEkle && result.user.YetkiSil && result.user.YetkiDuzelt && result.user.YetkiYonet);
        // The administrator's password is stored as a hash, not in the clear.
        QVERIFY(Passwords::isHash(list.scalar(QStringLiteral("SELECT Sifre FROM kullanicilar")).toString()));

        Connection books(QStringLiteral("bag"));
        openBooks(books, server.settings(), result.company);
        // The new company database holds a SIRKET row with the year and the institution name.
        QSqlQuery row = books.exec(QStringLiteral("SELECT YILI, KURUMUNVANI FROM SIRKET"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("2025"));
        QCOMPARE(row.value(1).toString(), input.institutionName);
        QCOMPARE(assessCompanyList(list, server.settings()), CompanyListState::Ready);
    }

    // With companies but no users, the first start only makes the administrator; with users it is
    // refused, so nobody can make themselves an administrator of a running list.
    void firstStartOnAListWithCompanies()
    {
        List l;
        const CompanyEntry company = l.addCompany(QStringLiteral("Var Olan"), 2024);
        // An empty institution and a year of 0 are accepted here, because the company that already
        // exists is reused: the result names it, and the company count stays at one.
        const FirstStartInput input{QString(),          0, QStringLiteral("Yönetici"), QStringLiteral("yon"), QStringLiteral("a"),
                                    QStringLiteral("a")};
        const FirstStartResult result = runFirstStart(l.list, l.server.settings(), input);
        QCOMPARE(result.company.databaseName, company.databaseName);
        QCOMPARE(l.list.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler")).toInt(), 1);

        // Now that one user exists, a second first start throws DbError, and the user count shows
        // that no second administrator was added.
        QVERIFY_THROWS_EXCEPTION(
            DbError,
            runFirstStart(l.list, l.server.settings(),
                          {QString(), 0, QStringLiteral("İkinci"), QStringLiteral("iki"), QStringLiteral("b"), QStringLiteral("b")}));
        QCOMPARE(l.list.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar")).toInt(), 1);
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestSignIn)
#include "test_signin.moc"
