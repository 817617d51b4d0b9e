#pragma once

// A company list with users and companies on the engine under test, the program's settings file
// pointing at it, and a private working folder: what the shell's forms need to run for real.

#include "app/signedinuser.h"
#include "app/signin.h"
#include "app/users.h"
#include "guitest.h"

#include <QTemporaryDir>

namespace stokdepo::testing {

class ShellFixture {
public:
    ShellFixture();
    ~ShellFixture();

    TestServer &server() { return m_server; }
    const ConnectionSettings &settings() const { return m_server.settings(); }
    Connection &list() { return m_list; }
    QString workingFolder() const { return m_work.path(); }
    QString settingsFile() const { return m_settingsFile; }

    CompanyEntry addCompany(const QString &name, int year);
    void addUser(const QString &shortName, const QString &fullName, const QString &password, const Rights &rights);
    // The user record a sign-in would make.
    tkullanici user(const QString &shortName, const QString &password, const QString &company = QStringLiteral("Kurum"));

private:
    TestServer m_server;
    QTemporaryDir m_work;
    QString m_settingsFile;
    Connection m_list{QStringLiteral("liste-test")};
};

} // namespace stokdepo::testing
