/*
 * Holds the fixed table of list reports (voucher lists, stock cards, movement lists, stock value)
 * and builds, from a report key and a ReportRequest, the SQL statement, its bound values, the rows
 * and the datasets a print needs. A report's select is followed by a WHERE that joins its own
 * restrictions with the user's filter from buildFilter, then an ORDER BY; values are appended in
 * the same order as the placeholders they fill. For voucher lists the lines of the shown vouchers
 * are read too and nested under each voucher by FISNO. The stock value report takes its statement,
 * fields and direct rows from the stock value helpers instead of a stored select.
 */
#include "core/reports/listreports.h"

#include "core/common/stockcode.h"
#include "core/db/connection.h"
#include "core/reports/reportdata.h"
#include "core/reports/stockvalue.h"

#include <QSet>

#include <stdexcept>

namespace stokdepo::reports {

namespace {

// How a voucher list finds the lines of one voucher.
enum class Lines { None, Movements, Requests };

// An entry with an empty table and select is the stock value report; listReportStatement and
// listReportFields check for it before using either.
struct ListReport {
    QString key;
    QString title;
    QString dataset;
    QString table; // the main table, whose own columns the filter may name
    QStringList parameters;
    // Ends after the FROM and its joins; listReportStatement appends the WHERE and ORDER BY.
    QString select; // everything before WHERE
    Lines lines = Lines::None;
    // Empty unless lines is Movements; it is bound to the lines' AYIR.
    QString origin; // AYIR of the lines of an exit or entry voucher
};

const QStringList kWhere{QStringLiteral("--where")};

const std::vector<ListReport> &listReports()
{
    // A function-local static built on first use; findReport hands out pointers into it that stay
    // valid for the program's run.
    static const std::vector<ListReport> reports{
        {keys::exitVouchersReport(), QStringLiteral("Çıkış Fişleri Raporu"), QStringLiteral("QI_RAP"), QStringLiteral("CSTOKFIS"), kWhere,
         QStringLiteral("SELECT CSTOKFIS.*, KB.ADI AS KOMBASKANI, KB.UNVAN AS KB_UNVAN, KY.ADI AS KAYITYEKILISI, KY.UNVAN AS KY_UNVAN, "
                        "TA.ADI AS T_ALAN_ADI, TA.UNVAN AS TA_UNVAN, TE.ADI AS T_EDEN_ADI, TE.UNVAN AS TE_UNVAN, CD.ADI AS CDEPOADI, "
                        "GD.ADI AS GDEPOADI FROM CSTOKFIS "
                        "LEFT JOIN ISIM KB ON KB.KODU = CSTOKFIS.KOMBASKAN LEFT JOIN ISIM KY ON KY.KODU = CSTOKFIS.KAYITYET "
                        "LEFT JOIN ISIM TA ON TA.KODU = CSTOKFIS.TESLIMALAN LEFT JOIN ISIM TE ON TE.KODU = CSTOKFIS.TESLIMEDEN "
                        "LEFT JOIN DEPO CD ON CD.KODU = CSTOKFIS.CDEPO LEFT JOIN DEPO GD ON GD.KODU = CSTOKFIS.GDEPO"),
         Lines::Movements, QStringLiteral("CFISI")},
        {keys::entryVouchersReport(), QStringLiteral("Giris Fişleri Raporu"), QStringLiteral("QI_RAP"), QStringLiteral("STOKFIS"), kWhere,
         QStringLiteral(
             "SELECT STOKFIS.*, KB.ADI AS KOMBASKANI, KB.UNVAN AS KOMBAS_UNVAN, KY.ADI AS KAYITYEKILISI, KY.UNVAN AS KAYIT_UNVAN, "
             "TA.ADI AS T_ALAN_ADI, TA.UNVAN AS T_ALAN_UNVAN, SA.UNVANI AS CARIUNVAN, U1.ADI AS UYEADI1, U1.UNVAN AS UYEUNVAN1, "
             "U2.ADI AS UYEADI2, U2.UNVAN AS UYEUNVAN2, GD.ADI AS GDEPOADI, CD.ADI AS CDEPOADI FROM STOKFIS "
             "LEFT JOIN ISIM KB ON KB.KODU = STOKFIS.KOMBASKAN LEFT JOIN ISIM KY ON KY.KODU = STOKFIS.KAYITYET "
             "LEFT JOIN ISIM TA ON TA.KODU = STOKFIS.TESLIMALAN LEFT JOIN SATICI SA ON SA.KODU = STOKFIS.CARIKODU "
             "LEFT JOIN ISIM U1 ON U1.KODU = STOKFIS.UYE1 LEFT JOIN ISIM U2 ON U2.KODU = STOKFIS.UYE2 "
             "LEFT JOIN DEPO GD ON GD.KODU = STOKFIS.GDEPO LEFT JOIN DEPO CD ON CD.KODU = STOKFIS.CDEPO"),
         Lines::Movements, QStringLiteral("GFISI")},
        {keys::requestVouchersReport(), QStringLiteral("İstek Fişleri Raporu"), QStringLiteral("QI_RAP"), QStringLiteral("ISTEKFIS"),
         kWhere,
         QStringLiteral(
             "SELECT ISTEKFIS.*, BYN.ADI AS BIRIMYONET, BYN.UNVAN AS BIRIM_UNVAN, KY.ADI AS KAYITYEKILISI, KY.UNVAN AS KAYIT_UNVAN, "
             "D.ADI AS DEPOADI FROM ISTEKFIS "
             "LEFT JOIN ISIM BYN ON BYN.KODU = ISTEKFIS.BIRIMYON LEFT JOIN ISIM KY ON KY.KODU = ISTEKFIS.KAYITYET "
             "LEFT JOIN DEPO D ON D.KODU = ISTEKFIS.IDEPO"),
         Lines::Requests, QString()},
        {keys::stockCardsReport(), QStringLiteral("Stok Kartları Raporu"), QStringLiteral("QI_RAP"), QStringLiteral("STOK"), kWhere,
         QStringLiteral("SELECT STOK.* FROM STOK"), Lines::None, QString()},
        {keys::generalMovementsReport(), QStringLiteral("Genel Stok Hareket İşlem Listesi"), QStringLiteral("QG_S_H"),
         QStringLiteral("STOKHAREKET"), QStringList{QStringLiteral("--stock"), QStringLiteral("--where")},
         QStringLiteral("SELECT STOKHAREKET.*, ST.STOKADI, CD.ADI AS CDEPOADI, GD.ADI AS GDEPOADI, TE.ADI AS TEDENADI, TA.ADI AS TALANADI, "
                        "SA.UNVANI AS CARIADI FROM STOKHAREKET "
                        "LEFT JOIN STOK ST ON ST.STOKKODU = STOKHAREKET.STOKKODU LEFT JOIN DEPO CD ON CD.KODU = STOKHAREKET.CDEPO "
                        "LEFT JOIN DEPO GD ON GD.KODU = STOKHAREKET.GDEPO LEFT JOIN ISIM TE ON TE.KODU = STOKHAREKET.TEDEN "
                        "LEFT JOIN ISIM TA ON TA.KODU = STOKHAREKET.TALAN LEFT JOIN SATICI SA ON SA.KODU = STOKHAREKET.CKODU"),
         Lines::None, QString()},
        {keys::depotMovementsReport(), QStringLiteral("Depo Hareket Raporları"), QStringLiteral("QD_S_H"), QStringLiteral("STOKHAREKET"),
         QStringList{QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--depot"), QStringLiteral("--stock"),
                     QStringLiteral("--where")},
         QStringLiteral("SELECT STOKHAREKET.*, ST.STOKADI, CD.ADI AS CDEPOADI, GD.ADI AS GDEPOADI, ST.GRUP FROM STOKHAREKET "
                        "LEFT JOIN STOK ST ON ST.STOKKODU = STOKHAREKET.STOKKODU LEFT JOIN DEPO CD ON CD.KODU = STOKHAREKET.CDEPO "
                        "LEFT JOIN DEPO GD ON GD.KODU = STOKHAREKET.GDEPO"),
         Lines::None, QString()},
        {keys::stockValueReport(), QStringLiteral("Stok Değer Raporu"), QStringLiteral("QDEGER"), QString(),
         QStringList{QStringLiteral("--date"), QStringLiteral("--depot"), QStringLiteral("--stock"), QStringLiteral("--where")}, QString(),
         Lines::None, QString()},
    };
    return reports;
}

const ListReport *findReport(const QString &key)
{
    for (const ListReport &report : listReports())
        if (report.key == key)
            return &report;
    return nullptr;
}

// For callers that need a known key: an unknown one throws std::logic_error instead of yielding
// nullptr.
const ListReport &reportOf(const QString &key)
{
    if (const ListReport *report = findReport(key))
        return *report;
    throw std::logic_error("not a list report: " + key.toStdString());
}

// An invalid date, as an unset request field is, stands for today, so a request without dates
// reports the current day.
QDate orToday(const QDate &date) { return date.isValid() ? date : QDate::currentDate(); }

Dataset rowsOf(const Connection &books, const QString &name, const ReportStatement &statement)
{
    return readDataset(books, name, statement.sql, statement.values);
}

} // namespace

std::vector<ReportKeyInfo> listReportKeys()
{
    std::vector<ReportKeyInfo> keys;
    for (const ListReport &report : listReports())
        keys.push_back({report.key, report.title, report.parameters, report.dataset});
    return keys;
}

QString listReportDataset(const QString &key)
{
    const ListReport *report = findReport(key);
    return report ? report->dataset : QString();
}

std::vector<ReportField> listReportFields(const QString &key)
{
    const ListReport *report = findReport(key);
    if (!report)
        return {};
    // Fields are only the main table's own columns, qualified by the table's name as the selects
    // write them; joined names such as KOMBASKANI are not offered for filtering.
    return report->table.isEmpty() ? stockValueFields() : tableFields(report->table);
}

ReportStatement listReportStatement(const Dialect &dialect, const QString &key, const ReportRequest &request)
{
    const ListReport &report = reportOf(key);
    ReportStatement statement;
    // (1=1) gives the AND join a first term, so every restriction below can simply be appended.
    QStringList where{QStringLiteral("(1=1)")};
    QString order;
    if (key == keys::stockValueReport()) {
        statement.sql = stockValueSelect(dialect);
        const QDate date = orToday(request.date);
        // The date goes in twice ahead of any WHERE value, so it fills the placeholders of the
        // select text, which precedes the WHERE.
        statement.values << date << date;
        if (!request.depot.isEmpty()) {
            where << QStringLiteral("DEPO.KODU = ?");
            statement.values << request.depot;
        }
        if (!request.stock.isEmpty()) {
            where << QStringLiteral("B.STOKKODU = ?");
            statement.values << request.stock;
        }
        order = stockValueOrder(dialect);
    } else {
        statement.sql = report.select;
        if (key == keys::depotMovementsReport()) {
            where << QStringLiteral("STOKHAREKET.TARIH BETWEEN ? AND ?");
            // Each unset end of the range is today; with neither set only today's movements are
            // listed.
            statement.values << orToday(request.from) << orToday(request.to);
            if (!request.depot.isEmpty()) {
                where << QStringLiteral("(STOKHAREKET.GDEPO = ? OR STOKHAREKET.CDEPO = ?)");
                statement.values << request.depot << request.depot;
            }
            order = QStringLiteral("ORDER BY STOKHAREKET.TARIH, STOKHAREKET.STOKKODU, STOKHAREKET.ID");
        } else {
            // The voucher lists and the stock card list come in ID order of their main table.
            order = QStringLiteral("ORDER BY %1.ID").arg(report.table);
        }
        // Only the movement lists and the stock card list restrict by stock code; the voucher
        // lists ignore request.stock.
        if (!request.stock.isEmpty() && (report.table == QLatin1String("STOKHAREKET") || report.table == QLatin1String("STOK"))) {
            where << QStringLiteral("%1.STOKKODU = ?").arg(report.table);
            statement.values << request.stock;
        }
    }
    // The filter's condition is appended after the report's own restrictions, so its values are
    // appended after theirs too.
    const BuiltFilter filter = buildFilter(dialect, listReportFields(key), request.conditions, request.sortField, request.sortDescending);
    if (!filter.condition.isEmpty()) {
        where << filter.condition;
        statement.values << filter.values;
    }
    // A user's sort replaces the report's default order rather than adding to it.
    statement.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")) + QLatin1Char(' ') +
        (filter.orderBy.isEmpty() ? order : filter.orderBy);
    return statement;
}

namespace {

// The lines of the vouchers whose number meets `numberTest` ("= ?", "IN (...)"): a request's lines
// whose card exists, an exit's or entry's movement lines of its own kind (AYIR bound last).
QString linesSql(const ListReport &report, const QString &numberTest)
{
    // Request lines use an inner join, so a line whose stock code has no card is dropped; movement
    // lines use a left join and keep such lines with a null STOKADI. numberTest's placeholders
    // come before AYIR's, so AYIR is bound last.
    if (report.lines == Lines::Requests)
        return QStringLiteral("SELECT ISTEKHAREKET.FISNO, ISTEKHAREKET.TARIH, ISTEKHAREKET.STOKKODU, ISTEKHAREKET.DEPO, "
                              "ISTEKHAREKET.ISTENENADET, ISTEKHAREKET.KARSILANAN, ISTEKHAREKET.BIRIM, ISTEKHAREKET.KULLANICI, "
                              "STOK.STOKADI FROM ISTEKHAREKET INNER JOIN STOK ON ISTEKHAREKET.STOKKODU = STOK.STOKKODU "
                              "WHERE ISTEKHAREKET.FISNO %1 ORDER BY ISTEKHAREKET.ID")
            .arg(numberTest);
    return QStringLiteral("SELECT STOK.STOKADI AS STOKADI, STOKHAREKET.* FROM STOKHAREKET "
                          "LEFT JOIN STOK ON STOKHAREKET.STOKKODU = STOK.STOKKODU "
                          "WHERE STOKHAREKET.FISNO %1 AND STOKHAREKET.AYIR = ? ORDER BY STOKHAREKET.ID")
        .arg(numberTest);
}

} // namespace

std::optional<ReportStatement> listReportLinesStatement(const QString &key, const QVariant &number)
{
    const ListReport *report = findReport(key);
    if (!report || report->lines == Lines::None)
        return std::nullopt;
    // The voucher number is bound as text whatever its QVariant type.
    ReportStatement statement{linesSql(*report, QStringLiteral("= ?")), {number.toString()}};
    if (report->lines == Lines::Movements)
        statement.values << report->origin;
    return statement;
}

QString listReportSelection(const QString &key, const ReportRequest &request)
{
    // The stock value selection is the report date in quotes as dd-MM-yyyy; depot movements shows
    // the depot, "Hepsi" when none, and the date range; other reports have no selection text.
    if (key == keys::stockValueReport())
        return QStringLiteral("'%1'").arg(orToday(request.date).toString(QStringLiteral("dd-MM-yyyy")));
    if (key == keys::depotMovementsReport())
        return QStringLiteral("Depo Kodu: %1  / Tarih:%2 %3")
            .arg(request.depot.isEmpty() ? QStringLiteral("Hepsi") : request.depot,
                 orToday(request.from).toString(QStringLiteral("dd.MM.yyyy")), orToday(request.to).toString(QStringLiteral("dd.MM.yyyy")));
    return {};
}

DatasetList listReportPrintDatasets(const Connection &books, const QString &key, const ReportRequest &request, const QStringList &fields,
                                    const QVector<QVector<QVariant>> &rows, const QString &filterText)
{
    const ListReport &report = reportOf(key);
    DatasetList datasets = listPrintDatasets(books, report.dataset, fields, rows, filterText, listReportSelection(key, request));
    if (report.lines == Lines::None)
        return datasets;

    // The lines of the vouchers shown: those of every voucher the request's conditions keep, then
    // only the ones the rows hold (the grid may show fewer).
    Dataset &vouchers = datasets.back();
    // Voucher numbers are compared as strings here and in the loop below, so both sides take the
    // same form.
    const int numberField = vouchers.fieldIndex(QStringLiteral("FISNO"));
    QSet<QString> shown;
    for (const DataRow &row : vouchers.rows)
        shown.insert(row.values.value(numberField).toString());
    // Built without a sort: only the condition and its values go into the subquery.
    const BuiltFilter filter = buildFilter(books.dialect(), listReportFields(key), request.conditions);
    // The subquery reads the main table alone; the filter names only that table's columns,
    // qualified by its name, so they resolve here as well.
    const QString vouchersKept =
        QStringLiteral("SELECT %1.FISNO FROM %1 WHERE (1=1)%2")
            .arg(report.table, filter.condition.isEmpty() ? QString() : QStringLiteral(" AND ") + filter.condition);
    QVariantList values = filter.values;
    if (report.lines == Lines::Movements)
        values << report.origin; // AYIR comes after the voucher numbers
    // Reads the lines of every voucher the conditions keep, into a dataset named QICI, before
    // narrowing them to the shown ones.
    const Dataset all = rowsOf(books, QStringLiteral("QICI"), {linesSql(report, QStringLiteral("IN (%1)").arg(vouchersKept)), values});
    Dataset kept{all.name, all.fields, {}};
    // kept's fields gain TASINIRKODU, so each kept row gets its dotted stock code appended to
    // match.
    kept.fields << QStringLiteral("TASINIRKODU");
    const int lineNumber = all.fieldIndex(QStringLiteral("FISNO"));
    const int stockCode = all.fieldIndex(QStringLiteral("STOKKODU"));
    for (const DataRow &row : all.rows)
        if (shown.contains(row.values.value(lineNumber).toString())) {
            kept.rows.push_back(row);
            kept.rows.back().values << dottedStockCode(row.values.value(stockCode).toString());
        }
    // nestDetail runs before kept is pushed, while vouchers, a reference into datasets, is used
    // before the list grows.
    nestDetail(vouchers, QStringLiteral("FISNO"), kept, QStringLiteral("FISNO"));
    datasets.push_back(std::move(kept));
    return datasets;
}

Dataset listReportRows(const Connection &books, const QString &key, const ReportRequest &request)
{
    const ListReport &report = reportOf(key);
    // Only a stock value request with no condition and no sort takes stockValueRows; any condition
    // or sort goes through the built statement so the filter applies.
    if (key == keys::stockValueReport() && request.conditions.empty() && request.sortField.isEmpty())
        return stockValueRows(books, report.dataset, orToday(request.date), request.depot, request.stock);
    return rowsOf(books, report.dataset, listReportStatement(books.dialect(), key, request));
}

std::optional<DatasetList> listReportDatasets(const Connection &books, const QString &key, const ReportRequest &request)
{
    if (!findReport(key))
        return std::nullopt;
    Dataset rows = listReportRows(books, key, request);
    QVector<QVector<QVariant>> values;
    values.reserve(int(rows.rows.size()));
    // Row values are moved out, leaving rows.rows without values; rows.fields is still passed
    // below.
    for (DataRow &row : rows.rows)
        values << std::move(row.values);
    // The print heading gets describeFilter's wording of the conditions and sort.
    return listReportPrintDatasets(books, key, request, rows.fields, values,
                                   describeFilter(request.conditions, request.sortField, request.sortDescending));
}

} // namespace stokdepo::reports
