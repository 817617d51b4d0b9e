#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace stokdepo {

class Connection;

// What a costing run changed.
struct CostingResult {
    int stockCodes = 0;     // stock codes walked
    int linesRepriced = 0;  // issue lines whose price (and amounts) changed
    int lotsChanged = 0;    // receipt lines whose consumed quantity (E_CIKAN) changed
    int drawsRewritten = 0; // issue lines whose trace of draws was rewritten
    int headersUpdated = 0; // exit voucher headers whose totals changed
};

// Called now and then during a long run: (stock codes done, stock codes in all).
using CostingProgress = std::function<void(int done, int total)>;

// Re-costs every issue line of the given stock codes first in, first out, in one transaction (or the
// caller's):
// - each receipt line (DURUM 'GIRIS', opening entries included) is a lot of its receiving depot;
// - issue lines (DURUM 'CIKIS') are walked by date, then ID; each draws its quantity from the open
//   lots of its issuing depot dated on or before it, oldest first (then by ID);
// - a line the lots cover gets the drawn average as its price; its amount and VAT are summed over
//   its lot prices: (quantity drawn at that price x price) rounded to the kuruş (money.h), and the
//   VAT of that part, rounded; a line they do not cover gets the
//   price of the latest movement into that depot (or keeps its own when there is none), and its
//   shortfall stays visible in CIKISLOT;
// - E_CIKAN of every lot becomes what was drawn from it; CIKISLOT records each draw;
// - exit voucher headers whose lines changed get their totals and the total in words again.
// Only rows whose values change are written, so a second run changes nothing.
// The codes are locked against other workstations for the transaction (costinglocks.h), the full
// run locks every code; a lock not granted in time throws DbError::Kind::Locked.
CostingResult CikislariDuzenle(Connection &books, const QString &stockCode);
CostingResult recostStockCodes(Connection &books, const QStringList &stockCodes);
// The same after a change that only adds or removes issue lines leaving `depot` for no other depot
// (an exit voucher's save or removal; `removedIssues` the IDs of the lines it deleted): only the
// lines into and out of `depot` are read, walked and written, as the other depots' lots do not move.
// A code whose walk there could reach the other depots (a line the lots do not cover, or a transfer
// out of `depot` whose price moves) is read and walked whole. Trace rows of lines removed earlier
// without a costing are left to a run over the whole code. An empty `depot`: recostStockCodes.
CostingResult recostStockCodesOfDepot(Connection &books, const QStringList &stockCodes, const QString &depot,
                                      const std::vector<int> &removedIssues);
// The same for every stock code.
CostingResult ButunCikislariDuzenle(Connection &books, const CostingProgress &progress = {});

} // namespace stokdepo
