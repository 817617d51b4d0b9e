/*
 * Sets up throwaway databases for tests on each engine. A file-wide engine choice decides how a
 * TestServer builds its connection settings. Every database name it hands out is recorded so that,
 * on PostgreSQL, its destructor can drop them all. A TestCompany makes one such database, opens it
 * and lays down the company schema.
 */
#include "support/testdatabases.h"

#include "core/auth/passwords.h"
#include "core/company/databases.h"
#include "core/db/dberror.h"
#include "core/schema/migrations.h"
#include "core/settings/inifile.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRandomGenerator>

namespace stokdepo::testing {

namespace {

// TestServer's constructor reads this, so setCurrentEngine must be called before any server or
// company is made.
Engine g_engine = Engine::SQLite;

QString pgServerSetting() { return qEnvironmentVariable("STOKDEPO_TEST_PG"); }

ConnectionSettings postgresSettings() { return ConnectionSettings::postgres(pgServerSetting()); }

// Hashing at full strength costs a tenth of a second per user; tests need correctness, not cost.
const bool g_fastHashing = [] {
    Passwords::setStrength(Passwords::Strength::Minimum);
    return true;
}();

} // namespace

QList<Engine> enginesUnderTest()
{
    // SQLite is always tested; PostgreSQL is added only when STOKDEPO_TEST_PG is non-empty.
    QList<Engine> engines{Engine::SQLite};
    if (!pgServerSetting().isEmpty())
        engines << Engine::PostgreSQL;
    return engines;
}

Engine currentEngine() { return g_engine; }
void setCurrentEngine(Engine engine) { g_engine = engine; }
QString engineName(Engine engine) { return engine == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"); }

TestServer::TestServer()
{
    Q_UNUSED(g_fastHashing);
    if (g_engine == Engine::PostgreSQL) {
        m_settings = postgresSettings();
    } else {
        m_settings.engine = Engine::SQLite;
        // The SQLite data lives under the temporary folder, so it disappears along with the
        // object.
        m_settings.server = m_folder.path() + QStringLiteral("/data");
    }
    // The name is recorded in m_names, so on PostgreSQL the company-list database is dropped at
    // the end as well.
    m_settings.companyListDb = uniqueName(QStringLiteral("liste"));
}

TestServer::~TestServer()
{
    // SQLite needs no clean-up, because its files go with m_folder.
    if (m_settings.engine != Engine::PostgreSQL)
        return;
    try {
        Connection server(QStringLiteral("temizlik"));
        server.arm();
        // It connects to the "postgres" database rather than to one being dropped, and WITH
        // (FORCE) ends any sessions still open on it.
        server.open(m_settings, QStringLiteral("postgres"));
        for (const QString &name : m_names)
            server.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
    } catch (const std::exception &error) {
        // Failures are only logged, so the destructor never throws.
        qWarning("test database clean-up: %s", error.what());
    }
}

QString TestServer::uniqueName(const QString &prefix)
{
    // For example, with prefix "sirket" and pid 4321, the random value is cut to 24 bits and
    // printed as six zero-padded hex digits, giving "sirket_4321_00a3f1".
    const QString name = QStringLiteral("%1_%2_%3")
                             .arg(prefix)
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
    m_names << name;
    return name;
}

QString TestServer::writeSettingsFile() const
{
    const QString path = m_folder.path() + QStringLiteral("/stokdepo.Ini");
    IniDocument ini = IniDocument::load(path);
    const QString section = QStringLiteral("DataBase");
    ini.setValue(section, QStringLiteral("Driver"),
                 m_settings.engine == Engine::SQLite ? QStringLiteral("SQLITE") : QStringLiteral("PSQL"));
    ini.setValue(section, QStringLiteral("Server"), m_settings.server);
    ini.setValue(section, QStringLiteral("Port"), QString::number(m_settings.port));
    ini.setValue(section, QStringLiteral("User"), m_settings.user.isEmpty() ? QStringLiteral("postgres") : m_settings.user);
    ini.setValue(section, QStringLiteral("Password"), m_settings.password.isEmpty() ? QStringLiteral("YOK") : m_settings.password);
    ini.setValue(section, QStringLiteral("SirketDB"), m_settings.companyListDb);
    ini.save(path);
    return path;
}

TestCompany::TestCompany()
{
    // The database is created empty, then opened, then given the schema, in that order.
    const QString name = m_server.uniqueName(QStringLiteral("sirket"));
    createEmptyDatabase(m_server.settings(), name);
    m_books.arm();
    m_books.open(m_server.settings(), name);
    createSchema(m_books, SchemaPlan::company());
}

} // namespace stokdepo::testing
