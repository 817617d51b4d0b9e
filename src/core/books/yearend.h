#pragma once

#include "core/auth/users.h"
#include "core/settings/settings.h"

#include <QDate>
#include <QString>

#include <vector>

namespace stokdepo {
class Connection;
}

namespace stokdepo::reports {
struct UserReportSettings;
}

namespace stokdepo::books {

// What a depot holds of a stock code at the end of a day, lot by lot: each open part of a receipt at
// its own price, and stock that came by transfer at the price it came in at.
struct RemainingLot {
    QString stockCode;
    QString depot;
    double quantity = 0;
    double price = 0;
};

// The lots every depot holds at the end of `closing`, from the movement lines dated on or before it,
// first in, first out: an issue draws from its depot's receipts dated on or before it, oldest first
// (as the costing does), then from what came into the depot by transfer, oldest first; an issue
// that found nothing yet is drawn from what comes in later. Ordered by stock code, depot, then the
// order the lots would be drawn. The quantities add up to each stock and depot's balance. A depot
// that issued more than it received makes a Refusal naming the stock codes and depots.
std::vector<RemainingLot> remainingLots(const Connection &books, const QDate &closing);

struct YearEndResult {
    QString companyName;
    int stockCards = 0;
    int openingLines = 0;
    double value = 0; // the sum of quantity x price of the opening lines
};

// The new working year: creates the company `newDatabase` for `newYear` under the name of the
// company whose books are `fromDatabase` (registered in the company list), with a copy of the
// institution row, the account plan and its level names, the stock cards and their attributes, the
// depots, persons, suppliers and report layouts (with their numbers, which name the layout files),
// and one opening entry ("DEVIR", dated 1 January) per remaining lot of 31 December of the year
// before. Users live in the company list and keep their access. All or nothing: when anything fails
// the new database and its company-list row are gone again. Needs the administrator's right; refuses
// a year not after the old company's, a target that exists and a depot that issued more than it had.
// On PostgreSQL `reportRole`, when given and set up, may read the new books.
YearEndResult rollOverYear(const Connection &companyList, const ConnectionSettings &settings, const QString &fromDatabase, int newYear,
                           const QString &newDatabase, const Rights &rights, const reports::UserReportSettings *reportRole = nullptr);

// The name proposed for the new year's database: the old name with its year replaced
// ("kurum2026" -> "kurum2027"), else the old name and the new year ("stok" -> "stok_2027").
QString proposedDatabaseName(const QString &oldDatabase, int oldYear, int newYear);

} // namespace stokdepo::books
