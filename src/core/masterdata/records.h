#pragma once

#include "core/common/refusal.h"
#include "core/schema/columnvalues.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <stdexcept>

class QSqlQuery;

namespace stokdepo {

class Connection;

// Whether a form starts a new row or changes a stored one.
enum class RecordMode { New, Edit };

namespace records {

// The row of `table` whose `keyColumn` equals `key`, every column typed by the schema (dates as
// QDate, numbers as numbers, empty as null); an empty record when there is none.
Record read(const Connection &books, const QString &table, const QString &keyColumn, const QVariant &key);
// Every column of an executed query's current row, named in the schema's spelling.
Record fromQuery(const QSqlQuery &query);

// Inserts the columns of `values` that `table` has (its identity left to the server) and answers the
// new row's identity. Blank texts are stored as NULL.
int insert(const Connection &books, const QString &table, const Record &values);
// Updates those columns of the row whose identity is `id`.
void update(const Connection &books, const QString &table, const Record &values, int id);

// The name of the identity column of `table` ("ID", "ARTAN").
QString identityColumn(const QString &table);

// A text value with its blanks trimmed away; the empty text for null.
QString text(const Record &record, const QString &column);

} // namespace records

} // namespace stokdepo
