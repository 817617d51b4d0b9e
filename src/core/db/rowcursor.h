#pragma once

#include <QString>
#include <QVariantList>

#include <memory>

namespace stokdepo {

class Connection;

// Reads the rows of a large SELECT quickly. On SQLite it steps the engine's own statement, which
// costs a fraction of going through QSqlQuery and QVariant per value; on PostgreSQL it reads a
// QSqlQuery that holds the whole result, read from libpq directly. Values are bound to "?".
//
//   RowCursor rows(books, "SELECT ID, ADET FROM STOKHAREKET WHERE STOKKODU = ?", {code});
//   while (rows.next()) use(rows.integer(0), rows.real(1));
class RowCursor {
public:
    RowCursor(const Connection &connection, const QString &sql, const QVariantList &values = {});
    ~RowCursor();
    RowCursor(const RowCursor &) = delete;
    RowCursor &operator=(const RowCursor &) = delete;

    bool next();
    // How many rows the statement gave, where the engine tells before they are read (PostgreSQL);
    // -1 on SQLite.
    int rowCount() const;
    bool isNull(int column) const;
    int integer(int column) const;
    double real(int column) const;  // null reads as 0
    QString text(int column) const; // dates come as ISO text "yyyy-MM-dd" on both engines
    // The same as UTF-8 bytes; on SQLite without a copy, valid only until the next row.
    QByteArray utf8(int column) const;

    class Source;

private:
    std::unique_ptr<Source> m_source;
};

} // namespace stokdepo
