/*
 * Reads the rows of a query without a QVariant per value, through one of two engine-specific
 * sources. The constructor picks the source once, from the connection's dialect. Every RowCursor
 * call is then forwarded unchanged to that source. Both sources start before the first row, so a
 * caller must call next() and get true before reading any column. Column reads take zero-based
 * indexes.
 */
#include "core/db/rowcursor.h"

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/sqlitehandle.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <string_view>

namespace stokdepo {

class RowCursor::Source {
public:
    virtual ~Source() = default;
    virtual bool next() = 0;
    virtual bool isNull(int column) const = 0;
    virtual int integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual QByteArray utf8(int column) const = 0;
    // Only the PostgreSQL source knows its row count in advance; any source that does not override
    // this answers -1.
    virtual int rowCount() const { return -1; }
};

namespace {

class SqliteSource final : public RowCursor::Source {
public:
    SqliteSource(const Connection &connection, const QString &sql, const QVariantList &values) : m_statement(sqliteHandle(connection), sql)
    {
        m_statement.bindAll(values);
    }
    bool next() override { return m_statement.step(); }
    bool isNull(int column) const override { return sqlite3_column_type(m_statement.get(), column) == SQLITE_NULL; }
    // This uses SQLite's own conversion rules, so a NULL column reads as 0.
    int integer(int column) const override { return sqlite3_column_int(m_statement.get(), column); }
    double real(int column) const override { return sqlite3_column_double(m_statement.get(), column); }
    QString text(int column) const override
    {
        const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(m_statement.get(), column));
        // The text pointer is fetched before the byte count, so the count is that of the UTF-8
        // form. A NULL column gives a null pointer and therefore a null QString.
        return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(m_statement.get(), column)) : QString();
    }
    QByteArray utf8(int column) const override
    {
        const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(m_statement.get(), column));
        // No copy is made: the bytes point into SQLite's buffer, which the next step may
        // overwrite.
        return chars ? QByteArray::fromRawData(chars, sqlite3_column_bytes(m_statement.get(), column)) : QByteArray();
    }

private:
    SqliteStatement m_statement;
};

// PostgreSQL: the driver keeps the whole result (the query is not forward-only, so statements run
// while the rows are read, a bulk write flushing say, cannot cut it short); its values are read
// straight from libpq's result as text, without a QVariant per value.
class PostgresSource final : public RowCursor::Source {
public:
    PostgresSource(const Connection &connection, const QString &sql, const QVariantList &values)
        : m_query(connection.queryForModel(sql, values))
    {
        // The driver exposes the native PGresult pointer through the result's handle. When there
        // is no handle, m_result stays null.
        const QVariant handle = m_query.result() ? m_query.result()->handle() : QVariant();
        m_result = handle.isValid() ? *static_cast<PGresult *const *>(handle.constData()) : nullptr;
        // With no result the count is 0, so the first next() returns false.
        m_rows = m_result ? PQntuples(m_result) : 0;
    }
    // m_row starts at -1. With 3 rows, next() moves to rows 0, 1 and 2 and returns true each time,
    // then returns false at 3.
    bool next() override { return ++m_row < m_rows; }
    int rowCount() const override { return m_rows; }
    bool isNull(int column) const override { return PQgetisnull(m_result, m_row, column) != 0; }
    int integer(int column) const override
    {
        const std::string_view text = value(column);
        int number = 0;
        // A NULL value is an empty view. Text that does not parse leaves number at 0, because the
        // result of from_chars is not checked.
        std::from_chars(text.data(), text.data() + text.size(), number);
        return number;
    }
    double real(int column) const override
    {
        const std::string_view text = value(column);
        double number = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), number); // the C format, whatever the locale
        // Because a NULL is an empty view, it reads as 0.0 here too.
        return number;
    }
    QString text(int column) const override
    {
        const std::string_view text = value(column);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    QByteArray utf8(int column) const override
    {
        const std::string_view text = value(column);
        // The bytes point into the PGresult owned by m_query, so they stay valid while the cursor
        // lives.
        return QByteArray::fromRawData(text.data(), qsizetype(text.size()));
    }

private:
    std::string_view value(int column) const
    {
        // This check makes a NULL an empty view, so it is not confused with a real empty string by
        // value alone.
        if (PQgetisnull(m_result, m_row, column))
            return {};
        return {PQgetvalue(m_result, m_row, column), std::size_t(PQgetlength(m_result, m_row, column))};
    }

    // m_query owns the libpq result that m_result only borrows. The query must therefore live as
    // long as the source.
    QSqlQuery m_query;
    PGresult *m_result = nullptr;
    int m_rows = 0;
    int m_row = -1;
};

} // namespace

RowCursor::RowCursor(const Connection &connection, const QString &sql, const QVariantList &values)
{
    if (connection.dialect().isSqlite())
        m_source = std::make_unique<SqliteSource>(connection, sql, values);
    else
        m_source = std::make_unique<PostgresSource>(connection, sql, values);
}

// The destructor is defined here, where Source is a complete type, so that the unique_ptr can
// delete it.
RowCursor::~RowCursor() = default;

// Nothing checks whether a row is current, so column reads are only meaningful after next() has
// returned true.
bool RowCursor::next() { return m_source->next(); }
int RowCursor::rowCount() const { return m_source->rowCount(); }
bool RowCursor::isNull(int column) const { return m_source->isNull(column); }
int RowCursor::integer(int column) const { return m_source->integer(column); }
double RowCursor::real(int column) const { return m_source->real(column); }
QString RowCursor::text(int column) const { return m_source->text(column); }
QByteArray RowCursor::utf8(int column) const { return m_source->utf8(column); }

} // namespace stokdepo
