// User definitions and password changes: rights enforced in the service, passwords only as hashes,
// the row found by the short name whatever it holds.

#include "core/auth/passwordchange.h"
#include "core/auth/passwords.h"
#include "core/auth/rights.h"
#include "core/auth/signedinuser.h"
#include "core/auth/signin.h"
#include "core/auth/userstore.h"
#include "core/company/databases.h"
#include "core/db/dberror.h"
#include "support/refusals.h"
#include "support/testdatabases.h"

using namespace stokdepo;
using namespace stokdepo::testing;

// Checks UserStore and PasswordChange against a company list seeded with one administrator.
class TestUserStore : public QObject {
    Q_OBJECT

    struct List {
        // Each List owns its own test server, so every test starts from one user and nothing
        // carries over.
        TestServer server;
        Connection list{QStringLiteral("qsirket")};
        // A signed-in user with only the short name and the administrator right set, which is all
        // UserStore is given here.
        tkullanici admin;
        // Adds "admin" with password "a" and every right, so the list always starts with one row.
        List()
        {
            list.arm();
            openCompanyList(list, server.settings(), true);
            addUser(list, {QStringLiteral("admin"), QStringLiteral("Yönetici"), QStringLiteral("a"), Rights::all()});
            admin.KullaniciKisaAdi = QStringLiteral("admin");
            admin.YetkiYonet = true;
        }
        // The raw Sifre column for a short name, used to check that a hash is stored or kept.
        QString stored(const QString &shortName)
        {
            return list.scalar(QStringLiteral("SELECT Sifre FROM kullanicilar WHERE KAdi = ?"), {shortName}).toString();
        }
        // signIn yields a value only when the short name and password match.
        bool signsIn(const QString &shortName, const QString &password) { return signIn(list, shortName, password, QString()).has_value(); }
    };

private Q_SLOTS:
    // The clerk holds every right except YetkiYonet. Listing, saving and removing are each
    // refused, and the count of 1 shows save wrote nothing.
    void everyCallNeedsTheAdministratorRight()
    {
        List l;
        tkullanici clerk;
        clerk.YetkiEkle = clerk.YetkiSil = clerk.YetkiDuzelt = true;
        UserStore store(l.list, clerk);
        QVERIFY(refusedForMissingRight([&] { store.list(); }));
        QVERIFY(refusedForMissingRight([&] { store.save({0, QStringLiteral("yeni"), QString(), Rights::all()}, QStringLiteral("x")); }));
        QVERIFY(refusedForMissingRight([&] { store.remove(1); }));
        QCOMPARE(l.list.scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar")).toInt(), 1);
    }

    void newUserIsStoredWithHashAndRights()
    {
        List l;
        UserStore store(l.list, l.admin);
        // Id 0 asks for a new user. The short name " o'neil " is stored trimmed, and the returned
        // id is that new row's.
        const int id = store.save({0, QStringLiteral(" o'neil "), QStringLiteral("Ali O'Neil"), Rights::parse(QStringLiteral("ekle,sil"))},
                                  QStringLiteral("şifre'1"));
        QVERIFY(id > 0);
        const QList<UserRecord> users = store.list();
        // list returns the seeded admin at 0 and the new user at 1.
        QCOMPARE(users.size(), 2);
        QCOMPARE(users.at(1).id, id);
        QCOMPARE(users.at(1).shortName, QStringLiteral("o'neil"));
        QCOMPARE(users.at(1).fullName, QStringLiteral("Ali O'Neil"));
        QVERIFY(users.at(1).rights.ekle && users.at(1).rights.sil);
        QVERIFY(!users.at(1).rights.duzelt && !users.at(1).rights.yonet);
        QVERIFY(Passwords::isHash(l.stored(QStringLiteral("o'neil"))));
        QVERIFY(l.signsIn(QStringLiteral("o'neil"), QStringLiteral("şifre'1")));
    }

    // Saving with an empty password keeps the stored hash exactly. A non-empty one replaces it,
    // after which the old password no longer signs in.
    void editKeepsOrReplacesThePassword()
    {
        List l;
        UserStore store(l.list, l.admin);
        const int id = store.save({0, QStringLiteral("veli"), QStringLiteral("Veli"), Rights::all()}, QStringLiteral("ilk"));
        const QString firstHash = l.stored(QStringLiteral("veli"));

        store.save({id, QStringLiteral("veli"), QStringLiteral("Veli Can"), Rights{}}, QString());
        QCOMPARE(l.stored(QStringLiteral("veli")), firstHash);
        QVERIFY(l.signsIn(QStringLiteral("veli"), QStringLiteral("ilk")));
        QCOMPARE(store.list().at(1).fullName, QStringLiteral("Veli Can"));
        // Rights{} grants nothing, so the edit took the rights away.
        QVERIFY(!store.list().at(1).rights.ekle);

        store.save({id, QStringLiteral("veli"), QStringLiteral("Veli Can"), Rights{}}, QStringLiteral("ikinci"));
        QVERIFY(!l.signsIn(QStringLiteral("veli"), QStringLiteral("ilk")));
        QVERIFY(l.signsIn(QStringLiteral("veli"), QStringLiteral("ikinci")));
    }

    // A blank or duplicate short name is refused as Refusal. A 16-character short name gets past
    // the service and is rejected by the database as DbError. In each case the list still holds
    // only admin.
    void refusals()
    {
        List l;
        UserStore store(l.list, l.admin);
        QVERIFY_THROWS_EXCEPTION(Refusal, store.save({0, QStringLiteral("  "), QString(), Rights::all()}, QString()));
        QVERIFY_THROWS_EXCEPTION(Refusal, store.save({0, QStringLiteral("admin"), QString(), Rights::all()}, QString()));
        QVERIFY_THROWS_EXCEPTION(DbError, store.save({0, QStringLiteral("uzunbirkisaad_16"), QString(), Rights::all()}, QString()));
        QCOMPARE(store.list().size(), 1);
    }

    // The books must keep someone who can define users.
    void lastAdministratorStays()
    {
        // While admin is the only user with the right to manage users, removing it and taking that
        // right away through save both throw std::runtime_error, and the right stays.
        List l;
        UserStore store(l.list, l.admin);
        const int adminId = store.list().at(0).id;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, store.remove(adminId));
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            store.save({adminId, QStringLiteral("admin"), QString(), Rights::parse(QStringLiteral("ekle"))}, QString()));
        QVERIFY(store.list().at(0).rights.yonet);

        // Once a second user holds every right, the first administrator can be removed.
        const int second = store.save({0, QStringLiteral("ikinci"), QString(), Rights::all()}, QString());
        store.remove(adminId);
        QCOMPARE(store.list().size(), 1);
        QCOMPARE(store.list().at(0).id, second);
    }

    // The old password is compared case-sensitively. "yenı", with a dotless ı, differs from
    // "yeni". An empty new password is accepted when entered twice.
    void passwordChange_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("again");
        QTest::addColumn<int>("result");
        QTest::newRow("changed") << "eski"
                                 << "yeni"
                                 << "yeni" << int(PasswordChangeResult::Changed);
        QTest::newRow("wrong old") << "Eski"
                                   << "yeni"
                                   << "yeni" << int(PasswordChangeResult::WrongOldPassword);
        QTest::newRow("new ones differ") << "eski"
                                         << "yeni"
                                         << "yenı" << int(PasswordChangeResult::NewPasswordsDiffer);
        QTest::newRow("empty new password") << "eski"
                                            << ""
                                            << "" << int(PasswordChangeResult::Changed);
        QTest::newRow("quote and turkish") << "eski"
                                           << "o'Şİ\""
                                           << "o'Şİ\"" << int(PasswordChangeResult::Changed);
    }
    void passwordChange()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, again);
        QFETCH(int, result);
        List l;
        // Both users share a full name, so the change must find its row by the short name. The
        // apostrophe in "o'kul" checks the binding.
        addUser(l.list, {QStringLiteral("o'kul"), QStringLiteral("Aynı Ad"), QStringLiteral("eski"), Rights{}});
        addUser(l.list, {QStringLiteral("diger"), QStringLiteral("Aynı Ad"), QStringLiteral("eski"), Rights{}});

        PasswordChange change(l.list, QStringLiteral("o'kul"));
        QCOMPARE(change.fullName(), QStringLiteral("Aynı Ad"));
        // PasswordChangeResult values are compared as ints, as the data column holds them.
        QCOMPARE(int(change.change(oldPassword, newPassword, again)), result);

        const bool changed = result == int(PasswordChangeResult::Changed);
        // After a change only the new password signs in. After any other result only the old one
        // does, and the empty new password signs in as itself.
        QCOMPARE(l.signsIn(QStringLiteral("o'kul"), newPassword), changed);
        QCOMPARE(l.signsIn(QStringLiteral("o'kul"), QStringLiteral("eski")), !changed);
        QVERIFY(l.signsIn(QStringLiteral("diger"), QStringLiteral("eski"))); // the other user with that name keeps theirs
        // Whatever the result, the stored value is a hash: the new password is stored hashed and
        // the old one stays hashed.
        QVERIFY(Passwords::isHash(l.stored(QStringLiteral("o'kul"))));
    }

    // PasswordChange looks its user up when constructed, so an unknown short name throws DbError
    // there.
    void passwordChangeOfAnUnknownUser()
    {
        List l;
        QVERIFY_THROWS_EXCEPTION(DbError, PasswordChange(l.list, QStringLiteral("kimse")));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestUserStore)
#include "test_userstore.moc"
