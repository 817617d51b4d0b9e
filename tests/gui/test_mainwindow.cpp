// The main window: its menu, left panel and status bar, the function keys, the rights on commands,
// closing, the support label and the modal-form mechanism every command uses.

#include "gui/shell/aboutdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/auth/usersdialog.h"
#include "gui/widgets/modalcommand.h"
#include "gui/widgets/scripteddialogs.h"
#include "data/databases.h"
#include "shellfixture.h"

#include <QAction>
#include <QDesktopServices>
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

// A main window signed in as "ali" with the given rights, shown and active.
struct SignedInWindow {
    ShellFixture fixture;
    std::unique_ptr<MainWindow> window;
    QList<int> exits;

    explicit SignedInWindow(const Rights &rights)
    {
        const CompanyEntry company = fixture.addCompany(QStringLiteral("Deneme Kurumu"), 2024);
        fixture.addUser(QStringLiteral("ali"), QStringLiteral("Ali Veli"), QStringLiteral("a"), rights);
        window = std::make_unique<MainWindow>();
        window->setQuitHandler([this](int code) { exits << code; });
        window->qsirket().arm();
        openCompanyList(window->qsirket(), fixture.settings());
        openBooks(window->bag(), fixture.settings(), company);
        window->signedIn(fixture.user(QStringLiteral("ali"), QStringLiteral("a"), company.name), fixture.settings());
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the main window did not become active");
    }
    QAction *action(const char *name) { return window->findChild<QAction *>(QString::fromLatin1(name)); }
    QPushButton *button(const char *name) { return window->findChild<QPushButton *>(QString::fromLatin1(name)); }
};

// A command that records that it ran and shows a form that closes itself at once.
ModalCommand recording(QStringList &log, const QString &name)
{
    ModalCommand command;
    command.create = [&log, name](QWidget *owner) {
        log << name;
        auto form = std::make_unique<QDialog>(owner);
        QTimer::singleShot(0, form.get(), &QDialog::accept);
        return form;
    };
    return command;
}

const QStringList kFunctionKeyCommands{"oxtalepClick",      "oxyenigirisClick", "oxstokfisiClick", "oxcikisfisiClick",
                                       "OXCIKISLISTEClick", "oxSTOKKClick",     "OXZIMMETClick"};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    ScriptedDialogs m_dialogs;
    std::unique_ptr<DialogsOverride> m_override;
    QList<QUrl> m_opened;

public Q_SLOTS:
    void openUrl(const QUrl &url) { m_opened << url; }

private Q_SLOTS:
    void init()
    {
        m_dialogs.clear();
        m_opened.clear();
        m_override = std::make_unique<DialogsOverride>(m_dialogs);
    }
    void cleanup() { m_override.reset(); }

    // Every menu, item, separator and handler of the main menu, in order.
    void mainMenuHasEveryCommand()
    {
        SignedInWindow w(Rights::all());
        QCOMPARE(w.window->windowTitle(), QStringLiteral("Molvena - Stok / Depo"));
        QStringList seen;
        for (QAction *top : w.window->menuBar()->actions()) {
            if (QMenu *menu = top->menu()) {
                seen << QStringLiteral("[%1]").arg(top->text());
                for (QAction *item : menu->actions())
                    seen << (item->isSeparator() ? QStringLiteral("-")
                                                 : QStringLiteral("%1 | %2 | %3%4").arg(item->text(), item->objectName(),
                                                                                      item->property("command").toString(),
                                                                                      item->isVisible() ? QString() : QStringLiteral(" | gizli")));
            } else {
                seen << QStringLiteral("%1 | %2 | %3").arg(top->text(), top->objectName(), top->property("command").toString());
            }
        }
        const QStringList expected{
            "[Sistem İşlemleri]",
            "Kullanıcı Şifre Değiştirme | KullancifreDeitirme1 | KullancifreDeitirme1Click",
            "-",
            "Kullanıcı Tanımlama | KullancTanmlama1 | KullancTanmlama1Click",
            "-",
            "Ağırlıklı ortalama maliyet tablosunu düzenle | Arlklortalamamaliyettablosunudzenle1 | Arlklortalamamaliyettablosunudzenle1Click",
            "Son Alış Fiyatlarını İşle | SonAlFiyatlarnle1 | SonAlFiyatlarnle1Click",
            "Ortala Fiyatı Alış işle | OrtalaFiyatle1 | OrtalaFiyatle1Click | gizli",
            "[Tanımlar]",
            "Depo Tanımları / Listesi | DepoTanmlar1 | DepoTanmlar1Click",
            "-",
            "Firma (Satıcı) Tanımlama / Listesi | StokGrupTanmlar1 | StokGrupTanmlar1Click",
            "-",
            "Personel Tanımlama / Listesi | KullancTanmlar1 | KullancTanmlar1Click",
            "-",
            "Kurum Sabit Bilgileri | KurumSabitBilgileri1 | KurumSabitBilgileri1Click",
            "-",
            "[Stoklar]",
            "Stok  Listesi | StokListesi1 | oxSTOKKClick",
            "-",
            "Stok Grup Listesi | StokGrupListesi1 | StokGrupListesi1Click",
            "[İşlem Fişleri]",
            "Talep Fiş Listesi | alepFiListesi1 | oxtalepClick",
            "-",
            "Yeni Giriş Fişi | YeniGiriFii1 | oxyenigirisClick",
            "Giriş Fiş Listesi | FiListesi1 | oxstokfisiClick",
            "-",
            "Yeni Çıkış Fişi | YenikFii1 | oxcikisfisiClick",
            "Çıkış Fiş Listesi | kFiListesi1 | OXCIKISLISTEClick",
            "[Defterler]",
            "Tüketim Malzeme Defteri | ketimMalzemeDefteri1 | ketimMalzemeDefteri1Click",
            "Harcama Birimi Taşınır Yönetim Hesabı Cetveli | HarcamaBirimiTanrYnetimHesabCetveli1 | HarcamaBirimiTanrYnetimHesabCetveli1Click",
            "[Tutanaklar]",
            "Ambar Devir Ve Teslim Tutanağı | AmbarDevirVeTeslimTutana1 | AmbarDevirVeTeslimTutana1Click",
            "-",
            "Ambar Sayım Tutanağı | AmbarSaymTutana1 | AmbarSaymTutana1Click",
            "[Raporlar]",
            "Stok Kartları Listesi | StokFileriListesi2 | StokFileriListesi2Click",
            "-",
            "Genel Stok Hareket İşlem Listesi | GenelStoklemListesi3 | GenelStoklemListesi3Click",
            "Stok Değer Listesi | StokDeerListesi1 | OXZIMMETClick",
            "-",
            "Depo Giriş - Çıkış Toplamlı Liste | DepoGirikToplamlListe1 | DepoGirikToplamlListe1Click",
            "Depoya Göre Stok İşlem Listesi | lemTrneGreStoklemListesi3 | lemTrneGreStoklemListesi3Click",
            "-",
            "İstek Fişleri Listesi  | stekFileriListesi1 | stekFileriListesi1Click",
            "-",
            "Alış Fişleri Listesi | AlFileriListesi3 | AlFileriListesi3Click",
            "Çıkış Fişleri Listesi | kFileriListesi1 | kFileriListesi1Click",
            "-",
            "Stok Toplamlı Tarih Aralığı Raporu (Alışlar) | StokToplamlTarihAralRaporuAllar1 | StokToplamlTarihAralRaporuAllar1Click",
            "Stok Toplamlı Tarih Aralığı Raporu (Çıkışlar) | StokToplamlTarihAralRaporu1 | StokToplamlTarihAralRaporu1Click",
            "Stok Toplamlı Tarih Aralığı Raporu (Giriş Çıkış Kalan) | StokToplamlTarihAralRaporuGirikKalan1 | StokToplamlTarihAralRaporuGirikKalan1Click",
            "-",
            "Kullanıcı Raporları | KullancRaporlar1 | KullancRaporlar1Click",
            "Molvena | Molvena1 | Molvena1Click",
            "&Cıkış | Kapat1 | Kapat1Click",
        };
        QCOMPARE(seen, expected);
        QCOMPARE(w.action("Kapat1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    }

    void leftPanelAndStatusBar()
    {
        SignedInWindow w(Rights::all());
        const QStringList captions{"F2   Talep Fiş Listesi", "F3   Yeni Giriş Fişi",   "F4   Giriş Fiş Listesi",
                                   "F5   Yeni Çıkış Fişi",   "F6  Çıkış Fiş Listesi ", "F7  Stok (Malzeme) Listesi",
                                   "F8   Stok Değer Listesi"};
        const QStringList names{"oxtalep", "oxyenigiris", "oxstokfisi", "oxcikisfisi", "OXCIKISLISTE", "oxSTOKK", "OXZIMMET"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(w.button(qPrintable(names.at(i)))->text(), captions.at(i));
        QCOMPARE(w.window->findChild<QLabel *>(QStringLiteral("Label3"))->text(), QStringLiteral("Online Destek Bağlanmak için Tıklayınız"));
        QCOMPARE(w.window->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Ver.Tar.16 12 2016"));
        QCOMPARE(w.button("AdvGlowButton1")->text(), QStringLiteral("Kapat"));

        QCOMPARE(w.window->statusBar()->objectName(), QStringLiteral("mxStatusBar1"));
        QCOMPARE(w.window->panelText(0), QStringLiteral("Sirket Kodu"));
        QCOMPARE(w.window->panelText(1), QStringLiteral("Deneme Kurumu"));
        QCOMPARE(w.window->panelText(2), QStringLiteral("Kullanici"));
        QCOMPARE(w.window->panelText(3), QStringLiteral("ali"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$")).match(w.window->panelText(5)).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(w.window->panelText(7)).hasMatch());
        const QString time = w.window->panelText(7);
        QTRY_VERIFY_WITH_TIMEOUT(w.window->panelText(7) != time, 5000); // the clock runs

        // Caps Lock read off the letters typed.
        QTest::keyClick(w.window.get(), Qt::Key_A, Qt::NoModifier);
        QCOMPARE(w.window->panelText(4), QString());
        QKeyEvent upper(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
        QApplication::sendEvent(w.window.get(), &upper);
        QCOMPARE(w.window->panelText(4), QStringLiteral("CAPS"));
    }

    // A command whose form is not built yet stays in the menu, disabled, until it is wired.
    void unwiredCommandsAreDisabledUntilWired()
    {
        SignedInWindow w(Rights::all());
        for (const char *name : {"KullancifreDeitirme1", "KullancTanmlama1", "KurumSabitBilgileri1", "Molvena1", "Kapat1",
                                 "Arlklortalamamaliyettablosunudzenle1", "SonAlFiyatlarnle1", "DepoTanmlar1", "StokGrupTanmlar1",
                                 "KullancTanmlar1", "StokListesi1", "StokGrupListesi1"})
            QVERIFY2(w.action(name)->isEnabled(), name);
        QVERIFY(w.button("oxSTOKK")->isEnabled());
        for (const char *name : {"alepFiListesi1", "AmbarSaymTutana1", "ketimMalzemeDefteri1", "HarcamaBirimiTanrYnetimHesabCetveli1"})
            QVERIFY2(!w.action(name)->isEnabled(), name);
        QVERIFY(!w.button("oxtalep")->isEnabled());

        QStringList log;
        w.window->wire(QStringLiteral("oxtalepClick"), recording(log, QStringLiteral("talep listesi")));
        QVERIFY(w.action("alepFiListesi1")->isEnabled());
        QVERIFY(w.button("oxtalep")->isEnabled());
        w.action("alepFiListesi1")->trigger();
        w.button("oxtalep")->click();
        QCOMPARE(log, (QStringList{"talep listesi", "talep listesi"}));

        int runs = 0;
        QVERIFY(!w.action("AmbarSaymTutana1")->isEnabled());
        w.window->wireAction(QStringLiteral("AmbarSaymTutana1Click"), [&runs] { ++runs; });
        QVERIFY(w.action("AmbarSaymTutana1")->isEnabled());
        w.action("AmbarSaymTutana1")->trigger();
        QCOMPARE(runs, 1);
    }

    void functionKeysRouteToTheirCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("command");
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << "window" << "oxtalepClick";
        QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << "Image1" << "oxyenigirisClick";
        QTest::newRow("F4 with shift") << int(Qt::Key_F4) << int(Qt::ShiftModifier) << "window" << "oxstokfisiClick";
        QTest::newRow("F5 on the menu bar") << int(Qt::Key_F5) << int(Qt::NoModifier) << "MainMenu1" << "oxcikisfisiClick";
        QTest::newRow("F6 with ctrl") << int(Qt::Key_F6) << int(Qt::ControlModifier) << "Ust" << "OXCIKISLISTEClick";
        QTest::newRow("F7") << int(Qt::Key_F7) << int(Qt::NoModifier) << "mxStatusBar1" << "oxSTOKKClick";
        QTest::newRow("F8 with alt") << int(Qt::Key_F8) << int(Qt::AltModifier) << "window" << "OXZIMMETClick";
        QTest::newRow("F9 is nobody's") << int(Qt::Key_F9) << int(Qt::NoModifier) << "window" << "";
    }
    void functionKeysRouteToTheirCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, target);
        QFETCH(QString, command);
        SignedInWindow w(Rights::all());
        QStringList log;
        for (const QString &c : kFunctionKeyCommands)
            w.window->wire(c, recording(log, c));
        QWidget *receiver = target == QLatin1String("window") ? w.window.get() : w.window->findChild<QWidget *>(target);
        QVERIFY(receiver);
        QTest::keyClick(receiver, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(log, command.isEmpty() ? QStringList() : QStringList{command});
    }

    // Without EKLE the new-voucher keys, buttons and menu items do nothing and say nothing.
    void newVouchersNeedTheRightToAdd()
    {
        SignedInWindow w(Rights::parse(QStringLiteral("sil,duzelt,yonet")));
        QStringList log;
        for (const QString &c : kFunctionKeyCommands)
            w.window->wire(c, recording(log, c));
        QTest::keyClick(w.window.get(), Qt::Key_F3);
        QTest::keyClick(w.window.get(), Qt::Key_F5);
        w.button("oxyenigiris")->click();
        w.action("YenikFii1")->trigger();
        QVERIFY(log.isEmpty());
        QVERIFY(m_dialogs.shown().isEmpty());
        QVERIFY(w.button("oxyenigiris")->isEnabled()); // the button stays enabled
        QTest::keyClick(w.window.get(), Qt::Key_F4);
        QCOMPARE(log, QStringList{"oxstokfisiClick"});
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
        bool opened = false;
        whenModal<UsersDialog>([&opened](UsersDialog &form) {
            opened = true;
            form.close();
        }, 500);
        w.action("KullancTanmlama1")->trigger(); // returns once the form is closed, or at once
        if (!opens)
            QTest::qWait(600);
        QCOMPARE(opened, opens);
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    void keysDoNothingWhileAFormIsOpen()
    {
        SignedInWindow w(Rights::all());
        QStringList log;
        ModalCommand list;
        list.create = [&](QWidget *owner) {
            log << QStringLiteral("oxstokfisiClick");
            auto form = std::make_unique<QDialog>(owner);
            QTimer::singleShot(0, form.get(), [window = w.window.get(), dialog = form.get()] {
                QTest::keyClick(window, Qt::Key_F2); // the window behind a modal form
                QTest::keyClick(dialog, Qt::Key_F2); // the form itself
                dialog->accept();
            });
            return form;
        };
        w.window->wire(QStringLiteral("oxstokfisiClick"), list);
        w.window->wire(QStringLiteral("oxtalepClick"), recording(log, QStringLiteral("oxtalepClick")));
        QTest::keyClick(w.window.get(), Qt::Key_F4);
        QCOMPARE(log, QStringList{"oxstokfisiClick"});
    }

    void closingAsksButCikisDoesNot()
    {
        SignedInWindow w(Rights::all());
        m_dialogs.answer(2); // "Hayır"
        w.button("AdvGlowButton1")->click();
        QCOMPARE(m_dialogs.texts(QStringLiteral("Ask")), QStringList{QStringLiteral("Cikmak istediginizden emin misiniz?")});
        QVERIFY(w.window->isVisible());
        QVERIFY(w.exits.isEmpty());
        QVERIFY(w.window->QSIRKET().isOpen());

        m_dialogs.answer(0); // closed without a button: same as "Hayır"
        QTest::keyClick(w.window.get(), Qt::Key_Escape);
        QVERIFY(w.window->isVisible());

        m_dialogs.answer(1); // "Evet"
        w.window->close();
        QVERIFY(!w.window->isVisible());
        QCOMPARE(w.exits, QList<int>{1});
        QVERIFY(!w.window->QSIRKET().isOpen());
        QCOMPARE(m_dialogs.texts(QStringLiteral("Ask")).size(), 3);
    }

    void cikisEndsAtOnce()
    {
        SignedInWindow w(Rights::all());
        QTest::keyClick(w.window.get(), Qt::Key_X, Qt::ControlModifier);
        QVERIFY(m_dialogs.shown().isEmpty());
        QCOMPARE(w.exits, QList<int>{0});
        QVERIFY(!w.window->isVisible());
    }

    void supportLabelOpensTheConfiguredAddress()
    {
        SignedInWindow w(Rights::all());
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        auto *label = w.window->findChild<QLabel *>(QStringLiteral("Label3"));
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")).size(), 1);
        {
            QSettings ini(w.fixture.settingsFile(), QSettings::IniFormat);
            QVERIFY(ini.contains(QStringLiteral("Genel/DestekAdresi"))); // the key waits to be filled in
            ini.setValue(QStringLiteral("Genel/DestekAdresi"), QStringLiteral("https://destek.example.org/stokdepo"));
        }
        QTest::mouseClick(label, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://destek.example.org/stokdepo"))});
    }

    void aboutWindow()
    {
        SignedInWindow w(Rights{});
        QString caption;
        whenModal<AboutDialog>([&caption](AboutDialog &about) {
            caption = about.windowTitle();
            about.close();
        });
        w.action("Molvena1")->trigger();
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
        const QStringList all{"create", "prepare", "beforeShow", "shown", "release"};
        QTest::newRow("runs through") << "" << true << all << int(ModalOutcome::Shown) << 0;
        QTest::newRow("no right") << "" << false << QStringList() << int(ModalOutcome::NotAllowed) << 0;
        QTest::newRow("prepare fails") << "prepare" << true << QStringList{"create", "prepare", "release"} << int(ModalOutcome::Failed) << 1;
        QTest::newRow("new fails") << "beforeShow" << true << QStringList{"create", "prepare", "beforeShow", "release"} << int(ModalOutcome::Failed) << 1;
        QTest::newRow("core refuses silently") << "denied" << true << QStringList{"create", "prepare", "release"} << int(ModalOutcome::NotAllowed) << 0;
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
        command.right = Right::Duzelt;
        command.create = [&](QWidget *) {
            log << QStringLiteral("create");
            auto form = std::make_unique<QDialog>();
            created = form.get();
            connect(form.get(), &QDialog::finished, form.get(), [&log] { log << QStringLiteral("shown"); });
            QTimer::singleShot(0, form.get(), &QDialog::accept);
            return form;
        };
        command.prepare = [&](QDialog &) {
            log << QStringLiteral("prepare");
            if (failAt == QLatin1String("prepare"))
                throw std::runtime_error("hazırlanamadı");
            if (failAt == QLatin1String("denied"))
                throw RightDenied(Right::Duzelt);
        };
        command.beforeShow = [&](QDialog &) {
            log << QStringLiteral("beforeShow");
            if (failAt == QLatin1String("beforeShow"))
                throw std::runtime_error("yeni kayıt açılamadı");
        };
        command.release = [&] { log << QStringLiteral("release"); };
        tkullanici user;
        user.YetkiDuzelt = hasRight;

        QCOMPARE(int(runModal(command, user, nullptr)), outcome);
        QCOMPARE(log, steps);
        QVERIFY(created.isNull()); // freed in every case
        QCOMPARE(m_dialogs.texts(QStringLiteral("error")).size(), errors);
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
