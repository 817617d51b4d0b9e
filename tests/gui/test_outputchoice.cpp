// The output choice and the preview: the choice list of a key by SIRA, a key without an active
// layout, the grid's filter reaching the heading row, several layouts previewed in turn, the pages
// of a voucher in the preview and the PDF written from there with its Turkish text, and the
// definitions list opened from the choice.

#include "core/company/defaultlayouts.h"
#include "core/reports/reportdefinitions.h"
#include "core/reports/templaterenderer.h"
#include "core/settings/apppaths.h"
#include "core/vouchers/voucherstore.h"
#include "dialogsfixture.h"
#include "gui/reports/outputchoicedialog.h"
#include "gui/reports/printcommand.h"
#include "gui/reports/reportdefinitionsdialog.h"
#include "gui/reports/reportpages.h"
#include "gui/reports/reportpreviewdialog.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/scripteddialogs.h"
#include "guitest.h"
#include "print/reportprinter.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// A company's books with a program folder of their own (rapor/ lives there).
struct Books {
    TestCompany company;
    QTemporaryDir program;

    // Setting the program folder in the constructor and clearing it in the destructor brackets
    // each test. The destructor body runs before `program` is destroyed, so the setting is cleared
    // before its temporary folder is deleted.
    Books() { AppPaths::setProgramFolder(program.path()); }
    ~Books() { AppPaths::setProgramFolder(QString()); }
    Connection &db() { return company.books(); }

    // Adds one RAPOR row and returns its new id. The dialog shows that id in each "ID:
    // RAPORICERIK" choice. `active` is stored as 1 or 0, and `order` fills SIRA.
    int define(const QString &key, const QString &description, const QVariant &order, bool active = true)
    {
        return db().insertReturningId(QStringLiteral("INSERT INTO RAPOR (RAPORADI, RAPORICERIK, AKTIF, SIRA) VALUES (?, ?, ?, ?)"),
                                      {key, description, active ? 1 : 0, order});
    }
};

// Looks the button up by its object name, so a renamed widget breaks every test that uses this
// helper.
QPushButton *button(QWidget &form, const char *name) { return form.findChild<QPushButton *>(QString::fromLatin1(name)); }

// The text of a PDF file as poppler reads it; empty when pdftotext is missing.
QString pdfText(const QString &file)
{
    // An empty result also lets the caller skip the text checks on machines without poppler.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    // "-layout" keeps the page's column layout, and "-" makes pdftotext write the text to standard
    // output instead of a file.
    process.start(tool, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // Waits at most 60 seconds, then takes whatever standard output holds.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Finds a dataset by name in the dialog's list. A null result means the dialog did not build that
// dataset.
const reports::Dataset *dataset(const reports::DatasetList &datasets, const char *name)
{
    return reports::findDataset(datasets, QString::fromLatin1(name));
}

} // namespace

// Tests from the fixture script the message boxes, record their texts under a kind such as
// "ShowWarning", "error" or "yesNo", and run `whenModal` handlers when a dialog of the given type
// is opened.
class TestOutputChoice : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:

    // Active layouts of the key only, by SIRA, each as "ID: RAPORICERIK"; the first is selected.
    void choicesOfTheKeyBySira()
    {
        Books b;
        const QString key = QStringLiteral("STOKLISTE");
        // "İkinci" is inserted before the first layout and gets the lower id, so the expected
        // order shows the list is sorted by SIRA, not by id.
        const int second = b.define(key, QStringLiteral("Stok Listesi (İkinci)"), 2);
        const int first = b.define(key, QStringLiteral("Stok Listesi"), 1);
        // This layout has the lowest SIRA (0) and would come first if inactive rows were not
        // dropped.
        b.define(key, QStringLiteral("Eski Liste"), 0, false);
        // Active, but under another key, so it must not appear in the STOKLISTE choices.
        b.define(QStringLiteral("SATICILISTE"), QStringLiteral("Satıcılar"), 1);

        OutputChoiceDialog form(b.db(), userWith({}), key, {});
        QCOMPARE(form.windowTitle(), QStringLiteral("Çıktı Seçimi"));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("reportKeyLabel"))->text(), key);
        QCOMPARE(form.findChild<QGroupBox *>(QStringLiteral("layoutsGroup"))->title(), QStringLiteral("Rapor Seçenekleri"));
        QCOMPARE(button(form, "previewButton")->text(), QStringLiteral("Ö&n İzleme"));
        QCOMPARE(button(form, "designButton")->text(), QStringLiteral("Tasarım Yap"));
        QCOMPARE(button(form, "closeButton")->text(), QStringLiteral("Kapat"));
        QCOMPARE(form.choices(),
                 (QStringList{QStringLiteral("%1: Stok Listesi").arg(first), QStringLiteral("%1: Stok Listesi (İkinci)").arg(second)}));
        QCOMPARE(form.selectedId(), first);
        // The argument is an index into `choices()`, so 1 is the SIRA 2 layout.
        form.selectChoice(1);
        QCOMPARE(form.selectedId(), second);
        QVERIFY(form.findChild<QLabel *>(QStringLiteral("noLayoutLabel"))->isHidden());
    }

    // The command opens the choice anyway ("Tasarım Yap" is the way to a layout), says why there
    // is nothing in it, and "Ö&n İzleme" warns instead of failing.
    void keyWithoutActiveLayout()
    {
        Books b;
        // The only layout of this key is inactive, so the choice list is empty.
        b.define(QStringLiteral("SATICILISTE"), QStringLiteral("Satıcılar"), 1, false);
        QWidget owner;
        bool seen = false;
        // The handler is registered before `printReport` opens the dialog. It runs while the
        // dialog is open, and `seen` proves it ran.
        whenModal<OutputChoiceDialog>([&](OutputChoiceDialog &form) {
            seen = true;
            QVERIFY(form.choices().isEmpty());
            QCOMPARE(form.selectedId(), 0);
            QLabel *empty = form.findChild<QLabel *>(QStringLiteral("noLayoutLabel"));
            QVERIFY(!empty->isHidden());
            QVERIFY(empty->text().contains(QStringLiteral("SATICILISTE")));
            // Preview with nothing selected must only produce the warning checked after
            // `printReport` returns.
            button(form, "previewButton")->click();
            // Closing the choice ends its modal loop, so `printReport` returns.
            button(form, "closeButton")->click();
        });
        printReport(&owner, b.db(), QStringLiteral("SATICILISTE"), PrintRows{QStringLiteral("DMADOTSATICI"), {}, {}, QString()});
        QVERIFY(seen);
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")),
                 QStringList{reports::ReportDefinitions::noActiveDefinitionMessage(QStringLiteral("SATICILISTE"))});
        QVERIFY(m_dialogs.texts(QStringLiteral("error")).isEmpty());
    }

    // The rows printed are the rows the grid shows, and its filter, as the grid words it, is the
    // heading's `secenek`.
    void gridFilterReachesTheHeading_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("printed");
        // `printed` lists, in order, the STOKKODU values the report should receive. The query
        // sorts by code, so the full list is A01, A02, B01.
        QTest::newRow("no filter") << QString() << QStringList{"A01", "A02", "B01"};
        // The filter on STOKKODU: "a" matches the upper-case codes A01 and A02, so matching
        // ignores case.
        QTest::newRow("code starts with a") << QStringLiteral("a") << QStringList{"A01", "A02"};
        // The filter on STOKADI: "%ışık%" matches both "Masa ışıkları" and "IŞIK <LED>", so the
        // case folding covers the Turkish I/ı and Ş/ş pairs.
        QTest::newRow("name with Turkish letters") << QStringLiteral("%ışık%") << QStringList{"A02", "B01"};
    }
    void gridFilterReachesTheHeading()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, printed);
        Books b;
        b.db().exec(QStringLiteral(
            "INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('A01', 'Kağıt'), ('A02', 'Masa ışıkları'), ('B01', 'IŞIK <LED>')"));
        const int id = b.define(QStringLiteral("STOKLISTE"), QStringLiteral("Stok Listesi"), 1);
        // The DMTBLBASLIK section prints `secenek` once in brackets. The dmSTOK section repeats
        // once per printed row.
        reports::saveTemplate(id,
                              QStringLiteral("<html><body><p>{{#DMTBLBASLIK}}[{{secenek}}]{{/DMTBLBASLIK}}</p>"
                                             "{{#dmSTOK}}<p>{{STOKKODU}} {{STOKADI}}</p>{{/dmSTOK}}</body></html>"));
        DataGrid grid;
        grid.setQuery(b.db(), QStringLiteral("SELECT STOKKODU, STOKADI FROM STOK ORDER BY STOKKODU"));
        // A filter starting with '%' goes to the name column. Any other filter goes to the code
        // column.
        if (!filter.isEmpty())
            grid.setFilterRowText(filter.startsWith(QLatin1Char('%')) ? QStringLiteral("STOKADI") : QStringLiteral("STOKKODU"), filter);
        // Checks that the grid itself shows the expected rows before anything is printed.
        QCOMPARE(grid.rowsUserSees().size(), printed.size());

        QString secenek;
        QStringList rows;
        QString html;
        // The datasets are read inside the handler because they belong to the open dialog.
        whenModal<OutputChoiceDialog>([&](OutputChoiceDialog &form) {
            const reports::Dataset *heading = dataset(form.datasets(), "DMTBLBASLIK");
            secenek = heading->value(0, QStringLiteral("secenek")).toString();
            const reports::Dataset *cards = dataset(form.datasets(), "dmSTOK");
            for (int row = 0; row < int(cards->rows.size()); ++row)
                rows << cards->value(row, QStringLiteral("STOKKODU")).toString();
            // The company dataset is built even though this template does not use it.
            QVERIFY(dataset(form.datasets(), "DMSIRKET"));
            // This inner handler catches the preview that the choice opens, and closes it after
            // copying its HTML.
            whenModal<ReportPreviewDialog>([&](ReportPreviewDialog &preview) {
                html = preview.html();
                preview.reject();
            });
            button(form, "previewButton")->click();
            // Rejecting the choice ends its modal loop, so `printReport` returns.
            form.reject();
        });
        QWidget owner;
        // `fromGrid` hands over the rows the grid shows under the dataset name dmSTOK. That is why
        // the filtered rows are the printed rows.
        printReport(&owner, b.db(), QStringLiteral("STOKLISTE"), PrintRows::fromGrid(grid, QStringLiteral("dmSTOK")));

        // `secenek` equals the grid's own wording of the filter, not the raw text typed into the
        // filter row.
        QCOMPARE(secenek, grid.filterText());
        QCOMPARE(secenek.isEmpty(), filter.isEmpty());
        QCOMPARE(rows, printed);
        // The expected heading is rendered from the same template fragment, so the check does not
        // depend on the exact wording of the filter.
        const QString heading = reports::renderTemplate(QStringLiteral("{{#DMTBLBASLIK}}[{{secenek}}]{{/DMTBLBASLIK}}"),
                                                        {reports::headingDataset(grid.filterText())});
        QVERIFY2(html.contains(heading), qPrintable(html));
        // The "<LED>" in B01's name reaches the HTML escaped, and only when B01 passes the filter.
        QCOMPARE(html.contains(QStringLiteral("B01 IŞIK &lt;LED&gt;")), printed.contains(QStringLiteral("B01")));
        // No message box of any kind was shown.
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // The stock list and the account plan share "STOKLISTE": each form is offered, and has
    // pre-selected, only the layout its rows can feed, whatever the order.
    void onlyLayoutsTheFormCanFeed_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("offered");
        QTest::newRow("stock list") << "dmSTOK"
                                    << "Stok Listesi";
        QTest::newRow("account plan") << "DMHESAP"
                                      << "Hesap Planı";
    }
    void onlyLayoutsTheFormCanFeed()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, offered);
        Books b;
        // The account layout has the lower SIRA. For the stock list it must still be left out, and
        // the selection must skip to the layout that fits.
        const int accounts = b.define(QStringLiteral("STOKLISTE"), QStringLiteral("Hesap Planı"), 1);
        const int cards = b.define(QStringLiteral("STOKLISTE"), QStringLiteral("Stok Listesi"), 2);
        const int free = b.define(QStringLiteral("STOKLISTE"), QStringLiteral("Serbest"), 3);
        // The "stokdepo-veri" meta names the one dataset this layout reads.
        reports::saveTemplate(accounts,
                              QStringLiteral("<html><head><meta name=\"stokdepo-veri\" content=\"DMHESAP\"></head><body></body></html>"));
        reports::saveTemplate(cards,
                              QStringLiteral("<html><head><meta name=\"stokdepo-veri\" content=\"dmSTOK\"></head><body></body></html>"));
        // With no meta, this layout is offered to both forms and, at SIRA 3, always comes last.
        reports::saveTemplate(free, QStringLiteral("<p>no declaration: fits every form</p>"));
        const int expected = dataset == QLatin1String("dmSTOK") ? cards : accounts;

        QStringList choices;
        int selected = 0;
        whenModal<OutputChoiceDialog>([&](OutputChoiceDialog &form) {
            choices = form.choices();
            selected = form.selectedId();
            form.reject();
        });
        QWidget owner;
        // Only the dataset name and one column, KODU, are given. The layouts are filtered by that
        // name alone.
        printReport(&owner, b.db(), QStringLiteral("STOKLISTE"), PrintRows{dataset, {QStringLiteral("KODU")}, {}, QString()});
        QCOMPARE(choices, (QStringList{QStringLiteral("%1: %2").arg(expected).arg(offered), QStringLiteral("%1: Serbest").arg(free)}));
        QCOMPARE(selected, expected);
    }

    // The choice stays open: one layout, then the other, each with its own template; a layout
    // without a template file previews an empty page and says nothing.
    void severalLayoutsInTurn()
    {
        Books b;
        const int plain = b.define(QStringLiteral("SATICILISTE"), QStringLiteral("Düz"), 1);
        const int wide = b.define(QStringLiteral("SATICILISTE"), QStringLiteral("Yatay"), 2);
        // No template is saved for this layout, so it previews an empty page.
        const int missing = b.define(QStringLiteral("SATICILISTE"), QStringLiteral("Şablonsuz"), 3);
        reports::saveTemplate(plain, QStringLiteral("<p>Düz liste</p>"));
        // The "stokdepo-sayfa" meta with "yon=yatay" turns the preview to landscape, as checked on
        // the first capture.
        reports::saveTemplate(wide,
                              QStringLiteral("<html><head><meta name=\"stokdepo-sayfa\" content=\"yon=yatay\"></head>"
                                             "<body><p>Yatay liste</p></body></html>"));
        // Only its position, 2, is used below.
        Q_UNUSED(missing);

        struct Seen {
            QString html;
            bool landscape;
            int pages;
        };
        QList<Seen> seen;
        // The preview handler must be registered before the click, because the click opens the
        // preview modally.
        const auto previewOf = [&](OutputChoiceDialog &form, int choice) {
            form.selectChoice(choice);
            whenModal<ReportPreviewDialog>([&](ReportPreviewDialog &preview) {
                seen << Seen{preview.html(), preview.pages()->isLandscape(), preview.pages()->pageCount()};
                preview.reject();
            });
            button(form, "previewButton")->click();
        };
        whenModal<OutputChoiceDialog>([&](OutputChoiceDialog &form) {
            // The order 1, 0, 2 makes `seen[0]` the landscape layout and `seen[1]` the plain one.
            previewOf(form, 1);
            previewOf(form, 0);
            previewOf(form, 2);
            // After three previews the choice is still open.
            QVERIFY(form.isVisible());
            form.reject();
        });
        QWidget owner;
        printReport(&owner, b.db(), QStringLiteral("SATICILISTE"), PrintRows{QStringLiteral("DMADOTSATICI"), {}, {}, QString()});

        QCOMPARE(seen.size(), 3);
        QVERIFY(seen.at(0).html.contains(QStringLiteral("Yatay liste")));
        QVERIFY(seen.at(0).landscape);
        QVERIFY(seen.at(1).html.contains(QStringLiteral("Düz liste")));
        QVERIFY(!seen.at(1).landscape);
        QCOMPARE(seen.at(2).html, QString());
        for (const Seen &s : seen)
            QCOMPARE(s.pages, 1);
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // An entry voucher in its shipped layout: pages numbered in the preview and turned there, the
    // PDF written through the preview's export with every Turkish letter readable.
    void voucherPreviewAndPdf()
    {
        Books b;
        Connection &db = b.db();
        // Seeds the shipped report definitions. The entry voucher's layout gets id 1, as the
        // expected choice shows.
        reports::seedDefaultReportDefinitions(db);
        // Writes the shipped templates into the temporary program folder. At least one must be
        // new.
        QVERIFY(reports::installMissingDefaultTemplates(b.program.path()) > 0);
        db.exec(QStringLiteral("INSERT INTO SIRKET (YILI, KURUMUNVANI, ILILCEADI, HAR_BIADI, HAR_BIKODU, KAYITYET) "
                               "VALUES ('2026', 'Deneme Kurumu', 'Ankara / Çankaya', 'Destek Dairesi', '38.01', 1)"));
        // Persons 1 and 2 are referred to by KAYITYET and KOMBASKAN on the voucher below.
        db.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (1, 'Ayşe Işıkoğlu', 'Taşınır Kayıt Yetkilisi'), "
                               "(2, 'Ömer Güneş', 'Komisyon Başkanı')"));
        db.exec(QStringLiteral("INSERT INTO SATICI (KODU, UNVANI) VALUES ('S001', 'Öztürk Kırtasiye')"));
        db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez Ambarı')"));
        // The angle brackets must be escaped in the HTML and come back unchanged in the PDF text.
        db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, BIRIM) VALUES ('15001001', 'Çelik dolap <büyük>', 'ADET')"));
        const VoucherStore store(db, VoucherKind::Entry, Rights::all());
        Voucher voucher = store.startNew();
        voucher.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("SATIN ALMA"));
        voucher.setField(QStringLiteral("GDEPO"), QStringLiteral("01"));
        voucher.setField(QStringLiteral("KAYITYET"), 1);
        voucher.setField(QStringLiteral("KOMBASKAN"), 2);
        voucher.setField(QStringLiteral("CARIKODU"), QStringLiteral("S001"));
        // Sixty lines overflow the first page, so the next and last page actions have somewhere to
        // go.
        for (int i = 0; i < 60; ++i) { // enough lines for a second page
            VoucherLine line;
            line.stockCode = QStringLiteral("150.01.001");
            line.unit = QStringLiteral("ADET");
            line.quantity = 2;
            line.price = 1234.5;
            line.vatRate = 20;
            hesapla(line);
            voucher.lines.push_back(line);
        }
        store.save(voucher);
        // Only this voucher is in STOKFIS, so the scalar is its number.
        const QString number = db.scalar(QStringLiteral("SELECT FISNO FROM STOKFIS")).toString();

        const QString pdf = b.program.filePath(QStringLiteral("fis.pdf"));
        int pages = 0;
        QStringList pageTexts;
        QStringList choices;
        whenModal<OutputChoiceDialog>([&](OutputChoiceDialog &form) {
            choices = form.choices();
            whenModal<ReportPreviewDialog>([&](ReportPreviewDialog &preview) {
                ReportPages *p = preview.pages();
                pages = p->pageCount();
                QLabel *label = preview.findChild<QLabel *>(QStringLiteral("pageNumberLabel"));
                // The label is read after first, next, last and first again, which must give the
                // footers of pages 1, 2, `pages` and 1.
                pageTexts << label->text();
                preview.findChild<QAction *>(QStringLiteral("nextPageAction"))->trigger();
                pageTexts << label->text();
                preview.findChild<QAction *>(QStringLiteral("lastPageAction"))->trigger();
                pageTexts << label->text();
                preview.findChild<QAction *>(QStringLiteral("firstPageAction"))->trigger();
                pageTexts << label->text();
                // The answer is queued before the action, so the scripted save dialog returns this
                // path.
                m_dialogs.answer(pdf);
                preview.findChild<QAction *>(QStringLiteral("saveAsPdfAction"))->trigger();
                preview.reject();
            });
            button(form, "previewButton")->click();
            form.reject();
        });
        QWidget owner;
        printReport(&owner, db, VoucherKind::Entry, number);

        // Only the seeded layout fits an entry voucher.
        QCOMPARE(choices, QStringList{QStringLiteral("1: Taşınır İşlem Fişi (Giriş)")});
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QCOMPARE(pageTexts,
                 (QStringList{print::pageFooter(1, pages), print::pageFooter(2, pages), print::pageFooter(pages, pages),
                              print::pageFooter(1, pages)}));
        // Exactly one save-file dialog was asked for, with this title.
        QCOMPARE(m_dialogs.texts(QStringLiteral("saveFileName")), QStringList{QStringLiteral("PDF Olarak Kaydet")});
        QVERIFY(m_dialogs.texts(QStringLiteral("error")).isEmpty());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF file starts with the bytes "%PDF-".
        QVERIFY(file.read(5) == "%PDF-");
        const QString text = pdfText(pdf);
        // The skip comes after the page and header checks, so those still run without poppler.
        if (text.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // "2.469,00" is 2 × 1234.5 written with a dot for thousands and a comma for decimals.
        for (const QString &expected : {QStringLiteral("TAŞINIR İŞLEM FİŞİ"), QStringLiteral("Çelik dolap <büyük>"),
                                        QStringLiteral("Ankara / Çankaya"), QStringLiteral("Merkez Ambarı"),
                                        QStringLiteral("Ayşe Işıkoğlu"), QStringLiteral("2.469,00"), print::pageFooter(pages, pages)})
            QVERIFY2(text.contains(expected), qPrintable(expected));
    }

    // A voucher that is not there is a warning, not a choice.
    void missingVoucher()
    {
        Books b;
        QWidget owner;
        // The books are empty, so no exit voucher has this number.
        printReport(&owner, b.db(), VoucherKind::Exit, QStringLiteral("9999999"));
        // Exactly one warning and no error are recorded.
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")).size(), 1);
        QVERIFY(m_dialogs.texts(QStringLiteral("error")).isEmpty());
    }

    // "Tasarım Yap" opens the definitions list of the key; what changed there shows in the choice
    // when the list closes. "Göster" needs no right.
    void designOpensTheListOfTheKey()
    {
        Books b;
        const QString key = QStringLiteral("STOKLISTE");
        const int first = b.define(key, QStringLiteral("Bir"), 1);
        const int second = b.define(key, QStringLiteral("İki"), 2);
        b.define(QStringLiteral("SATICILISTE"), QStringLiteral("Satıcılar"), 1);
        QStringList listed;
        QString panel;
        // The choice is built directly and never run modally. Only the design button's own modal
        // list needs a handler.
        OutputChoiceDialog form(b.db(), userWith({}), key, {});
        whenModal<ReportDefinitionsDialog>([&](ReportDefinitionsDialog &list) {
            // The button panel of the list is titled with the report key.
            panel = list.findChild<QGroupBox *>(QStringLiteral("buttonPanel"))->title();
            // Only the key's layouts are listed, in SIRA order. The SATICILISTE row is absent.
            for (int row : list.grid()->rowsUserSees())
                listed << list.grid()->value(row, QStringLiteral("RAPORICERIK")).toString();
            QVERIFY(list.locate(first));
            // Answers yes to the question that the list's preview button asks for the located
            // layout.
            m_dialogs.answer(true);
            button(list, "previewButton")->click();
            // Closing the list is what makes the choice reload its layouts.
            list.reject();
        });
        button(form, "designButton")->click();
        QCOMPARE(panel, key);
        QCOMPARE(listed, (QStringList{QStringLiteral("Bir"), QStringLiteral("İki")}));
        QCOMPARE(m_dialogs.texts(QStringLiteral("yesNo")), QStringList{reports::ReportDefinitions::passiveQuestion()});
        // After the list closed, "Bir" is no longer offered, and the selection moved to the
        // remaining layout.
        QCOMPARE(form.choices(), QStringList{QStringLiteral("%1: İki").arg(second)});
        QCOMPARE(form.selectedId(), second);
    }
};

// Builds the test's main function for this class. The moc include after it supplies the Q_OBJECT
// code.
STOKDEPO_GUI_ENGINE_TEST_MAIN(TestOutputChoice)
#include "test_outputchoice.moc"
