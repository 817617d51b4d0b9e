#pragma once

#include <QDate>

namespace stokdepo {

class Connection;

// What the demo books were filled with.
struct DemoCounts {
    int cards = 0;    // stock cards
    int entries = 0;  // entry vouchers (STOKFIS)
    int exits = 0;    // exit vouchers (CSTOKFIS)
    int requests = 0; // request vouchers (ISTEKFIS)
};

// Fills the empty books of the demo company with a made-up year of store-room work: account plan,
// level names, depots, persons, suppliers, the institution, stock cards, opening entries and the
// year's vouchers, nothing dated after `lastDay`. The data comes from a fixed-seed generator, so the
// same year and last day always give the same books. The caller holds the transaction.
DemoCounts fillDemoBooks(const Connection &books, int year, const QDate &lastDay);

} // namespace stokdepo
