#pragma once

#include "benchoptions.h"

#include <QTextStream>

namespace stokdepo::bench {

// Builds a company database of the given size: stock cards under a few accounts, depots, and years
// of entry and exit vouchers (about 45 % receipt lines, 50 % issue lines, 5 % transfers) in date
// order, issues never taking more than the depot's lots hold. Issue lines carry the price the stock
// picker would have proposed and the lots are unused, so the first full costing starts from scratch.
// Replaces an existing database of that name only with SQLite; on PostgreSQL the name must be new.
void generate(const Options &options, QTextStream &out);

} // namespace stokdepo::bench
