/*
 * Builds what the GUI tests need: a company list on the test server, the program's settings file
 * and working folder pointed at it, companies and users added to that list, and a main window
 * signed in to a fresh company. The destructor closes the list and empties both paths, so nothing
 * that reads them may outlive the fixture.
 */
#include "shellfixture.h"

#include "core/company/databases.h"
#include "core/settings/apppaths.h"

namespace stokdepo::testing {

ShellFixture::ShellFixture()
{
    // The program reads its settings from this file and works in the temporary folder.
    m_settingsFile = m_server.writeSettingsFile();
    AppPaths::setSettingsFilePath(m_settingsFile);
    AppPaths::setWorkingFolder(m_work.path());
    m_list.arm();
    openCompanyList(m_list, m_server.settings(), true);
}

ShellFixture::~ShellFixture()
{
    m_list.close();
    AppPaths::setSettingsFilePath(QString());
    AppPaths::setWorkingFolder(QString());
}

CompanyEntry ShellFixture::addCompany(const QString &name, int year)
{
    // Each company gets a database name of its own; the returned entry holds its name, year and
    // database.
    const QString db = m_server.uniqueName(QStringLiteral("sirket"));
    createCompany(m_list, m_server.settings(), name, year, db);
    return {name, year, db};
}

void ShellFixture::addUser(const QString &shortName, const QString &fullName, const QString &password, const Rights &rights)
{
    stokdepo::addUser(m_list, {shortName, fullName, password, rights});
}

tkullanici ShellFixture::user(const QString &shortName, const QString &password, const QString &company)
{
    const auto signedIn = signIn(m_list, shortName, password, company);
    // A failed sign-in fails the test, yet an empty tkullanici is still returned.
    QTest::qVerify(signedIn.has_value(), "signIn", "the fixture's user signs in", __FILE__, __LINE__);
    return signedIn.value_or(tkullanici{});
}

SignedInWindow::SignedInWindow(const Rights &rights, int year, bool show)
{
    company = fixture.addCompany(QStringLiteral("Deneme Kurumu"), year);
    fixture.addUser(QStringLiteral("ali"), QStringLiteral("Ali Veli"), QStringLiteral("a"), rights);
    window = std::make_unique<MainWindow>();
    // A quit records its code in `exits`.
    window->setQuitHandler([this](int code) { exits << code; });
    window->companyList().arm();
    openCompanyList(window->companyList(), fixture.settings());
    // The company list and the books are opened before signedIn hands the window its user.
    openBooks(window->books(), fixture.settings(), company);
    window->signedIn(fixture.user(QStringLiteral("ali"), QStringLiteral("a"), company.name), fixture.settings());
    // With show false the window stays hidden and is never waited on.
    if (!show)
        return;
    window->show();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the main window did not become active");
}

} // namespace stokdepo::testing
