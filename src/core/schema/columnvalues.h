#pragma once

#include "core/schema/schema.h"

#include <QVariant>
#include <QVariantMap>

namespace stokdepo {

// One row of a table as forms, stores and writers hand it about: column -> value, column names in
// the schema's spelling.
using Record = QVariantMap;

// Whether the server fills the column (it is never written).
bool isIdentityColumn(const Column &column);

// `value` as `column` stores it: a number or a Turkish number text as the column's number type, a
// date as a date, anything else as text; null, blank texts and invalid dates as a NULL of the
// column's type.
// A text that is no number for a number column is refused with the column as the field to focus.
QVariant storedValue(const Column &column, const QVariant &value);

// A NULL of the column's type (PostgreSQL wants typed parameters).
QVariant typedNull(const Column &column);

// A value read from the database typed by its column (SQLite keeps dates as ISO text); unchanged
// when `column` is null.
QVariant readValue(const Column *column, const QVariant &value);

} // namespace stokdepo
