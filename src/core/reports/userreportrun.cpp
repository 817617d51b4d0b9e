/*
 * Runs one user-written report query against the books on a connection of its own and returns its
 * column names and rows as QVariants. The constructor keeps only where the data lives. run() cuts
 * the text to one statement and takes the SQLite or the PostgreSQL path; each opens its own
 * handle, limits it to reading, streams rows up to the row limit and closes it through a local
 * Closer. cancel() shares the m_cancelled flag with both paths and, under m_handleLock, the live
 * SQLite handle or PostgreSQL cancel object. failStopped turns a stop into the row-limit, cancel
 * or timeout message.
 */
#include "core/reports/userreportrun.h"

#include "core/common/refusal.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/sqliteturkish.h"
#include "core/reports/sqlstatements.h"
#include "core/reports/turkishformat.h"
#include "core/schema/fieldnames.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace stokdepo::reports {

namespace {

// PostgreSQL folds an unquoted alias to lower case ("AS TOPLAM" comes back "toplam"): take the
// spelling the statement itself uses for it.
QString spellingInStatement(const QString &name, const QString &statement)
{
    // Names with an upper-case letter, and empty names, are kept. Example: toplam from SUM(x) AS
    // TOPLAM comes back as TOPLAM. A quoted "toplam" is not matched, because a quote next to the
    // word rules the match out, so it keeps its lower case.
    if (name != name.toLower() || name.isEmpty())
        return name;
    const QRegularExpression word(QStringLiteral("(?<![\\w\"])") + QRegularExpression::escape(name) + QStringLiteral("(?![\\w\"])"),
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = word.match(statement);
    return match.hasMatch() ? match.captured(0) : name;
}

QStringList uniqueNames(const QStringList &names)
{
    QStringList result;
    QSet<QString> taken;
    for (const QString &name : names) {
        QString unique = name;
        // Comparison ignores case. Example: A, a, A gives A, a_2, A_3; the third tries A_2, finds
        // it taken and moves on to A_3.
        for (int n = 2; taken.contains(unique.toUpper()); ++n)
            unique = name + QLatin1Char('_') + QString::number(n);
        taken.insert(unique.toUpper());
        result << unique;
    }
    return result;
}

// An ISO date text (SQLite keeps dates as text) becomes a date, with its time when it has one.
QVariant withDates(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    const QDateTime date = isoDateTime(value.toString());
    if (!date.isValid())
        return value;
    // Example: 2026-03-05 becomes a QDate and 2026-03-05 14:30:00 a QDateTime. A midnight time
    // keeps only the date, and text that is no ISO date stays text.
    return date.time() == QTime(0, 0) ? QVariant(date.date()) : QVariant(date);
}

QString noRowsMessage() { return QStringLiteral("Rapor satır döndürmedi: kullanıcı raporu bir SELECT sorgusu olmalı."); }

// ---- SQLite ----

// Reads only: a query, the tables and columns it reads, functions and recursive queries.
// Everything else (writes, ATTACH, PRAGMA, transactions, schema changes) is refused while the
// statement is compiled.
int authorizeReading(void *, int action, const char *, const char *function, const char *, const char *)
{
    switch (action) {
    case SQLITE_FUNCTION: return function && qstricmp(function, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    default: return SQLITE_DENY;
    }
}

// State the progress handler reads. cancelled points at the run's flag, and timedOut records that
// the clock caused the stop, so failStopped can tell a timeout from a cancel.
struct SqliteWatch {
    const std::atomic<bool> *cancelled;
    QElapsedTimer clock;
    qint64 limitMs;
    bool timedOut = false;
};

int watchProgress(void *data)
{
    auto *watch = static_cast<SqliteWatch *>(data);
    // A non-zero answer makes SQLite interrupt the statement, which then reports SQLITE_INTERRUPT.
    if (watch->cancelled->load())
        return 1;
    if (watch->clock.elapsed() > watch->limitMs) {
        watch->timedOut = true;
        return 1;
    }
    return 0;
}

QVariant sqliteValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return QVariant();
    // Integers come back as qlonglong, and text goes through withDates because SQLite keeps dates
    // as text.
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)), sqlite3_column_bytes(statement, column));
    default:
        return withDates(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                           sqlite3_column_bytes(statement, column)));
    }
}

// ---- PostgreSQL ----

struct PgResultFree {
    void operator()(PGresult *result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultFree>;

QString pgMessage(const PGresult *result, PGconn *connection)
{
    // The server's primary message when the result carries one; otherwise the connection's last
    // error text.
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primary ? primary : PQerrorMessage(connection)).trimmed();
}

QString pgState(const PGresult *result)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return QString::fromLatin1(state ? state : "");
}

// A refusal to write (read-only transaction, missing privilege) or the server's own message.
[[noreturn]] void failPg(const PGresult *result, PGconn *connection)
{
    const QString state = pgState(result);
    const QString message = pgMessage(result, connection);
    // These two states get the read-only message in front of the server's text. Every other state,
    // empty included, gives a general error.
    if (state == QLatin1String("25006") || state == QLatin1String("42501"))
        throw DbError(DbError::Kind::ReadOnly, UserReports::readOnlyMessage() + QStringLiteral("\r\n") + message);
    throw DbError(DbError::Kind::General, message);
}

QVariant pgValue(const PGresult *result, int row, int column, Oid type)
{
    if (PQgetisnull(result, row, column))
        return QVariant();
    const char *text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (type) {
    case 16: // bool
        // The text format sends a bool as t or f, so only a leading t is true.
        return QVariant(text[0] == 't');
    case 20:
    case 21:
    case 23: // int8, int2, int4
        return QVariant(QByteArray::fromRawData(text, length).toLongLong());
    case 700:
    case 701:
    case 1700: // float4, float8, numeric
        return QVariant(QByteArray::fromRawData(text, length).toDouble());
    case 1082: // date
        // Dates arrive in ISO form because runPostgres sets DateStyle=ISO on the connection.
        return QVariant(QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate));
    case 1114:
    case 1184: // timestamp, timestamptz
        // A timestamp text that carries a zone offset does not fit isoDateTime's pattern and stays
        // text.
        return withDates(QString::fromLatin1(text, length));
    default: return QVariant(QString::fromUtf8(text, length));
    }
}

} // namespace

UserReportRun::UserReportRun(const Connection &books, UserReportSettings settings)
    : m_engine(books.dialect().isSqlite() ? Engine::SQLite : Engine::PostgreSQL), m_settings(std::move(settings))
{
    // Only the location is kept: the file name for SQLite; host, port and database for PostgreSQL.
    // User and password come from the settings, not from books.
    const QSqlDatabase db = books.database();
    if (m_engine == Engine::SQLite) {
        m_sqliteFile = db.databaseName();
    } else {
        m_host = db.hostName();
        m_port = db.port();
        m_database = db.databaseName();
    }
}

UserReportRun::~UserReportRun() = default;

QString UserReportRun::rowLimitMessage(int limit)
{
    return QStringLiteral("Rapor %1 satırdan fazla sonuç veriyor; okuma durduruldu. Sorguyu daraltın ya da ayar dosyasında "
                          "[Genel] RaporSatirSiniri değerini artırın.")
        .arg(limit);
}

QString UserReportRun::timeoutMessage(int seconds)
{
    return QStringLiteral("Rapor %1 saniyede bitmediği için durduruldu. Sorguyu daraltın ya da ayar dosyasında "
                          "[Genel] RaporZamanAsimi değerini artırın.")
        .arg(seconds);
}

void UserReportRun::cancel()
{
    // The flag is set before the lock is taken, so a path that has no handle yet sees it at its
    // next check. Under the lock the live handles are stopped; the Closers clear them under the
    // same lock, so a freed handle is never used here.
    m_cancelled = true;
    QMutexLocker lock(&m_handleLock);
    if (m_pgCancel) {
        char error[256];
        // Asks the server to stop the running statement; the outcome appears in runPostgres as an
        // error result.
        PQcancel(m_pgCancel, error, int(sizeof error));
    }
    if (m_sqlite)
        sqlite3_interrupt(m_sqlite);
}

void UserReportRun::failStopped(bool timedOut, bool pastRowLimit) const
{
    // The order decides the message: the row limit wins over a cancel and a cancel over a timeout.
    // A stop with neither flag set reads as a cancel.
    if (pastRowLimit)
        throw DbError(DbError::Kind::General, rowLimitMessage(m_settings.rowLimit));
    if (m_cancelled)
        throw DbError(DbError::Kind::General, cancelledMessage());
    if (timedOut)
        throw DbError(DbError::Kind::General, timeoutMessage(m_settings.timeoutSeconds));
    throw DbError(DbError::Kind::General, cancelledMessage());
}

UserReportResult UserReportRun::run(const QString &text)
{
    // singleStatement runs first, so its refusals come before a cancel. A cancel that came before
    // run() stops here, before any connection is opened.
    const QString statement = UserReports::singleStatement(text, m_engine);
    if (m_cancelled)
        failStopped(false, false);
    return m_engine == Engine::SQLite ? runSqlite(statement) : runPostgres(statement);
}

UserReportResult UserReportRun::runSqlite(const QString &statement)
{
    sqlite3 *db = nullptr;
    const QByteArray path = m_sqliteFile.toUtf8();
    const int opened = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // Declared before the open check, so the handle is closed on every exit, a failed open
    // included. It clears m_sqlite under the lock first, so cancel() cannot interrupt a closed
    // handle.
    struct Closer {
        UserReportRun *run;
        sqlite3 *db;
        ~Closer()
        {
            {
                QMutexLocker lock(&run->m_handleLock);
                run->m_sqlite = nullptr;
            }
            sqlite3_close_v2(db);
        }
    } closer{this, db};
    if (opened != SQLITE_OK)
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Rapor için veritabanı açılamadı: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    // Waits up to 15 seconds on a locked file. Extended result codes are on, so the codes are
    // masked with 0xff below.
    sqlite3_busy_timeout(db, 15000);
    sqlite3_extended_result_codes(db, 1);
    registerTurkishTextSupport(db);
    sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    sqlite3_set_authorizer(db, authorizeReading, nullptr);
    // Seconds times 1000 in 64 bits. The handler runs every 1000 virtual-machine steps, so both
    // cancel and timeout can stop a statement while it runs.
    SqliteWatch watch{&m_cancelled, {}, qint64(m_settings.timeoutSeconds) * 1000};
    watch.clock.start();
    sqlite3_progress_handler(db, 1000, watchProgress, &watch);
    {
        // From here cancel() can interrupt the handle; a cancel that came earlier reaches the
        // statement through the flag the progress handler reads.
        QMutexLocker lock(&m_handleLock);
        m_sqlite = db;
    }

    const QByteArray sql = statement.toUtf8();
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    const int prepared = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, &tail);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> query(raw, sqlite3_finalize);
    if (prepared != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        // The authorizer's denial appears at compile time as SQLITE_AUTH and becomes the read-only
        // error; an interrupt during prepare is a cancel or a timeout.
        if ((prepared & 0xff) == SQLITE_AUTH)
            throw DbError(DbError::Kind::ReadOnly, UserReports::readOnlyMessage() + QStringLiteral("\r\n") + message);
        if ((prepared & 0xff) == SQLITE_INTERRUPT)
            failStopped(watch.timedOut, false);
        throw DbError(DbError::Kind::General, message);
    }
    // Text holding only blanks or comments compiles to no statement and leaves query null.
    if (!query)
        throw Refusal(QStringLiteral("Rapor dosyasında çalıştırılacak bir sorgu yok."));
    // tail points past the first statement; anything after it other than blanks or comments is
    // refused instead of skipped.
    if (!splitSqlStatements(QString::fromUtf8(tail), Engine::SQLite).isEmpty())
        throw Refusal(QStringLiteral("Rapor dosyasında tek bir sorgu bulunmalı; \";\" ile ayrılmış birden çok komut çalıştırılmaz."));
    if (!sqlite3_stmt_readonly(query.get()))
        throw DbError(DbError::Kind::ReadOnly, UserReports::readOnlyMessage());
    const int columns = sqlite3_column_count(query.get());
    // A statement that yields no columns is no query, so there are no rows to show.
    if (columns == 0)
        throw Refusal(noRowsMessage());

    UserReportResult result;
    QStringList names;
    for (int i = 0; i < columns; ++i)
        names << canonicalFieldName(QString::fromUtf8(sqlite3_column_name(query.get(), i)));
    result.columns = uniqueNames(names);
    for (;;) {
        const int step = sqlite3_step(query.get());
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            if ((step & 0xff) == SQLITE_INTERRUPT)
                failStopped(watch.timedOut, false);
            throw DbError(DbError::Kind::General, QString::fromUtf8(sqlite3_errmsg(db)));
        }
        // The check runs before a row is added, so exactly rowLimit rows pass. With a limit of
        // 1000, the 1001st row stops the report.
        if (result.rows.size() >= m_settings.rowLimit)
            failStopped(false, true);
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = sqliteValue(query.get(), i);
        result.rows.append(std::move(row));
    }
    return result;
}

UserReportResult UserReportRun::runPostgres(const QString &statement)
{
    // Without a password for the report role no connection is tried.
    if (!m_settings.passwordSet)
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Kullanıcı raporlarının veritabanı kullanıcısı (%1) henüz hazırlanmadı: yönetici "
                                     "\"stokdepo-admin migrate\" çalıştırmalı; ayarlar [DataBase] RaporUser ve RaporPassword.")
                          .arg(m_settings.roleName));
    // A port of 0 or below falls back to 5432.
    const QByteArray host = m_host.toUtf8(), port = QByteArray::number(m_port > 0 ? m_port : 5432), database = m_database.toUtf8(),
                     user = m_settings.roleName.toUtf8(), password = m_settings.rolePassword.toUtf8();
    const char *keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", "application_name", "options", nullptr};
    // The options make every transaction read-only by default and ask for ISO dates, which pgValue
    // relies on; connect_timeout is in seconds.
    const char *values[] = {host.constData(),
                            port.constData(),
                            database.constData(),
                            user.constData(),
                            password.constData(),
                            "10",
                            "StokDepo rapor",
                            "-c default_transaction_read_only=on -c DateStyle=ISO",
                            nullptr};
    PGconn *connection = PQconnectdbParams(keys, values, 0);
    // Runs on every exit, a failed connect included. It frees the cancel object under the lock
    // before closing the connection, so cancel() never uses a freed one.
    struct Closer {
        UserReportRun *run;
        PGconn *connection;
        ~Closer()
        {
            {
                QMutexLocker lock(&run->m_handleLock);
                if (run->m_pgCancel)
                    PQfreeCancel(run->m_pgCancel);
                run->m_pgCancel = nullptr;
            }
            PQfinish(connection);
        }
    } closer{this, connection};
    if (PQstatus(connection) != CONNECTION_OK)
        throw DbError(
            DbError::Kind::Connection,
            QStringLiteral("Kullanıcı raporları için \"%1\" kullanıcısıyla bağlanılamadı: %2\nYönetici \"stokdepo-admin migrate\" "
                           "ile rapor kullanıcısını hazırlamalı; ayarlar [DataBase] RaporUser ve RaporPassword.")
                .arg(m_settings.roleName, QString::fromUtf8(PQerrorMessage(connection)).trimmed()));
    {
        QMutexLocker lock(&m_handleLock);
        // From here cancel() can reach the server.
        m_pgCancel = PQgetCancel(connection);
    }
    // Catches a cancel that came before the cancel object existed.
    if (m_cancelled)
        failStopped(false, false);

    // A cancel that arrives while the transaction is being set up says so, not the server's words.
    const auto fail = [&](const PGresult *result) {
        if (m_cancelled)
            failStopped(false, false);
        failPg(result, connection);
    };
    // A null value runs the text as it is; any other value becomes the single $1 parameter.
    auto command = [&](const char *sql, const QByteArray &value = QByteArray()) {
        const char *parameter = value.constData();
        PgResult result(value.isNull() ? PQexec(connection, sql)
                                       : PQexecParams(connection, sql, 1, nullptr, &parameter, nullptr, nullptr, 0));
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(result.get());
    };
    command("BEGIN READ ONLY");
    // The third argument true keeps the timeout to this transaction. Example: 30 seconds sends
    // 30000.
    command("SELECT set_config('statement_timeout', $1, true)", QByteArray::number(qint64(m_settings.timeoutSeconds) * 1000));

    // One statement through the extended protocol: the server itself refuses a second one.
    const QByteArray sql = statement.toUtf8();
    {
        // Preparing before running lets the server report errors and lets the description below be
        // read before anything executes.
        PgResult prepared(PQprepare(connection, "", sql.constData(), 0, nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
            fail(prepared.get());
    }
    PgResult described(PQdescribePrepared(connection, ""));
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
        fail(described.get());
    const int columns = PQnfields(described.get());
    if (columns == 0)
        throw Refusal(noRowsMessage());
    // A placeholder would need a value the report has no way to give.
    if (PQnparams(described.get()) > 0)
        throw DbError(DbError::Kind::General, QStringLiteral("Rapor dosyasında parametre kullanılamaz."));

    UserReportResult result;
    QStringList names;
    QVector<Oid> types(columns);
    for (int i = 0; i < columns; ++i) {
        // The server hands back folded names, so each is looked up in the statement's own spelling
        // before duplicates are renamed.
        names << spellingInStatement(canonicalFieldName(QString::fromUtf8(PQfname(described.get(), i))), statement);
        types[i] = PQftype(described.get(), i);
    }
    result.columns = uniqueNames(names);

    if (!PQsendQueryPrepared(connection, "", 0, nullptr, nullptr, nullptr, 0))
        throw DbError(DbError::Kind::General, QString::fromUtf8(PQerrorMessage(connection)).trimmed());
    // In single-row mode each row arrives as its own PGRES_SINGLE_TUPLE result, so the row limit
    // is checked row by row.
    PQsetSingleRowMode(connection);
    bool pastRowLimit = false;
    PgResult failure;
    // Results are read until PQgetResult answers null, which libpq needs before the ROLLBACK below
    // can be sent; only the first fatal error is kept.
    while (PGresult *next = PQgetResult(connection)) {
        PgResult part(next);
        const ExecStatusType status = PQresultStatus(next);
        if (status == PGRES_SINGLE_TUPLE && !pastRowLimit) {
            // The same rule as for SQLite: the row past the limit sends the cancel, and
            // pastRowLimit keeps any later rows out.
            if (result.rows.size() >= m_settings.rowLimit) {
                pastRowLimit = true; // stop the server; what it still sends is dropped
                QMutexLocker lock(&m_handleLock);
                char error[256];
                PQcancel(m_pgCancel, error, int(sizeof error));
                continue;
            }
            QVector<QVariant> row(columns);
            for (int i = 0; i < columns; ++i)
                row[i] = pgValue(next, 0, i, types.at(i));
            result.rows.append(std::move(row));
        } else if (status == PGRES_FATAL_ERROR && !failure) {
            failure = std::move(part);
        }
    }
    // Ends the read-only transaction; its result is freed at once.
    PgResult(PQexec(connection, "ROLLBACK"));
    // Reaching the row limit, or a failure with this state, goes through failStopped: the row
    // limit first, then a cancel, otherwise the timeout message.
    if (pastRowLimit || (failure && pgState(failure.get()) == QLatin1String("57014")))
        failStopped(true, pastRowLimit);
    // Any other first failure is reported with the server's own message.
    if (failure)
        failPg(failure.get(), connection);
    return result;
}

} // namespace stokdepo::reports
