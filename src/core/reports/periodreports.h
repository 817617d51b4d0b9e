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

// The keys this file serves, with their parameters.
std::vector<ReportKeyInfo> periodReportKeys();
// The datasets of `key` for `request`, or nothing when `key` is not one of periodReportKeys().
std::optional<DatasetList> periodReportDatasets(const Connection &books, const QString &key, const ReportRequest &request);

} // namespace stokdepo::reports
