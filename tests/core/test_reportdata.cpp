// What a printed voucher or list hands its template: the datasets under their names, fields in the
// schema's spelling on both engines, the lines nested under their header, the total in words, and
// the shipped layouts rendered against them.

#include "core/common/numberwords.h"
#include "core/company/defaultlayouts.h"
#include "core/db/connection.h"
#include "core/reports/printedvoucher.h"
#include "core/reports/reportdata.h"
#include "core/reports/reportdefinitions.h"
#include "core/reports/templaterenderer.h"
#include "core/settings/apppaths.h"
#include "core/vouchers/voucherstore.h"
#include "support/testdatabases.h"
#include "support/voucherlines.h"

#include <QTemporaryDir>

using namespace stokdepo;
using namespace stokdepo::reports;
using namespace stokdepo::testing;

namespace {

// Checks what the report layer hands a template and how the shipped layouts render it. Voucher
// prints come from voucherPrintDatasets, lists from datasetsForKey and listPrintDatasets, and
// renderTemplate fills a shipped layout from those datasets. fillMasterData seeds one company row,
// five people with codes 1 to 5, a supplier, two depots, one account and two stock cards A and B.
// saveEntry then stores a purchase entry voucher whose person fields point at those codes. Each
// test builds a fresh TestCompany, and names flattens a DatasetList so the order of its dataset
// names can be compared in one check.
void fillMasterData(Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO SIRKET (YILI, KURUMUNVANI, ILILCEADI, HAR_BIADI, HAR_BIKODU, KAYITYET, HARCAMAYET) "
                           "VALUES ('2026', 'Deneme Kurumu', 'Ankara / Çankaya', 'Destek Dairesi', '38.01', 1, 5)"));
    // Person codes are the list index plus one, so KOMBASKAN 2 later resolves to the second name
    // and TESLIMEDEN 3 to the third.
    const QStringList persons{QStringLiteral("Ahmet Yılmaz"), QStringLiteral("Fatma Çelik"), QStringLiteral("Mustafa Doğan"),
                              QStringLiteral("Zeynep Arslan"), QStringLiteral("Ayşe Demir")};
    for (int i = 0; i < persons.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (?, ?, ?)"),
                {i + 1, persons.at(i), QStringLiteral("Unvan %1").arg(i + 1)});
    // The supplier title and stock A's name carry &, < and >, so the render checks can see them
    // escaped in the HTML.
    db.exec(QStringLiteral("INSERT INTO SATICI (KODU, UNVANI) VALUES ('S001', 'Ak & <Ortak> Ltd.')"));
    // Depot 02 has no H_ADI, and the top-level depot dataset still holds both rows.
    db.exec(QStringLiteral(
        "INSERT INTO DEPO (KODU, ADI, H_ADI) VALUES ('01', 'Merkez Ambarı', 'Merkez Harcama'), ('02', 'Kırtasiye Ambarı', NULL)"));
    db.exec(QStringLiteral("INSERT INTO M_HESAP (KODU, ACIKLAMA) VALUES ('150.01', 'Kırtasiye Malzemeleri')"));
    db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, MUHASEBEKODU, BIRIM) VALUES ('A', 'Kağıt <A4>', '150.01', 'ADET'), "
                           "('B', 'Kalem', '150.01', 'ADET')"));
}

Voucher saveEntry(Connection &db)
{
    // The store is opened with every right, so save is not refused for permissions.
    const VoucherStore store(db, VoucherKind::Entry, Rights::all());
    Voucher v = store.startNew();
    v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("SATIN ALMA"));
    v.setField(QStringLiteral("GDEPO"), QStringLiteral("01"));
    v.setField(QStringLiteral("CARIKODU"), QStringLiteral("S001"));
    v.setField(QStringLiteral("KAYITYET"), 1);
    v.setField(QStringLiteral("KOMBASKAN"), 2);
    v.setField(QStringLiteral("TESLIMALAN"), 3);
    v.setField(QStringLiteral("UYE1"), 4);
    v.setField(QStringLiteral("DNO"), QStringLiteral("FTR-77"));
    v.setField(QStringLiteral("MFISNO"), QStringLiteral("MKK-3"));
    v.setField(QStringLiteral("DTARIH"), QDate(2026, 3, 2));
    // Line A is 1000 units at 1234.565, which prints as 1.234,565 for the price and 1.234.565,00
    // for the amount. That makes the total long enough for its words to pass 50 characters.
    v.lines = {voucherLine(QStringLiteral("A"), 1000, 1234.565), voucherLine(QStringLiteral("B"), 2.5, 10.31, 0)};
    store.save(v);
    return v;
}

QStringList names(const DatasetList &datasets)
{
    // Keeps dataset order, since the tests compare the names as an ordered list.
    QStringList list;
    for (const Dataset &d : datasets)
        list << d.name;
    return list;
}

} // namespace

class TestReportData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entryVoucherPrint()
    {
        TestCompany company;
        Connection &db = company.books();
        fillMasterData(db);
        const Voucher v = saveEntry(db);

        // The six names must come in exactly this order, with the entry header under DMQSFYAZ.
        const DatasetList datasets = voucherPrintDatasets(db, VoucherKind::Entry, v.number);
        QCOMPARE(names(datasets),
                 (QStringList{QStringLiteral("DMTBLBASLIK"), QStringLiteral("DMSIRKET"), QStringLiteral("DMQSFYAZ"),
                              QStringLiteral("DMQSTOKFISI"), QStringLiteral("DMQSTOKHARE"), QStringLiteral("dmADOTDEPO")}));
        const Dataset &header = *findDataset(datasets, QStringLiteral("DMQSFYAZ"));
        QCOMPARE(header.rows.size(), size_t(1));
        // Every field is looked up in upper case as written here; a missing one is reported by its
        // own name.
        for (const char *field :
             {"FISNO", "GDEPO", "KOMBASKANI", "KOMBAS_UNVAN", "T_ALAN_ADI", "CARIUNVAN", "GDEPOADI", "GTOPLAM", "GTOPLAMYAZI"})
            QVERIFY2(header.fields.contains(QLatin1String(field)), field); // the schema's spelling on every engine
        // KOMBASKANI is not stored on the voucher: it is the name looked up from KOMBASKAN code 2.
        QCOMPARE(header.value(0, QStringLiteral("KOMBASKANI")).toString(), QStringLiteral("Fatma Çelik"));

        // The stored words are cut to 50 characters; the print carries them whole.
        const double total = header.value(0, QStringLiteral("GTOPLAM")).toDouble();
        QCOMPARE(header.value(0, QStringLiteral("GTOPLAMYAZI")).toString(), AmountInWords(total));
        // Guards the premise: if the words ever fit in 50 characters, the comparison above would
        // no longer prove that the print uses the uncut text.
        QVERIFY(AmountInWords(total).size() > 50);
        QVERIFY(header.value(0, QStringLiteral("YAZI")).toString().size() <= 50);

        // detail(0, …) gives the datasets nested under header row 0. Its lines are just this
        // voucher's two lines, and its depot is only GDEPO 01. The top-level dmADOTDEPO keeps both
        // depots, as the last check shows.
        const Dataset *ownLines = header.detail(0, QStringLiteral("DMQSTOKHARE"));
        QVERIFY(ownLines);
        QCOMPARE(ownLines->rows.size(), size_t(2));
        QCOMPARE(ownLines->value(0, QStringLiteral("STOKADI")).toString(), QStringLiteral("Kağıt <A4>"));
        const Dataset *ownDepot = header.detail(0, QStringLiteral("dmADOTDEPO"));
        QCOMPARE(ownDepot->rows.size(), size_t(1));
        QCOMPARE(ownDepot->value(0, QStringLiteral("H_ADI")).toString(), QStringLiteral("Merkez Harcama"));
        QCOMPARE(findDataset(datasets, QStringLiteral("dmADOTDEPO"))->rows.size(), size_t(2));

        // Layout 1 is the entry voucher. Values appear HTML-escaped, numbers use . for thousands
        // and , for decimals, and DTARIH prints as day.month.year. The stored SATIN ALMA prints as
        // its wording, Satın Alma.
        const QString html = renderTemplate(shippedTemplate(1), datasets);
        for (const QString &expected :
             {QStringLiteral("TAŞINIR İŞLEM FİŞİ"), QStringLiteral("Deneme Kurumu"), QStringLiteral("Ankara / Çankaya"), v.number,
              QStringLiteral("Merkez Ambarı"), QStringLiteral("Satın Alma"), QStringLiteral("Ak &amp; &lt;Ortak&gt; Ltd."),
              QStringLiteral("Kağıt &lt;A4&gt;"), QStringLiteral(">1.234,565<"), QStringLiteral("1.234.565,00"), QStringLiteral(">2,5<"),
              QStringLiteral("FTR-77"), QStringLiteral("02.03.2026"), AmountInWords(total), QStringLiteral("Fatma Çelik"),
              QStringLiteral("Zeynep Arslan"), QStringLiteral("Mustafa Doğan"), QStringLiteral("Ayşe Demir")})
            QVERIFY2(html.contains(expected), qPrintable(expected));
        // The raw name must not survive, which shows that field values are escaped rather than
        // passed through.
        QVERIFY(!html.contains(QStringLiteral("Kağıt <A4>")));

        // The inspection commission signs only a receipt that has an inspection report.
        const QString commission = QStringLiteral("Muayene ve Kabul Komisyonu</b>");
        QVERIFY(html.contains(commission));
        // Only one STOKFIS row exists, so this clears the saved voucher's MFISNO. The commission
        // block then disappears, and with it the KOMBASKAN person, who is printed only inside that
        // block.
        db.exec(QStringLiteral("UPDATE STOKFIS SET MFISNO = NULL"));
        const QString without = renderTemplate(shippedTemplate(1), voucherPrintDatasets(db, VoucherKind::Entry, v.number));
        QVERIFY(!without.contains(commission));
        QVERIFY(!without.contains(QStringLiteral("Fatma Çelik")));
    }

    void officialWording_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("dotted");
        // The digits split into a three-digit account and then two-digit groups, with a leftover
        // single digit kept as its own last group: 2550402041 → 255.04.02.04.1.
        QTest::newRow("consumable") << "150010118"
                                    << "150.01.01.18";
        QTest::newRow("durable, odd digit") << "2550402041"
                                            << "255.04.02.04.1";
        QTest::newRow("account only") << "150"
                                      << "150";
        // A code that is not all digits comes back unchanged, as does one of only three digits.
        QTest::newRow("not digits") << "A-1"
                                    << "A-1";
    }
    void officialWording()
    {
        QFETCH(QString, code);
        QFETCH(QString, dotted);
        QCOMPARE(dottedStockCode(code), dotted);
    }

    void kindOfTransaction_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<QString>("printed");
        QTest::newRow("purchase") << int(VoucherKind::Entry) << "SATIN ALMA" << false << "Satın Alma";
        QTest::newRow("count surplus") << int(VoucherKind::Entry) << "SAYIM FAZLASI" << false << "Sayım Fazlası";
        QTest::newRow("consumption") << int(VoucherKind::Exit) << "TUKETIM" << false << "Tüketime Çıkış";
        // The same exit direction CIKIS reads as a transfer only when the transfer flag is set.
        QTest::newRow("transfer") << int(VoucherKind::Exit) << "CIKIS" << true << "Devir Çıkışı";
        QTest::newRow("return") << int(VoucherKind::Exit) << "IADE" << false << "İade Çıkışı";
        // A stored kind with no known wording is printed as stored.
        QTest::newRow("unknown stays") << int(VoucherKind::Exit) << "ÖZEL" << false << "ÖZEL";
    }
    void kindOfTransaction()
    {
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(bool, transfer);
        QFETCH(QString, printed);
        QCOMPARE(transactionKindWording(VoucherKind(kind), stored, transfer), printed);
    }

    // Each shipped layout names the dataset it prints; a form is offered only the layouts it feeds:
    // the stock list's rows do not feed the account plan's layout, nor the other way round.
    void layoutsFitTheirForm()
    {
        TestCompany company;
        Connection &db = company.books();
        fillMasterData(db);
        const ReportDefinitions definitions(db, Rights::all());
        // Builds a list print for one dataset with a single column KODU and no rows. It returns
        // the IDs of active STOKLISTE definitions whose layouts fit those datasets. That is how
        // the stock list and the account plan, both under STOKLISTE, get separate offers.
        const auto offered = [&](const QString &dataset) {
            const DatasetList datasets = listPrintDatasets(db, dataset, {QStringLiteral("KODU")}, {}, QString());
            QList<int> ids;
            for (const ReportDefinition &d : definitions.activeFitting(QStringLiteral("STOKLISTE"), datasets))
                ids << d.id;
            return ids;
        };
        // Template files are written under the program folder, so it points at a throwaway folder
        // and is cleared again at the end.
        QTemporaryDir programFolder;
        AppPaths::setProgramFolder(programFolder.path());
        // Seeds only into an empty RAPOR, so definitions already present are not duplicated.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM RAPOR")).toInt() == 0)
            seedDefaultReportDefinitions(db);
        // The folder starts empty, so at least one shipped template must be written for the
        // fitting checks to have layouts to read.
        QVERIFY(installMissingDefaultTemplates() > 0);
        QCOMPARE(offered(QStringLiteral("dmSTOK")), QList<int>{4});
        QCOMPARE(offered(QStringLiteral("DMHESAP")), QList<int>{6});
        // Each shipped layout must declare at least one dataset it needs, or it would fit every
        // form.
        for (const DefaultLayout &layout : defaultLayouts())
            QVERIFY2(!datasetsNeededBy(shippedTemplate(layout.id)).isEmpty(), qPrintable(layout.key));
        // A template with no declaration fits even an empty dataset list.
        QVERIFY(templateFits(QStringLiteral("<p>no declaration</p>"), {}));
        AppPaths::setProgramFolder(QString());
    }

    void exitAndRequestVoucherPrints()
    {
        TestCompany company;
        Connection &db = company.books();
        fillMasterData(db);
        saveEntry(db);

        // An exit from depot 01 handing stock A over from person 3 to person 4.
        const VoucherStore exits(db, VoucherKind::Exit, Rights::all());
        Voucher exit = exits.startNew();
        exit.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("TUKETIM"));
        exit.setField(QStringLiteral("CDEPO"), QStringLiteral("01"));
        exit.setField(QStringLiteral("TESLIMEDEN"), 3);
        exit.setField(QStringLiteral("TESLIMALAN"), 4);
        exit.setField(QStringLiteral("KAYITYET"), 1);
        // The expected 12.345,65 in the print is 10 × 1234.565, the unit price stock A received on
        // the saved entry.
        exit.lines = {voucherLine(QStringLiteral("A"), 10, 0)};
        exits.save(exit);

        // An exit uses its own header names, DMQCSFYAZ and DMQCSTOKFISI, but shares the line,
        // company and depot dataset names with the entry.
        DatasetList datasets = voucherPrintDatasets(db, VoucherKind::Exit, exit.number);
        QCOMPARE(names(datasets),
                 (QStringList{QStringLiteral("DMTBLBASLIK"), QStringLiteral("DMSIRKET"), QStringLiteral("DMQCSFYAZ"),
                              QStringLiteral("DMQCSTOKFISI"), QStringLiteral("DMQSTOKHARE"), QStringLiteral("dmADOTDEPO")}));
        const Dataset &header = *findDataset(datasets, QStringLiteral("DMQCSFYAZ"));
        QCOMPARE(header.value(0, QStringLiteral("T_EDEN_ADI")).toString(), QStringLiteral("Mustafa Doğan"));
        QCOMPARE(header.value(0, QStringLiteral("CDEPOADI")).toString(), QStringLiteral("Merkez Ambarı"));
        // Only the exit's own lines, not the entry's under the same number.
        QCOMPARE(findDataset(datasets, QStringLiteral("DMQSTOKHARE"))->rows.size(), size_t(1));
        QCOMPARE(findDataset(datasets, QStringLiteral("DMQSTOKHARE"))->value(0, QStringLiteral("DURUM")).toString(),
                 QStringLiteral("CIKIS"));
        QString html = renderTemplate(shippedTemplate(2), datasets);
        for (const QString &expected : {QStringLiteral("Tüketime Çıkış"), QStringLiteral("Mustafa Doğan"), QStringLiteral("Zeynep Arslan"),
                                        QStringLiteral("12.345,65"), AmountInWords(header.value(0, QStringLiteral("GTOPLAM")).toDouble())})
            QVERIFY2(html.contains(expected), qPrintable(expected));

        // A request for depot 02 that asks for 2.5 units of B. Its header is compared with no
        // amount in words, and 2,5 and 1 must appear in its print.
        const VoucherStore requests(db, VoucherKind::Request, Rights::all());
        Voucher request = requests.startNew();
        request.setField(QStringLiteral("IDEPO"), QStringLiteral("02"));
        request.setField(QStringLiteral("KAYITYET"), 1);
        request.setField(QStringLiteral("BIRIMYON"), 2);
        VoucherLine wanted;
        wanted.stockCode = QStringLiteral("B");
        wanted.unit = QStringLiteral("ADET");
        wanted.quantity = 2.5;
        wanted.met = 1;
        request.lines = {wanted};
        requests.save(request);

        datasets = voucherPrintDatasets(db, VoucherKind::Request, request.number);
        QCOMPARE(names(datasets),
                 (QStringList{QStringLiteral("DMTBLBASLIK"), QStringLiteral("DMSIRKET"), QStringLiteral("DMISYAZ"),
                              QStringLiteral("DMISTEKFISI"), QStringLiteral("DMISTEKHARE"), QStringLiteral("dmADOTDEPO")}));
        // The request's two header datasets carry the same fields, and neither has the total in
        // words.
        QCOMPARE(findDataset(datasets, QStringLiteral("DMISTEKFISI"))->fields, findDataset(datasets, QStringLiteral("DMISYAZ"))->fields);
        QVERIFY(!findDataset(datasets, QStringLiteral("DMISYAZ"))->fields.contains(QStringLiteral("GTOPLAMYAZI")));
        html = renderTemplate(shippedTemplate(3), datasets);
        for (const QString &expected :
             {QStringLiteral("TAŞINIR İSTEK BELGESİ"), QStringLiteral("Kırtasiye Ambarı"), QStringLiteral("Kalem"), QStringLiteral(">2,5<"),
              QStringLiteral(">1<"), QStringLiteral("Fatma Çelik"), QStringLiteral("Ayşe Demir")})
            QVERIFY2(html.contains(expected), qPrintable(expected));

        // A voucher number with no voucher behind it is refused with an exception rather than an
        // empty print.
        QVERIFY_THROWS_EXCEPTION(Refusal, voucherPrintDatasets(db, VoucherKind::Entry, QStringLiteral("9999999")));
    }

    void listsByKey()
    {
        TestCompany company;
        Connection &db = company.books();
        fillMasterData(db);

        DatasetList datasets = datasetsForKey(db, keys::stockList());
        // Rows follow the order of the seeded cards, so row 0 is card A. Its HESAPADI is the
        // M_HESAP description joined through MUHASEBEKODU 150.01.
        const Dataset &cards = *findDataset(datasets, QStringLiteral("dmSTOK"));
        QCOMPARE(cards.rows.size(), size_t(2));
        QCOMPARE(cards.value(0, QStringLiteral("HESAPADI")).toString(), QStringLiteral("Kırtasiye Malzemeleri"));
        QVERIFY(renderTemplate(shippedTemplate(4), datasets).contains(QStringLiteral("Kırtasiye Malzemeleri")));

        datasets = datasetsForKey(db, keys::supplierList());
        // The dataset keeps the title raw; escaping happens only when a template is rendered.
        QCOMPARE(findDataset(datasets, QStringLiteral("DMADOTSATICI"))->value(0, QStringLiteral("UNVANI")).toString(),
                 QStringLiteral("Ak & <Ortak> Ltd."));
        QVERIFY(findDataset(datasets, QStringLiteral("DMSIRKET")));

        // A list form prints the rows its grid shows, with the grid's filter as the heading.
        datasets = listPrintDatasets(db, QStringLiteral("dmSTOK"), {QStringLiteral("STOKKODU"), QStringLiteral("STOKADI")},
                                     {{QStringLiteral("B"), QStringLiteral("Kalem")}}, QStringLiteral("STOK ADI benzer 'Ka%'"));
        QCOMPARE(names(datasets), (QStringList{QStringLiteral("DMTBLBASLIK"), QStringLiteral("DMSIRKET"), QStringLiteral("dmSTOK")}));
        const QString list = renderTemplate(shippedTemplate(4), datasets);
        QVERIFY(list.contains(QStringLiteral("Süzgeç: STOK ADI benzer &apos;Ka%&apos;")));
        QVERIFY(list.contains(QStringLiteral("Kalem")));
        QVERIFY(!list.contains(QStringLiteral("Kağıt")));

        // An unknown key is refused, and so is the entry voucher's key: a voucher print goes
        // through voucherPrintDatasets with a number.
        QVERIFY_THROWS_EXCEPTION(Refusal, datasetsForKey(db, QStringLiteral("BOYLERAPORYOK")));
        QVERIFY_THROWS_EXCEPTION(Refusal, datasetsForKey(db, keys::entryVoucher()));
    }

    void everyShippedLayoutRendersWithoutData()
    {
        TestCompany company;
        // Each layout must carry the stokdepo-sayfa marker and render to a complete document from
        // the shared datasets of an empty company.
        for (const DefaultLayout &layout : defaultLayouts()) {
            const QString text = shippedTemplate(layout.id);
            QVERIFY2(text.contains(QStringLiteral("stokdepo-sayfa")), qPrintable(layout.key));
            const QString html = renderTemplate(text, sharedDatasets(company.books()));
            QVERIFY(html.contains(QStringLiteral("</html>")));
        }
        // Page setup is read from the template itself: layout 5 is landscape and layout 1
        // portrait.
        QVERIFY(pageSetupOf(shippedTemplate(5)).landscape);
        QVERIFY(!pageSetupOf(shippedTemplate(1)).landscape);
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestReportData)
#include "test_reportdata.moc"
