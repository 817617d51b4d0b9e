#pragma once

#include <QString>

namespace stokdepo {

class Connection;

// Quantities closer than this count as equal: a lot whose open quantity falls below it is used up.
inline constexpr double kQuantityEpsilon = 1e-9;

enum class LotOrder { OldestFirst = 0, NewestFirst = 1 };

// What it costs to take `quantity` of `stockCode` out of the open lots (rows of STOKHAREKET with
// DURUM = `direction` and E_CIKAN < ADET), walked by date (then ID) in `order`. `depot` limits
// receipt lots ("GIRIS") to those received into it; empty takes every depot. Answers the average
// unit price of what was drawn, weighted by quantity, or 0 when the open lots do not cover the whole
// quantity (or it is 0). A null price counts as 0. With `record`, each lot drawn from gets its
// E_CIKAN raised by what was taken — also when the lots fall short, where those read are closed.
// Runs in the caller's transaction; double precision throughout.
double LotCost(const Connection &books, const QString &direction, const QString &stockCode, bool record, const QString &depot,
               double quantity, LotOrder order = LotOrder::OldestFirst);

} // namespace stokdepo
