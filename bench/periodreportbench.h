#pragma once

#include <QTextStream>

namespace stokdepo {
class Connection;
}

namespace stokdepo::bench {

// Times the period reports on the generated books over their latest year: in/out/remaining, the
// management account table, the refill of a depot's count sheet, and the consumables ledger of one
// card. `scan` is one full scan of the movement lines measured in the same run.
void measurePeriodReports(Connection &books, int runs, double scan, QTextStream &out);

} // namespace stokdepo::bench
