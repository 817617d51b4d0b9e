#include "core/reports/listreports.h"

namespace stokdepo::reports {

std::vector<ReportKeyInfo> listReportKeys() { return {}; }

std::optional<DatasetList> listReportDatasets(const Connection &, const QString &, const ReportRequest &) { return std::nullopt; }

} // namespace stokdepo::reports
