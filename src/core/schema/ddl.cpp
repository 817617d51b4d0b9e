/*
 * Builds CREATE statements for tables, indexes and views from the schema's description, fitting
 * types and checks to the dialect. It also looks up which relations and columns already exist on a
 * connection. createTableStatements joins the definitions from columnDefinition and keeps only the
 * indexes that madeOn accepts for the engine.
 */
#include "core/schema/ddl.h"

#include "core/db/connection.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace stokdepo {

namespace {

QString columnDefinition(const Table &table, const Column &column, const Dialect &dialect)
{
    QString type;
    QStringList checks;
    switch (column.type) {
    // Identity columns return at once and take no default, NOT NULL or check, whatever the column
    // says.
    case ColumnType::Identity: return column.name + QLatin1Char(' ') + dialect.identityColumn();
    case ColumnType::RowId:
        // On SQLite a row id becomes INTEGER PRIMARY KEY, the table's own row id; PostgreSQL gets
        // the dialect's identity column.
        return column.name + (dialect.isSqlite() ? QStringLiteral(" INTEGER PRIMARY KEY") : QLatin1Char(' ') + dialect.identityColumn());
    case ColumnType::Integer: type = QStringLiteral("INTEGER"); break;
    case ColumnType::SmallInt: type = QStringLiteral("SMALLINT"); break;
    case ColumnType::Float: type = dialect.floatType(); break;
    case ColumnType::Date: type = dialect.dateType(); break;
    case ColumnType::Text: type = QStringLiteral("TEXT"); break;
    case ColumnType::Bit:
        // Bit is a SMALLINT held to 0 or 1 by a check.
        type = QStringLiteral("SMALLINT");
        checks << QStringLiteral("CHECK (%1 IN (0, 1))").arg(column.name);
        break;
    case ColumnType::VarChar:
        type = QStringLiteral("VARCHAR(%1)").arg(column.width);
        // SQLite ignores the declared width; a named check refuses an overlong value the same way
        // PostgreSQL does, and its name tells the error handler what went wrong.
        if (dialect.isSqlite())
            checks << QStringLiteral("CONSTRAINT CK_LEN_%1_%2 CHECK (length(%2) <= %3)").arg(table.name, column.name).arg(column.width);
        break;
    }
    // A definition reads name, type, default, NOT NULL, then checks; a VarChar of width 20 on
    // SQLite ends with CONSTRAINT CK_LEN_<table>_<column> CHECK (length(<column>) <= 20).
    QString definition = column.name + QLatin1Char(' ') + type;
    if (!column.defaultValue.isEmpty())
        definition += QStringLiteral(" DEFAULT ") + column.defaultValue;
    if (column.notNull)
        definition += QStringLiteral(" NOT NULL");
    for (const QString &check : checks)
        definition += QLatin1Char(' ') + check;
    return definition;
}

} // namespace

QStringList createTableStatements(const Table &table, const Dialect &dialect)
{
    QStringList parts;
    for (const Column &column : table.columns)
        parts << columnDefinition(table, column, dialect);
    // Each unique column gets its own one-column constraint named UQ_<table>_<column>.
    for (const QString &unique : table.uniqueColumns)
        parts << QStringLiteral("CONSTRAINT UQ_%1_%2 UNIQUE (%2)").arg(table.name, unique);

    QString create = QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(table.name, parts.join(QStringLiteral(",\n  ")));
    // Fill factor is a PostgreSQL storage option, so it is left out on SQLite.
    if (dialect.isPostgres() && table.fillFactor > 0)
        create += QStringLiteral(" WITH (fillfactor=%1)").arg(table.fillFactor);

    // The table's statement comes first, because each index statement after it needs the table.
    QStringList statements{create};
    for (const Index &index : table.indexes)
        if (madeOn(index, dialect))
            statements << createIndexStatement(table, index);
    return statements;
}

QString createIndexStatement(const Table &table, const Index &index)
{
    QString create = QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(index.name, table.name, index.columns.join(QStringLiteral(", ")));
    if (!index.where.isEmpty())
        create += QStringLiteral(" WHERE ") + index.where;
    return create;
}

bool madeOn(const Index &index, const Dialect &dialect)
{
    switch (index.engine) {
    case IndexEngine::SqliteOnly: return dialect.isSqlite();
    case IndexEngine::PostgresOnly: return dialect.isPostgres();
    case IndexEngine::Both: break;
    }
    return true;
}

QString createViewStatement(const View &view) { return QStringLiteral("CREATE VIEW %1 AS %2").arg(view.name, view.sql); }

bool relationExists(const Connection &connection, const QString &name)
{
    // SQLite compares the lowered names, so either spelling finds the relation.
    if (connection.dialect().isSqlite())
        return connection
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'view') AND lower(name) = lower(?)"),
                           {name})
                   .toInt() > 0;
    // PostgreSQL stores unquoted names in lower case, so the name is lowered and looked up in the
    // current schema only.
    return connection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                      "WHERE table_schema = current_schema() AND table_name = ?"),
                       {name.toLower()})
               .toInt() > 0;
}

QStringList existingColumns(const Connection &connection, const QString &table)
{
    QStringList names;
    // The table name is lowered on PostgreSQL for the same reason; an unknown table gives an empty
    // record and so no names.
    const QSqlRecord record = connection.database().record(connection.dialect().isPostgres() ? table.toLower() : table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

} // namespace stokdepo
