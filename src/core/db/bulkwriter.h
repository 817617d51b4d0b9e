#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace stokdepo {

class Connection;

// Writes many rows of one shape fast, inside the caller's transaction. SQLite runs one prepared
// statement per row (cheap there); PostgreSQL sends the rows as arrays and runs one statement per
// few thousand rows, because a round trip per row costs more than the work.
//
//   BulkWriter prices(books, BulkWriter::Update, "STOKHAREKET", {"ID", "FIYAT"}, {Int, Float});
//   prices.add({id, price}); ... prices.flush();
//
// Update: the first column is the key, the others are set. Insert: every column is written.
// Delete: one column, the key; rows whose key matches are deleted.
class BulkWriter {
public:
    enum class Operation { Update, Insert, Delete };
    enum class Type { Int, Float, Text, Date };

    BulkWriter(const Connection &connection, Operation operation, QString table, QStringList columns, std::vector<Type> types);
    ~BulkWriter() = default;

    void add(const QVariantList &row);
    // Writes what is pending. Returns the number of rows written since the writer was made.
    int flush();

private:
    QString rowStatement() const;
    QString arrayStatement() const;
    void flushPostgres();
    void flushSqlite();

    const Connection &m_connection;
    Operation m_operation;
    QString m_table;
    QStringList m_columns;
    std::vector<Type> m_types;
    std::vector<QVariantList> m_pending;
    int m_written = 0;
};

} // namespace stokdepo
