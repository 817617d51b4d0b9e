#pragma once

#include "core/costing/costing.h"

namespace stokdepo {

class Connection;

// The price maintenance commands: each runs over every stock card in one transaction.

// SFIYAT := the unit price of the card's latest receipt line by date (opening entries count), 0 when
// it has none or that line has no price.
void updateLastPurchasePrices(Connection &books);

// AFIYAT := the plain mean of FIYAT over the card's lines received into depot "01", rounded to three
// decimals; 0 when there are none. Lines without a price are left out of the mean.
void updateAveragePurchasePrices(Connection &books);

// Re-costs every issue line first in, first out (the "weighted average cost table" command).
CostingResult recostAllIssues(Connection &books, const CostingProgress &progress = {});

} // namespace stokdepo
