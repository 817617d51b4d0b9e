#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace stokdepo {

// The schema, described once. ddl.h turns it into CREATE statements for each engine.
enum class ColumnType {
    Identity, // row identity filled by the server, never reused
    RowId,    // row identity filled by the server; a deleted row's number may come back (cheaper in SQLite)
    Integer,
    SmallInt,
    Float,
    Bit,     // SMALLINT holding 0 or 1 on both engines
    Date,    // a date without time of day (ISO text in SQLite)
    VarChar, // text of at most `width` characters, enforced on both engines
    Text,    // unbounded text
};

struct Column {
    QString name;
    ColumnType type;
    int width = 0;        // VarChar only
    QString defaultValue; // SQL literal, empty for none
    bool notNull = false;
};

// The engines an index is made on: most serve both; some suit one engine's plans only and would
// cost the other writes for nothing (or, on PostgreSQL, its in-place updates of the columns they hold).
enum class IndexEngine {
    Both,
    SqliteOnly,
    PostgresOnly,
};

struct Index {
    QString name;
    QStringList columns;
    QString where{}; // a partial index's condition, portable SQL; empty for every row
    IndexEngine engine = IndexEngine::Both;
};

struct Table {
    Table(QString tableName, std::vector<Column> tableColumns, QStringList unique = {}, std::vector<Index> tableIndexes = {})
        : name(std::move(tableName)), columns(std::move(tableColumns)), uniqueColumns(std::move(unique)), indexes(std::move(tableIndexes))
    {
    }

    QString name;
    std::vector<Column> columns;
    QStringList uniqueColumns; // each one unique on its own
    std::vector<Index> indexes;
    int fillFactor = 0; // PostgreSQL storage hint; 0 keeps the server's default

    const Column *column(const QString &name) const;
};

struct View {
    QString name;
    QString sql; // the SELECT behind it, portable
};

struct Schema {
    std::vector<Table> tables;
    std::vector<View> views;

    const Table *table(const QString &name) const;
};

// The company database: stock cards, vouchers, movements, master data, institution, report
// definitions, report work tables, level names and the views.
const Schema &companySchema();
// The company-list database: companies and users.
const Schema &companyListSchema();

// `text` cut to the width of a company-database text column, for descriptive texts (amounts in
// words) that must not make a save fail.
QString fitToColumn(const QString &table, const QString &column, const QString &text);

// Width of the password column: an Argon2id hash in its standard text form fits with room to spare.
inline constexpr int kPasswordHashWidth = 255;

} // namespace stokdepo
