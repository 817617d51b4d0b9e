/*
 * Generic row access for the company schema: reading a row by key, turning a query row into a
 * Record, and inserting or updating from a Record. Every table name is first looked up in
 * companySchema(), which supplies the column types. An unknown name throws std::logic_error. read
 * retypes each fetched value with readValue. insert and update go through boundColumns, which
 * keeps only the record's columns that the table has, in schema order, converts them with
 * storedValue and sets the identity column aside.
 */
#include "core/masterdata/records.h"

#include "core/db/connection.h"
#include "core/schema/columnvalues.h"
#include "core/schema/fieldnames.h"
#include "core/schema/schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace stokdepo {

namespace records {

namespace {

const Table &tableOf(const QString &name)
{
    // The table's name is put into SQL only after this lookup succeeds, and the schema's own
    // spelling is the one used.
    const Table *table = companySchema().table(name);
    if (!table)
        throw std::logic_error("unknown table " + name.toStdString());
    return *table;
}

} // namespace

QString identityColumn(const QString &table)
{
    // The first column the schema marks as identity wins; a table without one falls back to "ID".
    for (const Column &column : tableOf(table).columns)
        if (isIdentityColumn(column))
            return column.name;
    return QStringLiteral("ID");
}

Record fromQuery(const QSqlQuery &query)
{
    Record record;
    const QSqlRecord fields = query.record();
    for (int i = 0; i < fields.count(); ++i)
        record.insert(canonicalFieldName(fields.fieldName(i)), query.value(i));
    return record;
}

Record read(const Connection &books, const QString &table, const QString &keyColumn, const QVariant &key)
{
    const Table &description = tableOf(table);
    // Only the key is bound; the key column name is put into the SQL as given. Only the first
    // matching row is read.
    QSqlQuery query = books.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(description.name, keyColumn), {key});
    if (!query.next())
        return {};
    Record record = fromQuery(query);
    // Each raw driver value is retyped using the schema column of the same name.
    for (auto it = record.begin(); it != record.end(); ++it)
        it.value() = readValue(description.column(it.key()), it.value());
    return record;
}

namespace {

// The columns of `values` that the table has, in the table's order, with their stored values; the
// identity column is never written but its name is kept for the WHERE of an update.
struct BoundColumns {
    QStringList names;
    QVariantList values;
    // Stays "ID" when no column is marked as identity, the same fallback that identityColumn uses.
    QString identity = QStringLiteral("ID");
};

BoundColumns boundColumns(const Table &description, const Record &values)
{
    BoundColumns bound;
    for (const Column &column : description.columns) {
        // The identity is never bound, even when the record carries it, so the server assigns it
        // on insert and it is never overwritten on update.
        if (isIdentityColumn(column)) {
            bound.identity = column.name;
            continue;
        }
        // Columns absent from the record are left out entirely, so an update leaves them unchanged
        // and an insert leaves them to the database.
        if (!values.contains(column.name))
            continue;
        bound.names << column.name;
        bound.values << storedValue(column, values.value(column.name));
    }
    return bound;
}

} // namespace

int insert(const Connection &books, const QString &table, const Record &values)
{
    const Table &description = tableOf(table);
    const BoundColumns bound = boundColumns(description, values);
    const QString placeholders = QStringList(bound.names.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    // The identity column name is passed so the connection can answer that column's new value.
    return books.insertReturningId(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(description.name, bound.names.join(QStringLiteral(", ")), placeholders),
        bound.values, bound.identity);
}

void update(const Connection &books, const QString &table, const Record &values, int id)
{
    const Table &description = tableOf(table);
    BoundColumns bound = boundColumns(description, values);
    // With nothing to set, no statement runs, rather than an UPDATE with an empty SET.
    if (bound.names.isEmpty())
        return;
    QStringList assignments;
    for (const QString &name : bound.names)
        assignments << name + QStringLiteral(" = ?");
    // The id goes last to match the WHERE placeholder that follows the SET placeholders.
    bound.values << id;
    books.exec(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(description.name, assignments.join(QStringLiteral(", ")), bound.identity),
        bound.values);
}

QString text(const Record &record, const QString &column) { return record.value(column).toString().trimmed(); }

} // namespace records

} // namespace stokdepo
