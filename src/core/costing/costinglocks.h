#pragma once

#include <QStringList>

namespace stokdepo {

class Connection;

// Costing reads the lots and issue lines of a stock code and writes what it drew; two workstations
// doing that for the same code at once would draw the same lot twice. These locks make such work
// wait for each other on a server database, and hold until the transaction ends:
// - every piece of work on some stock codes (a voucher save, an opening entry, a code change, the
//   costing of some codes) takes the full-run lock shared, then one lock per stock code, always in
//   the same order, so two of them never wait for each other in a circle;
// - a full re-costing takes the full-run lock exclusively: it waits for the work in progress and
//   everything after waits for it.
// Take them before reading anything the writes depend on. A lock not granted within the
// connection's lock timeout throws DbError::Kind::Locked. SQLite needs none: its write transaction
// (BEGIN IMMEDIATE) already admits one writer at a time. Both throw std::logic_error outside a
// transaction, where the locks would end with the statement.
void lockStockCodesForCosting(const Connection &books, const QStringList &stockCodes);
void lockAllForCosting(const Connection &books);

} // namespace stokdepo
