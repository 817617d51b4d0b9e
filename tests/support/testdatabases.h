#pragma once

// Fresh, throwaway databases for tests, on every engine under test.
//
// SQLite always; PostgreSQL when STOKDEPO_TEST_PG holds "host=... port=... user=... password=...".
// STOKDEPO_ENGINE_TEST_MAIN runs a test class once per engine; each test makes its own databases.

#include "core/db/connection.h"
#include "core/settings/settings.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace stokdepo::testing {

QList<Engine> enginesUnderTest();
Engine currentEngine();
void setCurrentEngine(Engine engine);
QString engineName(Engine engine);

// Connection settings of the current engine with a company-list database of its own (a unique
// name). SQLite files live in a temporary folder that goes with the object; PostgreSQL databases
// made through it are dropped at the end.
class TestServer {
public:
    TestServer();
    ~TestServer();

    const ConnectionSettings &settings() const { return m_settings; }
    QString folder() const { return m_folder.path(); }
    // A database name no other test uses.
    QString uniqueName(const QString &prefix = QStringLiteral("t"));
    // A database made by the code under test, to be dropped with the others.
    void dropAtEnd(const QString &name) { m_names << name; }
    // Writes an INI settings file for this server and answers its path.
    QString writeSettingsFile() const;

private:
    QTemporaryDir m_folder;
    ConnectionSettings m_settings;
    QStringList m_names;
};

// An empty company database with the whole schema, opened.
class TestCompany {
public:
    TestCompany();
    Connection &books() { return m_books; }
    TestServer &server() { return m_server; }

private:
    TestServer m_server;
    Connection m_books{QStringLiteral("bag")};
};

// Runs every test of `TestClass` once for each engine under test; answers the failures.
template <typename TestClass> int runOnEveryEngine(int argc, char *argv[])
{
    int failures = 0;
    for (const Engine engine : enginesUnderTest()) {
        setCurrentEngine(engine);
        qInfo("=== %s ===", qPrintable(engineName(engine)));
        TestClass test;
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}

} // namespace stokdepo::testing

// The main() of a core test: every test of `TestClass` on each engine under test.
#define STOKDEPO_ENGINE_TEST_MAIN(TestClass)                                                                                               \
    int main(int argc, char *argv[])                                                                                                       \
    {                                                                                                                                      \
        QCoreApplication app(argc, argv);                                                                                                  \
        return stokdepo::testing::runOnEveryEngine<TestClass>(argc, argv);                                                                 \
    }
