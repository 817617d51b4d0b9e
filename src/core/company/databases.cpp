#include "core/company/databases.h"

#include "core/company/defaultlayouts.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/schema/migrations.h"
#include "core/schema/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace stokdepo {

namespace {

// PostgreSQL: a connection to the server's maintenance database, for creating and dropping databases
// (and for telling "missing" from "refused" when a database cannot be reached). Signing in and
// opening books never need it: a login may lack CONNECT on it.
class ServerConnection {
public:
    explicit ServerConnection(const ConnectionSettings &settings) : m_connection(QStringLiteral("sunucu"))
    {
        m_connection.arm();
        m_connection.open(settings, QStringLiteral("postgres"));
    }
    Connection &operator*() { return m_connection; }
    Connection *operator->() { return &m_connection; }

private:
    Connection m_connection;
};

QString quotedIdentifier(const QString &name)
{
    Connection::checkDatabaseName(name); // letters, digits and "_" only: nothing to escape
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Removes a database this very call created, when making its schema failed.
void dropJustCreated(const ConnectionSettings &settings, const QString &databaseName)
{
    try {
        dropDatabase(settings, databaseName);
    } catch (...) {
        // the original error matters more
    }
}

} // namespace

void dropDatabase(const ConnectionSettings &settings, const QString &databaseName)
{
    if (settings.engine == Engine::SQLite) {
        const QString path = Connection::sqliteFilePath(settings.server, databaseName);
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        return;
    }
    ServerConnection server(settings);
    server->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedIdentifier(databaseName)));
}

bool databaseExists(const ConnectionSettings &settings, const QString &databaseName)
{
    Connection::checkDatabaseName(databaseName);
    if (settings.engine == Engine::SQLite)
        return QFileInfo::exists(Connection::sqliteFilePath(settings.server, databaseName));
    // The database itself first: reaching it answers the question without the maintenance database.
    Connection probe(QStringLiteral("yoklama"));
    probe.arm();
    try {
        probe.open(settings, databaseName);
        return true;
    } catch (const DbError &unreached) {
        try {
            ServerConnection server(settings);
            return server->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {databaseName}).toInt() > 0;
        } catch (const DbError &) {
            throw unreached; // its own reason says more than the maintenance database's
        }
    }
}

void createEmptyDatabase(const ConnectionSettings &settings, const QString &databaseName)
{
    if (databaseExists(settings, databaseName))
        throw DbError(DbError::Kind::DuplicateKey, QStringLiteral("\"%1\" adında bir veritabanı zaten var.").arg(databaseName));
    if (settings.engine == Engine::SQLite) {
        // O_EXCL: of two callers making the same file at once, exactly one creates it. SQLite takes
        // the empty file as a new database.
        const QString path = Connection::sqliteFilePath(settings.server, databaseName);
        QDir().mkpath(settings.server);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                throw DbError(DbError::Kind::DuplicateKey, QStringLiteral("\"%1\" adında bir veritabanı zaten var.").arg(databaseName));
            throw DbError(DbError::Kind::Connection,
                          QStringLiteral("Veritabanı dosyası oluşturulamadı: %1 (%2)").arg(path, file.errorString()));
        }
        file.close();
        return;
    }
    ServerConnection server(settings);
    server->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                                "ICU_LOCALE 'tr-TR' LOCALE 'C.UTF-8'")
                     .arg(quotedIdentifier(databaseName)));
}

void openCompanyList(Connection &companyList, const ConnectionSettings &settings, bool create)
{
    const QString name = settings.companyListDb;
    if (create && !databaseExists(settings, name))
        createEmptyDatabase(settings, name);
    companyList.open(settings, name);
    prepareOnOpen(companyList, SchemaPlan::companyList());
}

void openCompany(Connection &company, const ConnectionSettings &settings, const QString &databaseName)
{
    company.open(settings, databaseName);
    prepareOnOpen(company, SchemaPlan::company());
    reports::seedDefaultReportDefinitions(company); // the layouts of reports added since the books were made
}

void createCompany(const Connection &companyList, const ConnectionSettings &settings, const QString &companyName, int workingYear,
                   const QString &databaseName)
{
    companyList.ensureWritable();
    const QString name = companyName.trimmed();
    if (name.isEmpty())
        throw DbError(DbError::Kind::General, QStringLiteral("Şirket adı boş olamaz."));
    // Everything is checked before anything is made.
    const Table &companies = *companyListSchema().table(QStringLiteral("sirketler"));
    const int nameWidth = companies.column(QStringLiteral("SirketAdi"))->width;
    if (name.size() > nameWidth)
        throw DbError(DbError::Kind::ValueTooLong,
                      QStringLiteral("Şirket adı en çok %1 karakter olabilir (%2 karakter verildi).").arg(nameWidth).arg(name.size()));
    Connection::checkDatabaseName(databaseName);
    const int dbNameWidth = companies.column(QStringLiteral("DBAdi"))->width;
    if (databaseName.size() > dbNameWidth)
        throw DbError(DbError::Kind::ValueTooLong, QStringLiteral("Veritabanı adı en çok %1 karakter olabilir.").arg(dbNameWidth));

    const QString alreadyRegistered = QStringLiteral("\"%1\" veritabanı şirket listesinde zaten kayıtlı.").arg(databaseName);
    if (companyList.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler WHERE DBAdi = ?"), {databaseName}).toInt() > 0)
        throw DbError(DbError::Kind::DuplicateKey, alreadyRegistered);

    // Claim the name first: the unique row decides between two workstations (or two runs of
    // stokdepo-admin) making the same database at once, before either has made anything.
    int claimedId = 0;
    try {
        claimedId = companyList.insertReturningId(QStringLiteral("INSERT INTO sirketler (SirketAdi, CalismaYili, DBAdi) VALUES (?, ?, ?)"),
                                                  {name, workingYear, databaseName});
    } catch (const DbError &error) {
        if (error.kind() == DbError::Kind::DuplicateKey)
            throw DbError(DbError::Kind::DuplicateKey, alreadyRegistered);
        throw;
    }

    bool databaseCreated = false;
    try {
        createEmptyDatabase(settings, databaseName); // exclusively: an existing one is never taken over
        databaseCreated = true;
        Connection company(QStringLiteral("yeni-sirket"));
        company.arm();
        company.open(settings, databaseName);
        createSchema(company, SchemaPlan::company());
        reports::seedDefaultReportDefinitions(company); // the shipped layouts, with their IDs
    } catch (...) {
        // Undo only what this call made: its database, then its claim.
        if (databaseCreated)
            dropJustCreated(settings, databaseName);
        try {
            companyList.exec(QStringLiteral("DELETE FROM sirketler WHERE ID = ?"), {claimedId});
        } catch (...) {
            // the original error matters more
        }
        throw;
    }
    reports::installMissingDefaultTemplates(); // their templates, unless the program folder has them
}

} // namespace stokdepo
