#pragma once

#include "core/settings/settings.h"

#include <QString>

namespace stokdepo {

struct DemoResult {
    bool created = false; // false: the demo was already there and nothing was written
    QString message;      // what was done, in Turkish, for the command line
};

// What the demo does with a company list that already has users: the user demo / demo (every right,
// a known password) never goes into such a list.
enum class DemoUser {
    RefuseUsedList,     // refuse (DbError) and change nothing
    NeverAddToUsedList, // add the demo company only; its users sign in to it
};

// Creates, when missing, the company-list database with user "demo" / password "demo" (every right)
// and the company "Demo Kurum" for `year`, filled with a believable year of store-room work.
// Running it again when the demo exists changes nothing.
DemoResult createDemoCompany(const ConnectionSettings &settings, int year, DemoUser usedList = DemoUser::RefuseUsedList);

} // namespace stokdepo
