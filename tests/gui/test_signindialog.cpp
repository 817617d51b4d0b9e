// Start-up and sign-in through the real dialogs: the company dialog `SignInDialog`, the first-start
// setup, and the main window reaching a signed-in company.

#include "core/auth/passwords.h"
#include "core/company/databases.h"
#include "core/settings/apppaths.h"
#include "dialogsfixture.h"
#include "gui/auth/firststartdialog.h"
#include "gui/auth/signindialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/scripteddialogs.h"
#include "shellfixture.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Finds the descendant of type T with the given object name; when none exists it logs the class
// and name it looked for and returns null.
template <typename T> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// Drives the dialog as a user would: choose a company row, pick the user by displayed text, type
// the password, press Giris. If the user is not listed, findText gives -1 and the combo ends with
// no selection. The click runs the sign-in at once, so callers can check the dialog's result and
// the connection right after this returns.
void fillAndSignIn(SignInDialog &dialog, int companyRow, const QString &user, const QString &password)
{
    child<QTableWidget>(dialog, "companiesGrid")->selectRow(companyRow);
    auto *users = child<QComboBox>(dialog, "userCombo");
    users->setCurrentIndex(users->findText(user));
    child<QLineEdit>(dialog, "passwordEdit")->setText(password);
    child<QPushButton>(dialog, "signInButton")->click();
}

} // namespace

// Each slot builds its own ShellFixture of companies and users; m_dialogs, from DialogsFixture,
// collects the texts of the messages raised, by kind, so they can be compared instead of answered
// by hand.
class TestSignInDialog : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:

    // Companies are added oldest first, yet row 0 must show 2025, so the grid is ordered by
    // working year, newest first. The user combo starts on index 0 and cannot be typed into.
    void dialogListsCompaniesNewestFirstAndSelectsTheFirstUser()
    {
        ShellFixture f;
        f.addCompany(QStringLiteral("Eski Yıl"), 2015);
        f.addCompany(QStringLiteral("Yeni Yıl"), 2025);
        f.addUser(QStringLiteral("zeynep"), QString(), QStringLiteral("z"), Rights::all());
        f.addUser(QStringLiteral("ali"), QString(), QStringLiteral("a"), Rights::all());
        Connection books(QStringLiteral("bag"));
        SignInDialog dialog(f.list(), books, f.settings());

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Şirket Seçin"));
        auto *grid = child<QTableWidget>(dialog, "companiesGrid");
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Sirket Adi"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Calisma Yili"));
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Yeni Yıl"));
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("2025"));
        QCOMPARE(grid->currentRow(), 0);
        auto *users = child<QComboBox>(dialog, "userCombo");
        QCOMPARE(users->count(), 2);
        QCOMPARE(users->currentIndex(), 0);
        QVERIFY(!users->isEditable());
        QCOMPARE(child<QLineEdit>(dialog, "passwordEdit")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QPushButton>(dialog, "signInButton")->text(), QStringLiteral("&Giris"));
        QCOMPARE(child<QPushButton>(dialog, "closeButton")->text(), QStringLiteral("&Kapat"));
        // No close button in the title bar: leaving goes only through Kapat.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    }

    // The right password holds a single quote, a double quote, a space and a Turkish capital; the
    // wrong one differs only by the case of that last letter, so any case folding or quote
    // mangling would break one of the two rows.
    void signIn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("signsIn");
        QTest::newRow("right password") << "o'ne\"il Ş" << true;
        QTest::newRow("wrong password") << "o'ne\"il ş" << false;
        QTest::newRow("empty") << "" << false;
    }
    // Row 1 is İkinci, the older company, because the newer one is listed first; the sign-in must
    // open that company's database, not the first one.
    void signIn()
    {
        QFETCH(QString, typed);
        QFETCH(bool, signsIn);
        ShellFixture f;
        f.addCompany(QStringLiteral("Birinci"), 2024);
        const CompanyEntry older = f.addCompany(QStringLiteral("İkinci"), 2023);
        f.addUser(QStringLiteral("veli"), QStringLiteral("Veli Can"), QStringLiteral("o'ne\"il Ş"), Rights::parse(QStringLiteral("ekle")));
        Connection books(QStringLiteral("bag"));
        SignInDialog dialog(f.list(), books, f.settings());
        dialog.show();

        fillAndSignIn(dialog, 1, QStringLiteral("veli"), typed);

        QCOMPARE(dialog.result() == QDialog::Accepted, signsIn);
        QCOMPARE(books.isOpen(), signsIn);
        if (signsIn) {
            QVERIFY(m_dialogs.shown().isEmpty());
            QCOMPARE(books.databaseName(), older.databaseName);
            QCOMPARE(dialog.user().KullaniciKisaAdi, QStringLiteral("veli"));
            QCOMPARE(dialog.user().KullaniciTamAdi, QStringLiteral("Veli Can"));
            QCOMPARE(dialog.user().AktifSirket, QStringLiteral("İkinci"));
            // The user was given only "ekle", so the add right is set and the manage right is not.
            QVERIFY(dialog.user().YetkiEkle && !dialog.user().YetkiYonet);
        } else {
            // A refused password is told once as information and the dialog stays up for another
            // try, with the books still closed.
            QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList{QStringLiteral("Yanlış Kullanıcı Şifresi")});
            QVERIFY(dialog.isVisible());
        }
    }

    // The unreachable company has the newest year, so it is row 0; its database name points at
    // nothing. One error is shown, nothing opens, and the next attempt with row 1 still succeeds,
    // so a failed open leaves no state that blocks the next.
    void companyThatCannotBeOpenedLeavesTheDialogOpen()
    {
        ShellFixture f;
        const CompanyEntry good = f.addCompany(QStringLiteral("Sağlam"), 2020);
        f.list().exec(QStringLiteral("INSERT INTO sirketler (SirketAdi, CalismaYili, DBAdi) VALUES (?, ?, ?)"),
                      {QStringLiteral("Kayıp"), 2030, QStringLiteral("kayip_veritabani_x")});
        f.addUser(QStringLiteral("ali"), QString(), QStringLiteral("a"), Rights::all());
        Connection books(QStringLiteral("bag"));
        SignInDialog dialog(f.list(), books, f.settings());
        dialog.show();

        fillAndSignIn(dialog, 0, QStringLiteral("ali"), QStringLiteral("a"));
        QCOMPARE(m_dialogs.texts(QStringLiteral("error")).size(), 1);
        QVERIFY(dialog.isVisible());
        QVERIFY(!books.isOpen());

        fillAndSignIn(dialog, 1, QStringLiteral("ali"), QStringLiteral("a"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(books.databaseName(), good.databaseName);
        QCOMPARE(dialog.user().AktifSirket, QStringLiteral("Sağlam"));
    }

    void cannotBeClosedBeforeSignInButKapatLeaves()
    {
        ShellFixture f;
        f.addCompany(QStringLiteral("Kurum"), 2024);
        f.addUser(QStringLiteral("ali"), QString(), QStringLiteral("a"), Rights::all());
        Connection books(QStringLiteral("bag"));
        SignInDialog dialog(f.list(), books, f.settings());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Window close, Escape and Ctrl+Delete on the grid are all tried; none may hide the dialog
        // or remove the company row.
        dialog.close();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        auto *grid = child<QTableWidget>(dialog, "companiesGrid");
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(dialog.isVisible());
        QCOMPARE(grid->rowCount(), 1);

        // Only Kapat hides the dialog, and it marks that leaving was asked for without opening any
        // books.
        child<QPushButton>(dialog, "closeButton")->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.leaveRequested());
        QVERIFY(!books.isOpen());
    }

    // One of the two lists is left empty; the notice must name the admin command that fills it.
    void emptyListsSayWhatToDo_data()
    {
        QTest::addColumn<bool>("withCompany");
        QTest::addColumn<bool>("withUser");
        QTest::addColumn<QString>("advice");
        QTest::newRow("no company") << false << true << "stokdepo-admin company add";
        QTest::newRow("no user") << true << false << "stokdepo-admin user add";
    }
    void emptyListsSayWhatToDo()
    {
        QFETCH(bool, withCompany);
        QFETCH(bool, withUser);
        QFETCH(QString, advice);
        ShellFixture f;
        if (withCompany)
            f.addCompany(QStringLiteral("Kurum"), 2024);
        if (withUser)
            f.addUser(QStringLiteral("ali"), QString(), QStringLiteral("a"), Rights::all());
        Connection books(QStringLiteral("bag"));
        SignInDialog dialog(f.list(), books, f.settings());
        auto *notice = child<QLabel>(dialog, "noticeLabel");
        QVERIFY(!notice->isHidden());
        QVERIFY2(notice->text().contains(advice), qPrintable(notice->text()));
        auto *signInButton = child<QPushButton>(dialog, "signInButton");
        // With nothing to sign into, the button is disabled, and clicking a disabled button does
        // nothing, so the books stay closed.
        QVERIFY(!signInButton->isEnabled());
        signInButton->click();
        QVERIFY(!books.isOpen());
    }

    // The main window, once shown, leads through the company dialog to a signed-in company.
    void mainWindowSignsInThroughTheDialog()
    {
        // Before show, neither connection is armed: the window starts the sign-in only once shown.
        // whenModal answers the company dialog when it opens modally, and QTRY_VERIFY waits for
        // the sign-in to finish.
        ShellFixture f;
        const CompanyEntry company = f.addCompany(QStringLiteral("Demo Kurum"), 2024);
        f.addUser(QStringLiteral("demo"), QStringLiteral("Demo Kullanıcı"), QStringLiteral("demo"), Rights::all());
        MainWindow window;
        QList<int> exits;
        window.setQuitHandler([&](int code) { exits << code; });
        QVERIFY(!window.books().isArmed());
        QVERIFY(!window.companyList().isArmed());

        whenModal<SignInDialog>([](SignInDialog &dialog) { fillAndSignIn(dialog, 0, QStringLiteral("demo"), QStringLiteral("demo")); });
        window.show();
        QTRY_VERIFY(window.isSignedIn());
        QVERIFY(exits.isEmpty());
        QCOMPARE(window.books().databaseName(), company.databaseName);
        // Panel 1 shows the company name and panel 3 the user's short name.
        QCOMPARE(window.panelText(1), QStringLiteral("Demo Kurum"));
        QCOMPARE(window.panelText(3), QStringLiteral("demo"));
        QCOMPARE(window.user().KullaniciTamAdi, QStringLiteral("Demo Kullanıcı"));
        QVERIFY(window.institution().isOpen());
        // `exits` is declared after the window and so destroyed first; clearing the handler keeps
        // any later quit call away from it.
        window.setQuitHandler({});
    }

    void kapatInTheDialogEndsTheProgram()
    {
        ShellFixture f;
        f.addCompany(QStringLiteral("Kurum"), 2024);
        f.addUser(QStringLiteral("demo"), QString(), QStringLiteral("demo"), Rights::all());
        MainWindow window;
        QList<int> exits;
        window.setQuitHandler([&](int code) { exits << code; });
        // Kapat in the dialog must end the program with code 0, with no message and no books
        // opened.
        whenModal<SignInDialog>([](SignInDialog &dialog) { child<QPushButton>(dialog, "closeButton")->click(); });
        window.show();
        QTRY_COMPARE(exits, QList<int>{0});
        QVERIFY(!window.isSignedIn());
        QVERIFY(!window.books().isOpen());
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // Start-up errors end the run with the error shown; none leads to the first-start setup (which
    // would make a second, empty set of books).
    void startUpErrorsEndTheRun_data()
    {
        QTest::addColumn<QByteArray>("settingsText"); // empty: the named file does not exist
        QTest::addColumn<QString>("said");
        QTest::newRow("named settings file missing") << QByteArray() << "bulunamadı";
        QTest::newRow("settings file malformed") << QByteArray("[DataBase]\nDriver=SQLITE\nSirketDB sirketambar\n") << "satır 3";
    }
    void startUpErrorsEndTheRun()
    {
        QFETCH(QByteArray, settingsText);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stokdepo.Ini"));
        if (!settingsText.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settingsText);
        }
        // The scope guard clears the explicit path even when a failing QCOMPARE returns early from
        // the slot.
        AppPaths::setExplicitSettingsFile(path);
        const auto restore = qScopeGuard([] { AppPaths::setExplicitSettingsFile(QString()); });
        MainWindow window;
        QList<int> exits;
        window.setQuitHandler([&](int code) { exits << code; });
        bool setupShown = false;
        QTimer watch; // ends a first-start setup, should one wrongly open, so the test cannot hang
        watch.setInterval(20);
        // Every 20 ms, looks for a first-start setup as the active modal window and rejects it,
        // noting that it appeared.
        connect(&watch, &QTimer::timeout, [&] {
            if (auto *setup = qobject_cast<FirstStartDialog *>(QApplication::activeModalWidget())) {
                setupShown = true;
                setup->reject();
            }
        });
        watch.start();
        window.show();
        // Both start-up errors end the run with code 1.
        QTRY_COMPARE(exits, QList<int>{1});
        QVERIFY(!setupShown);
        const QStringList errors = m_dialogs.texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(said), qPrintable(errors.first()));
        QFile file(path);
        // The file exists only in the case that wrote it; the missing-file case must not create
        // one.
        QCOMPARE(file.exists(), !settingsText.isEmpty());
        // Opening fails when the file is missing, so the contents are compared only in the case
        // that wrote them.
        if (file.open(QIODevice::ReadOnly))
            QCOMPARE(file.readAll(), settingsText); // never rewritten
    }

    // No company list yet: the setup makes it, with the institution and its administrator, and
    // signs in; the settings file holds no password of a user.
    void firstStartCreatesTheBooksAndSignsIn()
    {
        TestServer server;
        const QString settingsFile = server.writeSettingsFile();
        // The settings file points at the test server but no company list exists yet, which is
        // what leads to the first-start setup.
        AppPaths::setSettingsFilePath(settingsFile);
        MainWindow window;
        window.setQuitHandler([](int) {});

        whenModal<FirstStartDialog>([](FirstStartDialog &setup) {
            child<QLineEdit>(setup, "institutionEdit")->setText(QStringLiteral("Şişli Kaymakamlığı"));
            child<QSpinBox>(setup, "yearSpin")->setValue(2027);
            child<QLineEdit>(setup, "fullNameEdit")->setText(QStringLiteral("İpek Öz"));
            child<QLineEdit>(setup, "shortNameEdit")->setText(QStringLiteral("ipek"));
            child<QLineEdit>(setup, "passwordEdit")->setText(QStringLiteral("Gizli'Şifre"));
            // The repeat differs from the password only by S for Ş, so the first click must be
            // refused with a warning.
            child<QLineEdit>(setup, "passwordRepeatEdit")->setText(QStringLiteral("Gizli'Sifre"));
            child<QPushButton>(setup, "setUpButton")->click(); // the two passwords differ: told, nothing made
            child<QLineEdit>(setup, "passwordRepeatEdit")->setText(QStringLiteral("Gizli'Şifre"));
            child<QPushButton>(setup, "setUpButton")->click();
        });
        window.show();
        QTRY_VERIFY(window.isSignedIn());
        server.dropAtEnd(window.books().databaseName());
        // Exactly one warning: the mismatch told on the first click, and nothing after the second.
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")),
                 QStringList{QStringLiteral("Şifreler aynı değil; şifreyi iki kez aynı yazınız.")});
        QCOMPARE(window.panelText(1), QStringLiteral("Şişli Kaymakamlığı"));
        QCOMPARE(window.panelText(3), QStringLiteral("ipek"));
        // The administrator made by the setup holds the manage right.
        QVERIFY(window.user().YetkiYonet);
        QCOMPARE(window.institution().value(QStringLiteral("KURUMUNVANI")).toString(), QStringLiteral("Şişli Kaymakamlığı"));
        // The password is stored in the company list only as a hash.
        QVERIFY(Passwords::isHash(window.companyList().scalar(QStringLiteral("SELECT Sifre FROM kullanicilar")).toString()));
        QFile ini(settingsFile);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // "Gizli" is common to both typed passwords, so finding it anywhere in the settings file
        // would mean a password was written there.
        QVERIFY(!QString::fromUtf8(ini.readAll()).contains(QStringLiteral("Gizli")));
        AppPaths::setSettingsFilePath(QString());
    }
};

// The .moc include that follows is needed because this Q_OBJECT class is declared in a .cpp file.
STOKDEPO_GUI_ENGINE_TEST_MAIN(TestSignInDialog)
#include "test_signindialog.moc"
