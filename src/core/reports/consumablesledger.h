#pragma once

#include "core/reports/dataset.h"

#include <QString>

namespace stokdepo {
class Connection;
}

// The consumables ledger ("Tüketim Malzeme Defteri"): for each stock card with movements, its
// receipts, its issues with the receiving person, and the two together in date order with the running
// balance.
//
// A transfer between two depots of the same books is internal: over the whole spending unit it is
// neither a receipt nor an issue. Restricted to one depot, a transfer into it is a receipt and one out
// of it an issue of that depot.
namespace stokdepo::reports {

struct LedgerFilter {
    QString depot;       // empty: the whole spending unit
    QString stockPrefix; // stored stock code prefix; empty: every card
    QString namePrefix;  // stock name prefix (Turkish case folding); empty: every card
};

// "DMQT_DEF": the stock cards (every STOK column) that have a movement of the filter, by stock code.
// Each row carries, nested:
//   "DMGIRIS"  its receipt lines (every STOKHAREKET column), by date;
//   "DMCIKIS"  its issue lines with STOKKODU, CDEPO, ADET, TUTAR, ISLEM, SICIL_NO, FISNO, TARIH,
//              FIYAT, DURUM, TALAN, AYIR and the receiving person's T_ADI, UNVAN, TCNO, by date;
//   "QDEFTER"  both in date order (receipts of a day before its issues): TARIH, FISNO, ISLEM,
//              GIRENADET, GIRENFIYAT, GIRENTUTAR, CIKANADET, CIKANFIYAT, CIKANTUTAR, KALANADET,
//              KALANTUTAR (the running balance), T_ADI, UNVAN, TCNO.
// Each card row also carries the totals GIRENADET, GIRENTUTAR, CIKANADET, CIKANTUTAR, KALANADET and
// KALANTUTAR, and TASINIRKODU (the code dotted by level).
Dataset consumablesLedger(const Connection &books, const LedgerFilter &filter);

// The same cards and lines under the names the data module's templates use: "DMQDTD" (the cards)
// with "DMQG" (receipts with the supplier's UNVANI) and "DMQC" (issues with the card's STOKALT
// details and the receiving person) nested.
Dataset ledgerCardsWithDetails(const Connection &books, const LedgerFilter &filter);

} // namespace stokdepo::reports
