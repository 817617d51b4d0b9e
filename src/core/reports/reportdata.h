#pragma once

#include "core/common/refusal.h"

#include "core/reports/dataset.h"
#include "core/reports/reportrequest.h"
#include "core/vouchers/numbering.h"

#include <QString>
#include <QStringList>

namespace stokdepo {
class Connection;
}

// The datasets each printed document hands its template, under the names templates bind to.
namespace stokdepo::reports {

// Report keys whose forms exist now.
namespace keys {
inline QString entryVoucher() { return QStringLiteral("STOKGIRISFIS"); }
inline QString exitVoucher() { return QStringLiteral("STOKCIKISFIS"); }
inline QString requestVoucher() { return QStringLiteral("ISTEKFIS"); }
inline QString stockList() { return QStringLiteral("STOKLISTE"); }
inline QString supplierList() { return QStringLiteral("SATICILISTE"); }
} // namespace keys

// What every print carries: "DMTBLBASLIK" (headingDataset) and "DMSIRKET" (the institution row
// with the names and titles of its signatories).
DatasetList sharedDatasets(const Connection &books, const QString &filterText = QString(), const QString &selection = QString());

// The report key of a voucher kind ("STOKGIRISFIS", "STOKCIKISFIS", "ISTEKFIS").
QString reportKeyOf(VoucherKind kind);
// Dataset names of a voucher kind's header ("DMQSFYAZ", "DMQCSFYAZ", "DMISYAZ") and lines
// ("DMQSTOKHARE", "DMQSTOKHARE", "DMISTEKHARE").
QString headerDatasetOf(VoucherKind kind);
QString linesDatasetOf(VoucherKind kind);

// Everything the print of voucher `number` needs: the shared datasets; the header row with its
// looked-up names, GTOPLAMYAZI (the grand total in words, entry and exit) and, nested, its lines
// and its depot ("dmADOTDEPO": the receiving depot of an entry, the issuing depot of an exit, the
// requesting unit of a request); the lines again at the top level; and every depot as
// "dmADOTDEPO". Throws Refusal when there is no such voucher.
DatasetList voucherPrintDatasets(const Connection &books, VoucherKind kind, const QString &number);

// What a list form prints: the shared datasets with `filterText` (the grid's DataGrid::filterText())
// as `secenek`, and the rows the user sees in its grid, in the order shown, as `datasetName`
// ("dmSTOK", "DMHESAP", "DMADOTSATICI", ...).
DatasetList listPrintDatasets(const Connection &books, const QString &datasetName, const QStringList &fields,
                              const QVector<QVector<QVariant>> &rows, const QString &filterText, const QString &selection = QString());

// The stock cards with their account names and TASINIRKODU (the code with dots by level,
// "150.01.01.18"), as "dmSTOK", ordered by account and stock code.
Dataset stockCardsDataset(const Connection &books);
// The account plan ("DMHESAP"), ordered by code.
Dataset accountsDataset(const Connection &books);
// The suppliers ("DMADOTSATICI"), ordered by code.
Dataset suppliersDataset(const Connection &books);

// The datasets a key prints for `request`: a voucher by its number for the voucher keys, every row
// for the lists (with the shared datasets), and the list and period reports with their own
// parameters. Throws Refusal for a key that cannot be printed this way, or a voucher key without a
// number.
DatasetList datasetsForKey(const Connection &books, const QString &key, const ReportRequest &request);
inline DatasetList datasetsForKey(const Connection &books, const QString &key, const QString &number = QString())
{
    ReportRequest request;
    request.number = number;
    return datasetsForKey(books, key, request);
}
// Every key datasetsForKey knows, with its title and parameters.
std::vector<ReportKeyInfo> reportKeyCatalog();
// The keys datasetsForKey knows.
QStringList printableKeys();

} // namespace stokdepo::reports
