#pragma once

#include "core/reports/dataset.h"
#include "core/vouchers/numbering.h"

#include <QString>

namespace stokdepo {
class Connection;
}

// What a printed voucher shows beyond its stored columns: the official wording of its kind, the
// Taşınır Kodu with dots, and an exit's rows per lot price.
namespace stokdepo::reports {

// "150010118" -> "150.01.01.18": the three-digit account, then two digits per level (a last odd
// digit stands alone). Codes that are not all digits, or shorter than four, print as they are.
QString dottedStockCode(const QString &code);

// The kind of transaction as the official form words it: "Satın Alma", "Devir Alınan", "Tüketime
// Çıkış", "Devir Çıkışı" (an exit into another depot), ... An unknown stored kind prints as stored.
QString transactionKindWording(VoucherKind kind, const QString &storedKind, bool intoAnotherDepot);

// The lines of exit vouchers with one row per lot price: a line drawn (CIKISLOT) from lots at
// different prices becomes one row per price, each with the quantity drawn at that price, the
// price, and its amount and VAT to the kuruş, so quantity x price = amount on every row. A line
// the draws do not cover, drawn at one price, or whose stored amounts are not the sums of those
// rows (books not yet re-costed), stays one row as stored.
Dataset linesPerLotPrice(const Connection &books, const Dataset &lines);

} // namespace stokdepo::reports
