/*
 * Backs up and restores one company's books on either engine, after checking the caller's
 * administrator flag and the database name. For SQLite it drives the online backup API through a
 * small handle class, copying into a temporary file beside the target that is renamed into place
 * once complete. For PostgreSQL it runs pg_dump and pg_restore as child processes, passing the
 * password and timeouts in their environment. A restore checks the file's first bytes against this
 * installation's engine and makes a missing database, dropping it again if the restore fails. It
 * then reopens the books once.
 */
#include "core/books/backup.h"

#include "core/common/refusal.h"
#include "core/company/databases.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/reports/reportrole.h"
#include "core/reports/userreports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace stokdepo::books {

namespace {

// The 16-byte header that starts every SQLite database file; the explicit length keeps the
// trailing NUL in the array.
const QByteArray kSqliteMagic("SQLite format 3\0", 16);
// A pg_dump custom-format file starts with these bytes; only this prefix is tested.
const QByteArray kPostgresMagic("PGDMP");

void requireAdministrator(const Rights &rights)
{
    if (!rights.yonet)
        throw Refusal::missingRight();
}

// One raw SQLite handle, closed with the object.
class SqliteFile {
public:
    SqliteFile(const QString &path, int flags, int busyMilliseconds)
    {
        // fail() reads the error text from the handle when one was returned, and reports out of
        // memory when none was.
        const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (result != SQLITE_OK)
            fail(QStringLiteral("%1 açılamadı").arg(path));
        // Each lock wait on this handle lasts up to busyMilliseconds before SQLITE_BUSY is
        // returned.
        sqlite3_busy_timeout(m_db, busyMilliseconds);
    }
    ~SqliteFile() { sqlite3_close_v2(m_db); }
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    sqlite3 *get() const { return m_db; }
    void exec(const char *sql, const QString &what)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(what);
    }
    [[noreturn]] void fail(const QString &what) const
    {
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("bellek yok");
        throw DbError(DbError::Kind::General, QStringLiteral("%1: %2").arg(what, reason));
    }

private:
    sqlite3 *m_db = nullptr;
};

// Copies every page of `from` into `to` in one step: one read transaction on the source (a single
// consistent moment, writers on other connections go on in WAL), one write transaction on the
// target (readers of the target see the old or the new books, never a mixture). Waits for locks
// as long as the settings say.
void sqliteCopy(SqliteFile &from, SqliteFile &to, int waitMilliseconds, const QString &what)
{
    // Both sides use their main schema. A null result leaves the error text on the target handle,
    // hence to.fail.
    sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        to.fail(what);
    int result = SQLITE_OK;
    // A step of -1 copies all pages at once; on BUSY or LOCKED it retries every 50 ms. With a wait
    // of 3000, attempts run at waited 0, 50, …, 3000, which is 61 attempts, before giving up.
    for (int waited = 0;; waited += 50) {
        result = sqlite3_backup_step(backup, -1);
        if ((result != SQLITE_BUSY && result != SQLITE_LOCKED) || waited >= waitMilliseconds)
            break;
        sqlite3_sleep(50);
    }
    // finish runs on every path, so the backup object is released before any throw below.
    sqlite3_backup_finish(backup);
    // A copy still blocked after the wait is reported as a lock the user can retry. Any other
    // result short of DONE is reported with the target's error text.
    if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
        throw DbError(DbError::Kind::Locked, QStringLiteral("Kayıtlar başka bir iş istasyonunda kilitli, biraz sonra tekrar deneyin."));
    if (result != SQLITE_DONE)
        to.fail(what);
}

// A new file beside `target`, for a copy that replaces `target` by one rename once it is whole.
QString temporaryBeside(const QString &target)
{
    // The XXXXXX template gives a unique name in the target's own directory, so the later rename
    // stays within one file system.
    QTemporaryFile file(QFileInfo(target).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    // The file must outlive this object because SQLite or pg_dump writes it next; on failure the
    // callers remove it.
    file.setAutoRemove(false);
    if (!file.open())
        throw DbError(DbError::Kind::General, QStringLiteral("Yedek dosyası yazılamadı: %1 (%2)").arg(target, file.errorString()));
    file.close();
    return file.fileName();
}

void replaceWith(const QString &temporary, const QString &target)
{
    QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner); // the books are private
    // std::rename is used because it replaces an existing target in one step, whereas
    // QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        throw DbError(DbError::Kind::General, QStringLiteral("Yedek dosyası yazılamadı: %1").arg(target));
    }
}

void checkIsCompanyBooks(SqliteFile &file, const QString &path)
{
    sqlite3_stmt *statement = nullptr;
    // Names are compared upper-cased, so the three stock tables count in any letter case.
    const char *sql = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND upper(name) IN ('STOK', 'STOKFIS', 'STOKHAREKET')";
    int tables = 0;
    if (sqlite3_prepare_v2(file.get(), sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        tables = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    // A failed prepare or step leaves tables at 0, so such a file is refused too.
    if (tables != 3)
        throw Refusal(QStringLiteral("%1 bir şirketin defterlerinin yedeği değil.").arg(path));
}

void backupSqlite(const ConnectionSettings &settings, const QString &databaseName, const QString &file)
{
    const QString source = Connection::sqliteFilePath(settings.server, databaseName);
    if (!QFileInfo::exists(source))
        throw DbError(DbError::Kind::Connection, QStringLiteral("\"%1\" veritabanı yok.").arg(databaseName));
    // The settings' lock timeout, in milliseconds, serves both as each handle's busy wait and as
    // the copy's retry limit.
    const int wait = settings.lockTimeoutSeconds * 1000;
    const QString temporary = temporaryBeside(file);
    try {
        {
            SqliteFile from(source, SQLITE_OPEN_READONLY, wait);
            SqliteFile to(temporary, SQLITE_OPEN_READWRITE, wait);
            sqliteCopy(from, to, wait, QStringLiteral("Yedek alınamadı"));
            to.exec("PRAGMA journal_mode = DELETE", QStringLiteral("Yedek alınamadı")); // one self-contained file
        }
        replaceWith(temporary, file);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

void restoreSqlite(const ConnectionSettings &settings, const QString &databaseName, const QString &file)
{
    const int wait = settings.lockTimeoutSeconds * 1000;
    // The backup is opened read-only and checked for the three stock tables before the live books
    // are opened at all.
    SqliteFile from(file, SQLITE_OPEN_READONLY, wait);
    checkIsCompanyBooks(from, file);
    SqliteFile to(Connection::sqliteFilePath(settings.server, databaseName), SQLITE_OPEN_READWRITE, wait);
    // When this throws, restoreBooks drops the database only if it created that database in the
    // same call.
    sqliteCopy(from, to, wait, QStringLiteral("Yedekten dönülemedi"));
}

QProcessEnvironment postgresEnvironment(const ConnectionSettings &settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password goes to the tool in its environment (readable by this user only), never on its
    // command line, where every user of the machine could see it.
    environment.remove(QStringLiteral("PGPASSWORD"));
    if (!settings.password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), settings.password);
    // Connecting gives up after 10 seconds. lock_timeout is in milliseconds with a floor of one
    // second: a setting of 0 gives 1000 and a setting of 30 gives 30000.
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    environment.insert(QStringLiteral("PGOPTIONS"),
                       QStringLiteral("-c lock_timeout=%1").arg(qint64(std::max(1, settings.lockTimeoutSeconds)) * 1000));
    return environment;
}

QStringList connectionArguments(const ConnectionSettings &settings)
{
    // --no-password makes the tool fail rather than wait for a prompt that a child process cannot
    // answer.
    QStringList arguments{QStringLiteral("--no-password"), QStringLiteral("--host"), settings.server, QStringLiteral("--port"),
                          QString::number(settings.port)};
    if (!settings.user.isEmpty())
        arguments << QStringLiteral("--username") << settings.user;
    return arguments;
}

void runTool(const ConnectionSettings &settings, const QString &tool, const QStringList &arguments, const QString &what)
{
    QProcess process;
    process.setProcessEnvironment(postgresEnvironment(settings));
    // postgresTool resolves the program path on every call and throws DbError when the program is
    // not found.
    process.start(postgresTool(tool), connectionArguments(settings) + arguments);
    if (!process.waitForStarted())
        throw DbError(DbError::Kind::General, QStringLiteral("%1: %2 çalıştırılamadı.").arg(what, tool));
    // The tool may take as long as it needs. A crash or a non-zero exit is reported with the
    // tool's stderr, or with its name when stderr is empty.
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        throw DbError(DbError::Kind::General, QStringLiteral("%1: %2").arg(what, said.isEmpty() ? tool : said));
    }
}

void backupPostgres(const ConnectionSettings &settings, const QString &databaseName, const QString &file)
{
    postgresTool(QStringLiteral("pg_dump")); // before any file is made
    const QString temporary = temporaryBeside(file);
    try {
        runTool(settings, QStringLiteral("pg_dump"),
                {QStringLiteral("--format=custom"), QStringLiteral("--file"), temporary, QStringLiteral("--dbname"), databaseName},
                QStringLiteral("Yedek alınamadı"));
        replaceWith(temporary, file);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

void restorePostgres(const ConnectionSettings &settings, const QString &databaseName, const QString &file)
{
    // One transaction: a restore that fails anywhere leaves the books as they were. --clean drops
    // what the backup brings back; owners and rights are this login's, not the backed-up server's.
    runTool(settings, QStringLiteral("pg_restore"),
            {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
             QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"), QStringLiteral("--no-acl"), QStringLiteral("--dbname"),
             databaseName, file},
            QStringLiteral("Yedekten dönülemedi"));
}

// Used only for a database this same restore call created; the drop is attempted on a best-effort
// basis.
void takeBack(const ConnectionSettings &settings, const QString &databaseName)
{
    try {
        dropDatabase(settings, databaseName);
    } catch (...) {
        // the restore's own error matters more
    }
}

} // namespace

BackupFormat backupFormatOf(const QString &file)
{
    // An unreadable file gives Unknown just as a foreign one does; restoreBooks tests existence
    // separately for a clearer message.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return BackupFormat::Unknown;
    // A file shorter than 16 bytes never matches the SQLite header, but it can still start with
    // PGDMP.
    const QByteArray head = in.read(16);
    if (head == kSqliteMagic)
        return BackupFormat::SQLite;
    if (head.startsWith(kPostgresMagic))
        return BackupFormat::PostgreSQL;
    return BackupFormat::Unknown;
}

QString postgresTool(const QString &name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty()) {
        // Version directories are sorted numerically with the newest first, so 16 beats 15 and 9.
        // A name that is not a number counts as 0 and comes last.
        QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        for (const QString &version : versions) {
            const QString candidate = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(version, name);
            if (QFileInfo(candidate).isExecutable()) {
                found = candidate;
                break;
            }
        }
    }
    if (found.isEmpty())
        throw DbError(DbError::Kind::General,
                      QStringLiteral("PostgreSQL yedekleme aracı \"%1\" bulunamadı. PostgreSQL istemci araçlarını "
                                     "kurun (Debian 12: apt install postgresql-client-15).")
                          .arg(name));
    return found;
}

void backupBooks(const ConnectionSettings &settings, const QString &databaseName, const QString &file, const Rights &rights)
{
    requireAdministrator(rights);
    // checkDatabaseName runs before the name is used in a file path or passed to a tool.
    Connection::checkDatabaseName(databaseName);
    if (settings.engine == Engine::SQLite)
        backupSqlite(settings, databaseName, file);
    else
        backupPostgres(settings, databaseName, file);
}

void restoreBooks(const ConnectionSettings &settings, const QString &databaseName, const QString &file, bool overwrite,
                  const Rights &rights, const reports::UserReportSettings *reportRole)
{
    requireAdministrator(rights);
    Connection::checkDatabaseName(databaseName);
    const BackupFormat format = backupFormatOf(file);
    const BackupFormat wanted = settings.engine == Engine::SQLite ? BackupFormat::SQLite : BackupFormat::PostgreSQL;
    // backupFormatOf already returned Unknown for a missing file; testing existence before the
    // format check gives a missing file its own message.
    if (!QFileInfo::exists(file))
        throw Refusal(QStringLiteral("Yedek dosyası yok: %1").arg(file));
    if (format == BackupFormat::Unknown)
        throw Refusal(QStringLiteral("%1 bir StokDepo yedeği değil.").arg(file));
    if (format != wanted)
        throw Refusal(QStringLiteral("%1 %2 ile alınmış bir yedek; bu kurulum %3 kullanıyor.")
                          .arg(file, format == BackupFormat::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"),
                               wanted == BackupFormat::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL")));
    if (settings.engine == Engine::PostgreSQL)
        postgresTool(QStringLiteral("pg_restore")); // before anything is made

    // exists records whether the database was already there, so a failed restore drops only a
    // database this call made.
    const bool exists = databaseExists(settings, databaseName);
    if (exists && !overwrite)
        throw Refusal(
            QStringLiteral("\"%1\" veritabanında kayıtlar var; yedek onların üzerine ancak onaylanarak yazılır.").arg(databaseName));
    if (!exists)
        createEmptyDatabase(settings, databaseName);
    try {
        if (settings.engine == Engine::SQLite)
            restoreSqlite(settings, databaseName, file);
        else
            restorePostgres(settings, databaseName, file);
    } catch (...) {
        if (!exists)
            takeBack(settings, databaseName);
        throw;
    }
    // The restored books open as any others: an older backup is brought up to the current schema.
    Connection books(QStringLiteral("yedekten"));
    books.arm();
    openCompany(books, settings, databaseName);
    // The grant is given again because pg_restore ran with --no-acl and --no-owner.
    if (reportRole && reportRole->passwordSet && settings.engine == Engine::PostgreSQL)
        reports::ReportRole::grantOn(books, *reportRole);
}

} // namespace stokdepo::books
