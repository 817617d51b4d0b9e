#pragma once

#include <QStringList>

namespace stokdepo {

class Connection;

// Running totals of the movement lines per depot and stock, kept by PostgreSQL itself, so that the
// balance of every stock in every depot is read from one row per pair instead of summed over every
// line (a million lines took the server over a second, too long for the stock value list).
//
// `DEPOSTOKTOPLAM` holds, per receiving or issuing depot (`DEPO`) and stock code of the lines that
// have one:
//   SATIR   the lines into or out of the depot (a pair with none left is no pair any more),
//   GIREN   the quantity received, CIKAN the quantity issued (lines with a date),
//   FTOPLAM the sum of the unit prices received, FSAYI how many of them there are (FIYAT not null).
// Triggers on `STOKHAREKET` keep it: inserted and deleted lines per statement, changed lines per
// row, and only when a changed column counts (a costing run rewrites the issue prices it does not
// hold, and a transfer's price, which it does). Whoever writes the lines, whichever workstation,
// the totals move in the same transaction. SQLite books have none: summing there is fast enough.

// Whether the books keep the totals (PostgreSQL books of this schema).
bool keepsDepotStockTotals(const Connection &books);

// Makes the table, its triggers and their functions (those present are replaced), then fills the
// table from the lines. Runs in the caller's transaction; writers wait until it commits. Nothing on SQLite.
void installDepotStockTotals(Connection &books);

// Fills the table anew from the lines, in the caller's transaction, with writers held off.
void rebuildDepotStockTotals(Connection &books);

// The pairs whose totals differ from the lines' sums ("01 / 1500100001: GIREN 10 ≠ 12"); empty when
// they agree. Empty on books without totals.
QStringList depotStockTotalsDifferences(const Connection &books);

} // namespace stokdepo
