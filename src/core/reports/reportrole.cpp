/*
 * Sets up the PostgreSQL login role that user reports run as. ensure checks the configured name,
 * refuses the administrator's own login and an existing role with extra powers, then creates or
 * alters the role inside one transaction held under a server-wide advisory lock. grantOn then
 * gives that role connect, schema usage and read rights on the open books. Names, literals and
 * password verifiers are put into statements by the server's format() from bound values. On a
 * connection that is not PostgreSQL, both entry points return without touching anything.
 */
#include "core/reports/reportrole.h"

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace stokdepo::reports {

namespace {

// Accepts only a lower-case ASCII letter or "_" followed by up to 62 lower-case letters, digits or
// "_", so at most 63 characters, PostgreSQL's name length; "Rapor" or "rapor-user" throws.
void checkRoleName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!plain.match(name).hasMatch())
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Geçersiz rapor kullanıcısı adı ([DataBase] RaporUser): \"%1\". Küçük harf, rakam ve \"_\" "
                                     "kullanılabilir.")
                          .arg(name));
}

// Runs a statement the server builds with format(): names and texts are quoted there, from bound values.
void runFormatted(const Connection &db, const QString &pattern, const QVariantList &values)
{
    QVariantList all{pattern};
    all += values;
    QString placeholders;
    for (int i = 0; i < values.size(); ++i)
        placeholders += QStringLiteral(", CAST(? AS text)");
    const QString statement = db.scalar(QStringLiteral("SELECT format(CAST(? AS text)") + placeholders + QLatin1Char(')'), all).toString();
    // The text format() returned is run as a second statement on the same connection.
    db.exec(statement);
}

// The password as the server stores it (SCRAM-SHA-256), worked out here, so the password itself
// never travels in a statement that a server log could keep.
QString passwordVerifier(const Connection &admin, const QString &role, const QString &password)
{
    const QVariant handle = admin.database().driver()->handle();
    // The driver's handle is read as a PGconn pointer; an invalid handle counts as no connection.
    PGconn *connection = handle.isValid() ? *static_cast<PGconn *const *>(handle.data()) : nullptr;
    if (!connection)
        throw DbError(DbError::Kind::Connection, QStringLiteral("PostgreSQL bağlantısına erişilemedi."));
    const QByteArray user = role.toUtf8(), secret = password.toUtf8();
    char *verifier = PQencryptPasswordConn(connection, secret.constData(), user.constData(), nullptr);
    if (!verifier)
        throw DbError(
            DbError::Kind::General,
            QStringLiteral("Rapor kullanıcısının şifresi hazırlanamadı: %1").arg(QString::fromUtf8(PQerrorMessage(connection)).trimmed()));
    const QString result = QString::fromUtf8(verifier);
    // The verifier buffer belongs to libpq, so it is copied into a QString before PQfreemem
    // releases it.
    PQfreemem(verifier);
    return result;
}

} // namespace

void ReportRole::ensure(Connection &admin, const UserReportSettings &settings)
{
    if (!admin.dialect().isPostgres())
        return;
    const QString &role = settings.roleName;
    // All refusals come before the transaction opens, so a bad setting changes nothing on the
    // server.
    checkRoleName(role);
    if (!settings.passwordSet)
        throw DbError(DbError::Kind::General, QStringLiteral("Rapor kullanıcısının şifresi ([DataBase] RaporPassword) boş."));
    // Altering the administrator's own login to NOSUPERUSER NOCREATEROLE would strip the powers
    // this call relies on.
    if (admin.scalar(QStringLiteral("SELECT current_user")).toString() == role)
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Rapor kullanıcısı ([DataBase] RaporUser) programın kendi kullanıcısı \"%1\" olamaz.").arg(role));

    // Roles belong to the whole server: two administrators making or changing it at once take turns.
    TransactionGuard transaction(admin);
    // The transaction-scoped lock is released at the commit below; hashing one fixed text gives
    // every administrator the same lock key.
    admin.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('stokdepo rapor rolu'))"));
    // Column 0 is true when the role has any elevated attribute, column 1 when it is a member of
    // some other role.
    QSqlQuery existing = admin.exec(QStringLiteral("SELECT rolsuper OR rolcreaterole OR rolcreatedb OR rolreplication OR rolbypassrls, "
                                                   "EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.member = r.oid) "
                                                   "FROM pg_roles r WHERE rolname = ?"),
                                    {role});
    const bool exists = existing.next();
    if (exists && (existing.value(0).toBool() || existing.value(1).toBool()))
        throw DbError(DbError::Kind::General,
                      QStringLiteral("\"%1\" rolünün yetkileri fazla (süper kullanıcı, rol ya da veritabanı oluşturma, başka rollere "
                                     "üyelik); kullanıcı raporları bu rolle çalıştırılamaz. [DataBase] RaporUser için başka bir ad "
                                     "verin.")
                          .arg(role));
    // Every attribute is stated on ALTER as well, so an existing role is brought back to a plain
    // login.
    const QString attributes = QStringLiteral(" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT NOREPLICATION NOBYPASSRLS");
    const QString verb = exists ? QStringLiteral("ALTER ROLE %I") : QStringLiteral("CREATE ROLE %I");
    // An empty password is stored as PASSWORD NULL, leaving the role without a password.
    if (settings.rolePassword.isEmpty())
        runFormatted(admin, verb + attributes + QStringLiteral(" PASSWORD NULL"), {role});
    else
        runFormatted(admin, verb + attributes + QStringLiteral(" PASSWORD %L"),
                     {role, passwordVerifier(admin, role, settings.rolePassword)});
    transaction.commit();
}

void ReportRole::grantOn(Connection &books, const UserReportSettings &settings)
{
    if (!books.dialect().isPostgres())
        return;
    const QString &role = settings.roleName;
    checkRoleName(role);
    runFormatted(books, QStringLiteral("GRANT CONNECT ON DATABASE %I TO %I"),
                 {books.scalar(QStringLiteral("SELECT current_database()")), role});
    runFormatted(books, QStringLiteral("GRANT USAGE ON SCHEMA public TO %I"), {role});
    runFormatted(books, QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %I"), {role});
    // GRANT ON ALL TABLES covers the tables and views present now; the default privileges cover
    // those this login creates in public later.
    runFormatted(books, QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT ON TABLES TO %I"), {role});
}

} // namespace stokdepo::reports
