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
};

} // namespace stokdepo::bench
