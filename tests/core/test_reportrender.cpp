// Report templates: Turkish printing of numbers and dates, rendering against datasets (escaping,
// master-detail nesting, empty values), the page setup a template declares, and the heading row.

#include "core/reports/dataset.h"
#include "core/reports/templaterenderer.h"
#include "core/reports/turkishformat.h"

#include <QTest>

using namespace stokdepo::reports;

namespace {

// Forwards to datasetFromRows so a test builds a named dataset in one call; each inner vector is
// one row whose values follow the order of the field list.
Dataset dataset(const QString &name, const QStringList &fields, const QVector<QVector<QVariant>> &rows)
{
    return datasetFromRows(name, fields, rows);
}

} // namespace

// Checks the report template side end to end. It covers how printedText and rawText turn values
// into text, how renderTemplate fills sections from datasets, how pageSetupOf reads a template's
// page declaration, and how headingDataset builds the heading row.
class TestReportRender : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a field name, a value, the text printedText must give for that field and
    // value, and the text rawText must give for the value alone. The field name picks the format.
    // TUTAR, GTOPLAM and ORTALAMA get two decimals. FIYAT and AFIYAT keep their decimals but show
    // at least two. The quantity and count names show at most three decimals and drop trailing
    // zeros. ID and KAYITYET stay plain.
    void printedValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("raw");
        QTest::newRow("amount") << "TUTAR" << QVariant(1234.56) << "1.234,56"
                                << "1234.56";
        QTest::newRow("amount, millions") << "GTOPLAM" << QVariant(1234567.891) << "1.234.567,89"
                                          << "1234567.891";
        // The tail past the third decimal puts 2.675001 above the half, so it prints 2,68 whatever
        // the binary form of 2.675 would round to.
        QTest::newRow("amount rounds half up") << "TUTAR" << QVariant(2.675001) << "2,68"
                                               << "2.675001";
        QTest::newRow("price keeps its decimals") << "FIYAT" << QVariant(2.675001) << "2,675001"
                                                  << "2.675001";
        QTest::newRow("price, two decimals at least") << "FIYAT" << QVariant(24.5) << "24,50"
                                                      << "24.5";
        // The 1e-13 tail disappears from the printed price, while the three real decimals of 1,005
        // are kept; the raw text keeps all of them.
        QTest::newRow("price, binary tail dropped") << "AFIYAT" << QVariant(1.0050000000001) << "1,005"
                                                    << "1.0050000000001";
        // -0.001 rounds to zero at two decimals and must print 0,00 rather than -0,00; rawText
        // still gives -0.001.
        QTest::newRow("no minus zero") << "TUTAR" << QVariant(-0.001) << "0,00"
                                       << "-0.001";
        QTest::newRow("negative amount") << "TUTAR" << QVariant(-1500.5) << "-1.500,50"
                                         << "-1500.5";
        QTest::newRow("price stored as an integer") << "FIYAT" << QVariant(qlonglong(5)) << "5,00"
                                                    << "5";
        QTest::newRow("whole quantity") << "ADET" << QVariant(12.0) << "12"
                                        << "12";
        QTest::newRow("quantity, three decimals") << "MIKTAR" << QVariant(1234.125) << "1.234,125"
                                                  << "1234.125";
        QTest::newRow("quantity drops trailing zeros") << "ISTENENADET" << QVariant(2.5) << "2,5"
                                                       << "2.5";
        QTest::newRow("quantity rounds to three") << "KARSILANAN" << QVariant(0.12345) << "0,123"
                                                  << "0.12345";
        QTest::newRow("issued quantity") << "E_CIKAN" << QVariant(3.0) << "3"
                                         << "3";
        // M4 is formatted like a quantity: 1500.0 gets a thousands dot and no decimals.
        QTest::newRow("count column") << "M4" << QVariant(1500.0) << "1.500"
                                      << "1500";
        QTest::newRow("total of quantities") << "GADETTOP" << QVariant(qlonglong(7)) << "7"
                                             << "7";
        QTest::newRow("quantity by its name") << "GIRENADET" << QVariant(0.5) << "0,5"
                                              << "0.5";
        QTest::newRow("VAT rate") << "KDVORAN" << QVariant(18.0) << "18"
                                  << "18";
        // ORTALAMA is in none of the quantity or price groups, yet a float under it prints with
        // two decimals, like an amount.
        QTest::newRow("computed float is money") << "ORTALAMA" << QVariant(3.14159) << "3,14"
                                                 << "3.14159";
        // The integer 12345 under ID gets no thousands dot, unlike the counts above.
        QTest::newRow("identity stays plain") << "ID" << QVariant(12345) << "12345"
                                              << "12345";
        QTest::newRow("person code") << "KAYITYET" << QVariant(qlonglong(3)) << "3"
                                     << "3";
        QTest::newRow("date") << "TARIH" << QVariant(QDate(2026, 3, 5)) << "05.03.2026"
                              << "2026-03-05";
        // A date that arrives as ISO text is read as a date for printing; the raw text stays as it
        // came.
        QTest::newRow("ISO date text of SQLite") << "TARIH" << QVariant(QStringLiteral("2026-03-05")) << "05.03.2026"
                                                 << "2026-03-05";
        QTest::newRow("date and time") << "ZAMAN" << QVariant(QStringLiteral("2026-03-05 14:30:00")) << "05.03.2026 14:30"
                                       << "2026-03-05 14:30:00";
        // Text under a quantity name is not parsed even though it starts with digits; both forms
        // print it unchanged.
        QTest::newRow("counts in words stay text") << "ADET" << QVariant(QStringLiteral("12( oniki ) Adet")) << "12( oniki ) Adet"
                                                   << "12( oniki ) Adet";
        QTest::newRow("code with dots") << "MUHASEBEKODU" << QVariant(QStringLiteral("150.01.02")) << "150.01.02"
                                        << "150.01.02";
        QTest::newRow("null") << "TUTAR" << QVariant() << ""
                              << "";
    }
    // printedText depends on the field name and the value. rawText depends on the value only: a
    // dot as decimal separator, no thousands separator, whole floats without decimals, and dates
    // in ISO form.
    void printedValues()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, printed);
        QFETCH(QString, raw);
        QCOMPARE(printedText(field, value), printed);
        QCOMPARE(rawText(value), raw);
    }

    // Every field is reachable under its own name for the raw text and under NAME_TR for the
    // printed text, and SATIRNO numbers the section's rows from 1. For example, ADET 1250.0 gives
    // 1250 and 1.250, TUTAR 98765.4 gives 98765.4 and 98.765,40, and the date gives 2026-01-31 and
    // 31.01.2026.
    void everyFieldRawAndPrinted()
    {
        const Dataset lines =
            dataset(QStringLiteral("DMQSTOKHARE"),
                    {QStringLiteral("STOKKODU"), QStringLiteral("ADET"), QStringLiteral("TUTAR"), QStringLiteral("TARIH")},
                    {{QStringLiteral("150.01"), 1250.0, 98765.4, QDate(2026, 1, 31)}});
        const QString html =
            renderTemplate(QStringLiteral("{{#DMQSTOKHARE}}{{SATIRNO}}|{{STOKKODU}}|{{ADET}}={{ADET_TR}}|{{TUTAR}}={{TUTAR_TR}}|"
                                          "{{TARIH}}={{TARIH_TR}}{{/DMQSTOKHARE}}"),
                           {lines});
        QCOMPARE(html, QStringLiteral("1|150.01|1250=1.250|98765.4=98.765,40|2026-01-31=31.01.2026"));
    }

    // Each row pairs a value with its expected HTML form; &, <, >, the double quote and the single
    // quote are all replaced by entities.
    void valuesAreEscaped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("tags") << "<b>kalın</b>"
                              << "&lt;b&gt;kalın&lt;/b&gt;";
        QTest::newRow("ampersand") << "Ak & Ortak Ltd."
                                   << "Ak &amp; Ortak Ltd.";
        QTest::newRow("double quotes") << "\"Çınar\" Kırtasiye"
                                       << "&quot;Çınar&quot; Kırtasiye";
        QTest::newRow("single quote") << "O'Neil"
                                      << "O&apos;Neil";
        QTest::newRow("script") << "<script>alert(1)</script>"
                                << "&lt;script&gt;alert(1)&lt;/script&gt;";
    }
    // UNVANI exists only inside the DMADOTSATICI section, so the title attribute outside the
    // section renders empty. Inside the section, the raw and the _TR form are escaped the same
    // way.
    void valuesAreEscaped()
    {
        QFETCH(QString, value);
        QFETCH(QString, escaped);
        const Dataset suppliers = dataset(QStringLiteral("DMADOTSATICI"), {QStringLiteral("UNVANI")}, {{value}});
        QCOMPARE(renderTemplate(QStringLiteral("<td title=\"{{UNVANI}}\">{{#DMADOTSATICI}}{{UNVANI}}|{{UNVANI_TR}}{{/DMADOTSATICI}}</td>"),
                                {suppliers}),
                 QStringLiteral("<td title=\"\">") + escaped + QLatin1Char('|') + escaped + QStringLiteral("</td>"));
    }

    void masterRowsCarryTheirDetailRows()
    {
        // Three headers. The third has no lines, which the inverted section below must catch.
        Dataset headers = dataset(QStringLiteral("DMQSFYAZ"), {QStringLiteral("FISNO"), QStringLiteral("TUTAR")},
                                  {{QStringLiteral("0000001"), 30.0}, {QStringLiteral("0000002"), 7.5}, {QStringLiteral("0000003"), 0.0}});
        const Dataset lines =
            dataset(QStringLiteral("DMQSTOKHARE"), {QStringLiteral("FISNO"), QStringLiteral("STOKKODU"), QStringLiteral("TUTAR")},
                    {{QStringLiteral("0000001"), QStringLiteral("A"), 10.0},
                     {QStringLiteral("0000002"), QStringLiteral("C"), 7.5},
                     {QStringLiteral("0000001"), QStringLiteral("B"), 20.0}});
        // Links each header row to the line rows whose FISNO equals its own. Header 0000001 gets A
        // and B in their original order, 0000002 gets C, and 0000003 gets nothing.
        nestDetail(headers, QStringLiteral("FISNO"), lines, QStringLiteral("FISNO"));
        // detail(row, name) reaches the dataset nested under one master row; the first header
        // holds the two lines A and B.
        QCOMPARE(headers.detail(0, QStringLiteral("DMQSTOKHARE"))->rows.size(), size_t(2));

        // Inside a line the line's own TUTAR counts; after the lines the header's. Row numbers start
        // again in every master row; a master without details shows the inverted section.
        const QString html =
            renderTemplate(QStringLiteral("{{#DMQSFYAZ}}[{{FISNO}}:{{#DMQSTOKHARE}}{{SATIRNO}}.{{STOKKODU}}={{TUTAR_TR}} {{/DMQSTOKHARE}}"
                                          "{{^DMQSTOKHARE}}satır yok {{/DMQSTOKHARE}}toplam {{TUTAR_TR}}]{{/DMQSFYAZ}}"),
                           {headers, lines});
        // Trace of the first header: its lines print as 1.A=10,00 and 2.B=20,00, then the header's
        // own TUTAR, 30.0, prints as 30,00. The second header numbers its lines from 1 again, and
        // the third shows "satır yok".
        QCOMPARE(html,
                 QStringLiteral("[0000001:1.A=10,00 2.B=20,00 toplam 30,00][0000002:1.C=7,50 toplam 7,50]"
                                "[0000003:satır yok toplam 0,00]"));
        // After nesting, the header dataset offers the detail's name as a section name.
        QVERIFY(templateNames(headers).contains(QStringLiteral("DMQSTOKHARE")));
        // A dataset offers each field followed by its _TR form, in field order, with SATIRNO last.
        QCOMPARE(
            templateNames(lines),
            (QStringList{QStringLiteral("FISNO"), QStringLiteral("FISNO_TR"), QStringLiteral("STOKKODU"), QStringLiteral("STOKKODU_TR"),
                         QStringLiteral("TUTAR"), QStringLiteral("TUTAR_TR"), QStringLiteral("SATIRNO")}));
    }

    // The first header row has an empty CARIUNVAN and a NULL TARIH. An empty value counts as
    // false, so the inverted section prints. The header's own TARIH hides the institution's TARIH
    // even when it is NULL. KURUMUNVANI, found only in the outer section, stays visible inside the
    // inner one. A section named after an unknown name such as YOK renders nothing and raises no
    // error.
    void emptyValuesAreFalseAndShadowOuterNames()
    {
        const Dataset institution = dataset(QStringLiteral("DMSIRKET"), {QStringLiteral("KURUMUNVANI"), QStringLiteral("TARIH")},
                                            {{QStringLiteral("Kurum"), QDate(2026, 1, 1)}});
        const Dataset header = dataset(QStringLiteral("DMQSFYAZ"), {QStringLiteral("CARIUNVAN"), QStringLiteral("TARIH")},
                                       {{QString(), QVariant()}, {QStringLiteral("Satıcı"), QDate(2026, 2, 2)}});
        const QString html =
            renderTemplate(QStringLiteral("{{#DMSIRKET}}{{#DMQSFYAZ}}({{#CARIUNVAN}}satıcı: {{CARIUNVAN}}{{/CARIUNVAN}}"
                                          "{{^CARIUNVAN}}satıcısız{{/CARIUNVAN}} [{{TARIH_TR}}] {{KURUMUNVANI}}){{/DMQSFYAZ}}{{/DMSIRKET}}"
                                          "{{#YOK}}hiç{{/YOK}}"),
                           {institution, header});
        // A NULL date of the voucher prints empty; it does not fall back to the institution's date.
        QCOMPARE(html, QStringLiteral("(satıcısız [] Kurum)(satıcı: Satıcı [02.02.2026] Kurum)"));
    }

    // Each text breaks the template grammar: a section left open, a section closed under another
    // name, or a tag with no closing braces.
    void malformedTemplateIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unclosed section") << "{{#DMQSFYAZ}}{{FISNO}}";
        QTest::newRow("wrong closing") << "{{#DMQSFYAZ}}{{/DMSIRKET}}";
        QTest::newRow("unclosed tag") << "<p>{{FISNO</p>";
    }
    void malformedTemplateIsRefused()
    {
        QFETCH(QString, text);
        try {
            // No datasets are passed, so the error has to come from reading the template, not from
            // looking up data.
            renderTemplate(text, {});
            QFAIL("rendered");
        } catch (const TemplateError &error) {
            // Only the fixed start of the message is checked, because the rest can vary with the
            // fault.
            QVERIFY(error.message().startsWith(QStringLiteral("Rapor şablonu okunamadı")));
        }
    }

    // The declaration is a meta tag named stokdepo-sayfa. Its content holds "yon=" for the
    // direction and "kenar=" for the margins in millimetres, in the order top, right, bottom,
    // left. Without it the page is portrait with 10 mm on every side.
    void pageSetup_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QList<double>>("margins");
        const QList<double> defaults{10, 10, 10, 10};
        QTest::newRow("nothing declared") << "<html><head></head></html>" << false << defaults;
        QTest::newRow("landscape, four margins")
            << "<head><meta charset=\"utf-8\"><meta name=\"stokdepo-sayfa\" content=\"yon=yatay; kenar=12,8,15,20\"></head>" << true
            << QList<double>{12, 8, 15, 20};
        // Attribute order and letter case do not matter, and single quotes are read too. One
        // margin value applies to all four sides.
        QTest::newRow("content first, one margin")
            << "<META content='kenar=7.5' NAME='stokdepo-sayfa'>" << false << QList<double>{7.5, 7.5, 7.5, 7.5};
        // Margins may be separated by spaces. With two values, the first is used for top and
        // bottom and the second for right and left.
        QTest::newRow("two margins") << "<meta name=\"stokdepo-sayfa\" content=\"yon=dikey; kenar=20 5\">" << false
                                     << QList<double>{20, 5, 20, 5};
        // An unknown direction and margins that are not numbers leave every default in place.
        QTest::newRow("nonsense keeps defaults") << "<meta name=\"stokdepo-sayfa\" content=\"yon=çapraz; kenar=a,b\">" << false << defaults;
        // A meta tag with any other name is ignored, even if its content would declare landscape.
        QTest::newRow("another meta") << "<meta name=\"description\" content=\"yon=yatay\">" << false << defaults;
    }
    void pageSetup()
    {
        QFETCH(QString, html);
        QFETCH(bool, landscape);
        QFETCH(QList<double>, margins);
        const PageSetup setup = pageSetupOf(html);
        QCOMPARE(setup.landscape, landscape);
        QCOMPARE((QList<double>{setup.topMm, setup.rightMm, setup.bottomMm, setup.leftMm}), margins);
    }

    // headingDataset makes one row in a dataset named DMTBLBASLIK, with the filter under secenek
    // and the second argument under secenek2.
    void headingRowCarriesTheGridFilter()
    {
        const QString filter = QStringLiteral("TARIH >= 01.03.2016 ve STOK KODU benzer 'a%'");
        Dataset heading = headingDataset(filter, QStringLiteral("01.03.2016 - 31.03.2016"));
        QCOMPARE(heading.name, QStringLiteral("DMTBLBASLIK"));
        QCOMPARE(heading.value(0, QStringLiteral("secenek")).toString(), filter);
        // The raw secenek is escaped too: >= becomes &gt;= and each quote becomes &apos;. The
        // period text has no special characters, so it prints as given.
        QCOMPARE(renderTemplate(QStringLiteral("{{#DMTBLBASLIK}}{{secenek}} / {{secenek2_TR}}{{/DMTBLBASLIK}}"), {heading}),
                 QStringLiteral("TARIH &gt;= 01.03.2016 ve STOK KODU benzer &apos;a%&apos; / 01.03.2016 - 31.03.2016"));

        // No filter: an empty heading; the fields keep their widths.
        heading = headingDataset(QString(), QString(200, QLatin1Char('x')));
        QCOMPARE(renderTemplate(QStringLiteral("{{#DMTBLBASLIK}}[{{secenek}}]{{/DMTBLBASLIK}}"), {heading}), QStringLiteral("[]"));
        // The 200 characters given for secenek2 are cut to 150.
        QCOMPARE(heading.value(0, QStringLiteral("secenek2")).toString().size(), 150);
        // With one argument, 300 characters in secenek are cut to 255.
        QCOMPARE(headingDataset(QString(300, QLatin1Char('y'))).value(0, QStringLiteral("secenek")).toString().size(), 255);
    }
};

QTEST_GUILESS_MAIN(TestReportRender)
#include "test_reportrender.moc"
