#pragma once

#include "benchoptions.h"

#include <QString>
#include <QTextStream>

#include <functional>

namespace stokdepo {
class Connection;
}

namespace stokdepo::bench {

// Measures the hot operations on a generated database and prints medians, each with its ratio to
// one full scan of the movement lines measured in the same run.
void measure(const Options &options, QTextStream &out);

// Median milliseconds of `runs` calls of `work` (`prepare` runs before each, untimed); the line
// printed next shows the median CPU time of those calls and their peak memory.
double timed(int runs, const std::function<void()> &work, const std::function<void()> &prepare = {});

// The median CPU time of this process over the calls of the last timed().
double lastTimedCpuMs();

// Prints one timing: its name, milliseconds and target.
using ReportTiming = std::function<void(const QString &name, double ms, const QString &target)>;

// The list reports, the stock value and the depot movements (reportmeasurements.cpp).
void measureListReports(Connection &books, int runs, const ReportTiming &report);

// The period reports over the books' latest year: in/out/remaining, the management account table,
// the refill of the busiest depot's count sheet and the consumables ledger of the busiest card
// (periodreportmeasurements.cpp).
void measurePeriodReports(Connection &books, int runs, const ReportTiming &report);

// The report forms of the "Raporlar" menu and F8: opening each until its grid shows its first rows,
// with its statement timed apart, then a typed filter value, the footer sums, sorts, a scroll and an
// export on the largest grid (formmeasurements.cpp). Needs a QApplication.
void measureReportForms(Connection &books, int runs, const ReportTiming &report);

} // namespace stokdepo::bench
