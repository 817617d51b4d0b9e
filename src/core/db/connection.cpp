#include "core/db/connection.h"

#include "core/db/dberror.h"
#include "core/db/sqlitehandle.h"
#include "core/db/sqliteturkish.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

#include <algorithm>

namespace stokdepo {

namespace {
QString uniqueConnectionName(const QString &name)
{
    static QAtomicInt counter;
    return QStringLiteral("stokdepo-%1-%2").arg(name).arg(counter.fetchAndAddRelaxed(1));
}

// SET takes no bound values; the setting is a number read as such.
qint64 lockTimeoutMilliseconds(const ConnectionSettings &settings) { return qint64(std::max(1, settings.lockTimeoutSeconds)) * 1000; }
} // namespace

Connection::Connection(QString name) : m_name(std::move(name)), m_connectionName(uniqueConnectionName(m_name)) { }

Connection::~Connection() { close(); }

QSqlDatabase Connection::database() const { return QSqlDatabase::database(m_connectionName, false); }

bool Connection::isOpen() const { return QSqlDatabase::contains(m_connectionName) && database().isOpen(); }

void Connection::checkDatabaseName(const QString &databaseName)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!plainName.match(databaseName).hasMatch())
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Geçersiz veritabanı adı: \"%1\". Ad harf ile başlamalı; yalnızca harf, rakam ve \"_\" "
                                     "içerebilir (Türkçe harf ve boşluk olmadan).")
                          .arg(databaseName));
}

QString Connection::sqliteFilePath(const QString &server, const QString &databaseName)
{
    return QDir(server).filePath(databaseName + QStringLiteral(".sqlite"));
}

void Connection::open(const ConnectionSettings &settings, const QString &databaseName, OpenMode mode)
{
    if (!m_armed)
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Bağlantı (%1) henüz kurulmadı; ayarlar okunmadan veritabanına bağlanılmaz.").arg(m_name));
    checkDatabaseName(databaseName);
    close();

    m_dialect = Dialect(settings.engine);
    m_databaseName = databaseName;
    QSqlDatabase db;
    if (settings.engine == Engine::SQLite) {
        const QString path = sqliteFilePath(settings.server, databaseName);
        if (mode == OpenMode::ExistingOnly && !QFileInfo::exists(path))
            throw DbError(DbError::Kind::Connection, QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(path));
        if (!QDir().mkpath(settings.server))
            throw DbError(DbError::Kind::Connection, QStringLiteral("Veritabanı klasörü oluşturulamadı: %1").arg(settings.server));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        // A writer waits this long for another connection's write lock, then fails as Locked.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockTimeoutMilliseconds(settings)));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        db.setHostName(settings.server);
        db.setPort(settings.port);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        db.setDatabaseName(databaseName);
        db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=StokDepo"));
    }
    if (!db.isValid()) {
        close();
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Veritabanı sürücüsü yüklenemedi (%1).").arg(settings.engine == Engine::SQLite ? "QSQLITE" : "QPSQL"));
    }
    if (!db.open()) {
        const DbError error = DbError::fromSql(db.lastError(), QStringLiteral("\"%1\" veritabanı açılamadı.").arg(databaseName));
        db = QSqlDatabase();
        close();
        throw error;
    }
    try {
        if (settings.engine == Engine::SQLite)
            configureSqlite();
        else
            configurePostgres(settings);
    } catch (...) {
        db = QSqlDatabase();
        close();
        throw;
    }
}

void Connection::configurePostgres(const ConnectionSettings &settings)
{
    // A row or costing lock held elsewhere fails as Locked instead of waiting forever.
    exec(QStringLiteral("SET lock_timeout = %1").arg(lockTimeoutMilliseconds(settings)));
    // The reports group a million movement lines into some 300,000 sums per stock and depot: with the
    // server's default 4 MB each hash and sort went to disk in 20 batches. The memory is taken only
    // by a statement that needs it, and freed when it ends. Compiling such a statement (JIT) cost
    // more than a tenth of a second and saved less than that.
    exec(QStringLiteral("SET work_mem = '128MB'"));
    exec(QStringLiteral("SET jit = off"));
}

void Connection::configureSqlite()
{
    registerTurkishTextSupport(sqliteHandle(*this));
    // No memory-mapped reads (mmap_size stays 0): at a million movement lines they saved about 5 % of
    // the CPU time of a full costing and nothing on a full scan, but every mapped page the process
    // touched stayed in its resident memory, some 210 MB more at its peak.
    for (const char *pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA cache_size=-65536", "PRAGMA temp_store=MEMORY"})
        exec(QString::fromLatin1(pragma));
}

void Connection::close()
{
    m_inTransaction = false;
    m_readOnlyReason.clear();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QSqlQuery Connection::execute(const QString &sql, const QVariantList &positional, const QVariantMap &named, bool forwardOnly) const
{
    if (!isOpen())
        throw DbError(DbError::Kind::Connection, QStringLiteral("Veritabanı bağlantısı açık değil (%1).").arg(m_name));
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    if (positional.isEmpty() && named.isEmpty()) {
        // Not prepared: PostgreSQL prepares only plain DML, and DDL goes through here too.
        if (!query.exec(sql))
            throw DbError::fromSql(query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        throw DbError::fromSql(query.lastError());
    for (const QVariant &value : positional)
        query.addBindValue(value);
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        query.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    return query;
}

QSqlQuery Connection::exec(const QString &sql) const { return execute(sql, {}, {}, true); }

QSqlQuery Connection::exec(const QString &sql, const QVariantList &values) const { return execute(sql, values, {}, true); }

QSqlQuery Connection::exec(const QString &sql, const QVariantMap &values) const { return execute(sql, {}, values, true); }

QSqlQuery Connection::queryForModel(const QString &sql, const QVariantList &values) const { return execute(sql, values, {}, false); }

QVariant Connection::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query = exec(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

int Connection::insertReturningId(const QString &insertSql, const QVariantList &values, const QString &idColumn) const
{
    QSqlQuery query = exec(insertSql + QStringLiteral(" RETURNING ") + idColumn, values);
    if (!query.next())
        throw DbError(DbError::Kind::General, QStringLiteral("Yeni kaydın numarası alınamadı."));
    return query.value(0).toInt();
}

void Connection::begin()
{
    if (m_inTransaction)
        return;
    ensureWritable();
    // SQLite: take the write lock at once, so two writers queue on the busy timeout instead of
    // failing when a reader tries to become a writer.
    exec(m_dialect.isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    m_inTransaction = true;
}

void Connection::commit()
{
    if (!m_inTransaction)
        return;
    try {
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // A failed commit ends the transaction on both engines (PostgreSQL rolls back, SQLite keeps
        // it open only while busy); make sure nothing stays half-open.
        try {
            exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        m_inTransaction = false;
        throw;
    }
    m_inTransaction = false;
}

void Connection::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    exec(QStringLiteral("ROLLBACK"));
}

void Connection::setReadOnly(const QString &reason)
{
    m_readOnlyReason = reason;
    if (reason.isEmpty() || !isOpen())
        return;
    if (m_dialect.isSqlite())
        exec(QStringLiteral("PRAGMA query_only=ON"));
    else
        exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
}

void Connection::ensureWritable() const
{
    if (isReadOnly())
        throw DbError(DbError::Kind::ReadOnly, m_readOnlyReason);
}

} // namespace stokdepo
