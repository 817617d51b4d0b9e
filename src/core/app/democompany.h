#pragma once

#include "data/settings.h"

#include <QString>

namespace stokdepo {

struct DemoResult {
    bool created = false; // false: the demo was already there and nothing was written
    QString message;      // what was done, in Turkish, for the command line
};

// Creates, when missing, the company-list database with user "demo" / password "demo" (every right)
// and the company "Demo Kurum" for `year`, filled with a believable year of store-room work.
// Running it again when the demo exists changes nothing.
DemoResult createDemoCompany(const ConnectionSettings &settings, int year);

} // namespace stokdepo
