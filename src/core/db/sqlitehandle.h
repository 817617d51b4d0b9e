#pragma once

#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace stokdepo {

class Connection;

// The engine's own handle behind an open SQLite connection, for the few places where going through
// Qt per row costs too much (bulk reads and writes) and for registering functions.
sqlite3 *sqliteHandle(const Connection &connection);

// One prepared SQLite statement. Errors become DbError.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds a value to parameter `index` (from 0): null, integers, doubles, dates (ISO text), text.
    void bind(int index, const QVariant &value);
    void bindAll(const QVariantList &values);
    // Steps once: true while a row is there.
    bool step();
    // Runs the statement to its end and makes it ready for new values.
    void run();
    sqlite3_stmt *get() const { return m_statement; }

private:
    [[noreturn]] void fail() const;

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace stokdepo
