/*
 * Builds the ReportFormSetup for each list report form and creates the ReportForm over it. setupOf
 * fills in what comes from core for a key: dataset name, filter fields, the statement and the
 * print datasets, plus a detail grid when core has a lines statement for that key. listSetup adds
 * each key's object name, title and columns, and the public factories wrap the result, adjusting
 * it for the one-stock movements form, the stock value form and the depot movements form. The
 * statement and print lambdas capture the key by value, so a setup stays usable after the call
 * that built it has returned.
 */
#include "gui/reports/listreportforms.h"

#include "core/costing/pricemaintenance.h"
#include "core/db/connection.h"
#include "core/reports/listreports.h"
#include "gui/masterdata/institutiondialog.h"
#include "gui/reports/printcommand.h"
#include "gui/reports/reportform.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/modalcommand.h"

#include <QAction>
#include <QMenuBar>

namespace stokdepo {

namespace {

// Field names are read as Latin-1 and captions as UTF-8, so a caption may carry Turkish letters;
// an empty caption passes through as an empty string.
GridColumn column(const char *field, const char *caption = "", GridFormat format = GridFormat::Auto)
{
    return GridColumn{QString::fromLatin1(field), QString::fromUtf8(caption), format, 0};
}

// Builds columns with empty captions and picks each format from the field name alone: TARIH,
// MTARIH and DTARIH become Date, STOKKODU becomes StockCode, and TUTAR, TUTARKDV, GTOPLAM and
// KDVTUTAR become Money. Every other name, ADET and FIYAT included, stays Auto. For example,
// {"TARIH", "ADET"} gives a Date column and then an Auto column, in the order given.
QList<GridColumn> columns(std::initializer_list<const char *> fields)
{
    QList<GridColumn> list;
    for (const char *field : fields) {
        const QString name = QString::fromLatin1(field);
        GridFormat format = GridFormat::Auto;
        if (name == QLatin1String("TARIH") || name == QLatin1String("MTARIH") || name == QLatin1String("DTARIH"))
            format = GridFormat::Date;
        else if (name == QLatin1String("STOKKODU"))
            format = GridFormat::StockCode;
        else if (name == QLatin1String("TUTAR") || name == QLatin1String("TUTARKDV") || name == QLatin1String("GTOPLAM") ||
                 name == QLatin1String("KDVTUTAR"))
            format = GridFormat::Money;
        list << GridColumn{name, QString(), format, 0};
    }
    return list;
}

// The exit and entry voucher reports share these detail columns; they are built once, during
// static initialisation, from nothing but the literal list.
const QList<GridColumn> kMovementLineColumns = columns({"STOKKODU", "STOKADI", "BIRIM", "ADET", "FIYAT", "KDVORAN", "KDVTUTAR", "TUTAR"});

// What every form over a list report shares: the key, its rows' dataset, its statement and its print.
ReportFormSetup setupOf(const QString &key)
{
    ReportFormSetup setup;
    setup.reportKey = key;
    setup.datasetName = reports::listReportDataset(key);
    setup.filterFields = reports::listReportFields(key);
    // Main rows are keyed by ID; stockValueSetup clears this for its computed rows.
    setup.keyField = QStringLiteral("ID");
    // The statement is built for each request from the connection's dialect, so the same setup
    // works with whatever connection the form is given.
    setup.statement = [key](const Connection &books, const reports::ReportRequest &request) {
        return reports::listReportStatement(books.dialect(), key, request);
    };
    // Printing hands core the fields and rows the grid holds, plus the grid's filter text in
    // secenek, rather than running the statement again.
    setup.printDatasets = [key](const Connection &books, const reports::ReportRequest &request, const PrintRows &rows) {
        return reports::listReportPrintDatasets(books, key, request, rows.fields, rows.rows, rows.secenek);
    };
    // The probe with a null QVariant only asks whether core has a lines statement for this key.
    // When it does, the detail grid is keyed by FISNO and the lambda dereferences the result that
    // the probe has just shown to exist for this key.
    if (reports::listReportLinesStatement(key, QVariant())) {
        setup.detailKeyField = QStringLiteral("FISNO");
        setup.detailStatement = [key](const QVariant &number) { return *reports::listReportLinesStatement(key, number); };
    }
    return setup;
}

// Compares the key with each core key in turn to choose the object name, title, main columns and
// detail columns. The count field defaults to TARIH, and only the stock cards report changes it.
// Any other key throws std::logic_error before a widget exists, so newListReportForm and
// newStockMovementsForm accept only these five keys.
ReportFormSetup listSetup(const QString &key)
{
    ReportFormSetup setup = setupOf(key);
    setup.listCaption = QStringLiteral("&Tüm Liste");
    setup.filterBuilder = true;
    setup.countField = QStringLiteral("TARIH");
    if (key == reports::keys::exitVouchersReport()) {
        setup.objectName = QStringLiteral("exitVouchersReport");
        setup.title = QStringLiteral("Çıkış Fişleri Raporu");
        setup.columns =
            columns({"TARIH",    "FISNO",      "ISLEMTIPI",  "GDEPO",     "GDEPOADI",   "CDEPO",      "CDEPOADI", "TUTAR",
                     "TUTARKDV", "GTOPLAM",    "DURUM",      "KOMBASKAN", "KOMBASKANI", "KB_UNVAN",   "KAYITYET", "KAYITYEKILISI",
                     "KY_UNVAN", "TESLIMALAN", "T_ALAN_ADI", "TA_UNVAN",  "TESLIMEDEN", "T_EDEN_ADI", "TE_UNVAN", "ID"});
        // Exit and entry vouchers show the same line columns under the list; request vouchers have
        // their own set further down.
        setup.detailColumns = kMovementLineColumns;
    } else if (key == reports::keys::entryVouchersReport()) {
        setup.objectName = QStringLiteral("entryVouchersReport");
        setup.title = QStringLiteral("Giris Fişleri Raporu");
        setup.columns =
            columns({"TARIH",      "FISNO",      "MTARIH",       "MFISNO",     "ISLEMTIPI",    "GDEPO",     "GDEPOADI",      "CDEPO",
                     "CDEPOADI",   "DTARIH",     "DNO",          "CARIKODU",   "CARIUNVAN",    "TUTAR",     "TUTARKDV",      "GTOPLAM",
                     "KULLANICI",  "DURUM",      "KOMBASKAN",    "KOMBASKANI", "KOMBAS_UNVAN", "KAYITYET",  "KAYITYEKILISI", "KAYIT_UNVAN",
                     "TESLIMALAN", "T_ALAN_ADI", "T_ALAN_UNVAN", "UYE1",       "UYEADI1",      "UYEUNVAN1", "UYE2",          "UYEADI2",
                     "UYEUNVAN2",  "ID"});
        setup.detailColumns = kMovementLineColumns;
    } else if (key == reports::keys::requestVouchersReport()) {
        setup.objectName = QStringLiteral("requestVouchersReport");
        setup.title = QStringLiteral("İstek Fişleri Raporu");
        setup.columns = columns({"TARIH", "FISNO", "IDEPO", "DEPOADI", "KAYITYET", "KAYITYEKILISI", "KAYIT_UNVAN", "BIRIMYON", "BIRIMYONET",
                                 "BIRIM_UNVAN", "KULLANICI", "DURUM", "ID"});
        setup.detailColumns = columns({"STOKKODU", "STOKADI", "DEPO", "ISTENENADET", "KARSILANAN", "BIRIM"});
    } else if (key == reports::keys::stockCardsReport()) {
        setup.objectName = QStringLiteral("stockCardsReport");
        setup.title = QStringLiteral("Stok Kartları Raporu");
        // Stock cards spell out captions and formats with column(), because columns() would leave
        // SFIYAT as Auto, not Money.
        setup.columns = {column("ID"),
                         column("MUHASEBEKODU", "MUHASEBE KODU"),
                         column("STOKKODU", "STOK KODU", GridFormat::StockCode),
                         column("STOKADI", "STOK ADI"),
                         column("KDVORAN", "KDV ORAN"),
                         column("BIRIM"),
                         column("SFIYAT", "", GridFormat::Money),
                         column("SIRA")};
        setup.countField = QStringLiteral("STOKKODU");
    } else if (key == reports::keys::generalMovementsReport()) {
        setup.objectName = QStringLiteral("generalMovementsReport");
        setup.title = QStringLiteral("Genel Stok Hareket İşlem Listesi");
        setup.columns = columns({"TARIH",    "FISNO",    "ISLEM", "STOKKODU", "STOKADI",  "BIRIM", "GDEPO",   "GDEPOADI", "CDEPO",
                                 "CDEPOADI", "ADET",     "FIYAT", "KDVORAN",  "KDVTUTAR", "TUTAR", "CKODU",   "CARIADI",  "DURUM",
                                 "TEDEN",    "TEDENADI", "TALAN", "TALANADI", "AYIR",     "ID",    "E_GIREN", "E_CIKAN"});
    } else {
        // Also reached for stockValueReport and depotMovementsReport, whose setups are built by
        // their own functions, not here.
        throw std::logic_error("no list report form for " + key.toStdString());
    }
    return setup;
}

} // namespace

ReportForm *newListReportForm(Connection &books, const QString &key, QWidget *parent)
{
    return new ReportForm(books, listSetup(key), parent);
}

// Reuses the general movements setup and sets only its stock, so the columns, statement and print
// match the full list. With a null parent, the caller owns the returned form.
ReportForm *newStockMovementsForm(Connection &books, const QString &stockCode, QWidget *parent)
{
    ReportFormSetup setup = listSetup(reports::keys::generalMovementsReport());
    setup.stock = stockCode;
    return new ReportForm(books, setup, parent);
}

// Replaces the statement with computed rows: statement is set to null, and rows calls
// listReportRows for the chosen date. keyField is cleared because none of these columns is ID.
ReportFormSetup stockValueSetup()
{
    ReportFormSetup setup = setupOf(reports::keys::stockValueReport());
    setup.objectName = QStringLiteral("stockValueReport");
    setup.title = QStringLiteral("Stok Değer Raporu");
    setup.parameters = ReportParameters::Date;
    setup.parametersCaption = QStringLiteral("Tarih seçerek hazırlaya tıklayınız");
    setup.listCaption = QStringLiteral("Hazırla");
    setup.keyField.clear();
    setup.statement = nullptr;
    setup.rows = [](const Connection &books, const reports::ReportRequest &request) {
        return reports::listReportRows(books, reports::keys::stockValueReport(), request);
    };
    setup.columns = {column("DEPOADI", "DEPO ADI"),
                     column("DEPOKODU", "DEPO KODU"),
                     column("MUHASEBEKODU", "MUHASEBE KODU"),
                     column("STOKKODU", "", GridFormat::StockCode),
                     column("STOKADI"),
                     column("KALAN", "", GridFormat::Quantity),
                     column("FIYAT", "Ort. FIYAT", GridFormat::Quantity),
                     column("SFIYAT", "Son FIYAT", GridFormat::Money)};
    setup.countField = QStringLiteral("STOKKODU");
    // Zero balances are hidden, not left out: the user may take the condition away.
    setup.afterList = [](DataGrid &grid) {
        grid.clearConditions();
        grid.addCondition(FilterCondition{QStringLiteral("KALAN"), FilterOp::NotEqual, 0.0, QStringLiteral("0")});
    };
    return setup;
}

// Takes the main window, not just a connection, because the two menu actions reach the
// institution, the signed-in user and the books through it. The lambdas capture window by
// reference, so the window must outlive the form.
ReportForm *newStockValueForm(MainWindow &window, QWidget *parent)
{
    ReportForm *form = new ReportForm(window.books(), stockValueSetup(), parent);

    QAction *signatories = form->menuBar()->addAction(QStringLiteral("İmzalar"));
    signatories->setObjectName(QStringLiteral("signatoriesAction"));
    // The form is the connection's context object, so the slot is disconnected when the form is
    // destroyed. The dialog edits the window's institution and is run for the window's user.
    QObject::connect(signatories, &QAction::triggered, form, [&window, form] {
        runModal(
            ModalCommand::of<InstitutionDialog>([&window](QWidget *owner) { return new InstitutionDialog(window.institution(), owner); }),
            window.user(), form);
    });
    QAction *prices = form->menuBar()->addAction(QStringLiteral("Son Alış Fiyatlarını İşle"));
    prices->setObjectName(QStringLiteral("lastPurchasePricesAction"));
    // The price update runs inside guarded, like the other fallible steps in these files. This
    // action does not re-list the grid.
    QObject::connect(prices, &QAction::triggered, form, [&window] { guarded([&window] { updateLastPurchasePrices(window.books()); }); });
    return form;
}

// Starts from setupOf, not listSetup, so this form has no filter builder and no "&Tüm Liste".
// Instead it asks for a period, splits the rows over depot tabs and lists as soon as it opens.
ReportForm *newDepotMovementsForm(Connection &books, QWidget *parent)
{
    ReportFormSetup setup = setupOf(reports::keys::depotMovementsReport());
    setup.objectName = QStringLiteral("depotMovementsReport");
    setup.title = QStringLiteral("Depo Hareket Raporları");
    setup.parameters = ReportParameters::Period;
    setup.hint = QStringLiteral("Filtreleme işlemleri önce tarih seçin, sonra listele butonuna basın.");
    setup.depotTabs = true;
    setup.listWhenOpened = true;
    // Spelled out with column() so that ADET is Quantity and FIYAT and KDVORAN are Money, formats
    // that columns() would leave as Auto.
    setup.columns = {column("FISNO"),
                     column("TARIH", "", GridFormat::Date),
                     column("STOKKODU", "", GridFormat::StockCode),
                     column("STOKADI"),
                     column("GDEPO"),
                     column("CDEPO"),
                     column("BIRIM"),
                     column("ADET", "", GridFormat::Quantity),
                     column("FIYAT", "", GridFormat::Money),
                     column("KDVORAN", "KDV &", GridFormat::Money),
                     column("KDVTUTAR", "KDV TUTAR", GridFormat::Money),
                     column("TUTAR", "", GridFormat::Money),
                     column("CDEPOADI"),
                     column("GDEPOADI"),
                     column("ISLEM"),
                     column("DURUM"),
                     column("TEDEN"),
                     column("TALAN"),
                     column("AYIR"),
                     column("ID"),
                     column("CKODU")};
    // Counted on TARIH, as in the list reports.
    setup.countField = QStringLiteral("TARIH");
    return new ReportForm(books, setup, parent);
}

} // namespace stokdepo
