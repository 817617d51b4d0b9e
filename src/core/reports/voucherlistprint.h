#pragma once

#include "core/reports/dataset.h"
#include "core/vouchers/numbering.h"
#include "core/vouchers/voucherlist.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace stokdepo {
class Connection;
}

// What the voucher lists print: the headers the user sees and, for entries and exits, their lines.
namespace stokdepo::reports {

// The report key of the list of `kind`: "STOKGIRISLISTE", "CIKISLISTE", "ISTEKLISTE".
QString voucherListReportKey(VoucherKind kind);
// The dataset of the list's headers: "DMQSTOKFISI", "DMQCSTOKFISI", "DMISTEKFISI".
QString voucherListDataset(VoucherKind kind);
// The lines of the listed entry or exit vouchers: "tic".
QString voucherListLinesDataset();
// The one row of the list's totals: "LISTETOPLAM".
QString voucherListTotalsDataset();

// Everything the print of a voucher list needs: the shared datasets with `filterText` (the grid's
// filter, as `secenek`) and `selection` (the month shown, as `secenek2`); the header rows the user
// sees (`fields`, `rows`, in the order shown) as voucherListDataset(kind); and for entries and exits
// "tic": the movement lines of those vouchers (their direction, every origin) with STOKADI and
// TASINIRKODU, nested under each header row and again at the top level in the order of the headers;
// and "LISTETOPLAM", one row: FISSAYISI (how many vouchers are shown) and, for entries and exits, the
// sums of their TUTAR, TUTARKDV and GTOPLAM to the kuruş.
DatasetList voucherListPrintDatasets(const Connection &books, VoucherKind kind, const QStringList &fields,
                                     const QVector<QVector<QVariant>> &rows, const QString &filterText, const QString &selection);

// The same for every voucher of `kind` the list would read for `period` (all of them when there is
// none), in the list's order, with no filter: the print without the desktop program. `selection`
// names the period.
DatasetList voucherListPrintDatasets(const Connection &books, VoucherKind kind, const std::optional<DatePeriod> &period);

// The kind whose list prints under report key `key`; nothing for another key.
std::optional<VoucherKind> voucherListKindOfKey(const QString &key);

} // namespace stokdepo::reports
