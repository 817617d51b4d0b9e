/*
 * Builds and runs the main window. The constructor first turns each command-table row into a form
 * factory or a callable, and only then builds the menu and the left panel, whose items and buttons
 * are enabled by whether a command got one. Every way in (menu item, panel button, or a function
 * key caught by the application-wide event filter) ends in run(), which holds commands back until
 * sign-in and checks rights. Sign-in starts from the first show event through startUp, and closing
 * goes through closeEvent, whose question is skipped once m_leaving is set. The program ends
 * through the replaceable quit handler.
 */
#include "gui/shell/mainwindow.h"

#include "core/common/buildinfo.h"

#include "gui/shell/startup.h"
#include "gui/shell/statuspanels.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace stokdepo {

namespace {

// The support label: a click opens the support page.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString &text, QWidget *parent, std::function<void()> onClick) : QLabel(text, parent), m_onClick(std::move(onClick)) { }

protected:
    // Fires only for a left-button release inside the label, so pressing on it and dragging off
    // before releasing does not open the page.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// The background picture of the client area.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("backdrop")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The gradient runs along the diagonal, from dark blue at the top-left to light blue at
        // the bottom-right, and is rebuilt from the current rect on each paint, so it follows
        // resizing.
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
        gradient.setColorAt(1, QColor(0x9d, 0xc3, 0xe6));
        painter.fillRect(rect(), gradient);
        painter.setPen(QColor(255, 255, 255, 200));
        QFont title = font();
        title.setPointSizeF(title.pointSizeF() * 3.2);
        title.setBold(true);
        painter.setFont(title);
        // The title's rect loses an eighth of the height at the bottom and the subtitle's loses an
        // eighth at the top, so both stay centred but move apart: with height 640 the title
        // centres at y 280 and the subtitle at y 360.
        painter.drawText(rect().adjusted(0, 0, 0, -height() / 8), Qt::AlignCenter, QStringLiteral("Stok / Depo"));
        QFont subtitle = font();
        subtitle.setPointSizeF(subtitle.pointSizeF() * 1.4);
        painter.setFont(subtitle);
        painter.drawText(rect().adjusted(0, height() / 8, 0, 0), Qt::AlignCenter,
                         QStringLiteral("Taşınır mal kayıtları ve ambar işlemleri"));
    }
};

} // namespace

// The default quit handler ends the event loop with the given exit code; setQuitHandler can
// replace it.
MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_quit([](int code) { QCoreApplication::exit(code); })
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Molvena - Stok / Depo"));
    setMinimumSize(900, 600);
    resize(1200, 760); // until the window manager maximizes it
    // Each row becomes at most one entry, with a form factory taking precedence over a run
    // function. A row with neither stays out of both maps, so isAvailable is false and its item
    // and button are built disabled. This must come before buildMenu and buildLeftPanel, which
    // read isAvailable.
    for (const CommandRow &row : commandTable()) {
        if (row.target.form)
            m_forms.emplace(row.command, row.target.form(*this));
        else if (row.target.run)
            m_actions.emplace(row.command, [this, run = row.target.run] { run(*this); });
    }
    buildMenu();
    buildLeftPanel();
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setSizeGripEnabled(false);
    m_panels = new StatusPanels(statusBar());

    // Escape closes the window from anywhere inside it, which goes through closeEvent and its
    // confirmation.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &MainWindow::close);
    qApp->installEventFilter(this); // key preview: F2-F8 whichever control has the focus
}

MainWindow::~MainWindow()
{
    // The filter sits on the application object, which outlives this window, so it is taken off
    // before the window's members go away.
    qApp->removeEventFilter(this);
    m_institution.close();
}

void MainWindow::buildMenu()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("mainMenu"));
    QMenu *menu = nullptr;
    QString menuCaptionInUse;
    QString takenMnemonics;
    // First pass: bar-level rows (no menu caption) go through withMnemonic, so their letters are
    // in takenMnemonics before any menu title picks one.
    for (const CommandRow &row : commandTable())
        if (!row.menu || !*row.menu)
            withMnemonic(QString::fromUtf8(row.caption), takenMnemonics); // items on the bar itself keep theirs
    for (const CommandRow &row : commandTable()) {
        const QString menuCaption = QString::fromUtf8(row.menu);
        QWidget *container = bar;
        if (!menuCaption.isEmpty()) {
            // A new menu starts whenever the caption differs from the previous row's, so rows of
            // one menu must sit together in the table: rows in menus Stok, Stok, Fiş, Stok give
            // three menus, two of them titled Stok.
            if (!menu || menuCaptionInUse != menuCaption) {
                menu = bar->addMenu(withMnemonic(menuCaption, takenMnemonics));
                // Keeps every separatorAfter from the table visible, even two in a row or one at
                // the edge of a menu.
                menu->setSeparatorsCollapsible(false);
                menuCaptionInUse = menuCaption;
            }
            container = menu;
        }
        // Hidden rows still get an action and a place in m_menuActions; they are only not shown.
        auto *action = new QAction(QString::fromUtf8(row.caption), container);
        action->setVisible(!row.hidden);
        action->setEnabled(isAvailable(row.command));
        // Every trigger goes through run(), so sign-in and rights are checked exactly as for panel
        // buttons and function keys.
        connect(action, &QAction::triggered, this, [this, command = row.command] { run(command); });
        container->addAction(action);
        m_menuActions.emplace(row.command, action);
        // menu is null only until the first row with a menu caption, so a separator on an earlier
        // bar-level row is dropped.
        if (row.separatorAfter && menu)
            menu->addSeparator();
    }
    // Command::Exit must be in the table: its action is used here without a null check.
    QAction *leave = menuAction(Command::Exit);
    leave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    leave->setShortcutContext(Qt::WindowShortcut);
    addAction(leave); // the shortcut works wherever the focus is in the window
    setMenuBar(bar);
}

void MainWindow::buildLeftPanel()
{
    // The client area is one row: the fixed-width command panel on the left, and the backdrop
    // taking all remaining width through stretch 1.
    auto *client = new QWidget(this);
    auto *row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *panel = new QFrame(client);
    panel->setObjectName(QStringLiteral("commandPanel"));
    panel->setFixedWidth(250);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    panel->setStyleSheet(
        QStringLiteral("#commandPanel { background: #eef3f8; }"
                       "#commandPanel QPushButton { text-align: left; padding: 9px 10px; font-weight: bold; border: 1px solid #9fb6cd;"
                       " border-radius: 4px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d6e3f0); }"
                       "#commandPanel QPushButton:hover { background: #fff4c2; }"
                       "#commandPanel QPushButton:disabled { color: #8a9aa9; background: #e6ebf0; }"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(6);
    // Only rows with a function key get a button. Qt's F-key codes are consecutive, so sorting by
    // key code puts F2 above F3 and so on.
    std::vector<const CommandRow *> keyed;
    for (const CommandRow &command : commandTable())
        if (command.key)
            keyed.push_back(&command);
    std::sort(keyed.begin(), keyed.end(), [](const CommandRow *a, const CommandRow *b) { return a->key < b->key; });
    for (const CommandRow *command : keyed) {
        auto *button = new QPushButton(QString::fromUtf8(command->buttonCaption), panel);
        // NoFocus leaves the keyboard focus where it was when a button is clicked.
        button->setFocusPolicy(Qt::NoFocus);
        // The enabled state is taken once here; later setForm or setAction calls turn it on
        // through enableCommand.
        button->setEnabled(isAvailable(command->command));
        connect(button, &QPushButton::clicked, this, [this, c = command->command] { run(c); });
        column->addWidget(button);
        m_buttons.emplace(command->command, button);
    }
    column->addStretch(1);

    auto *support = new LinkLabel(QStringLiteral("Online Destek Bağlanmak için Tıklayınız"), panel, [this] { openSupportPage(); });
    support->setObjectName(QStringLiteral("supportLabel"));
    support->setWordWrap(true);
    support->setCursor(Qt::PointingHandCursor);
    support->setStyleSheet(QStringLiteral("color: #1a5fb4; text-decoration: underline;"));
    column->addWidget(support);

    // The version and the day this program was built.
    auto *version =
        new QLabel(QStringLiteral("Ver.%1 Tar.%2").arg(programVersion(), programBuildDate().toString(QStringLiteral("dd MM yyyy"))), panel);
    version->setObjectName(QStringLiteral("versionLabel"));
    version->setToolTip(QStringLiteral("StokDepo %1").arg(programVersion()));
    column->addWidget(version);

    auto *close = new QPushButton(QStringLiteral("Kapat"), panel);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFocusPolicy(Qt::NoFocus);
    // Kapat goes through close(), so it asks the same question as Escape and the title-bar button.
    connect(close, &QPushButton::clicked, this, &MainWindow::close);
    column->addWidget(close);

    row->addWidget(panel);
    row->addWidget(new Backdrop(client), 1);
    setCentralWidget(client);
}

void MainWindow::setForm(Command command, ModalCommand form)
{
    // A command lives in at most one of the two maps. Erasing the action matters because run()
    // looks in m_actions before m_forms.
    m_actions.erase(command);
    m_forms[command] = std::move(form);
    // enableCommand only ever enables; nothing in this window disables an item again.
    enableCommand(command);
}

void MainWindow::setAction(Command command, std::function<void()> action)
{
    m_forms.erase(command);
    m_actions[command] = std::move(action);
    enableCommand(command);
}

bool MainWindow::isAvailable(Command command) const { return m_forms.count(command) || m_actions.count(command); }

QAction *MainWindow::menuAction(Command command) const
{
    const auto found = m_menuActions.find(command);
    return found == m_menuActions.end() ? nullptr : found->second;
}

QPushButton *MainWindow::button(Command command) const
{
    const auto found = m_buttons.find(command);
    return found == m_buttons.end() ? nullptr : found->second;
}

void MainWindow::enableCommand(Command command)
{
    if (QAction *action = menuAction(command))
        action->setEnabled(true);
    if (QPushButton *side = button(command))
        side->setEnabled(true);
}

void MainWindow::run(Command command)
{
    // Only leaving works before the sign-in.
    if (!m_signedIn && command != Command::Exit)
        return;
    // The right is read from the command's table row on both paths, so setForm and setAction
    // cannot change it.
    const std::optional<Right> right = commandRow(command).right;
    if (const auto action = m_actions.find(command); action != m_actions.end()) {
        // An action without the right is skipped silently here; a form instead gets the right
        // handed to runModal.
        if (right && !hasRight(m_user, *right))
            return;
        guarded(action->second);
        return;
    }
    const auto form = m_forms.find(command);
    if (form == m_forms.end())
        return;
    // Only a copy gets the right, so the stored ModalCommand is left as it was.
    ModalCommand modal = form->second;
    modal.right = right;
    runModal(modal, m_user, this);
}

void MainWindow::signedIn(const tkullanici &user, const ConnectionSettings &settings)
{
    m_user = user;
    m_settings = settings;
    m_signedIn = true;
    // m_started is set here too, so a sign-in that happens before the first show keeps showEvent
    // from scheduling startUp.
    m_started = true;
    m_panels->setCompany(user.AktifSirket);
    m_panels->setUser(user.KullaniciKisaAdi);
    // The institution dataset is opened through guarded, as action commands are run.
    guarded([this] { m_institution.open(); });
}

QString MainWindow::panelText(int panel) const { return m_panels->text(panel); }

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show starts the sign-in; later show events, such as restoring from minimised,
    // do not. The zero-delay timer runs startUp from the event loop after this handler has
    // returned.
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(0, this, &MainWindow::startUp);
    }
}

void MainWindow::startUp()
{
    // Already signed in, for example through signedIn before the timer fired: nothing to do.
    if (m_signedIn)
        return;
    const StartResult result = runStartUp(m_companyList, m_books, this);
    // m_leaving is set before quitting, so a close that arrives afterwards is accepted without the
    // question. Leave ends with exit code 0 and Failed with 1.
    switch (result.outcome) {
    case StartOutcome::SignedIn: signedIn(result.user, result.settings); break;
    case StartOutcome::Leave:
        m_leaving = true;
        quit(0);
        break;
    case StartOutcome::Failed:
        m_leaving = true;
        quit(1);
        break;
    }
}

void MainWindow::quit(int exitCode)
{
    // With no handler set (an empty function), ending the program does nothing.
    if (m_quit)
        m_quit(exitCode);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // m_leaving was set by startUp, leaveAtOnce or an earlier accepted close, so the window closes
    // without asking.
    if (m_leaving) {
        event->accept();
        return;
    }
    // Answering no ignores the event and the window stays open.
    if (!dialogs().Confirm(QStringLiteral("Cikmak istediginizden emin misiniz?"))) {
        event->ignore();
        return;
    }
    m_institution.close();
    m_leaving = true;
    event->accept();
    quit(1);
}

void MainWindow::leaveAtOnce()
{
    // m_leaving is set before close(), so closeEvent accepts without the question.
    m_leaving = true;
    m_institution.close();
    close();
    quit(0);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Every key press in the program feeds the lock-state tracking before any other check,
        // whatever widget or dialog it is meant for.
        m_panels->observeKey(*key);
        auto *widget = qobject_cast<QWidget *>(watched);
        // Function keys act only for widgets of this window and only while no modal dialog is
        // open, so F2-F8 inside a working form reach the form.
        if (widget && widget->window() == this && !QApplication::activeModalWidget()) {
            // The function keys go by key code alone; modifiers are ignored.
            for (const CommandRow &row : commandTable()) {
                // A row.key of zero means no key. A match runs the command and returns true, which
                // swallows the key so the focused widget never sees it; Shift+F2 runs F2's command
                // as well.
                if (row.key && row.key == key->key()) {
                    run(row.command);
                    return true;
                }
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::supportAddress() const
{
    // Read from key DestekAdresi in section Genel, empty by default; trimming makes a blank value
    // count as missing.
    return ReadSetting(QStringLiteral("Genel"), QStringLiteral("DestekAdresi"), QString()).trimmed();
}

void MainWindow::openSupportPage()
{
    guarded([this] {
        const QString address = supportAddress();
        if (address.isEmpty()) {
            dialogs().ShowWarning(QStringLiteral("Destek sayfasının adresi tanımlı değil. Ayar dosyasının [Genel] "
                                                 "bölümüne DestekAdresi=... satırını ekleyiniz."));
            return;
        }
        // fromUserInput also accepts an address without a scheme, such as a bare host name, and
        // turns it into a URL.
        QDesktopServices::openUrl(QUrl::fromUserInput(address));
    });
}

} // namespace stokdepo
