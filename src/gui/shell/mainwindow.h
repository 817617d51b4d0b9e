#pragma once

#include "core/auth/signedinuser.h"
#include "core/db/connection.h"
#include "core/masterdata/institution.h"
#include "core/settings/settings.h"
#include "gui/shell/commands.h"
#include "gui/widgets/modalcommand.h"

#include <QMainWindow>

#include <functional>
#include <map>

class QAction;
class QPushButton;

namespace stokdepo {

class StatusPanels;

// The program's only top-level window. It owns the two connections of a run (the company list and
// the company's books), the signed-in user and the institution dataset; it offers every command of
// the command table through the main menu, the buttons of its left panel and the function keys F2-F8,
// and opens each working form modally (runModal).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    Connection &books() { return m_books; }
    Connection &companyList() { return m_companyList; }
    const ConnectionSettings &settings() const { return m_settings; }
    InstitutionDataset &institution() { return m_institution; }
    const tkullanici &user() const { return m_user; }
    bool isSignedIn() const { return m_signedIn; }

    // The sign-in is done (the company connection is open): keeps the user record, fills status bar
    // panels 1 and 3 and opens the institution dataset for the run.
    void signedIn(const tkullanici &user, const ConnectionSettings &settings);

    // Runs a command as its menu item, button or key does: nothing before the sign-in, nothing
    // (and nothing said) without the command's right, nothing for a command not built yet.
    void run(Command command);
    bool isAvailable(Command command) const;
    // Puts `form` (or `action`) behind a command in place of its table target; its menu item and
    // button become enabled. The right stays the command's.
    void setForm(Command command, ModalCommand form);
    void setAction(Command command, std::function<void()> action);

    QAction *menuAction(Command command) const;
    QPushButton *button(Command command) const; // nullptr for a command without a function key

    // "&Cıkış": ends the program at once, without a question.
    void leaveAtOnce();

    QString panelText(int panel) const;
    QString supportAddress() const;

    // How the program ends; tests listen instead of ending.
    void setQuitHandler(std::function<void(int exitCode)> quit) { m_quit = std::move(quit); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildLeftPanel();
    void enableCommand(Command command);
    void startUp();
    void openSupportPage();
    void quit(int exitCode);

    Connection m_books{QStringLiteral("bag")};
    Connection m_companyList{QStringLiteral("qsirket")};
    ConnectionSettings m_settings;
    InstitutionDataset m_institution{m_books};
    tkullanici m_user;
    bool m_signedIn = false;
    bool m_started = false;
    bool m_leaving = false;

    StatusPanels *m_panels = nullptr;
    std::map<Command, ModalCommand> m_forms;
    std::map<Command, std::function<void()>> m_actions;
    std::map<Command, QAction *> m_menuActions;
    std::map<Command, QPushButton *> m_buttons;
    std::function<void(int)> m_quit;
};

} // namespace stokdepo
