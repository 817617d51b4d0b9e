#pragma once

#include "core/db/dialect.h"
#include "core/settings/settings.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace stokdepo {

// One database connection of the program: the company-list connection ("qsirket") or the company
// connection ("bag"). It stays unarmed until the program has built its settings; an unarmed
// connection refuses to connect, so no connection is ever attempted with half-made settings.
//
// Statements go through exec(): values are always bound, errors become DbError.
class Connection {
public:
    explicit Connection(QString name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &name() const { return m_name; }

    void arm() { m_armed = true; }
    bool isArmed() const { return m_armed; }

    enum class OpenMode { ExistingOnly, CreateIfMissing };
    // Connects to database `databaseName` described by `settings`. Throws DbError when unarmed, when
    // the name is not a plain database name, or when the server refuses.
    void open(const ConnectionSettings &settings, const QString &databaseName, OpenMode mode = OpenMode::ExistingOnly);
    void close();
    bool isOpen() const;

    const QString &databaseName() const { return m_databaseName; }
    const Dialect &dialect() const { return m_dialect; }
    QSqlDatabase database() const;

    // Runs a statement; positional values bind to "?", named values to ":name".
    QSqlQuery exec(const QString &sql) const;
    QSqlQuery exec(const QString &sql, const QVariantList &values) const;
    QSqlQuery exec(const QString &sql, const QVariantMap &values) const;
    // A scrollable query for a QSqlQueryModel (models refuse forward-only queries).
    QSqlQuery queryForModel(const QString &sql, const QVariantList &values = {}) const;
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;
    // Runs an INSERT ... and answers the new row's identity (INSERT ... RETURNING).
    int insertReturningId(const QString &insertSql, const QVariantList &values, const QString &idColumn = QStringLiteral("ID")) const;

    // Transactions do not nest: begin() with one open joins it, commit() and rollback() with none
    // open do nothing.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // A database whose schema is newer than the program is opened for reading only.
    void setReadOnly(const QString &reason);
    bool isReadOnly() const { return !m_readOnlyReason.isEmpty(); }
    const QString &readOnlyReason() const { return m_readOnlyReason; }
    // Throws DbError(ReadOnly) with the reason when the connection may not write.
    void ensureWritable() const;

    // The SQLite file of database `databaseName` under the folder `server`.
    static QString sqliteFilePath(const QString &server, const QString &databaseName);
    // A database name is one plain word (letters, digits, "_"), so it can name a file or a database
    // and never a path or a piece of SQL. Throws DbError otherwise.
    static void checkDatabaseName(const QString &databaseName);

private:
    QSqlQuery execute(const QString &sql, const QVariantList &positional, const QVariantMap &named, bool forwardOnly) const;
    void configureSqlite();
    void configurePostgres(const ConnectionSettings &settings);

    QString m_name;
    QString m_connectionName;
    QString m_databaseName;
    Dialect m_dialect{Engine::SQLite};
    bool m_armed = false;
    bool m_inTransaction = false;
    QString m_readOnlyReason;
};

} // namespace stokdepo
