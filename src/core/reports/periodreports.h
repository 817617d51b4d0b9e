#pragma once

#include "core/reports/dataset.h"
#include "core/reports/reportrequest.h"

#include <optional>

namespace stokdepo {
class Connection;
}

// The period reports: totals of a date range, in/out/remaining, the handover and count reports, the
// consumables ledger and the management account table.
namespace stokdepo::reports {

namespace keys {
inline QString movementTotals() { return QStringLiteral("SCARITOPLA"); }
inline QString inOutRemaining() { return QStringLiteral("GIRISCIKISKALAN"); }
inline QString issueTotals() { return QStringLiteral("CARITOPLALISTE"); }
inline QString receiptTotals() { return QStringLiteral("STOKTOPLAGIRIS"); }
inline QString handover() { return QStringLiteral("DEVIRTESLIM"); }
inline QString count() { return QStringLiteral("AMBARSAYIMTUT"); }
inline QString consumablesLedger() { return QStringLiteral("TUKETIMDEFTER"); }
inline QString managementAccount() { return QStringLiteral("HARBIRIMTAS"); }
} // namespace keys

// The keys this file serves, with their parameters.
std::vector<ReportKeyInfo> periodReportKeys();
// The datasets of `key` for `request`, or nothing when `key` is not one of periodReportKeys().
//
// Totals (SCARITOPLA, GIRISCIKISKALAN, CARITOPLALISTE, STOKTOPLAGIRIS): "QSTOKTOP" and its totals
// "QSTOKTOPTOPLAM" for --from/--to and --depot; SCARITOPLA takes the direction from a condition DURUM = GIRIS or CIKIS (both without).
// Handover and count (DEVIRTESLIM, AMBARSAYIMTUT): "QDEVIR" / "QSAYIM" of --depot as stored, or with
// --date a fresh sheet from the books on that date (not stored).
// TUKETIMDEFTER: "DMQT_DEF" and "DMQDTD" with their details for --depot and --stock (a code prefix),
// "DMQISIM", and for one card "DMQS_HARE" and "DMQS_EKLER".
// HARBIRIMTAS: "QSAYIM" with "QALT" nested, and "QHESAPTOP", for --from/--to.
// Every key also gets "DMTBLBASLIK", "DMSIRKET" and "dmADOTDEPO" (the chosen depot, or every depot).
std::optional<DatasetList> periodReportDatasets(const Connection &books, const QString &key, const ReportRequest &request);

// One row named `name` with the sum of every ADET and TUTAR field of `rows` (GIRENADET, KALANTUTAR,
// ...) and SATIRSAYISI, the number of rows: the totals line a template prints under a table.
Dataset totalsDataset(const Dataset &rows, const QString &name);

// The depot rows "dmADOTDEPO": the depot `code`, or every depot when it is empty.
Dataset depotsDataset(const Connection &books, const QString &code);

} // namespace stokdepo::reports
