/*
 * Builds the report form setup for the four period totals reports from one PeriodTotalsKind. The
 * title, report key, columns, key field, count and sum fields, and the core function that computes
 * the rows all depend on the kind. Every kind shares the dataset name QSTOKTOP, period parameters,
 * depot tabs and the "&Filtrele" button. For printing, the rows the grid shows become the list
 * dataset, labelled with the selection text, and a totals dataset built from them and a depots
 * dataset for the chosen depot are added.
 */
#include "gui/reports/periodtotalsform.h"

#include "gui/reports/printcommand.h"

#include "core/db/connection.h"
#include "core/reports/periodreports.h"
#include "core/reports/periodtotals.h"
#include "core/reports/reportdata.h"

namespace stokdepo {

namespace {

// Every enumerator returns from inside the switch, here and in keyOf and columnsOf; the trailing
// empty value is reached only for a value outside the enum.
QString titleOf(PeriodTotalsKind kind)
{
    switch (kind) {
    case PeriodTotalsKind::MovementTotals: return QStringLiteral("Stok Raporu Cari Toplamlı");
    case PeriodTotalsKind::InOutRemaining: return QStringLiteral("Stok Raporu  Toplamlı ( Cikis-Cikis=Kalan )");
    case PeriodTotalsKind::IssueTotals: return QStringLiteral("Stok Raporu ( Cikis ) Toplamlı");
    case PeriodTotalsKind::ReceiptTotals: return QStringLiteral("Stok Raporu ( Giriş / C.Kodu ) Toplamlı");
    }
    return {};
}

QString keyOf(PeriodTotalsKind kind)
{
    switch (kind) {
    case PeriodTotalsKind::MovementTotals: return reports::keys::movementTotals();
    case PeriodTotalsKind::InOutRemaining: return reports::keys::inOutRemaining();
    case PeriodTotalsKind::IssueTotals: return reports::keys::issueTotals();
    case PeriodTotalsKind::ReceiptTotals: return reports::keys::receiptTotals();
    }
    return {};
}

// The five shared columns are defined once, so their captions and formats match across kinds.
// InOutRemaining is the only kind that uses none of quantity, price or amount; it has its own in,
// out and remaining columns.
QList<GridColumn> columnsOf(PeriodTotalsKind kind)
{
    const GridColumn code{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu"), GridFormat::StockCode, 0};
    const GridColumn name{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı"), GridFormat::Text, 0};
    const GridColumn quantity{QStringLiteral("ADET"), QStringLiteral("Miktar"), GridFormat::Quantity, 0};
    const GridColumn price{QStringLiteral("FIYAT"), QStringLiteral("Ort. Fiyat"), GridFormat::Money, 0};
    const GridColumn amount{QStringLiteral("TUTAR"), QStringLiteral("Tutar"), GridFormat::Money, 0};
    switch (kind) {
    case PeriodTotalsKind::MovementTotals:
        return {code,
                name,
                {QStringLiteral("TARIH"), QStringLiteral("Tarih"), GridFormat::Date, 0},
                {QStringLiteral("DURUM"), QStringLiteral("İşlem"), GridFormat::Text, 0},
                {QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu"), GridFormat::Text, 0},
                {QStringLiteral("GDEPO"), QStringLiteral("G.Depo"), GridFormat::Text, 0},
                {QStringLiteral("CDEPO"), QStringLiteral("Ç.Depo"), GridFormat::Text, 0},
                quantity,
                price,
                amount};
    case PeriodTotalsKind::InOutRemaining:
        return {{QStringLiteral("DEPOKODU"), QStringLiteral("Depo"), GridFormat::Text, 0},
                {QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı"), GridFormat::Text, 0},
                code,
                name,
                {QStringLiteral("MUHASEBEKODU"), QStringLiteral("Muhasebe Kodu"), GridFormat::Text, 0},
                {QStringLiteral("SFIYAT"), QStringLiteral("Son Alış Fiyatı"), GridFormat::Money, 0},
                {QStringLiteral("GIRENADET"), QStringLiteral("Giren Miktar"), GridFormat::Quantity, 0},
                {QStringLiteral("GIRENTUTAR"), QStringLiteral("Giren Tutar"), GridFormat::Money, 0},
                {QStringLiteral("CIKANADET"), QStringLiteral("Çıkan Miktar"), GridFormat::Quantity, 0},
                {QStringLiteral("CIKANTUTAR"), QStringLiteral("Çıkan Tutar"), GridFormat::Money, 0},
                {QStringLiteral("KALANADET"), QStringLiteral("Kalan Miktar"), GridFormat::Quantity, 0},
                {QStringLiteral("KALANTUTAR"), QStringLiteral("Kalan Tutar"), GridFormat::Money, 0}};
    case PeriodTotalsKind::IssueTotals:
        return {code, name, {QStringLiteral("CDEPO"), QStringLiteral("Ç.Depo"), GridFormat::Text, 0}, quantity, price, amount};
    case PeriodTotalsKind::ReceiptTotals:
        return {code,
                name,
                {QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu"), GridFormat::Text, 0},
                {QStringLiteral("GDEPO"), QStringLiteral("G.Depo"), GridFormat::Text, 0},
                quantity,
                price,
                amount};
    }
    return {};
}

} // namespace

ReportFormSetup periodTotalsSetup(PeriodTotalsKind kind)
{
    ReportFormSetup setup;
    setup.objectName = QStringLiteral("periodTotalsReport");
    setup.title = titleOf(kind);
    setup.reportKey = keyOf(kind);
    setup.datasetName = QStringLiteral("QSTOKTOP");
    setup.parameters = ReportParameters::Period;
    setup.depotTabs = true;
    setup.listCaption = QStringLiteral("&Filtrele");
    setup.columns = columnsOf(kind);
    // InOutRemaining lists a stock once per depot, so STOKKODU cannot key its rows and the key
    // field stays empty.
    setup.keyField = kind == PeriodTotalsKind::InOutRemaining ? QString() : QStringLiteral("STOKKODU");
    // MovementTotals counts STOKADI, IssueTotals and ReceiptTotals count STOKKODU, and
    // InOutRemaining counts nothing; only MovementTotals and IssueTotals sum ADET.
    if (kind == PeriodTotalsKind::MovementTotals || kind == PeriodTotalsKind::IssueTotals) {
        setup.countField = kind == PeriodTotalsKind::MovementTotals ? QStringLiteral("STOKADI") : QStringLiteral("STOKKODU");
        setup.sumFields = {QStringLiteral("ADET")};
    } else if (kind == PeriodTotalsKind::ReceiptTotals) {
        setup.countField = QStringLiteral("STOKKODU");
    }
    // Captures kind by value. ReceiptTotals breaks out of the switch to the final return, so
    // receiptTotals also serves any value outside the enum. MovementTotals passes an empty QString
    // as its third argument.
    setup.rows = [kind](const Connection &books, const reports::ReportRequest &request) {
        const reports::Period period{request.from, request.to};
        switch (kind) {
        case PeriodTotalsKind::MovementTotals: return reports::movementTotals(books, period, QString(), request.depot);
        case PeriodTotalsKind::InOutRemaining: return reports::inOutRemaining(books, period, request.depot);
        case PeriodTotalsKind::IssueTotals: return reports::issueTotals(books, period, request.depot);
        case PeriodTotalsKind::ReceiptTotals: break;
        }
        return reports::receiptTotals(books, period, request.depot);
    };
    if (kind == PeriodTotalsKind::MovementTotals) // receipts first, as the form always opened
        setup.afterList = [](DataGrid &grid) {
            // Seeds the filter only when the grid has no conditions, so a re-list keeps whatever
            // conditions the user has set.
            if (grid.conditions().isEmpty())
                grid.setFilterRowText(QStringLiteral("DURUM"), QStringLiteral("GIRIS"));
        };
    // The selection text is the period text, with "/" and the depot appended for MovementTotals
    // only; for example, period text P and depot D give "P/D".
    setup.selection = [kind](const reports::ReportRequest &request) {
        const QString period = reports::periodText(reports::Period{request.from, request.to});
        return kind == PeriodTotalsKind::MovementTotals ? QStringLiteral("%1/%2").arg(period, request.depot) : period;
    };
    // The lambda copies setup at this point, so the copy already holds selection. printDatasets is
    // assigned only after the copy is made, so the copy's own printDatasets is empty and is not
    // called.
    setup.printDatasets = [setup](const Connection &books, const reports::ReportRequest &request, const PrintRows &rows) {
        reports::DatasetList datasets =
            reports::listPrintDatasets(books, rows.datasetName, rows.fields, rows.rows, rows.secenek, setup.selection(request));
        // QSTOKTOPTOPLAM is derived from the QSTOKTOP dataset that listPrintDatasets has just
        // built from the shown rows, so the totals match what the grid displays.
        datasets.push_back(
            reports::totalsDataset(*reports::findDataset(datasets, QStringLiteral("QSTOKTOP")), QStringLiteral("QSTOKTOPTOPLAM")));
        // The depots dataset for request.depot is appended last, after the totals.
        datasets.push_back(reports::depotsDataset(books, request.depot));
        return datasets;
    };
    return setup;
}

} // namespace stokdepo
