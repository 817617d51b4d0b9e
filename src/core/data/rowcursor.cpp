/*
 * Reads the rows of one query, with its values bound, through one of two sources chosen by the
 * connection's dialect. On SQLite it steps a prepared statement and reads columns with the sqlite3
 * column calls; otherwise it walks a QSqlQuery that the connection builds. RowCursor holds the
 * chosen Source and forwards each call to it. Callers call next() until it returns false, and read
 * the columns of the current row by zero-based index.
 */
#include "rowcursor.h"

#include "connection.h"
#include "dberror.h"
#include "sqlitehandle.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace stokdepo {

// Every backend implements this interface. Column indexes are zero-based, as both sqlite3_column_*
// and QSqlQuery::value expect.
class RowCursor::Source {
public:
    virtual ~Source() = default;
    virtual bool next() = 0;
    virtual bool isNull(int column) const = 0;
    virtual int integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual QByteArray utf8(int column) const = 0;
};

namespace {

class SqliteSource final : public RowCursor::Source {
public:
    // The statement is prepared on the connection's raw sqlite3 handle, and all values are bound
    // before the first step.
    SqliteSource(const Connection &connection, const QString &sql, const QVariantList &values)
        : m_statement(sqliteHandle(connection), sql)
    {
        m_statement.bindAll(values);
    }
    bool next() override { return m_statement.step(); }
    // Asks SQLite for the storage class of the column, so a NULL is told apart from a stored 0,
    // although integer() returns 0 for both.
    bool isNull(int column) const override { return sqlite3_column_type(m_statement.get(), column) == SQLITE_NULL; }
    int integer(int column) const override { return sqlite3_column_int(m_statement.get(), column); }
    double real(int column) const override { return sqlite3_column_double(m_statement.get(), column); }
    QString text(int column) const override
    {
        const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(m_statement.get(), column));
        // sqlite3_column_text gives null for a NULL column. The byte count is read after the text
        // pointer, so it measures the UTF-8 form just produced.
        return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(m_statement.get(), column)) : QString();
    }
    QByteArray utf8(int column) const override
    {
        const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(m_statement.get(), column));
        // fromRawData copies nothing. The array points into SQLite's buffer, which lasts only
        // until the next step or a read of the column in another form, so callers must copy what
        // they keep.
        return chars ? QByteArray::fromRawData(chars, sqlite3_column_bytes(m_statement.get(), column)) : QByteArray();
    }

private:
    SqliteStatement m_statement;
};

class QuerySource final : public RowCursor::Source {
public:
    // Not forward-only: the driver then takes the whole result at once, so statements run while
    // the rows are read (a bulk write flushing, say) cannot cut it short.
    QuerySource(const Connection &connection, const QString &sql, const QVariantList &values)
        : m_query(connection.queryForModel(sql, values))
    {
    }
    bool next() override { return m_query.next(); }
    bool isNull(int column) const override { return m_query.isNull(column); }
    int integer(int column) const override { return m_query.value(column).toInt(); }
    double real(int column) const override { return m_query.value(column).toDouble(); }
    QString text(int column) const override
    {
        const QVariant value = m_query.value(column);
        // The driver returns a date column as a QDate, which is turned into yyyy-MM-dd ISO text
        // instead of QVariant's own conversion.
        return value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString();
    }
    // Unlike the SQLite source, this returns an owned copy built from text(), so dates come out as
    // ISO text here too.
    QByteArray utf8(int column) const override { return text(column).toUtf8(); }

private:
    mutable QSqlQuery m_query;
};

} // namespace

RowCursor::RowCursor(const Connection &connection, const QString &sql, const QVariantList &values)
{
    // The source is chosen once per cursor, and every later call goes through m_source without
    // checking the dialect again.
    if (connection.dialect().isSqlite())
        m_source = std::make_unique<SqliteSource>(connection, sql, values);
    else
        m_source = std::make_unique<QuerySource>(connection, sql, values);
}

// Defined here, where Source is a complete type, so the unique_ptr can destroy it.
RowCursor::~RowCursor() = default;

bool RowCursor::next() { return m_source->next(); }
bool RowCursor::isNull(int column) const { return m_source->isNull(column); }
int RowCursor::integer(int column) const { return m_source->integer(column); }
double RowCursor::real(int column) const { return m_source->real(column); }
QString RowCursor::text(int column) const { return m_source->text(column); }
QByteArray RowCursor::utf8(int column) const { return m_source->utf8(column); }

} // namespace stokdepo
