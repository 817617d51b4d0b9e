#pragma once

#include "core/reports/dataset.h"
#include "core/reports/reportrequest.h"

#include <optional>

namespace stokdepo {
class Connection;
}

// The list reports: movement, voucher and stock card lists, the stock value and the depot movements.
namespace stokdepo::reports {

// The keys this file serves, with their parameters.
std::vector<ReportKeyInfo> listReportKeys();
// The datasets of `key` for `request`, or nothing when `key` is not one of listReportKeys().
std::optional<DatasetList> listReportDatasets(const Connection &books, const QString &key, const ReportRequest &request);

} // namespace stokdepo::reports
