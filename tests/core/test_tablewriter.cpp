// The writer that puts many rows into a table of the books with the column list and value types of
// the schema: typing, NULLs and defaults, order, texts that are awkward on the wire, and mistakes.

#include "core/common/refusal.h"
#include "core/db/transaction.h"
#include "core/schema/tablewriter.h"
#include "support/testdatabases.h"

#include <QDate>
#include <QSqlQuery>

#include <stdexcept>

using namespace stokdepo;
using namespace stokdepo::testing;

// Checks TableWriter: add collects rows for one table, typed by the schema's columns, and flush
// writes them and returns the count.
class TestTableWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows are written inside a transaction and read back only after commit.
    void valuesAreTypedByTheirColumns()
    {
        TestCompany company;
        Connection &books = company.books();
        TransactionGuard transaction(books);
        TableWriter lines(books, QStringLiteral("STOKHAREKET"));
        // Each value is converted to its column's type. "1.234,5" into numeric ADET reads as
        // 1234.5, the int 12 into FIYAT comes back as 12.0, and 3.0 into TEDEN comes back as 3.
        // CDEPO "  " is blanks only and is stored as NULL.
        lines.add({{QStringLiteral("FISNO"), QStringLiteral("0000001")},
                   {QStringLiteral("TARIH"), QDate(2026, 3, 9)},
                   {QStringLiteral("STOKKODU"), QStringLiteral("150010100001")},
                   {QStringLiteral("GDEPO"), QStringLiteral("01")},
                   {QStringLiteral("CDEPO"), QStringLiteral("  ")},
                   {QStringLiteral("ADET"), QStringLiteral("1.234,5")},
                   {QStringLiteral("FIYAT"), 12},
                   {QStringLiteral("TEDEN"), 3.0}});
        // Left out, or an invalid date: written as NULL.
        lines.add({{QStringLiteral("FISNO"), QStringLiteral("0000002")}, {QStringLiteral("TARIH"), QDate()}, {QStringLiteral("ADET"), 2}});
        // Both rows arrive, although the second names fewer columns than the first.
        QCOMPARE(lines.flush(), 2);
        transaction.commit();

        // STOKKODU is selected for row 1 but not checked, which keeps the column list the same as
        // the second query.
        QSqlQuery row = books.exec(QStringLiteral("SELECT TARIH, GDEPO, CDEPO, ADET, FIYAT, TEDEN, STOKKODU FROM STOKHAREKET "
                                                  "WHERE FISNO = ?"),
                                   {QStringLiteral("0000001")});
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toDate(), QDate(2026, 3, 9));
        QCOMPARE(row.value(1).toString(), QStringLiteral("01"));
        // The two-blank text written to CDEPO comes back NULL, not as spaces.
        QVERIFY(row.value(2).isNull());
        QCOMPARE(row.value(3).toDouble(), 1234.5);
        QCOMPARE(row.value(4).toDouble(), 12.0);
        QCOMPARE(row.value(5).toInt(), 3);
        row = books.exec(QStringLiteral("SELECT TARIH, STOKKODU, TEDEN FROM STOKHAREKET WHERE FISNO = ?"), {QStringLiteral("0000002")});
        QVERIFY(row.next());
        // The invalid QDate gives NULL. STOKKODU and TEDEN, left out of the second row, are NULL
        // too.
        QVERIFY(row.value(0).isNull());
        QVERIFY(row.value(1).isNull());
        QVERIFY(row.value(2).isNull());
    }

    // AKTIF is named by no row, so it stays out of the insert and the table's default applies,
    // which the query expects to be 1. There is no transaction here: flush writes on its own.
    void columnsNoRowNamesKeepTheirDefault()
    {
        TestCompany company;
        Connection &books = company.books();
        TableWriter reports(books, QStringLiteral("RAPOR"));
        reports.add({{QStringLiteral("RAPORADI"), QStringLiteral("Giriş Fişi")}, {QStringLiteral("SIRA"), 1}});
        reports.flush();
        QCOMPARE(books.scalar(QStringLiteral("SELECT AKTIF FROM RAPOR WHERE RAPORADI = ?"), {QStringLiteral("Giriş Fişi")}).toInt(), 1);
    }

    // More rows than one PostgreSQL statement carries: all arrive, identities in the order given,
    // and texts with the characters of an array literal come back as they went.
    void manyRowsKeepTheirOrderAndText()
    {
        TestCompany company;
        Connection &books = company.books();
        // The texts hold a comma, braces, double quotes and a backslash, the literal word NULL
        // that must stay text, Turkish letters in both cases, and an apostrophe. Each must come
        // back unchanged.
        const QStringList awkward{QStringLiteral("a,b {c} \"d\" \\e"), QStringLiteral("NULL"), QStringLiteral("İĞÜŞÖÇ ığüşöç"),
                                  QStringLiteral("it's")};
        // 12000 rows are more than a single PostgreSQL statement carries, so flush has to split
        // them and still keep their order.
        const int rows = 12000;
        TransactionGuard transaction(books);
        TableWriter persons(books, QStringLiteral("ISIM"));
        // KODU counts down from 12000 to 1. Ordering by ID at read time therefore proves the
        // insertion order and not KODU's order.
        for (int i = 0; i < rows; ++i)
            persons.add({{QStringLiteral("KODU"), rows - i}, {QStringLiteral("ADI"), awkward.at(i % awkward.size())}});
        QCOMPARE(persons.flush(), rows);
        transaction.commit();

        QSqlQuery query = books.exec(QStringLiteral("SELECT KODU, ADI FROM ISIM ORDER BY ID"));
        int i = 0;
        for (; query.next(); ++i) {
            QCOMPARE(query.value(0).toInt(), rows - i);
            QVERIFY(!query.value(1).isNull());
            QCOMPARE(query.value(1).toString(), awkward.at(i % awkward.size()));
        }
        // Every row was read back: none was lost or doubled when the writes were split.
        QCOMPARE(i, rows);
    }

    // The calling code's mistakes are an unknown table, an unknown column, a value for the
    // identity ID, a column named in the wrong case, and a second row naming ADI where the first
    // row did not.
    void mistakesOfTheCallingCode_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("first");
        QTest::addColumn<QVariantMap>("second");
        const QVariantMap depot{{QStringLiteral("KODU"), QStringLiteral("01")}, {QStringLiteral("ADI"), QStringLiteral("Merkez")}};
        QTest::newRow("unknown table") << QStringLiteral("YOKTABLO") << depot << QVariantMap();
        QTest::newRow("unknown column first") << QStringLiteral("DEPO")
                                              << QVariantMap{{QStringLiteral("KODU"), QStringLiteral("01")},
                                                             {QStringLiteral("ADRES"), QStringLiteral("x")}}
                                              << QVariantMap();
        QTest::newRow("identity") << QStringLiteral("DEPO")
                                  << QVariantMap{{QStringLiteral("ID"), 5}, {QStringLiteral("KODU"), QStringLiteral("01")}}
                                  << QVariantMap();
        QTest::newRow("spelling") << QStringLiteral("DEPO") << QVariantMap{{QStringLiteral("kodu"), QStringLiteral("01")}} << QVariantMap();
        QTest::newRow("column the first row left out")
            << QStringLiteral("DEPO") << QVariantMap{{QStringLiteral("KODU"), QStringLiteral("01")}} << depot;
    }

    void mistakesOfTheCallingCode()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, first);
        QFETCH(QVariantMap, second);
        TestCompany company;
        Connection &books = company.books();
        // The throw may come from the constructor, add or flush, so all three sit in one block.
        // The second add runs only for the row that gives a second map.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, {
            TableWriter writer(books, table);
            writer.add(first);
            if (!second.isEmpty())
                writer.add(second);
            writer.flush();
        });
        // No case left a DEPO row, not even the last one, whose first row was valid.
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM DEPO")).toInt(), 0);
    }

    // A text that is no number is the user's mistake and not the caller's. It is refused at add as
    // Refusal, not as std::logic_error, and names the column.
    void aTextThatIsNoNumberIsRefusedForItsColumn()
    {
        TestCompany company;
        TableWriter cards(company.books(), QStringLiteral("STOK"));
        try {
            cards.add({{QStringLiteral("STOKKODU"), QStringLiteral("1")}, {QStringLiteral("KDVORAN"), QStringLiteral("yirmi")}});
            // Reached only if add accepted "yirmi".
            QFAIL("no refusal");
        } catch (const Refusal &refusal) {
            QCOMPARE(refusal.field(), QStringLiteral("KDVORAN"));
        }
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestTableWriter)

#include "test_tablewriter.moc"
