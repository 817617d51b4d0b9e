/*
 * Reaches past Qt's SQL driver to the raw sqlite3 handle and wraps one prepared statement so
 * callers can bind, step and rerun it directly. Every engine error becomes a DbError. sqliteHandle
 * pulls the handle out of the driver's QVariant, and a SqliteStatement is built on that handle.
 * The statement is filled through bind or bindAll, then driven by step for reads or by run for
 * writes.
 */
#include "core/db/sqlitehandle.h"

#include "core/db/connection.h"
#include "core/db/dberror.h"

#include <QDate>
#include <QSqlDriver>

#include <sqlite3.h>

namespace stokdepo {

sqlite3 *sqliteHandle(const Connection &connection)
{
    const QVariant handle = connection.database().driver()->handle();
    // The QVariant holds a sqlite3 pointer, and data() points at that pointer, hence the cast and
    // dereference. The dialect check stops a handle from another driver from being read as a
    // sqlite3.
    sqlite3 *db = handle.isValid() && connection.dialect().isSqlite() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
    if (!db)
        throw DbError(DbError::Kind::Connection, QStringLiteral("SQLite bağlantısına erişilemedi."));
    return db;
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    // The byte length lets SQLite read exactly the UTF-8 text. A failed prepare throws out of the
    // constructor.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
        fail();
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_statement); }

void SqliteStatement::fail() const
{
    // Code and message are read from the connection, so fail must come before any other call on
    // that connection replaces them.
    const int extended = sqlite3_extended_errcode(m_db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    QSqlError error(QStringLiteral("SQLite"), message, QSqlError::StatementError, QString::number(extended));
    throw DbError::fromSql(error);
}

void SqliteStatement::bind(int index, const QVariant &value)
{
    // SQLite numbers parameters from 1, so index 0 fills the first "?".
    const int position = index + 1;
    int result = SQLITE_OK;
    if (value.isNull()) {
        result = sqlite3_bind_null(m_statement, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        // Every integral type and bool is bound as a 64-bit integer, so true is stored as 1.
        case QMetaType::Bool: result = sqlite3_bind_int64(m_statement, position, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: result = sqlite3_bind_double(m_statement, position, value.toDouble()); break;
        case QMetaType::QDate: {
            const QByteArray text = value.toDate().toString(Qt::ISODate).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `text` dies at
            // the end of this block.
            result = sqlite3_bind_text(m_statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Every other type, QString included, is bound as its toString text.
            const QByteArray text = value.toString().toUtf8();
            result = sqlite3_bind_text(m_statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (result != SQLITE_OK)
        fail();
}

void SqliteStatement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i, values.at(i));
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    // Any result other than a row or SQLITE_DONE throws; SQLITE_DONE returns false.
    if (result != SQLITE_DONE)
        fail();
    return false;
}

void SqliteStatement::run()
{
    // Any rows are discarded. Reset and clearing the bindings let the same statement be bound and
    // run again, with unbound parameters back to NULL.
    while (step()) { }
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

} // namespace stokdepo
