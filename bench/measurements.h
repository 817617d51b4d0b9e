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

// Prints one timing: its name, milliseconds and target.
using ReportTiming = std::function<void(const QString &name, double ms, const QString &target)>;

// The list reports, the stock value and the depot movements (reportmeasurements.cpp).
void measureListReports(Connection &books, int runs, const ReportTiming &report);

} // namespace stokdepo::bench
