/*
 * Builds the datasets that print a voucher list: the list's headers, a one-row totals dataset and,
 * for entries and exits, the vouchers' lines. listPrintDatasets supplies the first datasets, the
 * last of which is taken as the headers; LISTETOPLAM is appended after it. For kinds other than
 * Request the lines are then fetched by voucher number in chunks, put under each header as a
 * detail, and appended once more as one flat dataset in header order. The key and dataset-name
 * functions map each VoucherKind to fixed names, and voucherListKindOfKey reverses the key
 * mapping.
 */
#include "core/reports/voucherlistprint.h"

#include "core/common/money.h"
#include "core/common/stockcode.h"
#include "core/db/connection.h"
#include "core/reports/reportdata.h"
#include "core/vouchers/voucherkind.h"

#include <QHash>

namespace stokdepo::reports {

namespace {

// Numbers bound per statement: well under every engine's limit of parameters.
constexpr int kNumbersPerStatement = 500;

const QString kNumber = QStringLiteral("FISNO");

// The lines of the vouchers numbered `numbers` of one direction, with their stock names.
Dataset linesOf(const Connection &books, const QString &direction, const QStringList &numbers)
{
    Dataset lines;
    lines.name = voucherListLinesDataset();
    // Numbers go out in chunks, one query each: 1,200 numbers make queries of 500, 500 and 200,
    // whose rows are joined in chunk order, each chunk ordered by ID.
    for (int start = 0; start < numbers.size(); start += kNumbersPerStatement) {
        const QStringList chunk = numbers.mid(start, kNumbersPerStatement);
        // The direction is bound first, matching the DURUM placeholder that comes before the IN
        // list.
        QVariantList values{direction};
        for (const QString &number : chunk)
            values << number;
        // The IN list gets one "?" per number, so every number is bound as a value and none is
        // written into the SQL text.
        QSqlQuery query = books.exec(
            QStringLiteral("SELECT FISNO, TARIH, STOKKODU, CKODU, GDEPO, CDEPO, ADET, FIYAT, TUTAR, BIRIM, DURUM, KULLANICI, KDVORAN, "
                           "KDVTUTAR, ISLEM, TEDEN, TALAN, AYIR, SICIL_NO, ID, E_GIREN, E_CIKAN, "
                           "(SELECT STOKADI FROM STOK WHERE STOK.STOKKODU = STOKHAREKET.STOKKODU) STOKADI "
                           "FROM STOKHAREKET WHERE DURUM = ? AND FISNO IN (%1) ORDER BY ID")
                .arg(QStringList(chunk.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            values);
        Dataset part = datasetFromQuery(lines.name, query);
        // Fields are taken from the first chunk; every chunk runs the same SELECT, so they share
        // columns.
        if (lines.fields.isEmpty())
            lines.fields = part.fields;
        for (DataRow &row : part.rows)
            lines.rows.push_back(std::move(row));
    }
    if (lines.fields.isEmpty()) // no voucher shown: the fields all the same, for the templates
        lines.fields =
            QStringList{QStringLiteral("FISNO"),   QStringLiteral("TARIH"),    QStringLiteral("STOKKODU"), QStringLiteral("CKODU"),
                        QStringLiteral("GDEPO"),   QStringLiteral("CDEPO"),    QStringLiteral("ADET"),     QStringLiteral("FIYAT"),
                        QStringLiteral("TUTAR"),   QStringLiteral("BIRIM"),    QStringLiteral("DURUM"),    QStringLiteral("KULLANICI"),
                        QStringLiteral("KDVORAN"), QStringLiteral("KDVTUTAR"), QStringLiteral("ISLEM"),    QStringLiteral("TEDEN"),
                        QStringLiteral("TALAN"),   QStringLiteral("AYIR"),     QStringLiteral("SICIL_NO"), QStringLiteral("ID"),
                        QStringLiteral("E_GIREN"), QStringLiteral("E_CIKAN"),  QStringLiteral("STOKADI")};
    // The dotted code comes from each row's STOKKODU and is added as the last field, after
    // STOKADI.
    const int code = lines.fieldIndex(QStringLiteral("STOKKODU"));
    lines.fields << QStringLiteral("TASINIRKODU");
    for (DataRow &row : lines.rows)
        row.values << dottedStockCode(row.values.value(code).toString());
    return lines;
}

// "LISTETOPLAM": how many vouchers the list shows and, for entries and exits, the sums of their
// amounts, each to the kuruş.
Dataset listTotals(const Dataset &headers, bool amounts)
{
    Dataset totals;
    totals.name = voucherListTotalsDataset();
    totals.fields << QStringLiteral("FISSAYISI");
    // The count is the number of header rows, whatever the kind.
    QVector<QVariant> values{QVariant(int(headers.rows.size()))};
    if (amounts)
        for (const QString &field : {QStringLiteral("TUTAR"), QStringLiteral("TUTARKDV"), QStringLiteral("GTOPLAM")}) {
            const int column = headers.fieldIndex(field);
            double sum = 0;
            for (const DataRow &row : headers.rows)
                sum += column >= 0 ? row.values.value(column).toDouble() : 0;
            totals.fields << field;
            // The sum is rounded once, at the end, not row by row.
            values << roundToKurus(sum);
        }
    totals.addRow(values);
    return totals;
}

} // namespace

QString voucherListTotalsDataset() { return QStringLiteral("LISTETOPLAM"); }

QString voucherListReportKey(VoucherKind kind)
{
    switch (kind) {
    case VoucherKind::Entry: return QStringLiteral("STOKGIRISLISTE");
    case VoucherKind::Exit: return QStringLiteral("CIKISLISTE");
    // Request falls through to the value after the switch, which also answers any value not
    // listed.
    case VoucherKind::Request: break;
    }
    return QStringLiteral("ISTEKLISTE");
}

QString voucherListDataset(VoucherKind kind)
{
    switch (kind) {
    case VoucherKind::Entry: return QStringLiteral("DMQSTOKFISI");
    case VoucherKind::Exit: return QStringLiteral("DMQCSTOKFISI");
    case VoucherKind::Request: break;
    }
    return QStringLiteral("DMISTEKFISI");
}

QString voucherListLinesDataset() { return QStringLiteral("tic"); }

DatasetList voucherListPrintDatasets(const Connection &books, VoucherKind kind, const QStringList &fields,
                                     const QVector<QVector<QVariant>> &rows, const QString &filterText, const QString &selection)
{
    DatasetList datasets = listPrintDatasets(books, voucherListDataset(kind), fields, rows, filterText, selection);
    // Appending the totals leaves the headers second to last, where the lookup below finds them.
    datasets.push_back(listTotals(datasets.back(), kind != VoucherKind::Request));
    if (kind == VoucherKind::Request)
        return datasets;

    Dataset &headers = datasets[datasets.size() - 2];
    const int number = headers.fieldIndex(kNumber);
    QStringList numbers;
    // Without a FISNO field the number list stays empty, and linesOf then runs no query and
    // returns its fixed fields.
    for (const DataRow &row : headers.rows)
        if (number >= 0)
            numbers << row.values.value(number).toString();
    // Duplicates are removed so no voucher's lines are fetched twice or repeated in the flat list.
    numbers.removeDuplicates();
    const Dataset lines = linesOf(books, VoucherKindInfo::of(kind).direction, numbers);
    // The pointers point into `lines`, which lives until this function returns.
    QHash<QString, std::vector<const DataRow *>> byNumber;
    const int lineNumber = lines.fieldIndex(kNumber);
    for (const DataRow &row : lines.rows)
        byNumber[row.values.value(lineNumber).toString()].push_back(&row);

    // Under each header its own lines (a hash, not nestDetail's scan: a year's list is long), and at
    // the top level all of them in the order of the headers shown, each voucher's in the order typed.
    const auto linesNamed = [&lines](const std::vector<const DataRow *> &own) {
        Dataset set;
        set.name = lines.name;
        set.fields = lines.fields;
        for (const DataRow *row : own)
            set.rows.push_back(*row);
        return set;
    };
    for (DataRow &row : headers.rows)
        row.details.push_back(linesNamed(byNumber.value(number >= 0 ? row.values.value(number).toString() : QString())));
    // The flat dataset starts empty, with the lines' name and fields.
    Dataset ordered = linesNamed({});
    for (const QString &n : numbers)
        for (const DataRow *row : byNumber.value(n))
            ordered.rows.push_back(*row);
    datasets.push_back(std::move(ordered));
    return datasets;
}

DatasetList voucherListPrintDatasets(const Connection &books, VoucherKind kind, const std::optional<DatePeriod> &period)
{
    const BoundQuery query = voucherListQuery(kind, period);
    QSqlQuery rows = books.exec(query.sql, query.values);
    const Dataset all = datasetFromQuery(voucherListDataset(kind), rows);
    QVector<QVector<QVariant>> values;
    values.reserve(int(all.rows.size()));
    for (const DataRow &row : all.rows)
        values << row.values;
    // Names the period by its first day's month and year; a period starting in month 3 uses
    // monthNames().at(2).
    const QString selection =
        period ? QStringLiteral("%1 %2").arg(monthNames().at(period->first.month() - 1)).arg(period->first.year()) : QString();
    return voucherListPrintDatasets(books, kind, all.fields, values, QString(), selection);
}

std::optional<VoucherKind> voucherListKindOfKey(const QString &key)
{
    // An unknown key gives nullopt.
    for (const VoucherKind kind : {VoucherKind::Entry, VoucherKind::Exit, VoucherKind::Request})
        if (key == voucherListReportKey(kind))
            return kind;
    return std::nullopt;
}

} // namespace stokdepo::reports
