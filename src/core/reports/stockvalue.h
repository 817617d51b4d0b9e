#pragma once

#include "core/reports/dataset.h"
#include "core/reports/filterbuilder.h"

#include <QDate>

#include <vector>

namespace stokdepo {
class Connection;
class Dialect;
} // namespace stokdepo

// The stock value report: per depot and stock, what came in up to a date minus what went out up to
// it, the plain average of the unit prices of every line into the depot, and the card's last
// purchase price, in the order of the account plan.
namespace stokdepo::reports {

// The report as one statement, up to its WHERE: for a filter of the user's over stockValueFields().
// Binds the date twice.
QString stockValueSelect(const Dialect &dialect);
QString stockValueOrder(const Dialect &dialect);
std::vector<ReportField> stockValueFields();

// The rows stockValueSelect() gives without a filter, for every depot or `depot`, every stock or
// `stock`, as dataset `name`: the two sides summed by the engine in one grouped pass each, put
// together and ordered here. KALAN and FIYAT are rounded as PostgreSQL's ROUND does on both engines.
Dataset stockValueRows(const Connection &books, const QString &name, const QDate &date, const QString &depot, const QString &stock);

} // namespace stokdepo::reports
