// The account plan: child codes under a parent, copies, the code checks, the in-use protection read
// from the stock cards' account codes, deleting one or all, the searches (Turkish-aware) and rights.

#include "core/auth/rights.h"
#include "core/auth/signedinuser.h"
#include "core/masterdata/accounts.h"
#include "support/refusals.h"
#include "support/testdatabases.h"

#include <QSqlQuery>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Builds a user whose add, delete and edit rights all take the one flag, so a test gets either a
// fully permitted clerk or one with no rights at all.
tkullanici clerk(bool rights = true)
{
    tkullanici user;
    user.YetkiEkle = user.YetkiSil = user.YetkiDuzelt = rights;
    return user;
}

// Writes an account row straight into M_HESAP, past the store's rights and checks, and returns the
// new ARTAN id. The unit 'ADET', the amounts 1 to 4 and EK1 'ek' are all set so that a copy can be
// seen clearing or keeping them.
int addAccount(Connection &books, const QString &code, const QString &parent, const QString &name = QStringLiteral("Hesap"),
               const QString &type = QStringLiteral("STOK"))
{
    return books.insertReturningId(QStringLiteral("INSERT INTO M_HESAP (KODU, KEBIR, ACIKLAMA, TIP, M_BIRIM, BORC, ALACAK, "
                                                  "M_BORC, M_ALACAK, EK1) VALUES (?, ?, ?, ?, 'ADET', 1, 2, 3, 4, 'ek')"),
                                   {code, parent, name, type}, QStringLiteral("ARTAN"));
}

// Runs a query the store builds and collects each row's KODU in the order the query returns them,
// so a comparison also checks that order.
QStringList codes(Connection &books, const BoundQuery &query)
{
    QStringList found;
    QSqlQuery rows = books.exec(query.sql, query.values);
    while (rows.next())
        found << rows.value(QStringLiteral("KODU")).toString();
    return found;
}

} // namespace

class TestMasterdataAccounts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the children already filed under 253 and the code expected next: the highest
    // three-digit suffix plus one. For example, 001, 012 and 002 give 253.013 whatever the insert
    // order, and 099 gives 253.100.
    void childCode_data()
    {
        QTest::addColumn<QStringList>("existing"); // codes filed under 253 (another parent's: 150.001)
        QTest::addColumn<QString>("next");
        QTest::newRow("first child") << QStringList{} << "253.001";
        QTest::newRow("after 012") << QStringList{"253.002", "253.012", "253.001"} << "253.013";
        QTest::newRow("after 099") << QStringList{"253.099"} << "253.100";
    }
    void childCode()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, next);
        // Every row also has 150.001 under parent 150, so its suffix must never count towards
        // 253's next code.
        TestCompany company;
        addAccount(company.books(), QStringLiteral("253"), QStringLiteral("253"));
        addAccount(company.books(), QStringLiteral("150.001"), QStringLiteral("150"));
        const tkullanici user = clerk();
        AccountStore store(company.books(), user);
        // The parent itself is filed under its own code; only the children count.
        company.books().exec(QStringLiteral("UPDATE M_HESAP SET KEBIR = NULL WHERE KODU = '253'"));
        for (const QString &code : existing)
            addAccount(company.books(), code, QStringLiteral("253"));
        QCOMPARE(store.childCode(QStringLiteral("253")), next);
    }

    // A new account starts as type STOK with CSEKLI SERBEST. A copy of 253.001 takes its parent's
    // next child code, keeps the name and EK1, and clears the unit and the four amounts.
    void newAccountAndCopy()
    {
        TestCompany company;
        const tkullanici user = clerk();
        AccountStore store(company.books(), user);
        const Record fresh = store.newAccount();
        QCOMPARE(fresh.value(QStringLiteral("TIP")).toString(), QStringLiteral("STOK"));
        QCOMPARE(fresh.value(QStringLiteral("CSEKLI")).toString(), QStringLiteral("SERBEST"));

        const int first = addAccount(company.books(), QStringLiteral("253.001"), QStringLiteral("253"), QStringLiteral("Taşıtlar"));
        const Record copy = store.copyOf(store.load(first));
        QCOMPARE(copy.value(QStringLiteral("KODU")).toString(), QStringLiteral("253.002"));
        QCOMPARE(copy.value(QStringLiteral("KEBIR")).toString(), QStringLiteral("253"));
        QCOMPARE(copy.value(QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("Taşıtlar"));
        QCOMPARE(copy.value(QStringLiteral("EK1")).toString(), QStringLiteral("ek"));
        QVERIFY(copy.value(QStringLiteral("M_BIRIM")).isNull());
        for (const char *amount : {"BORC", "ALACAK", "M_BORC", "M_ALACAK"})
            QCOMPARE(copy.value(QString::fromLatin1(amount)).toDouble(), 0.0);
        // The copy has no ARTAN key, and saving it in New mode gives it its own id. Loading that
        // id shows the code 253.002 was stored.
        QVERIFY(!copy.contains(QStringLiteral("ARTAN")));
        const int id = store.save(copy, RecordMode::New);
        QCOMPARE(store.load(id).value(QStringLiteral("KODU")).toString(), QStringLiteral("253.002"));
    }

    // In Edit mode, isCodeTaken leaves out the row with the given id. So first may keep 150.001,
    // but second may not take it.
    void codeChecks()
    {
        TestCompany company;
        const tkullanici user = clerk();
        AccountStore store(company.books(), user);
        const int first = addAccount(company.books(), QStringLiteral("150.001"), QStringLiteral("150"));
        const int second = addAccount(company.books(), QStringLiteral("150.002"), QStringLiteral("150"));
        QVERIFY(store.isCodeTaken(QStringLiteral("150.001"), RecordMode::New));
        QVERIFY(!store.isCodeTaken(QStringLiteral("150.003"), RecordMode::New));
        QVERIFY(!store.isCodeTaken(QStringLiteral("150.001"), RecordMode::Edit, first)); // its own code
        QVERIFY(store.isCodeTaken(QStringLiteral("150.001"), RecordMode::Edit, second));

        // The save checks again, and wants a code and a parent code, saying which is missing.
        const auto refusal = [&](Record account, RecordMode mode, int id) {
            try {
                store.save(account, mode, id);
            } catch (const Refusal &refused) {
                return refused.field() + QLatin1Char('|') + refused.message();
            }
            return QStringLiteral("saved");
        };
        // The save repeats the taken-code check. In Edit mode on first, 150.002 still clashes,
        // because only first's own code is left out.
        QCOMPARE(refusal({{"KODU", "150.002"}, {"KEBIR", "150"}}, RecordMode::New, 0),
                 QStringLiteral("KODU|İşlem Onaylanmadı Nedeni :\r\nNo Kullanılmış!\r\nYeni Kodu girin!"));
        QCOMPARE(refusal({{"KODU", "150.002"}, {"KEBIR", "150"}}, RecordMode::Edit, first),
                 QStringLiteral("KODU|İşlem Onaylanmadı Nedeni :\r\nNo Kullanılmış!\r\nYeni Kodu girin!"));
        // A code of a single space counts as missing, so the code is trimmed before it is checked.
        QCOMPARE(refusal({{"KODU", " "}, {"KEBIR", "150"}}, RecordMode::New, 0), QStringLiteral("KODU|Kodu Girin"));
        // Here the code is present and free, so the refusal falls to the missing KEBIR and names
        // that field.
        QCOMPARE(refusal({{"KODU", "150.003"}}, RecordMode::New, 0), QStringLiteral("KEBIR|Üst Hesap Girin"));
        QCOMPARE(refusal({{"KODU", "150.009"}, {"KEBIR", "150"}}, RecordMode::Edit, first), QStringLiteral("saved"));
    }

    // In use means a stock card carries the code in MUHASEBEKODU: it keeps its code and stays.
    void accountInUse()
    {
        TestCompany company;
        Connection &books = company.books();
        const tkullanici user = clerk();
        AccountStore store(books, user);
        const int used = addAccount(books, QStringLiteral("150.001"), QStringLiteral("150"));
        const int unused = addAccount(books, QStringLiteral("150.002"), QStringLiteral("150"));
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, MUHASEBEKODU) VALUES ('150.00101', '150.001')"));
        // A card whose stock code equals an account code does not make the account used.
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, MUHASEBEKODU) VALUES ('150.002', '999')"));

        QVERIFY(store.beginEdit(QStringLiteral("150.001")));
        QVERIFY(!store.beginEdit(QStringLiteral("150.002")));
        Record edited = store.load(used);
        edited.insert(QStringLiteral("KODU"), QStringLiteral("150.005"));
        edited.insert(QStringLiteral("ACIKLAMA"), QStringLiteral("Yeni ad"));
        // The edit asks for a new code and a new name. Only the name is stored, and the used
        // account keeps 150.001.
        store.save(edited, RecordMode::Edit, used);
        QCOMPARE(store.load(used).value(QStringLiteral("KODU")).toString(), QStringLiteral("150.001"));
        QCOMPARE(store.load(used).value(QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("Yeni ad"));

        // Deleting an account in use throws a Refusal whose message asks for its movements to be
        // deleted first.
        try {
            store.remove(used);
            QFAIL("an account in use was deleted");
        } catch (const Refusal &refused) {
            QCOMPARE(refused.message(), QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nKodu Kullanılmış!\r\nÖnce Hareketlerini Silin!"));
        }
        // The unused account is deleted, and loading a deleted id gives an empty record.
        store.remove(unused);
        QVERIFY(store.load(unused).isEmpty());
        QVERIFY(!store.load(used).isEmpty());

        // Emptying the plan leaves the cards' account codes as they are.
        store.removeAll();
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM M_HESAP")).toInt(), 0);
        QCOMPARE(books.scalar(QStringLiteral("SELECT MUHASEBEKODU FROM STOK WHERE STOKKODU = '150.00101'")).toString(),
                 QStringLiteral("150.001"));
    }

    // all() returns every account in KODU order, and byCodePrefix matches the start of KODU.
    // byNamePart matches anywhere in ACIKLAMA, with Turkish case rules. So "ı" matches IŞIK but
    // not the İ of İşleri or MALZEMESİ, and "işl" matches İşleri. types() lists each type once,
    // sorted.
    void searches()
    {
        TestCompany company;
        Connection &books = company.books();
        const tkullanici user = clerk();
        AccountStore store(books, user);
        addAccount(books, QStringLiteral("150.001"), QStringLiteral("150"), QStringLiteral("IŞIK MALZEMESİ"));
        addAccount(books, QStringLiteral("153.001"), QStringLiteral("153"), QStringLiteral("Büro İşleri"), QStringLiteral("DEMIRBAS"));
        addAccount(books, QStringLiteral("255.001"), QStringLiteral("255"), QStringLiteral("Kitaplar"));
        QCOMPARE(codes(books, AccountStore::all()), (QStringList{"150.001", "153.001", "255.001"}));
        QCOMPARE(codes(books, AccountStore::byCodePrefix(QStringLiteral("15"))), (QStringList{"150.001", "153.001"}));
        QCOMPARE(codes(books, store.byNamePart(QStringLiteral("ışık"))), QStringList{"150.001"});
        QCOMPARE(codes(books, store.byNamePart(QStringLiteral("ı"))), QStringList{"150.001"});
        QCOMPARE(codes(books, store.byNamePart(QStringLiteral("işl"))), QStringList{"153.001"});
        QCOMPARE(codes(books, store.byNamePart(QStringLiteral("TAP"))), QStringList{"255.001"});
        QCOMPARE(store.types(), (QStringList{"DEMIRBAS", "STOK"}));
    }

    // A user with no rights is refused every step, including copyOf and beginEdit. Afterwards the
    // account row is still there with its code 150.001.
    void rightsAreCheckedInCore()
    {
        TestCompany company;
        const int id = addAccount(company.books(), QStringLiteral("150.001"), QStringLiteral("150"));
        const tkullanici none = clerk(false);
        AccountStore store(company.books(), none);
        QVERIFY(refusedForMissingRight([&] { store.newAccount(); }));
        QVERIFY(refusedForMissingRight([&] { store.copyOf(store.load(id)); }));
        QVERIFY(refusedForMissingRight([&] { store.beginEdit(QStringLiteral("150.001")); }));
        QVERIFY(refusedForMissingRight([&] { store.save({{"KODU", "1"}, {"KEBIR", "1"}}, RecordMode::New); }));
        QVERIFY(refusedForMissingRight([&] { store.save({{"KODU", "1"}, {"KEBIR", "1"}}, RecordMode::Edit, id); }));
        QVERIFY(refusedForMissingRight([&] { store.remove(id); }));
        QVERIFY(refusedForMissingRight([&] { store.removeAll(); }));
        QCOMPARE(company.books().scalar(QStringLiteral("SELECT KODU FROM M_HESAP")).toString(), QStringLiteral("150.001"));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestMasterdataAccounts)
#include "test_masterdata_accounts.moc"
