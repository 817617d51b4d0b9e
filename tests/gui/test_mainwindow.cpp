// The main window: its menu, left panel and status bar, the function keys, the rights on commands,
// closing, the support label and the modal-form mechanism every command uses.

#include "core/common/buildinfo.h"
#include "core/company/databases.h"
#include "dialogsfixture.h"
#include "gui/auth/usersdialog.h"
#include "gui/shell/aboutdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/modalcommand.h"
#include "gui/widgets/scripteddialogs.h"
#include "shellfixture.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// A command that records that it ran and shows a form that closes itself at once.
ModalCommand recording(QStringList &log, const QString &name)
{
    ModalCommand command;
    // log is captured by reference, so the list must outlive every run of the command; name is
    // copied into the lambda.
    command.create = [&log, name](QWidget *owner) {
        log << name;
        auto form = std::make_unique<QDialog>(owner);
        // The zero-delay timer fires only once the dialog's modal event loop runs. It accepts the
        // form, so the exec returns without any user input.
        QTimer::singleShot(0, form.get(), &QDialog::accept);
        return form;
    };
    return command;
}

// The commands of the function keys F2-F8, in key order.
const QList<Command> kKeyCommands{Command::RequestVoucherList, Command::NewEntryVoucher,  Command::EntryVoucherList,
                                  Command::NewIssueVoucher,    Command::IssueVoucherList, Command::StockList,
                                  Command::StockValueReport};

// Wires each of the seven key commands to a recording form that logs its enum value as a number. A
// log entry therefore names the command that ran, and logged() produces the same text for
// comparisons.
void recordKeyCommands(MainWindow &window, QStringList &log)
{
    for (const Command c : kKeyCommands)
        window.setForm(c, recording(log, QString::number(int(c))));
}

// Same encoding recordKeyCommands uses: a command whose enum value is 5 is logged as "5".
QString logged(Command command) { return QString::number(int(command)); }

} // namespace

// m_opened collects the URLs routed to openUrl by the https handler. m_window holds one signed-in
// window across the data rows of commandTable.
class TestMainWindow : public DialogsFixture {
    Q_OBJECT

    QList<QUrl> m_opened;
    std::unique_ptr<SignedInWindow> m_window; // shared by the rows of commandTable

public Q_SLOTS:
    // Called by name through QDesktopServices::setUrlHandler, so it has to stay a slot the
    // meta-object can invoke.
    void openUrl(const QUrl &url) { m_opened << url; }

private Q_SLOTS:
    void init()
    {
        // Every test function except commandTable gets a fresh state. commandTable keeps the
        // window built by its first row, so all of its rows share one window.
        if (QLatin1String(QTest::currentTestFunction()) != QLatin1String("commandTable"))
            m_window.reset();
        DialogsFixture::init();
        m_opened.clear();
    }
    void cleanup() { DialogsFixture::cleanup(); }
    // Releases the window left by the last commandTable row once all tests have run.
    void cleanupTestCase() { m_window.reset(); }

    // Every menu on the bar has a letter of its own (Alt + letter), "&Cıkış" keeps its C; Alt+S opens
    // "Sistem İşlemleri".
    void menuMnemonics()
    {
        SignedInWindow w(Rights::all());
        QStringList letters;
        QMenu *system = nullptr;
        for (QAction *top : w.window->menuBar()->actions()) {
            // The letter after '&' is the mnemonic; lowercased, it must differ from the letter of
            // every earlier menu.
            const qsizetype at = top->text().indexOf(QLatin1Char('&'));
            // An action on the bar without a menu and without '&' has no mnemonic to check.
            // "&Cıkış" has one, so it is still checked.
            if (!top->menu() && at < 0)
                continue; // a command on the bar itself keeps its caption
            QVERIFY2(at >= 0, qPrintable(top->text()));
            const QString letter = top->text().mid(at + 1, 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(top->text()));
            letters << letter;
            if (top->text() == QStringLiteral("&Sistem İşlemleri"))
                system = top->menu();
        }
        QVERIFY(system);
        // The window must be active before Alt+S, or the key goes to another window. QTRY_COMPARE
        // keeps polling because the popup opens asynchronously.
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QTest::keyClick(w.window.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), system);
        // Closed so the open popup does not take input in later tests.
        system->close();
    }

    // Every menu and item of the main menu with its separators, in order.
    void mainMenuOrder()
    {
        SignedInWindow w(Rights::all());
        QCOMPARE(w.window->windowTitle(), QStringLiteral("Molvena - Stok / Depo"));
        QStringList seen;
        for (QAction *top : w.window->menuBar()->actions()) {
            if (QMenu *menu = top->menu()) {
                // Menus are recorded as "[title]" with '&' removed. Items are recorded as their
                // caption, separators as "-", and hidden items get " | gizli", so visibility is
                // compared along with order.
                seen << QStringLiteral("[%1]").arg(QString(top->text()).remove(QLatin1Char('&'))); // mnemonics aside
                for (QAction *item : menu->actions())
                    seen << (item->isSeparator() ? QStringLiteral("-")
                                                 : item->text() + (item->isVisible() ? QString() : QStringLiteral(" | gizli")));
            } else {
                // A command sitting on the bar itself keeps its '&', as the last expected entry
                // shows.
                seen << top->text();
            }
        }
        // Captions are compared exactly, including the double space in "Stok  Listesi" and the
        // trailing space after "İstek Fişleri Listesi".
        const QStringList expected{
            "[Sistem İşlemleri]",
            "Kullanıcı Şifre Değiştirme",
            "-",
            "Kullanıcı Tanımlama",
            "-",
            "Yedek Al",
            "Yedekten Dön",
            "Yeni Çalışma Yılı",
            "-",
            "Ağırlıklı ortalama maliyet tablosunu düzenle",
            "Son Alış Fiyatlarını İşle",
            "Ortala Fiyatı Alış işle | gizli",
            "[Tanımlar]",
            "Depo Tanımları / Listesi",
            "-",
            "Firma (Satıcı) Tanımlama / Listesi",
            "-",
            "Personel Tanımlama / Listesi",
            "-",
            "Kurum Sabit Bilgileri",
            "-",
            "[Stoklar]",
            "Stok  Listesi",
            "-",
            "Stok Grup Listesi",
            "[İşlem Fişleri]",
            "Talep Fiş Listesi",
            "-",
            "Yeni Giriş Fişi",
            "Giriş Fiş Listesi",
            "-",
            "Yeni Çıkış Fişi",
            "Çıkış Fiş Listesi",
            "[Defterler]",
            "Tüketim Malzeme Defteri",
            "Harcama Birimi Taşınır Yönetim Hesabı Cetveli",
            "[Tutanaklar]",
            "Ambar Devir Ve Teslim Tutanağı",
            "-",
            "Ambar Sayım Tutanağı",
            "[Raporlar]",
            "Stok Kartları Listesi",
            "-",
            "Genel Stok Hareket İşlem Listesi",
            "Stok Değer Listesi",
            "-",
            "Depo Giriş - Çıkış Toplamlı Liste",
            "Depoya Göre Stok İşlem Listesi",
            "-",
            "İstek Fişleri Listesi ",
            "-",
            "Alış Fişleri Listesi",
            "Çıkış Fişleri Listesi",
            "-",
            "Stok Toplamlı Tarih Aralığı Raporu (Alışlar)",
            "Stok Toplamlı Tarih Aralığı Raporu (Çıkışlar)",
            "Stok Toplamlı Tarih Aralığı Raporu (Giriş Çıkış Kalan)",
            "-",
            "Kullanıcı Raporları",
            "Molvena",
            "&Cıkış",
        };
        QCOMPARE(seen, expected);
        // Ctrl+X is the exit shortcut; cikisEndsAtOnce relies on it.
        QCOMPARE(w.action(Command::Exit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    }

    // Each command: its menu caption, its function key and button, and the right it needs. The menu
    // item, the button and the key run the same command; without the right none of them does anything.
    void commandTable_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("right");
        // The row name is the handler name. Key 0 means no function key, an empty button means no
        // side button, and an empty right means the command needs no right.
        const auto row = [](const char *handler, Command c, const char *caption, int key = 0, const char *button = "",
                            const char *right = "") {
            QTest::newRow(handler) << int(c) << QString::fromUtf8(caption) << key << QString::fromUtf8(button)
                                   << QString::fromLatin1(right);
        };
        row("KullancifreDeitirme1Click", Command::ChangePassword, "Kullanıcı Şifre Değiştirme");
        row("KullancTanmlama1Click", Command::Users, "Kullanıcı Tanımlama", 0, "", "yonet");
        row("Arlklortalamamaliyettablosunudzenle1Click", Command::RecostIssues, "Ağırlıklı ortalama maliyet tablosunu düzenle");
        row("SonAlFiyatlarnle1Click", Command::ApplyLastPurchasePrices, "Son Alış Fiyatlarını İşle");
        row("OrtalaFiyatle1Click", Command::ApplyAveragePurchasePrices, "Ortala Fiyatı Alış işle");
        row("DepoTanmlar1Click", Command::Depots, "Depo Tanımları / Listesi");
        row("StokGrupTanmlar1Click", Command::Suppliers, "Firma (Satıcı) Tanımlama / Listesi");
        row("KullancTanmlar1Click", Command::Persons, "Personel Tanımlama / Listesi");
        row("KurumSabitBilgileri1Click", Command::Institution, "Kurum Sabit Bilgileri");
        row("oxSTOKKClick", Command::StockList, "Stok  Listesi", Qt::Key_F7, "F7  Stok (Malzeme) Listesi");
        row("StokGrupListesi1Click", Command::AccountPlan, "Stok Grup Listesi");
        row("oxtalepClick", Command::RequestVoucherList, "Talep Fiş Listesi", Qt::Key_F2, "F2   Talep Fiş Listesi");
        row("oxyenigirisClick", Command::NewEntryVoucher, "Yeni Giriş Fişi", Qt::Key_F3, "F3   Yeni Giriş Fişi", "ekle");
        row("oxstokfisiClick", Command::EntryVoucherList, "Giriş Fiş Listesi", Qt::Key_F4, "F4   Giriş Fiş Listesi");
        row("oxcikisfisiClick", Command::NewIssueVoucher, "Yeni Çıkış Fişi", Qt::Key_F5, "F5   Yeni Çıkış Fişi", "ekle");
        row("OXCIKISLISTEClick", Command::IssueVoucherList, "Çıkış Fiş Listesi", Qt::Key_F6, "F6  Çıkış Fiş Listesi ");
        row("ketimMalzemeDefteri1Click", Command::ConsumablesLedger, "Tüketim Malzeme Defteri");
        row("HarcamaBirimiTanrYnetimHesabCetveli1Click", Command::ManagementAccountTable, "Harcama Birimi Taşınır Yönetim Hesabı Cetveli");
        row("AmbarDevirVeTeslimTutana1Click", Command::HandoverReport, "Ambar Devir Ve Teslim Tutanağı");
        row("AmbarSaymTutana1Click", Command::CountReport, "Ambar Sayım Tutanağı");
        row("StokFileriListesi2Click", Command::StockCardsReport, "Stok Kartları Listesi");
        row("GenelStoklemListesi3Click", Command::GeneralMovementReport, "Genel Stok Hareket İşlem Listesi");
        row("OXZIMMETClick", Command::StockValueReport, "Stok Değer Listesi", Qt::Key_F8, "F8   Stok Değer Listesi");
        row("DepoGirikToplamlListe1Click", Command::DepotTotalsReport, "Depo Giriş - Çıkış Toplamlı Liste");
        row("lemTrneGreStoklemListesi3Click", Command::DepotMovementReport, "Depoya Göre Stok İşlem Listesi");
        row("stekFileriListesi1Click", Command::RequestVouchersReport, "İstek Fişleri Listesi ");
        row("AlFileriListesi3Click", Command::EntryVouchersReport, "Alış Fişleri Listesi");
        row("kFileriListesi1Click", Command::IssueVouchersReport, "Çıkış Fişleri Listesi");
        row("StokToplamlTarihAralRaporuAllar1Click", Command::PeriodIssueTotals, "Stok Toplamlı Tarih Aralığı Raporu (Alışlar)");
        row("StokToplamlTarihAralRaporu1Click", Command::PeriodEntryTotals, "Stok Toplamlı Tarih Aralığı Raporu (Çıkışlar)");
        row("StokToplamlTarihAralRaporuGirikKalan1Click", Command::PeriodBalance, "Stok Toplamlı Tarih Aralığı Raporu (Giriş Çıkış Kalan)");
        row("KullancRaporlar1Click", Command::UserReports, "Kullanıcı Raporları");
        row("Molvena1Click", Command::About, "Molvena");
    }
    void commandTable()
    {
        QFETCH(int, command);
        QFETCH(QString, caption);
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(QString, right);
        // Only the first row builds the window; init leaves m_window in place for the rows that
        // follow.
        if (!m_window)
            m_window = std::make_unique<SignedInWindow>(Rights::all());
        MainWindow &window = *m_window->window;
        const auto c = Command(command);
        QCOMPARE(window.menuAction(c)->text(), caption);
        QPushButton *side = window.button(c);
        // Commands without a side button must return null here, and they are compared against an
        // empty caption.
        QCOMPARE(side ? side->text() : QString(), button);

        QStringList log;
        // Replaces the command's form with a recording one, so each route into the command appends
        // the caption to log.
        window.setForm(c, recording(log, caption));
        const auto runEveryWay = [&] {
            window.menuAction(c)->trigger();
            if (side)
                side->click();
            if (key)
                QTest::keyClick(&window, Qt::Key(key));
        };
        // For StockList, the menu, the button and F7 give 3 ways; for Institution only the menu
        // counts, giving 1.
        const int ways = 1 + (side ? 1 : 0) + (key ? 1 : 0);
        // Signed in with all rights and the same settings, so every way must run.
        window.signedIn(userWith(Rights::all()), m_window->fixture.settings());
        runEveryWay();
        QCOMPARE(log.size(), ways);

        // Every right but the one the command needs.
        const Rights lacking = Rights::parse(right == QLatin1String("ekle")        ? QStringLiteral("sil,duzelt,yonet")
                                                 : right == QLatin1String("yonet") ? QStringLiteral("ekle,sil,duzelt")
                                                                                   : QString());
        log.clear();
        window.signedIn(userWith(lacking), m_window->fixture.settings());
        runEveryWay();
        // A refused command logs nothing, from any route. A command that needs no right still runs
        // every way.
        QCOMPARE(log.size(), right.isEmpty() ? ways : 0);
        // The refusal is silent: no message box is shown.
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    void leftPanelAndStatusBar()
    {
        SignedInWindow w(Rights::all());
        const QStringList captions{"F2   Talep Fiş Listesi", "F3   Yeni Giriş Fişi",       "F4   Giriş Fiş Listesi", "F5   Yeni Çıkış Fişi",
                                   "F6  Çıkış Fiş Listesi ", "F7  Stok (Malzeme) Listesi", "F8   Stok Değer Listesi"};
        QStringList panel;
        // The buttons are collected in child order: the seven key commands, then Kapat.
        for (QPushButton *button : w.window->findChild<QWidget *>(QStringLiteral("commandPanel"))->findChildren<QPushButton *>())
            panel << button->text();
        QCOMPARE(panel, captions + QStringList{"Kapat"});
        QCOMPARE(w.window->findChild<QLabel *>(QStringLiteral("supportLabel"))->text(),
                 QStringLiteral("Online Destek Bağlanmak için Tıklayınız"));
        QCOMPARE(w.window->findChild<QLabel *>(QStringLiteral("versionLabel"))->text(),
                 QStringLiteral("Ver.%1 Tar.%2").arg(programVersion(), programBuildDate().toString(QStringLiteral("dd MM yyyy"))));

        // Panels 0 to 3 hold label and value pairs for the company and the user. Panel 4 holds the
        // Caps Lock state, panel 5 the date and panel 7 the time.
        QCOMPARE(w.window->panelText(0), QStringLiteral("Sirket Kodu"));
        QCOMPARE(w.window->panelText(1), QStringLiteral("Deneme Kurumu"));
        QCOMPARE(w.window->panelText(2), QStringLiteral("Kullanici"));
        QCOMPARE(w.window->panelText(3), QStringLiteral("ali"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$")).match(w.window->panelText(5)).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(w.window->panelText(7)).hasMatch());
        const QString time = w.window->panelText(7);
        // Waits up to five seconds for the time panel to change, so the clock must tick within
        // that span.
        QTRY_VERIFY_WITH_TIMEOUT(w.window->panelText(7) != time, 5000); // the clock runs

        // Caps Lock read off the letters typed.
        QTest::keyClick(w.window.get(), Qt::Key_A, Qt::NoModifier);
        QCOMPARE(w.window->panelText(4), QString());
        // The same key with no Shift but carrying "A" can only come from Caps Lock, so the panel
        // shows CAPS.
        QKeyEvent upper(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
        QApplication::sendEvent(w.window.get(), &upper);
        QCOMPARE(w.window->panelText(4), QStringLiteral("CAPS"));
    }

    // A command whose form is not built yet stays in the menu, disabled, until it is wired.
    void unwiredCommandsAreDisabledUntilWired()
    {
        SignedInWindow w(Rights::all());
        // These commands have forms or actions, and their menu items start enabled.
        for (const Command c : {Command::ChangePassword, Command::Users, Command::Institution, Command::About, Command::Exit,
                                Command::RecostIssues, Command::ApplyLastPurchasePrices, Command::Depots, Command::Suppliers,
                                Command::Persons, Command::StockList, Command::AccountPlan, Command::CountReport,
                                Command::ConsumablesLedger, Command::ManagementAccountTable})
            QVERIFY2(w.action(c)->isEnabled(), qPrintable(w.action(c)->text()));
        QVERIFY(w.button(Command::StockList)->isEnabled());
        for (const Command c : {Command::RequestVoucherList, Command::EntryVoucherList, Command::IssueVoucherList}) {
            QVERIFY2(w.action(c)->isEnabled(), qPrintable(w.action(c)->text()));
            QVERIFY2(w.button(c)->isEnabled(), qPrintable(w.action(c)->text()));
        }

        // A menu command whose form is not built yet, wherever one is left.
        std::optional<Command> unbuilt;
        // Scans the real command table for an entry with neither a form nor a run action, keeping
        // the last one found. If there is none, this part checks nothing.
        for (const CommandRow &row : stokdepo::commandTable())
            if (!row.target.form && !row.target.run)
                unbuilt = row.command;
        if (unbuilt) {
            QVERIFY2(!w.action(*unbuilt)->isEnabled(), qPrintable(w.action(*unbuilt)->text()));
            int runs = 0;
            // setAction wires a plain action, which enables the menu item and runs the action
            // exactly once per trigger.
            w.window->setAction(*unbuilt, [&runs] { ++runs; });
            QVERIFY(w.action(*unbuilt)->isEnabled());
            w.action(*unbuilt)->trigger();
            QCOMPARE(runs, 1);
        }

        // A command with a function key whose form is not built yet: its button is disabled too.
        std::optional<Command> unwired;
        // Same scan, but only for commands with a function key.
        for (const CommandRow &row : stokdepo::commandTable())
            if (row.key != 0 && !row.target.form && !row.target.run)
                unwired = row.command;
        if (!unwired)
            QSKIP("every command with a function key has its form");
        QVERIFY(!w.action(*unwired)->isEnabled());
        QVERIFY(!w.button(*unwired)->isEnabled());
        QStringList log;
        w.window->setForm(*unwired, recording(log, QStringLiteral("kurulmamış")));
        QVERIFY(w.action(*unwired)->isEnabled());
        QVERIFY(w.button(*unwired)->isEnabled());
        w.action(*unwired)->trigger();
        w.button(*unwired)->click();
        // The menu item and the button both reach the newly set form.
        QCOMPARE(log, (QStringList{"kurulmamış", "kurulmamış"}));
    }

    void functionKeysRouteToTheirCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("command");
        // The press is sent to the window or to a named child (backdrop, mainMenu, commandPanel,
        // statusBar). Shift, Ctrl and Alt do not stop the routing, and F9, which has no command,
        // logs nothing.
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << "window" << logged(Command::RequestVoucherList);
        QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << "backdrop" << logged(Command::NewEntryVoucher);
        QTest::newRow("F4 with shift") << int(Qt::Key_F4) << int(Qt::ShiftModifier) << "window" << logged(Command::EntryVoucherList);
        QTest::newRow("F5 on the menu bar") << int(Qt::Key_F5) << int(Qt::NoModifier) << "mainMenu" << logged(Command::NewIssueVoucher);
        QTest::newRow("F6 with ctrl") << int(Qt::Key_F6) << int(Qt::ControlModifier) << "commandPanel" << logged(Command::IssueVoucherList);
        QTest::newRow("F7") << int(Qt::Key_F7) << int(Qt::NoModifier) << "statusBar" << logged(Command::StockList);
        QTest::newRow("F8 with alt") << int(Qt::Key_F8) << int(Qt::AltModifier) << "window" << logged(Command::StockValueReport);
        QTest::newRow("F9 is nobody's") << int(Qt::Key_F9) << int(Qt::NoModifier) << "window"
                                        << "";
    }
    void functionKeysRouteToTheirCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, target);
        QFETCH(QString, command);
        SignedInWindow w(Rights::all());
        QStringList log;
        recordKeyCommands(*w.window, log);
        // "window" means the main window itself; any other target is looked up by object name, and
        // QVERIFY fails if no widget has that name.
        QWidget *receiver = target == QLatin1String("window") ? w.window.get() : w.window->findChild<QWidget *>(target);
        QVERIFY(receiver);
        QTest::keyClick(receiver, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(log, command.isEmpty() ? QStringList() : QStringList{command});
    }

    // Without EKLE the new-voucher keys, buttons and menu items do nothing and say nothing.
    void newVouchersNeedTheRightToAdd()
    {
        // These rights lack ekle, the right that both new-voucher commands need.
        SignedInWindow w(Rights::parse(QStringLiteral("sil,duzelt,yonet")));
        QStringList log;
        recordKeyCommands(*w.window, log);
        QTest::keyClick(w.window.get(), Qt::Key_F3);
        QTest::keyClick(w.window.get(), Qt::Key_F5);
        w.button(Command::NewEntryVoucher)->click();
        w.action(Command::NewIssueVoucher)->trigger();
        QVERIFY(log.isEmpty());
        QVERIFY(m_dialogs.shown().isEmpty());
        // The button stays enabled; the refusal happens only when the command runs, and it is
        // silent.
        QVERIFY(w.button(Command::NewEntryVoucher)->isEnabled()); // the button stays enabled
        // F4 needs no right and still runs, so the keys themselves are not blocked.
        QTest::keyClick(w.window.get(), Qt::Key_F4);
        QCOMPARE(log, QStringList{logged(Command::EntryVoucherList)});
    }

    void userDefinitionsNeedTheAdministratorRight_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("opens");
        QTest::newRow("administrator") << "yonet" << true;
        QTest::newRow("clerk with every other right") << "ekle,sil,duzelt" << false;
    }
    void userDefinitionsNeedTheAdministratorRight()
    {
        QFETCH(QString, rights);
        QFETCH(bool, opens);
        SignedInWindow w(Rights::parse(rights));
        // The handler closes each UsersDialog as soon as it appears, so trigger() returns. count()
        // tells how many times the form opened.
        ModalHandler<UsersDialog> closer([](UsersDialog &form) { form.close(); });
        w.action(Command::Users)->trigger(); // returns once the form is closed, or at once
        QCOMPARE(closer.count(), opens ? 1 : 0);
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // "Yedek Al" writes a backup of the books signed in to; "Yedekten Dön" asks first and then puts
    // the backup in place, the window going on with the restored books.
    void backupAndRestoreFromTheMenu()
    {
        SignedInWindow w(Rights::all());
        w.books().exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Ana Depo')"));
        const QString file = QDir(w.fixture.workingFolder()).filePath(QStringLiteral("kurum.yedek"));
        // The first queued answer supplies the backup file path.
        m_dialogs.answer(file);
        w.action(Command::BackupBooks)->trigger();
        QVERIFY(QFile::exists(file));
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")),
                 QStringList{QStringLiteral("Yedek alındı: ") + QDir::toNativeSeparators(file)});
        w.books().exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('02', 'Mutfak')"));

        m_dialogs.clear();
        m_dialogs.answer(file);
        // The restore confirmation is declined, so the books keep both depot rows.
        m_dialogs.answer(false); // "Emin misiniz?" - no
        w.action(Command::RestoreBooks)->trigger();
        QCOMPARE(w.books().scalar(QStringLiteral("SELECT COUNT(*) FROM DEPO")).toInt(), 2);

        m_dialogs.answer(file);
        // This time it is confirmed: the window goes on with the backup, which holds only depot
        // 01.
        m_dialogs.answer(true);
        w.action(Command::RestoreBooks)->trigger();
        QCOMPARE(m_dialogs.texts(QStringLiteral("error")), QStringList());
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList{QStringLiteral("Yedekten dönüldü.")});
        QCOMPARE(w.books().scalar(QStringLiteral("SELECT COUNT(*) FROM DEPO")).toInt(), 1);
    }

    // "Yeni Çalışma Yılı" proposes the next year and a database name, asks, and makes the company.
    void newWorkingYearFromTheMenu()
    {
        // The company's working year is 2024, so the first prompt must propose 2025.
        SignedInWindow w(Rights::all(), 2024);
        const QString target = w.fixture.server().uniqueName(QStringLiteral("kurum2025"));
        // The new database is registered to be dropped when the test ends.
        w.fixture.server().dropAtEnd(target);
        m_dialogs.answer(QStringLiteral("2025"));
        m_dialogs.answer(target);
        // The answers go, in order, to the year prompt, the database-name prompt and the
        // confirmation.
        m_dialogs.answer(true);
        w.action(Command::NewWorkingYear)->trigger();
        QCOMPARE(m_dialogs.texts(QStringLiteral("error")), QStringList());
        QCOMPARE(m_dialogs.shown().at(0).value, QStringLiteral("2025")); // the year after the company's
        QVERIFY(m_dialogs.shown().at(1).value.endsWith(QStringLiteral("2025")) ||
                m_dialogs.shown().at(1).value.contains(QStringLiteral("_2025")));
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")).size(), 1);
        // The company list now records the new database with working year 2025.
        QCOMPARE(w.window->companyList().scalar(QStringLiteral("SELECT CalismaYili FROM sirketler WHERE DBAdi = ?"), {target}).toInt(),
                 2025);
    }

    void bookCommandsNeedTheAdministratorRight()
    {
        SignedInWindow w(Rights::parse(QStringLiteral("ekle,sil,duzelt")));
        // One answer is queued. None of the three commands asks anything, so the answer stays
        // unused: the refusal comes before any prompt.
        m_dialogs.answer(QDir(w.fixture.workingFolder()).filePath(QStringLiteral("kurum.yedek")));
        w.action(Command::BackupBooks)->trigger();
        w.action(Command::RestoreBooks)->trigger();
        w.action(Command::NewWorkingYear)->trigger();
        QVERIFY(m_dialogs.shown().isEmpty());
        QCOMPARE(m_dialogs.unusedAnswers(), 1);
    }

    void keysDoNothingWhileAFormIsOpen()
    {
        SignedInWindow w(Rights::all());
        QStringList log;
        ModalCommand list;
        list.create = [&](QWidget *owner) {
            log << logged(Command::EntryVoucherList);
            auto form = std::make_unique<QDialog>(owner);
            // These keys are sent from inside the running modal form, to the window behind it and
            // to the form itself. Neither press may run the F2 command.
            QTimer::singleShot(0, form.get(), [window = w.window.get(), dialog = form.get()] {
                QTest::keyClick(window, Qt::Key_F2); // the window behind a modal form
                QTest::keyClick(dialog, Qt::Key_F2); // the form itself
                dialog->accept();
            });
            return form;
        };
        w.window->setForm(Command::EntryVoucherList, list);
        w.window->setForm(Command::RequestVoucherList, recording(log, logged(Command::RequestVoucherList)));
        QTest::keyClick(w.window.get(), Qt::Key_F4);
        // Only the F4 form ran: F2 was ignored while the form was open.
        QCOMPARE(log, QStringList{logged(Command::EntryVoucherList)});
    }

    void closingAsksButCikisDoesNot()
    {
        SignedInWindow w(Rights::all());
        // 2 is taken as "Hayır". The window stays open, no exit code is recorded and the
        // institution dataset stays open.
        m_dialogs.answer(2); // "Hayır"
        w.window->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        QCOMPARE(m_dialogs.texts(QStringLiteral("Ask")), QStringList{QStringLiteral("Cikmak istediginizden emin misiniz?")});
        QVERIFY(w.window->isVisible());
        QVERIFY(w.exits.isEmpty());
        QVERIFY(w.window->institution().isOpen());

        // 0 stands for the question being dismissed; Escape asks the same question as the close
        // button.
        m_dialogs.answer(0); // closed without a button: same as "Hayır"
        QTest::keyClick(w.window.get(), Qt::Key_Escape);
        QVERIFY(w.window->isVisible());

        // 1 is taken as "Evet". The window closes, exit code 1 is recorded and the institution
        // dataset is closed.
        m_dialogs.answer(1); // "Evet"
        w.window->close();
        QVERIFY(!w.window->isVisible());
        QCOMPARE(w.exits, QList<int>{1});
        QVERIFY(!w.window->institution().isOpen());
        // All three attempts to close asked the question once each.
        QCOMPARE(m_dialogs.texts(QStringLiteral("Ask")).size(), 3);
    }

    void cikisEndsAtOnce()
    {
        SignedInWindow w(Rights::all());
        // Ctrl+X exits with code 0 without asking anything.
        QTest::keyClick(w.window.get(), Qt::Key_X, Qt::ControlModifier);
        QVERIFY(m_dialogs.shown().isEmpty());
        QCOMPARE(w.exits, QList<int>{0});
        QVERIFY(!w.window->isVisible());
    }

    void supportLabelOpensTheConfiguredAddress()
    {
        SignedInWindow w(Rights::all());
        // https URLs go to openUrl instead of a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        auto *label = w.window->findChild<QLabel *>(QStringLiteral("supportLabel"));
        QTest::mouseClick(label, Qt::LeftButton);
        // While the address is empty, the click opens nothing and shows one warning.
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")).size(), 1);
        {
            QSettings ini(w.fixture.settingsFile(), QSettings::IniFormat);
            QVERIFY(ini.contains(QStringLiteral("Genel/DestekAdresi"))); // the key waits to be filled in
            ini.setValue(QStringLiteral("Genel/DestekAdresi"), QStringLiteral("https://destek.example.org/stokdepo"));
        }
        QTest::mouseClick(label, Qt::LeftButton);
        // The handler is removed before the comparison, so a failing QCOMPARE does not leave it
        // registered.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://destek.example.org/stokdepo"))});
    }

    void aboutWindow()
    {
        // Rights{} holds no right, and About still opens, since it needs none.
        SignedInWindow w(Rights{});
        QString caption;
        ModalHandler<AboutDialog> reader([&caption](AboutDialog &about) {
            caption = about.windowTitle();
            about.close();
        });
        w.action(Command::About)->trigger();
        QCOMPARE(caption, QStringLiteral("Program Hakkında"));
    }

    // The one way every form is opened: right, create, prepare, new, show, then release and free,
    // also when an error escapes.
    void modalFormMechanism_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<bool>("hasRight");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("errors");
        // Steps come in order: create, prepare, beforeShow, "shown" when the form finishes, then
        // release. Release runs in every row that created a form.
        const QStringList all{"create", "prepare", "beforeShow", "shown", "release"};
        QTest::newRow("runs through") << "" << true << all << int(ModalOutcome::Shown) << 0;
        QTest::newRow("no right") << "" << false << QStringList() << int(ModalOutcome::NotAllowed) << 0;
        // A failure in prepare skips beforeShow and the show, still releases, and shows one error
        // box.
        QTest::newRow("prepare fails") << "prepare" << true << QStringList{"create", "prepare", "release"} << int(ModalOutcome::Failed)
                                       << 1;
        QTest::newRow("new fails") << "beforeShow" << true << QStringList{"create", "prepare", "beforeShow", "release"}
                                   << int(ModalOutcome::Failed) << 1;
        // A Refusal thrown in prepare counts as NotAllowed and shows no message.
        QTest::newRow("core refuses silently") << "denied" << true << QStringList{"create", "prepare", "release"}
                                               << int(ModalOutcome::NotAllowed) << 0;
    }
    void modalFormMechanism()
    {
        QFETCH(QString, failAt);
        QFETCH(bool, hasRight);
        QFETCH(QStringList, steps);
        QFETCH(int, outcome);
        QFETCH(int, errors);
        QStringList log;
        QPointer<QDialog> created;
        ModalCommand command;
        // Needs Duzelt, which "duzelt" grants and Rights{} does not. In the no-right row, not even
        // create runs.
        command.right = Right::Duzelt;
        command.create = [&](QWidget *) {
            log << QStringLiteral("create");
            // Created without a parent. The QPointer watches it, so the test can check that the
            // mechanism deleted it.
            auto form = std::make_unique<QDialog>();
            created = form.get();
            // finished fires when the timer accepts the form, which logs "shown" only for a form
            // that was actually shown.
            connect(form.get(), &QDialog::finished, form.get(), [&log] { log << QStringLiteral("shown"); });
            QTimer::singleShot(0, form.get(), &QDialog::accept);
            return form;
        };
        command.prepare = [&](QDialog &) {
            log << QStringLiteral("prepare");
            if (failAt == QLatin1String("prepare"))
                throw std::runtime_error("hazırlanamadı");
            if (failAt == QLatin1String("denied"))
                throw Refusal::missingRight();
        };
        command.beforeShow = [&](QDialog &) {
            log << QStringLiteral("beforeShow");
            if (failAt == QLatin1String("beforeShow"))
                throw std::runtime_error("yeni kayıt açılamadı");
        };
        command.release = [&] { log << QStringLiteral("release"); };
        const tkullanici user = userWith(hasRight ? Rights::parse(QStringLiteral("duzelt")) : Rights{});

        QCOMPARE(int(runModal(command, user, nullptr)), outcome);
        QCOMPARE(log, steps);
        // A null pointer shows the form was deleted, including in the failure rows. In the
        // no-right row no form was ever made.
        QVERIFY(created.isNull()); // freed in every case
        // An error box appears only for the exceptions of the failure rows, one each.
        QCOMPARE(m_dialogs.texts(QStringLiteral("error")).size(), errors);
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
