#pragma once

#include "core/settings/settings.h"

#include <QString>

namespace stokdepo::bench {

// What the command line says: where the database is and how big it should be.
struct Options {
    ConnectionSettings server; // engine, folder or host
    QString database = QStringLiteral("bench");
    int cards = 20000;
    int depots = 20;
    int lines = 1000000;
    int years = 10;
    int runs = 3;
    // "costing": the full scan and the two full costing runs, nothing else; "unchanged": the scan and
    // the full run with nothing to change only (on a database costed before, e.g. for a profiler);
    // "voucher": the scan and the 250-line exit voucher saved with its costing; "reports": the scan
    // and the report statements; "forms": the scan and the report forms.
    QString only;
};

} // namespace stokdepo::bench
