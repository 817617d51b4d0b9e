#pragma once

#include "core/reports/dataset.h"

#include <QDate>
#include <QString>

namespace stokdepo {
class Connection;
}

// Totals of the movement lines over a period: receipts or issues per stock, supplier, depots and day;
// in, out and remaining per depot and stock; issues per stock and issuing depot; receipts per stock,
// supplier and receiving depot. Each answers the dataset "QSTOKTOP". Both period bounds are
// inclusive; an invalid date leaves that side of the period open.
namespace stokdepo::reports {

struct Period {
    QDate from;
    QDate to;

    // The bounds to bind: an open side becomes a date before or after every movement.
    QDate first() const { return from.isValid() ? from : QDate(1900, 1, 1); }
    QDate last() const { return to.isValid() ? to : QDate(9999, 12, 31); }
    bool isWhole() const { return !from.isValid() && !to.isValid(); }
};

// "Stok Raporu Cari Toplamlı": one row per stock, supplier (CARIKODU), receiving and issuing depot,
// direction (DURUM) and day (TARIH), with ADET, TUTAR and FIYAT (TUTAR / ADET of the row). An empty
// `direction` takes receipts and issues ("GIRIS", "CIKIS"); a `depot` keeps the lines it receives or
// issues. Ordered by stock code and day.
Dataset movementTotals(const Connection &books, const Period &period, const QString &direction, const QString &depot);

// "Giriş Çıkış Kalan": per depot and stock, GIRENADET/GIRENTUTAR over the lines the depot received,
// CIKANADET/CIKANTUTAR over those it issued (a transfer is out of one depot and into the other),
// KALANADET = in - out and KALANTUTAR = KALANADET x the card's last purchase price SFIYAT. Ordered by
// depot code, then stock code. Over the whole book (no period) every depot is listed, a depot without
// movements as one row with an empty stock code. A `depot` restricts the rows to that depot.
Dataset inOutRemaining(const Connection &books, const Period &period, const QString &depot);

// "Stok Raporu ( Cikis ) Toplamlı": issue lines per stock and issuing depot (CDEPO), transfers to
// another depot included; a `depot` keeps its own issues.
Dataset issueTotals(const Connection &books, const Period &period, const QString &depot);

// "Stok Raporu ( Giriş / C.Kodu ) Toplamlı": receipt lines per stock, supplier (CARIKODU) and receiving
// depot (GDEPO); a `depot` keeps its own receipts.
Dataset receiptTotals(const Connection &books, const Period &period, const QString &depot);

// secenek2 of these reports: the period as "'01.01.2016' '31.12.2016'".
QString periodText(const Period &period);

} // namespace stokdepo::reports
