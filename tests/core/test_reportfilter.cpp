// The report filter: conditions typed in "Rapor Tasarlayıcı" become a statement with every value
// bound, matched the Turkish way on both engines; and a report's rows as a CSV file.

#include "core/db/connection.h"
#include "core/reports/filterbuilder.h"
#include "core/reports/tablefile.h"
#include "support/testdatabases.h"

using namespace stokdepo;
using namespace stokdepo::reports;
using namespace stokdepo::testing;

// Registering the vector of conditions as a Qt metatype lets QTest::addColumn and QFETCH carry it
// as one column of a data-driven test.
Q_DECLARE_METATYPE(std::vector<stokdepo::reports::FilterCondition>)

namespace {

// Inserts four stock cards in the order the expected code lists use when no sort is given. Between
// them they hold a Turkish capital Ğ, a dotted İ, a dotless ı and an apostrophe; VAT rates of 1, 8
// and 18; and dates in March and April 2026. This gives every data row something to tell the cards
// apart.
void fillCards(Connection &db)
{
    const struct {
        const char *code;
        const char *name;
        double vat;
        QDate date;
    } cards[] = {
        {"1500101", "Kağıt A4", 18, QDate(2026, 3, 1)},
        {"1500102", "İnce Kalem", 8, QDate(2026, 3, 5)},
        {"1500103", "ıspanak", 1, QDate(2026, 3, 3)},
        {"1500104", "O'Reilly Kitap", 18, QDate(2026, 4, 1)},
    };
    // All four values go in through placeholders, so the apostrophe in "O'Reilly Kitap" needs no
    // escaping here.
    for (const auto &card : cards)
        db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, KDVORAN, TARIH) VALUES (?, ?, ?, ?)"),
                {QString::fromUtf8(card.code), QString::fromUtf8(card.name), card.vat, card.date});
}

// Builds a FilterCondition from UTF-8 literals in the order field, operator, value. orWithPrevious
// set to true joins this condition to the ones before it with OR instead of the default AND.
FilterCondition when(const char *field, const char *op, const char *value, bool orWithPrevious = false)
{
    return {QString::fromUtf8(field), QString::fromUtf8(op), QString::fromUtf8(value), orWithPrevious};
}

// The stock codes the filter keeps, in the filter's order (by ID without one).
QStringList codesMatching(Connection &db, const BuiltFilter &filter)
{
    // "(1=1)" gives the WHERE a true start, so the filter's condition can always be added with
    // AND, and an empty filter keeps every row.
    QString sql = QStringLiteral("SELECT STOK.STOKKODU FROM STOK WHERE (1=1)");
    if (!filter.condition.isEmpty())
        sql += QStringLiteral(" AND ") + filter.condition;
    // Without an ORDER BY from the filter, rows come by STOK.ID, which fixes the order the data
    // rows expect.
    sql += QLatin1Char(' ') + (filter.orderBy.isEmpty() ? QStringLiteral("ORDER BY STOK.ID") : filter.orderBy);
    // The filter's values are bound to the ? marks of its condition in order.
    QSqlQuery query = db.exec(sql, filter.values);
    QStringList codes;
    while (query.next())
        codes << query.value(0).toString();
    return codes;
}

} // namespace

// Each test builds a fresh TestCompany, so every run starts from empty books.
class TestReportFilter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the conditions, a sort field (empty for none), the descending flag and the
    // stock codes expected in order.
    void conditionsSelectRows_data()
    {
        QTest::addColumn<std::vector<FilterCondition>>("conditions");
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("codes");

        const QStringList all{"1500101", "1500102", "1500103", "1500104"};
        QTest::newRow("nothing") << std::vector<FilterCondition>{} << QString() << false << all;
        // Each of these rows lacks a value, a field or an operator, so every one is skipped and no
        // card is dropped.
        QTest::newRow("incomplete rows count for nothing")
            << std::vector<FilterCondition>{when("STOKADI", "=", ""), when("", "=", "x"), when("STOKADI", "", "x")} << QString() << false
            << all;
        // The lower-case field name still finds STOKADI. "KAĞIT A4" matches "Kağıt A4" only when
        // case is folded the Turkish way.
        QTest::newRow("text equal, Turkish capitals")
            << std::vector<FilterCondition>{when("stokadi", "=", "KAĞIT A4")} << QString() << false << QStringList{"1500101"};
        QTest::newRow("quote in the value") << std::vector<FilterCondition>{when("STOKADI", "=", "o'reilly kitap")} << QString() << false
                                            << QStringList{"1500104"};
        QTest::newRow("like anywhere") << std::vector<FilterCondition>{when("STOKADI", "LIKE", "%KALEM%")} << QString() << false
                                       << QStringList{"1500102"};
        // Lower-case "i%" matches "İnce Kalem" but not "ıspanak", because the dotted capital İ
        // folds to i.
        QTest::newRow("dotted capital İ is i") << std::vector<FilterCondition>{when("STOKADI", "like", "i%")} << QString() << false
                                               << QStringList{"1500102"};
        QTest::newRow("dotless capital I is ı")
            << std::vector<FilterCondition>{when("STOKADI", "LIKE", "I%")} << QString() << false << QStringList{"1500103"};
        // The <> comparison folds case too, so it drops only "İnce Kalem".
        QTest::newRow("text not equal") << std::vector<FilterCondition>{when("STOKADI", "<>", "İNCE KALEM")} << QString() << false
                                        << QStringList{"1500101", "1500103", "1500104"};
        // "8,0" is read with a decimal comma as 8.
        QTest::newRow("number Turkish") << std::vector<FilterCondition>{when("KDVORAN", "=", "8,0")} << QString() << false
                                        << QStringList{"1500102"};
        QTest::newRow("number at least") << std::vector<FilterCondition>{when("KDVORAN", ">=", "18")} << QString() << false
                                         << QStringList{"1500101", "1500104"};
        // A dd.MM.yyyy date. Strict < leaves out 1500102, which is dated exactly 05.03.2026.
        QTest::newRow("date before") << std::vector<FilterCondition>{when("TARIH", "<", "05.03.2026")} << QString() << false
                                     << QStringList{"1500101", "1500103"};
        // One-digit day and month with a two-digit year: 1 April 2026, which only 1500104 reaches.
        QTest::newRow("date short form") << std::vector<FilterCondition>{when("TARIH", ">=", "1.4.26")} << QString() << false
                                         << QStringList{"1500104"};
        // Conditions without the OR flag are joined with AND: VAT 18 and later than 1 March leaves
        // 1500104 only.
        QTest::newRow("and") << std::vector<FilterCondition>{when("KDVORAN", "=", "18"), when("TARIH", ">", "01.03.2026")} << QString()
                             << false << QStringList{"1500104"};
        // OR on the second condition: code 1500101, or VAT under 2, which is 1500103 with VAT 1.
        QTest::newRow("or") << std::vector<FilterCondition>{when("STOKKODU", "=", "1500101"), when("KDVORAN", "<", "2", true)} << QString()
                            << false << QStringList{"1500101", "1500103"};
        // The first row is incomplete and skipped. That makes the OR row the first counting one,
        // and its connector has nothing to join.
        QTest::newRow("first counting row's connector ignored")
            << std::vector<FilterCondition>{when("", "=", ""), when("KDVORAN", "=", "8", true)} << QString() << false
            << QStringList{"1500102"};
        // The sort field is given in lower case. Descending by TARIH gives 01.04, 05.03, 03.03,
        // 01.03.
        QTest::newRow("sort descending") << std::vector<FilterCondition>{} << QStringLiteral("tarih") << true
                                         << QStringList{"1500104", "1500102", "1500103", "1500101"};
        // VAT above 5 keeps three cards, then ascending dates give 01.03, 05.03, 01.04.
        QTest::newRow("sort with condition") << std::vector<FilterCondition>{when("KDVORAN", ">", "5")} << QStringLiteral("TARIH") << false
                                             << QStringList{"1500101", "1500102", "1500104"};
    }

    void conditionsSelectRows()
    {
        QFETCH(std::vector<FilterCondition>, conditions);
        QFETCH(QString, sortField);
        QFETCH(bool, descending);
        QFETCH(QStringList, codes);
        TestCompany company;
        Connection &db = company.books();
        fillCards(db);
        // Only the fields that tableFields offers for STOK may be used, and the connection's
        // dialect decides how text is matched and ordered.
        const BuiltFilter filter = buildFilter(db.dialect(), tableFields(QStringLiteral("STOK")), conditions, sortField, descending);
        QCOMPARE(codesMatching(db, filter), codes);
    }

    // A value shaped like SQL and a Turkish thousands number must reach the statement only as
    // bound values.
    void valuesAreBoundNeverWritten()
    {
        TestCompany company;
        const Dialect &dialect = company.books().dialect();
        const BuiltFilter filter =
            buildFilter(dialect, tableFields(QStringLiteral("STOK")),
                        {when("STOKADI", "=", "x') OR (1=1"), when("KDVORAN", ">=", "1.234,5", true), when("TARIH", "<=", "05.03.2026")},
                        QStringLiteral("STOKADI"), true);
        // The quote of the value never appears in the statement text.
        QVERIFY(!filter.condition.contains(QStringLiteral("x'")));
        // Three conditions give exactly three placeholders.
        QCOMPARE(filter.condition.count(QLatin1Char('?')), 3);
        // Values are converted by field type. Text stays as typed, "1.234,5" becomes 1234.5 with
        // the dot as thousands separator, and the date becomes a QDate.
        QCOMPARE(filter.values, (QVariantList{QStringLiteral("x') OR (1=1"), 1234.5, QDate(2026, 3, 5)}));
        // The whole condition is wrapped in one outer pair of parentheses. Without it, the OR
        // would escape the "(1=1) AND" that codesMatching puts in front.
        QVERIFY(filter.condition.startsWith(QStringLiteral("((")));
        QVERIFY(filter.condition.contains(QStringLiteral(") OR (STOK.KDVORAN >= ?) AND (STOK.TARIH <= ?))")));
        // The ordering uses the dialect's orderText for the qualified column, followed by DESC
        // when descending is true.
        QCOMPARE(filter.orderBy, QStringLiteral("ORDER BY %1 DESC").arg(dialect.orderText(QStringLiteral("STOK.STOKADI"))));
    }

    // condition is the index of the refused row among those given, or -1 when the sort field is
    // refused. message is a fragment the refusal text must contain.
    void refusedConditions_data()
    {
        QTest::addColumn<std::vector<FilterCondition>>("conditions");
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("message");

        // A field name carrying SQL is not among the offered fields, so it is refused rather than
        // written into the statement.
        QTest::newRow("field not offered") << std::vector<FilterCondition>{when("STOKADI; DROP TABLE STOK", "=", "1")} << QString() << 0
                                           << QStringLiteral("bu raporun alanlarından biri değil");
        // The second row is the refused one, so the index is 1, and the message quotes the name in
        // double quotes.
        QTest::newRow("alias not offered") << std::vector<FilterCondition>{when("KDVORAN", "=", "1"), when("HESAPADI", "=", "a")}
                                           << QString() << 1 << QStringLiteral("\"HESAPADI\"");
        QTest::newRow("letters for a number") << std::vector<FilterCondition>{when("KDVORAN", "=", "on sekiz")} << QString() << 0
                                              << QStringLiteral("sayı girin");
        // 31 February does not exist, so the date is refused rather than rolled over.
        QTest::newRow("no such date") << std::vector<FilterCondition>{when("TARIH", "=", "31.02.2026")} << QString() << 0
                                      << QStringLiteral("tarih girin");
        QTest::newRow("like on a number") << std::vector<FilterCondition>{when("KDVORAN", "LIKE", "1%")} << QString() << 0
                                          << QStringLiteral("LIKE yalnızca metin");
        // "!=" is not accepted as an operator; the rows above use "<>".
        QTest::newRow("unknown operator") << std::vector<FilterCondition>{when("STOKADI", "!=", "a")} << QString() << 0
                                          << QStringLiteral("bir karşılaştırma değil");
        QTest::newRow("sort field not offered")
            << std::vector<FilterCondition>{} << QStringLiteral("1; DELETE FROM STOK") << -1 << QStringLiteral("Sıralama");
    }

    // buildFilter is called here without the descending argument. QFAIL is reached only when no
    // FilterRefusal is thrown.
    void refusedConditions()
    {
        QFETCH(std::vector<FilterCondition>, conditions);
        QFETCH(QString, sortField);
        QFETCH(int, condition);
        QFETCH(QString, message);
        TestCompany company;
        try {
            buildFilter(company.books().dialect(), tableFields(QStringLiteral("STOK")), conditions, sortField);
            QFAIL("not refused");
        } catch (const FilterRefusal &refusal) {
            QCOMPARE(refusal.condition(), condition);
            QVERIFY2(refusal.message().contains(message), qPrintable(refusal.message()));
        }
    }

    // The CSV uses semicolons between fields, CRLF at line ends, a decimal comma and dd.MM.yyyy
    // dates.
    void csvOfRows()
    {
        Dataset rows;
        rows.name = QStringLiteral("QDEGER");
        rows.fields = QStringList{QStringLiteral("STOKADI"), QStringLiteral("KALAN"), QStringLiteral("TARIH"), QStringLiteral("FISNO")};
        // The first field holds both a ; and quotes, so it is wrapped in quotes and its inner
        // quotes are doubled. 1234.5 prints as 1234,5 with no thousands separator, and "0000012"
        // keeps its zeros.
        rows.addRow({QStringLiteral("Kağıt; \"A4\""), 1234.5, QDate(2026, 3, 5), QStringLiteral("0000012")});
        // A null QVariant prints as an empty field. The string "2026-12-31" in the TARIH column
        // prints as 31.12.2026.
        rows.addRow({QVariant(), -0.125, QStringLiteral("2026-12-31"), QVariant()});
        const QByteArray csv = csvText(rows);
        // The file starts with the UTF-8 byte order mark, which mid(3) skips before the text is
        // compared.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(csv.mid(3)),
                 QStringLiteral("STOKADI;KALAN;TARIH;FISNO\r\n"
                                "\"Kağıt; \"\"A4\"\"\";1234,5;05.03.2026;0000012\r\n"
                                ";-0,125;31.12.2026;\r\n"));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestReportFilter)
#include "test_reportfilter.moc"
