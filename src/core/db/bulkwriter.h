#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace stokdepo {

class Connection;

// Writes many rows of one shape fast, inside the caller's transaction. Rows are kept as typed
// column vectors (integers, doubles, UTF-8 texts), never as a QVariant per value on the way out.
// SQLite runs one prepared statement per row in key order (cheap there), new rows many to a statement. PostgreSQL sends a few
// rows as arrays in one statement; many rows go through COPY FROM STDIN, straight into the table
// (Insert) or into a temporary table that one UPDATE … FROM or DELETE … USING applies.
//
//   BulkWriter prices(books, BulkWriter::Operation::Update, "STOKHAREKET", {"ID", "FIYAT"}, {Int, Float});
//   prices.addRow(id, price); ... prices.flush();
//
// Update: the first column is the key, the others are set. Insert: every column is written.
// Delete: one column, the key; rows whose key matches are deleted.
class BulkWriter {
public:
    enum class Operation { Update, Insert, Delete };
    enum class Type { Int, Float, Text, Date };

    BulkWriter(const Connection &connection, Operation operation, QString table, QStringList columns, std::vector<Type> types);
    ~BulkWriter() = default;

    // One row, one value per column in column order (a null QVariant writes NULL).
    void add(const QVariantList &row);
    // The same without QVariant: integers, doubles, QString or UTF-8 QByteArray, in column order.
    template <typename... Values> void addRow(const Values &...values)
    {
        int column = 0;
        (put(column++, values), ...);
        rowAdded();
    }
    // Lets the writer write what it holds whenever it holds this many rows (0: only at flush(); on
    // PostgreSQL it sends every 250,000 rows, or every this many if more). That bounds its memory; a
    // caller who adds rows in key order loses nothing by it on SQLite, as each part is written in key
    // order. On PostgreSQL each part of an update or delete is one join with the whole table: a
    // caller with many rows to update asks for large parts.
    void setRowsPerWrite(int rows) { m_rowsPerWrite = rows; }
    // Writes what is pending. Returns the number of rows written since the writer was made.
    int flush();
    int pending() const { return m_rows; }

private:
    struct Column {
        std::vector<qint64> integers;
        std::vector<double> reals;
        std::vector<QByteArray> texts; // Text and Date (ISO) columns
        std::vector<bool> nulls;
    };

    void put(int column, int value) { put(column, qint64(value)); }
    void put(int column, qint64 value);
    void put(int column, double value);
    void put(int column, const QString &value) { put(column, value.toUtf8()); }
    void put(int column, const QByteArray &value);
    void put(int column, const QVariant &value);
    void rowAdded();
    void clear();

    QString rowStatement(int rows = 1) const;
    QString arrayStatement() const;
    void keepLastRowOfEachKey();
    void flushPostgres();
    void flushPostgresArrays(std::size_t first, std::size_t end);
    void flushPostgresCopy();
    void flushSqlite();

    const Connection &m_connection;
    Operation m_operation;
    QString m_table;
    QStringList m_columns;
    std::vector<Type> m_types;
    std::vector<Column> m_values;
    int m_rows = 0;
    int m_written = 0;
    int m_rowsPerWrite = 0;
};

// Drops the indexes of `table` that back no key or constraint, inside the caller's transaction, and
// returns the statements that create them again. Filling a table with many rows and then building
// each index in one sorted pass costs far less than maintaining it row by row. On SQLite, while
// another statement of the connection is part way through its rows, nothing is dropped and the
// list is empty.
QStringList dropSecondaryIndexes(const Connection &connection, const QString &table);

} // namespace stokdepo
