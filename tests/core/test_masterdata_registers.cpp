// Suppliers, persons and depots: one pattern, three registers. What each presets, requires and
// refuses, when a row is in use (and so keeps its code and cannot be deleted), and the rights.

#include "core/auth/rights.h"
#include "core/auth/signedinuser.h"
#include "core/masterdata/registers.h"
#include "support/refusals.h"
#include "support/testdatabases.h"

using namespace stokdepo;
using namespace stokdepo::testing;

Q_DECLARE_METATYPE(stokdepo::RegisterKind)

namespace {

// Unlike the accounts test, each right can be set on its own here. The user also gets a short
// name.
tkullanici clerk(bool ekle = true, bool sil = true, bool duzelt = true)
{
    tkullanici user;
    user.KullaniciKisaAdi = QStringLiteral("ali");
    user.YetkiEkle = ekle;
    user.YetkiSil = sil;
    user.YetkiDuzelt = duzelt;
    return user;
}

// A complete new row of each register, code `code`.
Record rowOf(RegisterKind kind, const QString &code)
{
    // Depot breaks out of the switch into the shared return, so every kind gets KODU plus the name
    // fields its register needs. Suppliers get UNVANI, persons ADI and UNVAN, and depots ADI.
    switch (kind) {
    case RegisterKind::Supplier: return {{"KODU", code}, {"UNVANI", QStringLiteral("Işık Kırtasiye Ltd.")}};
    case RegisterKind::Person: return {{"KODU", code}, {"ADI", QStringLiteral("Ayşe Yılmaz")}, {"UNVAN", QStringLiteral("Şef")}};
    case RegisterKind::Depot: break;
    }
    return {{"KODU", code}, {"ADI", QStringLiteral("Merkez Ambarı")}};
}

// Reads one number from a query; the tests use it to count rows in a register's table.
int count(Connection &books, const QString &sql, const QVariantList &values = {}) { return books.scalar(sql, values).toInt(); }

} // namespace

class TestMasterdataRegisters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Shared data for three tests: for each kind, its table and the column that a new row presets
    // to ".".
    void kinds_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("preset");
        QTest::newRow("supplier") << RegisterKind::Supplier << "SATICI"
                                  << "MUH_KODU";
        QTest::newRow("person") << RegisterKind::Person << "ISIM"
                                << "GRUP";
        QTest::newRow("depot") << RegisterKind::Depot << "DEPO"
                               << "H_KODU";
    }

    // A new row carries "." in its preset column, and a save stores it with the row.
    void newRowPresetsADotAndSaves_data() { kinds_data(); }
    // newRecord puts "." in the preset column. Merging in rowOf leaves that column alone, and the
    // stored row keeps "." in its table.
    void newRowPresetsADotAndSaves()
    {
        QFETCH(RegisterKind, kind);
        QFETCH(QString, table);
        QFETCH(QString, preset);
        TestCompany company;
        const tkullanici user = clerk();
        RegisterStore store(company.books(), user, kind);
        Record row = store.newRecord();
        QCOMPARE(row.value(preset).toString(), QStringLiteral("."));
        row.insert(rowOf(kind, QStringLiteral("7")));
        const int id = store.save(row, RecordMode::New);
        QCOMPARE(company.books().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(preset, table), {id}).toString(),
                 QStringLiteral("."));
        QCOMPARE(store.load(id).value(QStringLiteral("KODU")).toString(), QStringLiteral("7"));
    }

    // emptied names the field blanked with spaces. An empty value instead sets a person's KODU to
    // "A1", which is refused like a blank code. Suppliers and persons say "Kodu Belirtin"; depots
    // say "Kodu girin" and "Adını girin".
    void requiredFields_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        QTest::newRow("supplier code") << RegisterKind::Supplier << "KODU"
                                       << "Kodu Belirtin";
        QTest::newRow("person code") << RegisterKind::Person << "KODU"
                                     << "Kodu Belirtin";
        QTest::newRow("depot code") << RegisterKind::Depot << "KODU"
                                    << "Kodu girin";
        QTest::newRow("depot name") << RegisterKind::Depot << "ADI"
                                    << "Adını girin";
        QTest::newRow("person code not a number") << RegisterKind::Person << ""
                                                  << "Kodu Belirtin";
    }
    void requiredFields()
    {
        QFETCH(RegisterKind, kind);
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        TestCompany company;
        const tkullanici user = clerk();
        RegisterStore store(company.books(), user, kind);
        Record row = rowOf(kind, QStringLiteral("12"));
        // The non-numeric case has no field to blank, so its expected refusal field is KODU, as
        // checked below.
        if (emptied.isEmpty())
            row.insert(QStringLiteral("KODU"), QStringLiteral("A1"));
        else
            row.insert(emptied, QStringLiteral("  "));
        try {
            store.save(row, RecordMode::New);
            QFAIL("the save was not refused");
        } catch (const Refusal &refused) {
            QCOMPARE(refused.message(), message);
            QCOMPARE(refused.field(), emptied.isEmpty() ? QStringLiteral("KODU") : emptied);
        }
        // A refused save leaves the register's table without rows.
        QCOMPARE(count(company.books(), QStringLiteral("SELECT COUNT(*) FROM ") + registerInfo(kind).table), 0);
    }

    // A new row may not take a code the register has; a depot also not one that movement lines
    // still carry. The refusal names the code field.
    void newCodeTaken_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::addColumn<bool>("onlyOnMovements");
        QTest::addColumn<QString>("message");
        const QString supplierTaken = QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nSatıcı Kodu Kullanılmış!\r\nYeni Kodu girin!");
        const QString personTaken = QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nKişi Kodu Kullanılmış!\r\nYeni Kodu girin!");
        const QString kodu = QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nKodu Kullanılmış!\r\nYeni Kodu girin!");
        QTest::newRow("supplier") << RegisterKind::Supplier << false << supplierTaken;
        QTest::newRow("person") << RegisterKind::Person << false << personTaken;
        QTest::newRow("depot") << RegisterKind::Depot << false << kodu;
        QTest::newRow("depot code on movements") << RegisterKind::Depot << true << kodu;
    }
    void newCodeTaken()
    {
        QFETCH(RegisterKind, kind);
        QFETCH(bool, onlyOnMovements);
        QFETCH(QString, message);
        TestCompany company;
        const tkullanici user = clerk();
        RegisterStore store(company.books(), user, kind);
        // With onlyOnMovements, no depot row exists. Code 3 appears only as the CDEPO of a
        // STOKHAREKET line, yet a new depot 3 is still refused.
        if (onlyOnMovements)
            company.books().exec(QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, CDEPO, DURUM, ADET) VALUES ('X', '3', 'CIKIS', 1)"));
        else
            store.save(rowOf(kind, QStringLiteral("3")), RecordMode::New);
        try {
            store.save(rowOf(kind, QStringLiteral("3")), RecordMode::New);
            QFAIL("the code was taken");
        } catch (const Refusal &refused) {
            QCOMPARE(refused.message(), message);
            QCOMPARE(refused.field(), QStringLiteral("KODU"));
        }
        // After the refusal, code 4 saves and returns a positive id.
        QVERIFY(store.save(rowOf(kind, QStringLiteral("4")), RecordMode::New) > 0);
    }

    // An edit may not take another row's code (the books' unique key would refuse it anyway).
    void editedCodeMayNotBeAnothersCode_data() { kinds_data(); }
    // Row second is edited: it may not take code 1, which is first's, but it may take the free
    // code 5.
    void editedCodeMayNotBeAnothersCode()
    {
        QFETCH(RegisterKind, kind);
        TestCompany company;
        const tkullanici user = clerk();
        RegisterStore store(company.books(), user, kind);
        store.save(rowOf(kind, QStringLiteral("1")), RecordMode::New);
        const int second = store.save(rowOf(kind, QStringLiteral("2")), RecordMode::New);
        QVERIFY_THROWS_EXCEPTION(Refusal, store.save(rowOf(kind, QStringLiteral("1")), RecordMode::Edit, second));
        store.save(rowOf(kind, QStringLiteral("5")), RecordMode::Edit, second);
        QCOMPARE(store.load(second).value(QStringLiteral("KODU")).toString(), QStringLiteral("5"));
    }

    // Where each register is in use: the row keeps its code when edited and is not deleted; the
    // same row unused changes its code and is deleted.
    void inUse_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::addColumn<QString>("use");
        QTest::newRow("supplier on an entry voucher")
            << RegisterKind::Supplier << "INSERT INTO STOKFIS (FISNO, CARIKODU, DURUM) VALUES ('0000001', '8', 'GIRIS')";
        QTest::newRow("person as UYE2 of an exit voucher")
            << RegisterKind::Person << "INSERT INTO CSTOKFIS (FISNO, UYE2, DURUM) VALUES ('0000001', 8, 'CIKIS')";
        QTest::newRow("person as KOMBASKAN of an entry voucher")
            << RegisterKind::Person << "INSERT INTO STOKFIS (FISNO, KOMBASKAN, DURUM) VALUES ('0000001', 8, 'GIRIS')";
        QTest::newRow("person as TESLIMEDEN of an exit voucher")
            << RegisterKind::Person << "INSERT INTO CSTOKFIS (FISNO, TESLIMEDEN, DURUM) VALUES ('0000001', 8, 'CIKIS')";
        QTest::newRow("person as BIRIMYON of a request")
            << RegisterKind::Person << "INSERT INTO ISTEKFIS (FISNO, BIRIMYON) VALUES ('0000001', 8)";
        QTest::newRow("depot only as CDEPO of a movement")
            << RegisterKind::Depot << "INSERT INTO STOKHAREKET (STOKKODU, CDEPO, DURUM, ADET) VALUES ('X', '8', 'CIKIS', 1)";
        QTest::newRow("depot as GDEPO of a movement")
            << RegisterKind::Depot << "INSERT INTO STOKHAREKET (STOKKODU, GDEPO, DURUM, ADET) VALUES ('X', '8', 'GIRIS', 1)";
    }
    // beginEdit reports the used row 8 as in use. Unlike the accounts store, remove here returns
    // false for a used row instead of throwing.
    void inUse()
    {
        QFETCH(RegisterKind, kind);
        QFETCH(QString, use);
        TestCompany company;
        const tkullanici user = clerk();
        RegisterStore store(company.books(), user, kind);
        const int used = store.save(rowOf(kind, QStringLiteral("8")), RecordMode::New);
        const int unused = store.save(rowOf(kind, QStringLiteral("9")), RecordMode::New);
        company.books().exec(use);

        QVERIFY(store.beginEdit(QStringLiteral("8")));
        QVERIFY(!store.beginEdit(QStringLiteral("9")));
        Record edited = store.load(used);
        edited.insert(QStringLiteral("KODU"), QStringLiteral("18"));
        edited.insert(QStringLiteral("ADI"), QStringLiteral("Değişti"));
        // The edit asks for code 18 and a new ADI, but the used row stays at code 8.
        store.save(edited, RecordMode::Edit, used);
        QCOMPARE(store.load(used).value(QStringLiteral("KODU")).toString(), QStringLiteral("8"));
        QVERIFY(!store.remove(used));
        QVERIFY(!store.load(used).isEmpty());

        // The unused row 9 takes code 19 and is then deleted, so its load comes back empty.
        Record free = store.load(unused);
        free.insert(QStringLiteral("KODU"), QStringLiteral("19"));
        store.save(free, RecordMode::Edit, unused);
        QCOMPARE(store.load(unused).value(QStringLiteral("KODU")).toString(), QStringLiteral("19"));
        QVERIFY(store.remove(unused));
        QVERIFY(store.load(unused).isEmpty());
    }

    void rightsAreCheckedInCore_data() { kinds_data(); }
    // Row 1 is saved by a fully permitted store. A store for a user with no rights is then refused
    // every change, yet it can still load the row. The table holds exactly that one row.
    void rightsAreCheckedInCore()
    {
        QFETCH(RegisterKind, kind);
        TestCompany company;
        const tkullanici all = clerk();
        const int id = RegisterStore(company.books(), all, kind).save(rowOf(kind, QStringLiteral("1")), RecordMode::New);

        const tkullanici none = clerk(false, false, false);
        RegisterStore store(company.books(), none, kind);
        QVERIFY(refusedForMissingRight([&] { store.newRecord(); }));
        QVERIFY(refusedForMissingRight([&] { store.save(rowOf(kind, QStringLiteral("2")), RecordMode::New); }));
        QVERIFY(refusedForMissingRight([&] { store.beginEdit(QStringLiteral("1")); }));
        QVERIFY(refusedForMissingRight([&] { store.save(rowOf(kind, QStringLiteral("3")), RecordMode::Edit, id); }));
        QVERIFY(refusedForMissingRight([&] { store.remove(id); }));
        QCOMPARE(store.load(id).value(QStringLiteral("KODU")).toString(), QStringLiteral("1"));
        QCOMPARE(count(company.books(), QStringLiteral("SELECT COUNT(*) FROM ") + registerInfo(kind).table), 1);
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestMasterdataRegisters)
#include "test_masterdata_registers.moc"
