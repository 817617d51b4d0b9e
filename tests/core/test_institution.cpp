// Institution constants: the single SIRKET row written in one short transaction, its signatories'
// names and titles read back through the institution dataset, the person pick list.

#include "core/db/dberror.h"
#include "core/masterdata/institution.h"
#include "support/testdatabases.h"

#include <QDate>

using namespace stokdepo;
using namespace stokdepo::testing;

// Tests for the institution constants held in the single SIRKET row and for the person list stored
// in ISIM.
class TestInstitution : public QObject {
    Q_OBJECT

    static void addPerson(Connection &books, int code, const QString &name, const QString &title)
    {
        // Adds an ISIM row whose code the SIRKET signatory fields refer to. The title may be given
        // as an empty QString when a test does not need one.
        books.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (?, ?, ?)"), {code, name, title});
    }
    // Counts the SIRKET rows. The tests use it to show that a save never adds a second row.
    static int rows(Connection &books) { return books.scalar(QStringLiteral("SELECT COUNT(*) FROM SIRKET")).toInt(); }

private Q_SLOTS:
    // SIRKET starts empty, so the first save has to create the row rather than update one.
    void emptyTableGetsItsRowAndDatasetShowsSignatories()
    {
        TestCompany company;
        Connection &books = company.books();
        addPerson(books, 1, QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Taşınır Kayıt Yetkilisi"));
        addPerson(books, 2, QStringLiteral("İsmail Işık"), QStringLiteral("Harcama Yetkilisi"));

        // The dataset is opened before anything is saved: it opens on the empty table but has no
        // row to show.
        InstitutionDataset dataset(books);
        dataset.open();
        QVERIFY(dataset.isOpen());
        QVERIFY(!dataset.hasRow());

        // KAYITYET and HARCAMAYET store only ISIM codes 1 and 2. The dataset turns each code into
        // that person's name and title.
        saveInstitution(books,
                        {{QStringLiteral("KURUMUNVANI"), QStringLiteral("Ödemiş İlçe Milli Eğitim Müdürlüğü")},
                         {QStringLiteral("YILI"), QStringLiteral("2016")},
                         {QStringLiteral("KAYITYET"), 1},
                         {QStringLiteral("HARCAMAYET"), 2},
                         {QStringLiteral("TARIH"), QDate(2016, 12, 31)}});
        QCOMPARE(rows(books), 1);
        QVERIFY(!dataset.hasRow()); // the dataset shows the new names once it is read again
        // Closing and reopening the dataset makes it read the row again, and only then do the
        // saved values appear.
        dataset.close();
        dataset.open();
        QCOMPARE(dataset.value(QStringLiteral("KURUMUNVANI")).toString(), QStringLiteral("Ödemiş İlçe Milli Eğitim Müdürlüğü"));
        // KAY_YET_ADI and KAYIT_YET_UNVAN come from the ISIM row whose code is in KAYITYET (code
        // 1). HAR_YET_ADI comes the same way through HARCAMAYET (code 2).
        QCOMPARE(dataset.value(QStringLiteral("KAY_YET_ADI")).toString(), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(dataset.value(QStringLiteral("KAYIT_YET_UNVAN")).toString(), QStringLiteral("Taşınır Kayıt Yetkilisi"));
        QCOMPARE(dataset.value(QStringLiteral("HAR_YET_ADI")).toString(), QStringLiteral("İsmail Işık"));
        // No member code was saved, so the member's name is read as null, not as an empty string.
        QVERIFY(dataset.value(QStringLiteral("UYE1ADI")).isNull());
        QCOMPARE(dataset.value(QStringLiteral("TARIH")).toDate(), QDate(2016, 12, 31));
    }

    // A second save with other values overwrites the same row. Both a null QVariant and an empty
    // QString end up as NULL in the column.
    void saveUpdatesTheOneRow()
    {
        TestCompany company;
        Connection &books = company.books();
        addPerson(books, 1, QStringLiteral("Ayşe"), QString());
        saveInstitution(books,
                        {{QStringLiteral("YILI"), QStringLiteral("2016")},
                         {QStringLiteral("KAYITYET"), 1},
                         {QStringLiteral("MUHSABEKODU"), QStringLiteral("M-1")}});
        // The year changes, KAYITYET is cleared with a null QVariant and MUHSABEKODU with an empty
        // string. Both are later read back as NULL.
        saveInstitution(books,
                        {{QStringLiteral("YILI"), QStringLiteral("2017")},
                         {QStringLiteral("KAYITYET"), QVariant()},
                         {QStringLiteral("MUHSABEKODU"), QString()}});
        QCOMPARE(rows(books), 1);
        QSqlQuery row = books.exec(QStringLiteral("SELECT YILI, KAYITYET, MUHSABEKODU FROM SIRKET"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("2017"));
        QVERIFY(row.value(1).isNull());
        QVERIFY(row.value(2).isNull());
    }

    // A refused value leaves the row as it was: nothing is half-written.
    void refusedSaveWritesNothing()
    {
        // The first save creates the row with a known HAR_BIADI, so the refused second save can be
        // shown to leave it unchanged.
        TestCompany company;
        Connection &books = company.books();
        saveInstitution(books, {{QStringLiteral("HAR_BIADI"), QStringLiteral("Birim")}});
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 saveInstitution(books,
                                                 {{QStringLiteral("HAR_BIADI"), QStringLiteral("Yeni Birim")},
                                                  {QStringLiteral("TAMBARKODU"), QStringLiteral("ÜÇ!")}}));
        QCOMPARE(books.scalar(QStringLiteral("SELECT HAR_BIADI FROM SIRKET")).toString(), QStringLiteral("Birim"));
        // The failed save must not leave a transaction open on the connection.
        QVERIFY(!books.inTransaction());
        // ID is not a field the save accepts. The save refuses it with std::logic_error rather
        // than DbError.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, saveInstitution(books, {{QStringLiteral("ID"), 5}}));
    }

    void personsInTurkishOrder()
    {
        TestCompany company;
        Connection &books = company.books();
        addPerson(books, 3, QStringLiteral("Zeki"), QString());
        addPerson(books, 1, QStringLiteral("Çetin"), QString());
        addPerson(books, 2, QStringLiteral("Cemil"), QString());
        addPerson(books, 4, QStringLiteral("İlker"), QString());
        addPerson(books, 5, QStringLiteral("Irmak"), QString());
        QStringList names;
        for (const PersonChoice &p : listPersons(books))
            names << p.name;
        QCOMPARE(names, (QStringList{"Cemil", "Çetin", "Irmak", "İlker", "Zeki"}));
        // Çetin sorts second but was inserted with code 1: each choice keeps its own code, not its
        // position.
        QCOMPARE(listPersons(books).at(1).code, 1);
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestInstitution)
#include "test_institution.moc"
