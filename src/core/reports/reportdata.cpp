/*
 * Assembles the named datasets each printed document hands its template: the shared heading and
 * institution rows, voucher headers with their lines and depots, card and supplier lists, and the
 * dispatch from a report key to these builders. Queries go through the local read helper into
 * Dataset objects. Computed columns are appended with addField after reading. datasetsForKey tries
 * the fixed voucher and list keys first, then the list report module, then the period report
 * module. It refuses any other key, naming every printable one.
 */
#include "core/reports/reportdata.h"

#include "core/reports/listreports.h"
#include "core/reports/periodreports.h"

#include "core/common/numberwords.h"
#include "core/common/refusal.h"
#include "core/db/connection.h"
#include "core/reports/printedvoucher.h"
#include "core/reports/voucherlistprint.h"
#include "core/schema/sharedstatements.h"
#include "core/vouchers/voucherkind.h"

#include <stdexcept>

namespace stokdepo::reports {

namespace {

// Runs `sql` with `values` bound and wraps the result as a dataset named `name`.
Dataset read(const Connection &books, const QString &name, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = books.exec(sql, values);
    return datasetFromQuery(name, query);
}

// The column of the header that names the voucher's own depot.
QString depotColumnOf(VoucherKind kind)
{
    // A value outside the three kinds falls through to an empty column name.
    switch (kind) {
    case VoucherKind::Entry: return QStringLiteral("GDEPO");
    case VoucherKind::Exit: return QStringLiteral("CDEPO");
    case VoucherKind::Request: return QStringLiteral("IDEPO");
    }
    return {};
}

QString headerStatementOf(VoucherKind kind)
{
    switch (kind) {
    case VoucherKind::Entry: return statements::entryVoucherHeaders();
    case VoucherKind::Exit: return statements::exitVoucherHeaders();
    case VoucherKind::Request: return statements::requestVoucherHeaders();
    }
    return {};
}

// Adds the field `name` to every row of `dataset`, valued by `valueOf(row)`.
template <typename ValueOf> void addField(Dataset &dataset, const QString &name, ValueOf valueOf)
{
    // The field name is appended first. valueOf then reads the row before it grows, so it sees
    // only the existing fields. Each row is then resized to the new field count, with any gap
    // padded by null values, and the new value goes in the last slot.
    dataset.fields << name;
    for (DataRow &row : dataset.rows) {
        const QVariant value = valueOf(row);
        row.values.resize(dataset.fields.size());
        row.values.last() = value;
    }
}

// TASINIRKODU: the stock code with dots by level, as the official forms print it.
void addDottedStockCode(Dataset &dataset)
{
    // Without a STOKKODU field the index is -1, and value(-1) hands every row a null value.
    const int code = dataset.fieldIndex(QStringLiteral("STOKKODU"));
    addField(dataset, QStringLiteral("TASINIRKODU"),
             [code](const DataRow &row) { return QVariant(dottedStockCode(row.values.value(code).toString())); });
}

} // namespace

// The heading comes first and the institution row second on every print.
DatasetList sharedDatasets(const Connection &books, const QString &filterText, const QString &selection)
{
    DatasetList datasets;
    datasets.push_back(headingDataset(filterText, selection));
    datasets.push_back(read(books, QStringLiteral("DMSIRKET"), statements::institution()));
    return datasets;
}

QString reportKeyOf(VoucherKind kind)
{
    switch (kind) {
    case VoucherKind::Entry: return keys::entryVoucher();
    case VoucherKind::Exit: return keys::exitVoucher();
    case VoucherKind::Request: return keys::requestVoucher();
    }
    return {};
}

QString headerDatasetOf(VoucherKind kind)
{
    switch (kind) {
    case VoucherKind::Entry: return QStringLiteral("DMQSFYAZ");
    case VoucherKind::Exit: return QStringLiteral("DMQCSFYAZ");
    case VoucherKind::Request: return QStringLiteral("DMISYAZ");
    }
    return {};
}

QString linesDatasetOf(VoucherKind kind)
{
    return kind == VoucherKind::Request ? QStringLiteral("DMISTEKHARE") : QStringLiteral("DMQSTOKHARE");
}

DatasetList voucherPrintDatasets(const Connection &books, VoucherKind kind, const QString &number)
{
    // info supplies the header table name and, for movement lines, the direction and origin
    // filters.
    const VoucherKindInfo &info = VoucherKindInfo::of(kind);
    // A number is unique within its header table.
    Dataset header =
        read(books, headerDatasetOf(kind), headerStatementOf(kind) + QStringLiteral(" WHERE %1.FISNO = ?").arg(info.headerTable), {number});
    if (header.rows.empty())
        throw Refusal(QStringLiteral("%1 numaralı fiş bulunamadı.").arg(number));

    Dataset lines;
    // Request lines are picked by number alone. Entry and exit lines share STOKHAREKET, so the
    // kind's DURUM and AYIR values select this voucher's lines out of that table.
    if (kind == VoucherKind::Request)
        lines = read(books, linesDatasetOf(kind),
                     statements::requestLines() + QStringLiteral(" WHERE ISTEKHAREKET.FISNO = ? ORDER BY ISTEKHAREKET.ID"), {number});
    else
        lines = read(
            books, linesDatasetOf(kind),
            statements::movementLines() +
                QStringLiteral(" WHERE STOKHAREKET.FISNO = ? AND STOKHAREKET.DURUM = ? AND STOKHAREKET.AYIR = ? ORDER BY STOKHAREKET.ID"),
            {number, info.direction, info.origin});

    // The split runs before TASINIRKODU is added, so the column is added once to every resulting
    // row, split or not.
    if (kind == VoucherKind::Exit)
        lines = linesPerLotPrice(books, lines);
    addDottedStockCode(lines);

    // Requests get neither the total in words nor the kind wording.
    if (kind != VoucherKind::Request) {
        // The stored words are cut to the column's width; the print carries them whole.
        const int total = header.fieldIndex(QStringLiteral("GTOPLAM"));
        addField(header, QStringLiteral("GTOPLAMYAZI"), [total](const DataRow &row) {
            const QVariant value = row.values.value(total);
            // A null total prints as empty text rather than as the words for zero.
            return value.isNull() ? QVariant(QString()) : QVariant(AmountInWords(value.toDouble()));
        });
        const int storedKind = header.fieldIndex(QStringLiteral("ISLEMTIPI"));
        const int receivingDepot = header.fieldIndex(QStringLiteral("GDEPO"));
        addField(header, QStringLiteral("ISLEMCESIDI"), [=](const DataRow &row) {
            // An exit whose header has a non-blank GDEPO counts as a transfer for the wording.
            const bool transfer = kind == VoucherKind::Exit && !row.values.value(receivingDepot).toString().trimmed().isEmpty();
            return QVariant(transactionKindWording(kind, row.values.value(storedKind).toString(), transfer));
        });
    }

    // Depots are read once and used both for nesting and as a top-level dataset.
    const Dataset depots = read(books, QStringLiteral("dmADOTDEPO"), QStringLiteral("SELECT * FROM DEPO ORDER BY KODU"));
    // Lines join on FISNO, and depots join on the kind's own depot column. Both calls run before
    // formHeader is copied, so the copy is taken from the header as nestDetail leaves it.
    nestDetail(header, QStringLiteral("FISNO"), lines, QStringLiteral("FISNO"));
    nestDetail(header, depotColumnOf(kind), depots, QStringLiteral("KODU"));

    DatasetList datasets = sharedDatasets(books);
    // The header again under the data module's name of the voucher form's own dataset
    // ("DMQSTOKFISI", "DMQCSTOKFISI", "DMISTEKFISI"), which older layouts print from.
    Dataset formHeader = header;
    formHeader.name = kind == VoucherKind::Entry ? QStringLiteral("DMQSTOKFISI")
        : kind == VoucherKind::Exit              ? QStringLiteral("DMQCSTOKFISI")
                                                 : QStringLiteral("DMISTEKFISI");
    // Final order: shared datasets, header, header under the form's name, lines, depots.
    datasets.push_back(std::move(header));
    datasets.push_back(std::move(formHeader));
    datasets.push_back(std::move(lines));
    datasets.push_back(depots);
    return datasets;
}

DatasetList listPrintDatasets(const Connection &books, const QString &datasetName, const QStringList &fields,
                              const QVector<QVector<QVariant>> &rows, const QString &filterText, const QString &selection)
{
    DatasetList datasets = sharedDatasets(books, filterText, selection);
    // Rows keep the order given, which is the order the grid shows.
    Dataset shown = datasetFromRows(datasetName, fields, rows);
    if (shown.fieldIndex(QStringLiteral("STOKKODU")) >= 0)
        addDottedStockCode(shown);
    datasets.push_back(std::move(shown));
    return datasets;
}

Dataset stockCardsDataset(const Connection &books)
{
    Dataset cards = read(books, QStringLiteral("dmSTOK"), statements::stockCards());
    addDottedStockCode(cards);
    return cards;
}

Dataset accountsDataset(const Connection &books)
{
    return read(books, QStringLiteral("DMHESAP"), QStringLiteral("SELECT * FROM M_HESAP ORDER BY KODU"));
}

Dataset suppliersDataset(const Connection &books)
{
    return read(books, QStringLiteral("DMADOTSATICI"), QStringLiteral("SELECT * FROM SATICI ORDER BY KODU"));
}

std::vector<ReportKeyInfo> reportKeyCatalog()
{
    // Only the three voucher keys take a --fisno parameter.
    const QStringList voucher{QStringLiteral("--fisno")};
    std::vector<ReportKeyInfo> catalog{
        {keys::entryVoucher(), QStringLiteral("Taşınır İşlem Fişi (giriş)"), voucher, linesDatasetOf(VoucherKind::Entry)},
        {keys::exitVoucher(), QStringLiteral("Taşınır İşlem Fişi (çıkış)"), voucher, linesDatasetOf(VoucherKind::Exit)},
        {keys::requestVoucher(), QStringLiteral("İstek Belgesi"), voucher, linesDatasetOf(VoucherKind::Request)},
        {keys::stockList(), QStringLiteral("Stok kartları ve hesap planı"), {}, QStringLiteral("dmSTOK")},
        {keys::supplierList(), QStringLiteral("Satıcılar"), {}, QStringLiteral("DMADOTSATICI")},
        {voucherListReportKey(VoucherKind::Entry), QStringLiteral("Giriş Stok Fiş Listesi"), {}, QStringLiteral("DMQSTOKFISI")},
        {voucherListReportKey(VoucherKind::Exit), QStringLiteral("Çıkış Stok Fiş Listesi"), {}, QStringLiteral("DMQCSTOKFISI")},
        {voucherListReportKey(VoucherKind::Request), QStringLiteral("İstek Fişi Listesi"), {}, QStringLiteral("DMISTEKFISI")},
    };
    // The list and period report keys are appended after the fixed entries, in that order.
    for (std::vector<ReportKeyInfo> more : {listReportKeys(), periodReportKeys()})
        catalog.insert(catalog.end(), more.begin(), more.end());
    return catalog;
}

// The catalog is rebuilt on every call.
QStringList printableKeys()
{
    QStringList keys;
    for (const ReportKeyInfo &info : reportKeyCatalog())
        keys << info.key;
    return keys;
}

DatasetList datasetsForKey(const Connection &books, const QString &key, const ReportRequest &request)
{
    // The number is trimmed. An empty number is refused only for the voucher keys; the other keys
    // ignore it.
    const QString number = request.number.trimmed();
    const auto voucher = [&](VoucherKind kind) {
        if (number.isEmpty())
            throw Refusal(QStringLiteral("%1 için fiş numarası verilmeli.").arg(key));
        return voucherPrintDatasets(books, kind, number);
    };
    if (key == keys::entryVoucher())
        return voucher(VoucherKind::Entry);
    if (key == keys::exitVoucher())
        return voucher(VoucherKind::Exit);
    if (key == keys::requestVoucher())
        return voucher(VoucherKind::Request);
    if (key == keys::stockList()) { // the stock list's and the account plan's layouts share the key
        DatasetList datasets = sharedDatasets(books);
        datasets.push_back(stockCardsDataset(books));
        datasets.push_back(accountsDataset(books));
        return datasets;
    }
    if (key == keys::supplierList()) {
        DatasetList datasets = sharedDatasets(books);
        datasets.push_back(suppliersDataset(books));
        return datasets;
    }
    if (const std::optional<VoucherKind> list = voucherListKindOfKey(key)) // every voucher of the kind
        return voucherListPrintDatasets(books, *list, std::nullopt);
    // Each module answers nullopt for keys it does not own, so the next one is tried.
    if (std::optional<DatasetList> datasets = listReportDatasets(books, key, request))
        return std::move(*datasets);
    if (std::optional<DatasetList> datasets = periodReportDatasets(books, key, request))
        return std::move(*datasets);
    throw Refusal(
        QStringLiteral("\"%1\" raporu burada basılamaz; basılabilen raporlar: %2.").arg(key, printableKeys().join(QStringLiteral(", "))));
}

} // namespace stokdepo::reports
