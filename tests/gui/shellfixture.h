#pragma once

// A company list with users and companies on the engine under test, the program's settings file
// pointing at it, and a private working folder: what the shell's forms need to run for real.

#include "core/auth/signedinuser.h"
#include "core/auth/signin.h"
#include "core/auth/users.h"
#include "gui/shell/mainwindow.h"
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

// A main window signed in to a fresh company "Deneme Kurumu" as "ali" with the given rights; shown
// and active unless asked otherwise. `exits` collects the exit codes the window would end with.
struct SignedInWindow {
    ShellFixture fixture;
    CompanyEntry company;
    std::unique_ptr<MainWindow> window;
    QList<int> exits;

    explicit SignedInWindow(const Rights &rights, int year = 2024, bool show = true);
    QAction *action(Command command) const { return window->menuAction(command); }
    QPushButton *button(Command command) const { return window->button(command); }
    Connection &books() const { return window->books(); }
};

} // namespace stokdepo::testing
