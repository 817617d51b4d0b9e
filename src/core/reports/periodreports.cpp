#include "core/reports/periodreports.h"

namespace stokdepo::reports {

std::vector<ReportKeyInfo> periodReportKeys() { return {}; }

std::optional<DatasetList> periodReportDatasets(const Connection &, const QString &, const ReportRequest &) { return std::nullopt; }

} // namespace stokdepo::reports
