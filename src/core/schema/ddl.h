#pragma once

#include "core/db/dialect.h"
#include "core/schema/schema.h"

#include <QStringList>

namespace stokdepo {

class Connection;

// CREATE statements for a schema on one engine. Names stay unquoted: PostgreSQL folds them to lower
// case, so the program's statements, written in either case, find them on both engines.
QStringList createTableStatements(const Table &table, const Dialect &dialect);
QString createViewStatement(const View &view);
// CREATE INDEX for one index of `table`, whatever engine it is meant for.
QString createIndexStatement(const Table &table, const Index &index);
// Whether `index` is made on the engine of `dialect`.
bool madeOn(const Index &index, const Dialect &dialect);

// Whether a table or view of that name exists in the connection's database.
bool relationExists(const Connection &connection, const QString &name);
// The column names of a table as the database reports them (PostgreSQL: lower case).
QStringList existingColumns(const Connection &connection, const QString &table);

} // namespace stokdepo
