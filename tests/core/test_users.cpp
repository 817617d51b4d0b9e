// Users: passwords stored as Argon2id hashes, rights parsed from the command line's list.

#include "core/auth/passwords.h"
#include "core/auth/users.h"
#include "core/common/refusal.h"
#include "core/company/databases.h"
#include "core/db/dberror.h"
#include "support/testdatabases.h"

using namespace stokdepo;
using namespace stokdepo::testing;

// Checks the Passwords hash and verify pair, the Rights parser, and addUser writing a user to the
// company list.
class TestUsers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The apostrophe, double quote, Turkish letters and empty password must all hash and verify
    // like a plain one.
    void hashesVerifyOnlyTheirPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "demo";
        QTest::newRow("quote") << "o'neil\"x";
        QTest::newRow("turkish") << "Şifre-ığüİ";
        QTest::newRow("empty") << "";
    }
    void hashesVerifyOnlyTheirPassword()
    {
        QFETCH(QString, password);
        const QString stored = Passwords::hash(password);
        QVERIFY(Passwords::isHash(stored));
        QVERIFY(Passwords::verify(password, stored));
        QVERIFY(!Passwords::verify(password + QLatin1Char('x'), stored));
        // Two hashes of one password differ, so equal passwords cannot be spotted by comparing
        // stored values.
        QVERIFY(Passwords::hash(password) != stored); // salted
    }

    // A password an older database kept in the clear still signs in, so it can be replaced by a hash.
    void clearTextFromOlderDatabases()
    {
        // A stored value that is no hash is compared as plain text, case-sensitively, and an empty
        // password does not match it.
        QVERIFY(!Passwords::isHash(QStringLiteral("eski")));
        QVERIFY(Passwords::verify(QStringLiteral("eski"), QStringLiteral("eski")));
        QVERIFY(!Passwords::verify(QStringLiteral("Eski"), QStringLiteral("eski")));
        QVERIFY(!Passwords::verify(QString(), QStringLiteral("eski")));
    }

    // Names are trimmed and matched in any case. An empty list grants no right.
    void rightsList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("ekle");
        QTest::addColumn<bool>("sil");
        QTest::addColumn<bool>("duzelt");
        QTest::addColumn<bool>("yonet");
        QTest::newRow("all") << "ekle,sil,duzelt,yonet" << true << true << true << true;
        QTest::newRow("some, any case and spacing") << " EKLE , duzelt" << true << false << true << false;
        QTest::newRow("none") << "" << false << false << false << false;
    }
    void rightsList()
    {
        QFETCH(QString, list);
        const Rights r = Rights::parse(list);
        QTEST(r.ekle, "ekle");
        QTEST(r.sil, "sil");
        QTEST(r.duzelt, "duzelt");
        QTEST(r.yonet, "yonet");
    }

    // One unknown name refuses the whole list with std::invalid_argument, so "ekle" is not granted
    // on its own.
    void unknownRightIsRefused() { QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Rights::parse(QStringLiteral("ekle,patron"))); }

    // The list connection is opened on a fresh test server before any user is added.
    void addUserStoresAHashAndTheRights()
    {
        TestServer server;
        Connection list(QStringLiteral("qsirket"));
        list.arm();
        openCompanyList(list, server.settings(), true);
        // The apostrophe in the short and full names checks that the values are bound and not
        // pasted into SQL.
        addUser(
            list,
            {QStringLiteral("o'neil"), QStringLiteral("Ali O'Neil"), QStringLiteral("s3cr3t"), Rights::parse(QStringLiteral("ekle,sil"))});

        QSqlQuery row = list.exec(QStringLiteral("SELECT Sifre, EKLE, SIL, DUZELT, YONET, AdiSoyadi FROM kullanicilar WHERE KAdi = ?"),
                                  {QStringLiteral("o'neil")});
        QVERIFY(row.next());
        QVERIFY(Passwords::isHash(row.value(0).toString()));
        QVERIFY(Passwords::verify(QStringLiteral("s3cr3t"), row.value(0).toString()));
        // Each right is stored as 1 or 0 in its own column: EKLE and SIL granted, DUZELT and YONET
        // not.
        QCOMPARE(row.value(1).toInt(), 1);
        QCOMPARE(row.value(2).toInt(), 1);
        QCOMPARE(row.value(3).toInt(), 0);
        QCOMPARE(row.value(4).toInt(), 0);
        QCOMPARE(row.value(5).toString(), QStringLiteral("Ali O'Neil"));

        // A second user with the same short name is refused, and so is a short name of blanks
        // only.
        QVERIFY_THROWS_EXCEPTION(Refusal, addUser(list, {QStringLiteral("o'neil"), QString(), QStringLiteral("x"), Rights::all()}));
        QVERIFY_THROWS_EXCEPTION(Refusal, addUser(list, {QStringLiteral("  "), QString(), QStringLiteral("x"), Rights::all()}));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestUsers)
#include "test_users.moc"
