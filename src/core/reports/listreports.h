#pragma once

#include "core/reports/dataset.h"
#include "core/reports/filterbuilder.h"
#include "core/reports/reportrequest.h"

#include <optional>

namespace stokdepo {
class Connection;
class Dialect;
} // namespace stokdepo

// The list reports: movement, voucher and stock card lists, the stock value and the depot movements.
namespace stokdepo::reports {

namespace keys {
inline QString exitVouchersReport() { return QStringLiteral("CIKISRAPOR"); }
inline QString entryVouchersReport() { return QStringLiteral("GIRISRAPOR"); }
inline QString requestVouchersReport() { return QStringLiteral("ISTEKRAPOR"); }
inline QString stockCardsReport() { return QStringLiteral("STOKRAPOR"); }
inline QString generalMovementsReport() { return QStringLiteral("TUMSTOKHAREKET"); }
inline QString stockValueReport() { return QStringLiteral("STOKDEGER"); }
inline QString depotMovementsReport() { return QStringLiteral("DEPORAPOR"); }
} // namespace keys

// The keys this file serves, with their parameters.
std::vector<ReportKeyInfo> listReportKeys();
// The datasets of `key` for `request`, or nothing when `key` is not one of listReportKeys():
// the shared datasets (the conditions as `secenek`, the report's selection as `secenek2`) and the
// report's rows under listReportDataset(key); the voucher lists also their lines as "QICI", nested
// under each voucher and at the top level.
std::optional<DatasetList> listReportDatasets(const Connection &books, const QString &key, const ReportRequest &request);

// What templates read the rows of `key` as: "QI_RAP" (voucher and stock card lists), "QG_S_H"
// (general movements), "QDEGER" (stock value), "QD_S_H" (depot movements).
QString listReportDataset(const QString &key);

// The fields of `key` a filter may name: the main table's own columns for the lists, the
// report's columns for the stock value. Empty for a key that is not a list report.
std::vector<ReportField> listReportFields(const QString &key);

// The statement of `key` for `request`: its own parameters (date, period, depot, stock) and the
// filter's conditions and sort (buildFilter), every value bound. Throws FilterRefusal for a filter
// the report cannot take and std::logic_error for a key that is not a list report.
ReportStatement listReportStatement(const Dialect &dialect, const QString &key, const ReportRequest &request);

// The rows of `key` for `request`, as the statement gives them (the stock value without a filter
// is put together in code, see stockValueRows). Throws as listReportStatement does.
Dataset listReportRows(const Connection &books, const QString &key, const ReportRequest &request);

// The lines of voucher `number` for the voucher lists ("QICI": an exit's or an entry's movement
// lines told apart by AYIR, a request's lines whose card exists); nothing for the other keys.
std::optional<ReportStatement> listReportLinesStatement(const QString &key, const QVariant &number);

// `secenek2` of the print: the stock value's date as 'DD-MM-YYYY', the depot movements' "Depo Kodu:
// K  / Tarih:start end"; empty for the lists.
QString listReportSelection(const QString &key, const ReportRequest &request);

// The datasets of a print of `rows` (what the form's grid shows, `filterText` its filter as the
// grid words it), with the lines of those vouchers for the voucher lists.
DatasetList listReportPrintDatasets(const Connection &books, const QString &key, const ReportRequest &request, const QStringList &fields,
                                    const QVector<QVector<QVariant>> &rows, const QString &filterText);

} // namespace stokdepo::reports
