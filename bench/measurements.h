#pragma once

#include "benchoptions.h"

#include <QTextStream>

namespace stokdepo::bench {

// Measures the hot operations on a generated database and prints medians, each with its ratio to
// one full scan of the movement lines measured in the same run.
void measure(const Options &options, QTextStream &out);

} // namespace stokdepo::bench
