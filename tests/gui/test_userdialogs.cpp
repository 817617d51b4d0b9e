// The user definitions window and the password change window, on a real company list.

#include "core/auth/passwords.h"
#include "dialogsfixture.h"
#include "gui/auth/passwordchangedialog.h"
#include "gui/auth/usersdialog.h"
#include "gui/widgets/scripteddialogs.h"
#include "shellfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Looks a widget up by object name anywhere below `parent`. It returns null when no descendant has
// that name, and the callers use the result without checking, so these names must match the ones
// the forms set.
template <typename T> T *child(QWidget &parent, const char *name) { return parent.findChild<T *>(QString::fromLatin1(name)); }

QPushButton *button(QWidget &parent, const char *name) { return child<QPushButton>(parent, name); }

// Checks a password by actually signing in on the company list, with an empty fourth argument,
// rather than reading the stored value. This keeps the tests working whatever hash format is
// stored.
bool signsIn(ShellFixture &f, const QString &shortName, const QString &password)
{
    return signIn(f.list(), shortName, password, QString()).has_value();
}

// Leaves a field the way a user does: by Tab, so the field's exit check runs.
void leaveByTab(QWidget &window, QLineEdit *field, QLineEdit *next)
{
    // Focus is put on the field first, and events are processed so the focus change settles. Only
    // then is it moved on with TabFocusReason, so the field's focus-out handling sees a Tab exit
    // rather than a programmatic one.
    field->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    Q_UNUSED(window);
}

} // namespace

// Every slot builds its own ShellFixture. Messages the forms show are recorded in m_dialogs
// instead of blocking, so a test can assert on their count, kind and text.
class TestUserDialogs : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:

    // Checks the user window's captions and its two modes: Browse, and editing (which is any state
    // other than Browse).
    void userWindowStatesAndCaptions()
    {
        ShellFixture f;
        f.addUser(QStringLiteral("admin"), QStringLiteral("Yönetici"), QStringLiteral("a"), Rights::all());
        // The admin, fetched with its password, is the user the window is opened for. The grid's
        // first row and the edits show this user at start.
        const tkullanici admin = f.user(QStringLiteral("admin"), QStringLiteral("a"));
        UsersDialog form(f.list(), admin);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Sabit Parametreler"));
        auto *grid = child<QTableWidget>(form, "usersGrid"); // captions, not column names
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Adı Soyadı"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Kullanıcı Adı"));
        QCOMPARE(child<QCheckBox>(form, "manageRightCheck")->text(), QStringLiteral("Yönetici"));
        QCOMPARE(child<QCheckBox>(form, "addRightCheck")->text(), QStringLiteral("Yeni Kayıt açma"));
        QCOMPARE(child<QCheckBox>(form, "editRightCheck")->text(), QStringLiteral("Değişiklik Yapma"));
        QCOMPARE(child<QCheckBox>(form, "deleteRightCheck")->text(), QStringLiteral("Kayıt Silme"));
        QCOMPARE(child<QLineEdit>(form, "passwordEdit")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(form, "passwordEdit")->text(), QString()); // a stored hash is never shown
        QCOMPARE(child<QLineEdit>(form, "shortNameEdit")->text(), QStringLiteral("admin"));

        // In Browse, "newButton" and "deleteButton" are enabled, "saveButton" is disabled and the
        // cancel button reads "Kapat". expectEditing checks the exact mirror image, including the
        // "İptal" caption.
        const auto expectBrowse = [&] {
            QCOMPARE(form.state(), UsersDialog::State::Browse);
            QVERIFY(button(form, "newButton")->isEnabled());
            QVERIFY(button(form, "deleteButton")->isEnabled());
            QVERIFY(!button(form, "saveButton")->isEnabled());
            QCOMPARE(button(form, "cancelButton")->text(), QStringLiteral("Kapat"));
        };
        const auto expectEditing = [&] {
            QVERIFY(form.state() != UsersDialog::State::Browse);
            QVERIFY(!button(form, "newButton")->isEnabled());
            QVERIFY(!button(form, "deleteButton")->isEnabled());
            QVERIFY(button(form, "saveButton")->isEnabled());
            QCOMPARE(button(form, "cancelButton")->text(), QStringLiteral("İptal"));
        };
        expectBrowse();

        QTest::keyClicks(child<QLineEdit>(form, "fullNameEdit"), QStringLiteral("x")); // typing starts editing
        expectEditing();
        // Cancelling drops the typed "x": the full name edit returns to the stored "Yönetici", as
        // checked below.
        button(form, "cancelButton")->click();
        expectBrowse();
        QCOMPARE(child<QLineEdit>(form, "fullNameEdit")->text(), QStringLiteral("Yönetici"));

        // Ticking a right box starts editing just as typing does.
        child<QCheckBox>(form, "editRightCheck")->click();
        expectEditing();
        QTest::keyClick(&form, Qt::Key_Escape); // Esc is "İptal" while editing ...
        expectBrowse();
        QVERIFY(form.isVisible());
        QTest::keyClick(&form, Qt::Key_Escape); // ... and "Kapat" otherwise
        // The second Esc closes the window, because the form was already back in Browse.
        QVERIFY(!form.isVisible());
    }

    // A new user saved without touching the boxes has all four rights; the password typed is stored
    // as a hash; left empty on a later edit, it stays.
    void newUserStartsWithEveryRight()
    {
        ShellFixture f;
        f.addUser(QStringLiteral("admin"), QStringLiteral("Yönetici"), QStringLiteral("a"), Rights::all());
        const tkullanici admin = f.user(QStringLiteral("admin"), QStringLiteral("a"));
        UsersDialog form(f.list(), admin);
        form.show();

        // "newButton" moves the form into the Insert state. The right boxes are then checked on
        // the pending row, as the loop below asserts.
        button(form, "newButton")->click();
        QCOMPARE(form.state(), UsersDialog::State::Insert);
        button(form, "newButton")->click(); // ignored while editing
        // Two rows: the admin and the one pending insert. A third row would mean that the ignored
        // second click had added another.
        QCOMPARE(child<QTableWidget>(form, "usersGrid")->rowCount(), 2);
        for (const char *box : {"manageRightCheck", "addRightCheck", "editRightCheck", "deleteRightCheck"})
            QVERIFY2(child<QCheckBox>(form, box)->isChecked(), box);
        child<QLineEdit>(form, "fullNameEdit")->setText(QStringLiteral("Şule Işık"));
        child<QLineEdit>(form, "shortNameEdit")->setText(QStringLiteral("sule"));
        // An apostrophe and a Turkish letter go through hashing and then sign-in.
        child<QLineEdit>(form, "passwordEdit")->setText(QStringLiteral("ilk'şifre"));
        button(form, "saveButton")->click();
        // No message was recorded, so the save was accepted.
        QVERIFY(m_dialogs.shown().isEmpty());
        QCOMPARE(form.state(), UsersDialog::State::Browse);

        // Columns 2 to 5 are EKLE, SIL, DUZELT and YONET, so the loop below covers all four
        // rights. A value of 1 means the right is set.
        QSqlQuery row = f.list().exec(QStringLiteral("SELECT AdiSoyadi, Sifre, EKLE, SIL, DUZELT, YONET FROM kullanicilar WHERE KAdi = ?"),
                                      {QStringLiteral("sule")});
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("Şule Işık"));
        // Sifre holds a hash, not the text that was typed.
        QVERIFY(Passwords::isHash(row.value(1).toString()));
        for (int i = 2; i <= 5; ++i)
            QCOMPARE(row.value(i).toInt(), 1);
        // finish() ends the active query before the list is used again for sign-in.
        row.finish();
        QVERIFY(signsIn(f, QStringLiteral("sule"), QStringLiteral("ilk'şifre")));

        // Edit the new user: clear a right, leave the password empty.
        QCOMPARE(child<QLineEdit>(form, "shortNameEdit")->text(), QStringLiteral("sule"));
        // Clicking the box clears EKLE. passwordEdit is left empty for this save, and the sign-in
        // below proves the old hash survived it.
        child<QCheckBox>(form, "addRightCheck")->click();
        button(form, "saveButton")->click();
        QCOMPARE(f.list().scalar(QStringLiteral("SELECT EKLE FROM kullanicilar WHERE KAdi = 'sule'")).toInt(), 0);
        QVERIFY(signsIn(f, QStringLiteral("sule"), QStringLiteral("ilk'şifre")));

        // "Sil" deletes at once.
        button(form, "deleteButton")->click();
        // Only the admin remains, both in the table and in the grid.
        QCOMPARE(f.list().scalar(QStringLiteral("SELECT COUNT(*) FROM kullanicilar")).toInt(), 1);
        QCOMPARE(child<QTableWidget>(form, "usersGrid")->rowCount(), 1);
    }

    void refusedSaveKeepsEditing()
    {
        ShellFixture f;
        f.addUser(QStringLiteral("admin"), QStringLiteral("Yönetici"), QStringLiteral("a"), Rights::all());
        // The dialog takes the user straight from f.user, with no local copy kept.
        UsersDialog form(f.list(), f.user(QStringLiteral("admin"), QStringLiteral("a")));
        form.show();
        button(form, "newButton")->click();
        child<QLineEdit>(form, "shortNameEdit")->setText(QStringLiteral("admin")); // taken
        // The save is refused because "admin" already exists.
        button(form, "saveButton")->click();
        // Said in Turkish, never as the database words it.
        QCOMPARE(m_dialogs.shown().size(), 1);
        // The text quotes the short name that was entered, between double quotes.
        QCOMPARE(m_dialogs.shown().first().text, QStringLiteral("\"admin\" kısa adlı bir kullanıcı zaten var; başka bir kısa ad girin."));
        // The refused save leaves the form in Insert, so what was typed is kept. Cancelling
        // afterwards drops the pending row, leaving only the admin.
        QCOMPARE(form.state(), UsersDialog::State::Insert);
        button(form, "cancelButton")->click();
        QCOMPARE(child<QTableWidget>(form, "usersGrid")->rowCount(), 1);
    }

    void passwordWindowShowsTheUser()
    {
        ShellFixture f;
        // A short name and a full name with an apostrophe, and no rights at all. The change window
        // needs none.
        f.addUser(QStringLiteral("o'kul"), QStringLiteral("Ayşe O'Kul"), QStringLiteral("eski"), Rights{});
        PasswordChangeDialog form(f.list(), QStringLiteral("o'kul"));
        // The title contains double spaces, and the comparison is exact.
        QCOMPARE(form.windowTitle(), QStringLiteral("Kullanıcı  Şifresi  Değiştir"));
        QCOMPARE(child<QLabel>(form, "fullNameLabel")->text(), QStringLiteral("Ayşe O'Kul"));
        QCOMPARE(child<QLabel>(form, "shortNameLabel")->text(), QStringLiteral("o'kul"));
        QCOMPARE(button(form, "saveButton")->text(), QStringLiteral("Kullanıcı Şifre Değiştir"));
        for (const char *edit : {"oldPasswordEdit", "newPasswordEdit", "newPasswordRepeatEdit"})
            QCOMPARE(child<QLineEdit>(form, edit)->echoMode(), QLineEdit::Password);
    }

    // The "wrong old password" row differs from the stored password only by the case of its first
    // letter. In "new passwords differ", the repeat has a dotless ı where the new password has an
    // i. An empty new password is accepted and reported as changed.
    void passwordChangeFlows_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << "eski'Ş"
                                 << "yeni'İ"
                                 << "yeni'İ" << QStringList{"Kullanıcı Şifresi Değiştirildi"} << true;
        QTest::newRow("wrong old password") << "Eski'Ş"
                                            << "yeni"
                                            << "yeni" << QStringList{"Eski Şifre Yanlış Tekrar Deneyiniz"} << false;
        QTest::newRow("new passwords differ") << "eski'Ş"
                                              << "yeni"
                                              << "yenı" << QStringList{"Yeni Şifreler Farklı Tekrar Deneyiniz"} << false;
        QTest::newRow("empty new password") << "eski'Ş"
                                            << ""
                                            << "" << QStringList{"Kullanıcı Şifresi Değiştirildi"} << true;
    }
    void passwordChangeFlows()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, again);
        QFETCH(QStringList, messages);
        QFETCH(bool, changed);
        ShellFixture f;
        // Two users share the full name and the password. The change must therefore pick its row
        // by short name, and the last check shows that "diger" is untouched.
        f.addUser(QStringLiteral("o'kul"), QStringLiteral("Aynı Ad"), QStringLiteral("eski'Ş"), Rights{});
        f.addUser(QStringLiteral("diger"), QStringLiteral("Aynı Ad"), QStringLiteral("eski'Ş"), Rights{});
        PasswordChangeDialog form(f.list(), QStringLiteral("o'kul"));
        form.show();
        // The window must be active, or the focus moves in leaveByTab would not reach the fields.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *old = child<QLineEdit>(form, "oldPasswordEdit");
        auto *fresh = child<QLineEdit>(form, "newPasswordEdit");
        auto *repeat = child<QLineEdit>(form, "newPasswordRepeatEdit");
        old->setText(oldPassword);
        fresh->setText(newPassword);
        repeat->setText(again);
        // The exit check of the repeat field runs before the save, as it would for a user.
        leaveByTab(form, repeat, old);
        button(form, "saveButton")->click();

        // texts() lists every message shown, in order, and each row expects exactly one.
        QCOMPARE(m_dialogs.texts(), messages);
        // The window closes only when the change succeeded.
        QCOMPARE(form.isVisible(), !changed);
        // In the "empty new password" row, this signs in with an empty password and expects
        // success.
        QCOMPARE(signsIn(f, QStringLiteral("o'kul"), newPassword), changed);
        QCOMPARE(signsIn(f, QStringLiteral("o'kul"), QStringLiteral("eski'Ş")), !changed);
        QVERIFY(signsIn(f, QStringLiteral("diger"), QStringLiteral("eski'Ş")));
    }

    // Leaving the old password field with a wrong password brings the focus back, without a word
    // (the save says it).
    void wrongOldPasswordHoldsTheFocus()
    {
        ShellFixture f;
        // A user with no full name.
        f.addUser(QStringLiteral("veli"), QString(), QStringLiteral("doğru"), Rights{});
        PasswordChangeDialog form(f.list(), QStringLiteral("veli"));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *old = child<QLineEdit>(form, "oldPasswordEdit");
        auto *fresh = child<QLineEdit>(form, "newPasswordEdit");
        old->setText(QStringLiteral("yanlış"));
        leaveByTab(form, old, fresh);
        // QTRY_COMPARE polls because the return of focus may be posted rather than done at once.
        QTRY_COMPARE(QApplication::focusWidget(), old);
        old->setText(QStringLiteral("doğru"));
        leaveByTab(form, old, fresh);
        QApplication::processEvents(); // where a refocus the exit rule posts would run
        QCOMPARE(QApplication::focusWidget(), fresh);
        // The wrong old password brought the focus back, but no message was shown, in line with
        // the exit rule.
        QVERIFY(m_dialogs.shown().isEmpty());

        // Enter moves on as Tab does.
        old->setFocus(Qt::TabFocusReason);
        // Return in the old password field moves focus to the next field.
        QTest::keyClick(old, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), fresh);
    }
};

// This macro supplies main() for the test class. The .moc include after it is needed because the
// class declares Q_OBJECT inside this .cpp.
STOKDEPO_GUI_ENGINE_TEST_MAIN(TestUserDialogs)
#include "test_userdialogs.moc"
