/*
 * Assembles the datasets of the period reports. periodReportDatasets picks the report by key and
 * builds its own rows from the totals, count sheet, ledger or management account code. withShared
 * then puts the shared datasets and the depot rows ahead of those rows and adds a totals row after
 * any QSTOKTOP dataset. The selection text each report prints is built from the request's period,
 * date and depot. periodReportKeys lists the same keys with their titles and parameters.
 */
#include "core/reports/periodreports.h"

#include "core/db/connection.h"
#include "core/reports/consumablesledger.h"
#include "core/reports/countsheet.h"
#include "core/reports/managementaccount.h"
#include "core/reports/periodtotals.h"
#include "core/reports/reportdata.h"
#include "core/schema/sharedstatements.h"

namespace stokdepo::reports {

namespace {

// An invalid date gives an empty text, so after trimming the selection keeps only the depot.
QString dayText(const QDate &date)
{
    return date.isValid() ? QStringLiteral("'%1'").arg(date.toString(QStringLiteral("dd.MM.yyyy"))) : QString();
}

// A DURUM = GIRIS / CIKIS condition of the request, or empty.
QString directionOf(const ReportRequest &request)
{
    // The first condition DURUM = GIRIS or CIKIS wins, matched with spaces trimmed and case
    // ignored, and its value is returned upper-cased; every other condition is ignored here.
    for (const FilterCondition &condition : request.conditions) {
        const QString value = condition.value.trimmed().toUpper();
        if (condition.field.compare(QStringLiteral("DURUM"), Qt::CaseInsensitive) == 0 && condition.op.trimmed() == QLatin1String("=") &&
            (value == QLatin1String("GIRIS") || value == QLatin1String("CIKIS")))
            return value;
    }
    return {};
}

Dataset read(const Connection &books, const QString &name, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q = books.exec(sql, values);
    return datasetFromQuery(name, q);
}

DatasetList withShared(const Connection &books, const ReportRequest &request, const QString &filterText, const QString &selection,
                       std::initializer_list<Dataset> own)
{
    // Order: shared datasets, then dmADOTDEPO, then each own dataset, with QSTOKTOPTOPLAM placed
    // right after a QSTOKTOP.
    DatasetList datasets = sharedDatasets(books, filterText, selection);
    datasets.push_back(depotsDataset(books, request.depot.trimmed()));
    for (const Dataset &d : own) {
        datasets.push_back(d);
        // Only a dataset named QSTOKTOP gets a totals row; the other reports' datasets go in
        // unchanged.
        if (d.name == QLatin1String("QSTOKTOP"))
            datasets.push_back(totalsDataset(d, QStringLiteral("QSTOKTOPTOPLAM")));
    }
    return datasets;
}

} // namespace

std::vector<ReportKeyInfo> periodReportKeys()
{
    // Each entry gives the key, its title, the parameters it takes and its main dataset's name;
    // only SCARITOPLA takes --where, which is where its direction condition comes from.
    const QString from = QStringLiteral("--from"), to = QStringLiteral("--to"), depot = QStringLiteral("--depot"),
                  date = QStringLiteral("--date"), stock = QStringLiteral("--stock"), where = QStringLiteral("--where"),
                  totals = QStringLiteral("QSTOKTOP");
    return {
        {keys::movementTotals(), QStringLiteral("Stok Raporu Cari Toplamlı"), {from, to, depot, where}, totals},
        {keys::inOutRemaining(), QStringLiteral("Stok Raporu Toplamlı (Giriş-Çıkış=Kalan)"), {from, to, depot}, totals},
        {keys::issueTotals(), QStringLiteral("Stok Raporu (Çıkış) Toplamlı"), {from, to, depot}, totals},
        {keys::receiptTotals(), QStringLiteral("Stok Raporu (Giriş / C.Kodu) Toplamlı"), {from, to, depot}, totals},
        {keys::handover(), QStringLiteral("Ambar Devir-Teslim Tutanağı"), {depot, date}, QStringLiteral("QDEVIR")},
        {keys::count(), QStringLiteral("Ambar Sayım Tutanağı"), {depot, date}, QStringLiteral("QSAYIM")},
        {keys::consumablesLedger(), QStringLiteral("Tüketim Malzeme Defteri"), {depot, stock}, QStringLiteral("DMQT_DEF")},
        {keys::managementAccount(), QStringLiteral("Harcama Birimi Taşınır Yönetim Hesabı Cetveli"), {from, to}, QStringLiteral("QSAYIM")},
    };
}

Dataset totalsDataset(const Dataset &rows, const QString &name)
{
    Dataset totals;
    totals.name = name;
    QVector<QVariant> values;
    // Only fields ending in ADET or TUTAR are summed, so a price such as SFIYAT or FIYAT is left
    // out; a null value adds 0.
    for (int f = 0; f < rows.fields.size(); ++f) {
        const QString &field = rows.fields.at(f);
        if (!field.endsWith(QLatin1String("ADET")) && !field.endsWith(QLatin1String("TUTAR")))
            continue;
        double sum = 0;
        for (const DataRow &row : rows.rows)
            sum += row.values.value(f).toDouble();
        totals.fields << field;
        values << sum;
    }
    // With no rows the dataset still has one row, with zero sums and SATIRSAYISI 0.
    totals.fields << QStringLiteral("SATIRSAYISI");
    values << int(rows.rows.size());
    totals.addRow(values);
    return totals;
}

Dataset depotsDataset(const Connection &books, const QString &code)
{
    // With no depot chosen, every depot, ordered by code.
    if (code.isEmpty())
        return read(books, QStringLiteral("dmADOTDEPO"), QStringLiteral("SELECT * FROM DEPO ORDER BY KODU"));
    return read(books, QStringLiteral("dmADOTDEPO"), QStringLiteral("SELECT * FROM DEPO WHERE KODU = ?"), {code});
}

std::optional<DatasetList> periodReportDatasets(const Connection &books, const QString &key, const ReportRequest &request)
{
    const Period period{request.from, request.to};
    const QString depot = request.depot.trimmed();
    const QString periodSelection = periodText(period);
    if (key == keys::movementTotals()) {
        const QString direction = directionOf(request);
        // Selection "period/depot direction", trimmed; with neither a depot nor a direction it
        // ends in a bare slash.
        return withShared(books, request, QString(), QStringLiteral("%1/%2 %3").arg(periodSelection, depot, direction).trimmed(),
                          {movementTotals(books, period, direction, depot)});
    }
    if (key == keys::inOutRemaining())
        return withShared(books, request, QString(), periodSelection, {inOutRemaining(books, period, depot)});
    if (key == keys::issueTotals())
        return withShared(books, request, QString(), periodSelection, {issueTotals(books, period, depot)});
    if (key == keys::receiptTotals())
        return withShared(books, request, QString(), periodSelection, {receiptTotals(books, period, depot)});

    if (key == keys::handover() || key == keys::count()) {
        // Reading only: the sheet is never written here.
        const CountSheetKind kind = key == keys::handover() ? CountSheetKind::Handover : CountSheetKind::Count;
        // With a date the sheet is computed from the books on that day; without one the stored
        // sheet is read.
        Dataset rows =
            request.date.isValid() ? freshCountSheetDataset(books, kind, depot, request.date) : countSheetDataset(books, kind, depot);
        const QString selection = QStringLiteral("%1 %2").arg(dayText(request.date), depot).trimmed();
        return withShared(books, request, QString(), selection, {rows});
    }

    if (key == keys::consumablesLedger()) {
        // The third member of the filter stays empty.
        const LedgerFilter filter{depot, request.stock.trimmed(), QString()};
        DatasetList datasets =
            withShared(books, request, QString(), depot, {consumablesLedger(books, filter), ledgerCardsWithDetails(books, filter)});
        datasets.push_back(read(books, QStringLiteral("DMQISIM"), statements::persons() + QStringLiteral(" ORDER BY KODU")));
        const QString card = filter.stockPrefix;
        // The card's movements and detail are added only when the --stock value names exactly one
        // card; a prefix matching several cards or none adds neither.
        if (!card.isEmpty() && books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE STOKKODU = ?"), {card}).toInt() == 1) {
            // The named :STOKKODU parameter becomes positional, since exec binds a list of values.
            datasets.push_back(read(books, QStringLiteral("DMQS_HARE"),
                                    QString(statements::movementsOfCard()).replace(QStringLiteral(":STOKKODU"), QStringLiteral("?")),
                                    {card}));
            datasets.push_back(read(books, QStringLiteral("DMQS_EKLER"),
                                    QString(statements::detailOfCard()).replace(QStringLiteral(":STOKKODU"), QStringLiteral("?")), {card}));
        }
        return datasets;
    }

    if (key == keys::managementAccount()) {
        Dataset groups = managementAccountGroups(books, period);
        // The totals are summed from the groups already built, not read from the books again.
        Dataset totals = managementAccountTotals(groups);
        return withShared(books, request, QString(), periodSelection, {groups, totals});
    }
    return std::nullopt;
}

} // namespace stokdepo::reports
