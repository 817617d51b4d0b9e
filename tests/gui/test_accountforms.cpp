// The account list and the account definition form on a real company database: type tabs and
// searches, picking for the stock card, the child code proposed under a parent, the code check when
// the field is left, copy, the in-use refusal, "Tümünü Sil", the one-second "Kaydedildi", the
// closing question and the restart of a form opened for a new account.

#include "dialogsfixture.h"
#include "gui/masterdata/accountdialog.h"
#include "gui/masterdata/accountlistdialog.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/scripteddialogs.h"
#include "masterdatatest.h"

#include <QLabel>
#include <QTabBar>
#include <QTimer>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Inserts one account row and returns its ARTAN value as the id. KEBIR is the code's first three
// characters, so "150.001" gets "150", and TIP defaults to "STOK".
int addAccount(Connection &books, const QString &code, const QString &name, const QString &type = QStringLiteral("STOK"))
{
    return books.insertReturningId(QStringLiteral("INSERT INTO M_HESAP (KODU, KEBIR, ACIKLAMA, TIP) VALUES (?, ?, ?, ?)"),
                                   {code, code.left(3), name, type}, QStringLiteral("ARTAN"));
}

// Collects the KODU of each row the grid presents after its filter and sort, in display order, so
// expectations read like the list a user sees from top to bottom.
QStringList shownCodes(const DataGrid &grid)
{
    QStringList codes;
    for (const int row : grid.rowsUserSees())
        codes << grid.value(row, QStringLiteral("KODU")).toString();
    return codes;
}

// Looks a line edit up by object name among the form's children; every field here is reached this
// way, so renaming an objectName in the dialogs breaks these checks.
QLineEdit *field(const QWidget &form, const char *name) { return child<QLineEdit>(form, name); }

// Counts every M_HESAP row, which shows whether a save or a delete reached the database.
int accounts(Connection &books) { return books.scalar(QStringLiteral("SELECT COUNT(*) FROM M_HESAP")).toInt(); }

} // namespace

class TestAccountForms : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:

    void listTabsAndSearches()
    {
        TestCompany company;
        Connection &books = company.books();
        // Three accounts over two types: 150.001 is "STOK", while 153.001 and 255.001 are
        // "DEMIRBAS".
        addAccount(books, QStringLiteral("150.001"), QStringLiteral("IŞIK MALZEMESİ"));
        addAccount(books, QStringLiteral("153.001"), QStringLiteral("Büro Makineleri"), QStringLiteral("DEMIRBAS"));
        addAccount(books, QStringLiteral("255.001"), QStringLiteral("Kitaplar"), QStringLiteral("DEMIRBAS"));
        const tkullanici user = clerk();
        auto list = shown(new AccountListDialog(books, user));
        QCOMPARE(list->windowTitle(), QStringLiteral("Hesap Kodu Tanımları / Listesi"));
        // The grid shows exactly these fields in this order. KULLANICI, SEVIYE, AYIR and ARTAN are
        // not written by addAccount but are still expected as columns.
        QCOMPARE(list->grid()->visibleFields(), (QStringList{"KODU", "ACIKLAMA", "KULLANICI", "TIP", "KEBIR", "SEVIYE", "AYIR", "ARTAN"}));
        QTabBar *tabs = list->tabs();
        // With two types in use, the expected tabs are "Hepsi" followed by the two type names, and
        // no others.
        QCOMPARE((QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}), (QStringList{"Hepsi", "DEMIRBAS", "STOK"}));
        QCOMPARE(tabs->count(), 3);

        // Tab 1 keeps only the DEMIRBAS rows. Going back to tab 0 lifts the type restriction, and
        // the footer count covers all three codes.
        tabs->setCurrentIndex(1);
        QCOMPARE(shownCodes(*list->grid()), (QStringList{"153.001", "255.001"}));
        tabs->setCurrentIndex(0);
        QCOMPARE(shownCodes(*list->grid()).size(), 3);
        QCOMPARE(list->grid()->summaryText(QStringLiteral("KODU")), QStringLiteral("3"));

        // The code search matches from the start, so "15" keeps 150.001 and 153.001 but not
        // 255.001. Return then moves the focus on to the name search.
        typeInto(field(*list, "codeSearchEdit"), QStringLiteral("15"));
        QCOMPARE(shownCodes(*list->grid()), (QStringList{"150.001", "153.001"}));
        pressKey(field(*list, "codeSearchEdit"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), field(*list, "nameSearchEdit"));
        typeInto(field(*list, "nameSearchEdit"), QStringLiteral("ı"));
        QCOMPARE(shownCodes(*list->grid()), QStringList{"150.001"});
        // "TAP" finds "Kitaplar", so the name search matches inside the text and ignores case.
        typeInto(field(*list, "nameSearchEdit"), QStringLiteral("TAP"));
        QCOMPARE(shownCodes(*list->grid()), QStringList{"255.001"});
        click(*list, "allButton");
        QCOMPARE(shownCodes(*list->grid()).size(), 3);

        // pressPrint reports the class name of the dialog that the print button opens; here it
        // must be the output choice dialog.
        const QString opened = pressPrint(*list, "printButton");
        QCOMPARE(opened, QStringLiteral("stokdepo::OutputChoiceDialog"));
    }

    // "Seç Kapat" (or a double click) picks only for a card being entered; from the main window's
    // list it does nothing and the list stays open.
    void pickingForTheStockCard()
    {
        TestCompany company;
        addAccount(company.books(), QStringLiteral("150.001"), QStringLiteral("Kırtasiye"));
        addAccount(company.books(), QStringLiteral("150.002"), QStringLiteral("Temizlik"));
        const tkullanici user = clerk();
        auto browse = shown(new AccountListDialog(company.books(), user));
        click(*browse, "pickButton");
        QVERIFY(browse->isVisible());
        QCOMPARE(browse->pickedCode(), QString());

        // Opened in Pick role with "150.002", the list narrows to that one code before anything is
        // clicked.
        auto pick = shown(new AccountListDialog(company.books(), user, AccountListDialog::Role::Pick, QStringLiteral("150.002")));
        QCOMPARE(shownCodes(*pick->grid()), QStringList{"150.002"});
        click(*pick, "pickButton");
        QVERIFY(!pick->isVisible());
        QCOMPARE(pick->result(), int(QDialog::Accepted));
        QCOMPARE(pick->pickedCode(), QStringLiteral("150.002"));
        QCOMPARE(pick->pickedName(), QStringLiteral("Temizlik"));
    }

    // A new account: "Yeni", TIP "STOK"; leaving "Üst Hesap" proposes the next child code; F5 saves
    // and "Kaydedildi" shows for a second.
    void newAccountUnderAParent()
    {
        // Only 253.001 exists under parent 253, so the child code proposed below is 253.002.
        TestCompany company;
        Connection &books = company.books();
        addAccount(books, QStringLiteral("253.001"), QStringLiteral("Taşıtlar"));
        const tkullanici user = clerk();
        auto form = shown(new AccountDialog(books, user, 0, AccountDialog::Role::New));
        // QTRY retries while the event loop runs, so the "Yeni" caption may be set after the form
        // is shown.
        QTRY_COMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(QApplication::focusWidget(), field(*form, "codeEdit"));
        // A parent code that has been typed but not yet left is marked with a yellow style sheet.
        // Leaving with Enter clears the mark and fills "Kodu".
        typeInto(field(*form, "parentEdit"), QStringLiteral("253"));
        QCOMPARE(field(*form, "parentEdit")->styleSheet().contains(QStringLiteral("yellow")), true);
        pressKey(field(*form, "parentEdit"), Qt::Key_Return); // Enter goes on to "Kodu"
        QCOMPARE(QApplication::focusWidget(), field(*form, "codeEdit"));
        QCOMPARE(field(*form, "codeEdit")->text(), QStringLiteral("253.002"));
        QCOMPARE(field(*form, "parentEdit")->styleSheet().contains(QStringLiteral("yellow")), false);
        typeInto(field(*form, "nameEdit"), QStringLiteral("İş Makineleri"));
        // F5 saves without showing any dialog and takes the form out of editing, which leaves the
        // mode caption empty.
        pressKey(form.get(), Qt::Key_F5);
        QCOMPARE(m_dialogs.shown().size(), 0);
        QCOMPARE(form->modeCaption(), QString());
        QVERIFY(form->savedMessageShown());
        // The "Kaydedildi" message hides through this timer after 1000 ms; the QTRY_VERIFY below
        // waits for that instead of sleeping a fixed time.
        auto *timer = form->findChild<QTimer *>(QStringLiteral("savedMessageTimer"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        // The stored row holds TIP "STOK" from the new form, CSEKLI "SERBEST", which nothing here
        // typed, and the typed name.
        QCOMPARE(
            books.scalar(QStringLiteral("SELECT TIP || '/' || CSEKLI || '/' || ACIKLAMA FROM M_HESAP WHERE KODU = '253.002'")).toString(),
            QStringLiteral("STOK/SERBEST/İş Makineleri"));
        QTRY_VERIFY(!form->savedMessageShown());

        // Opened for a new account, it starts another when it comes to the front again.
        QEvent activate(QEvent::WindowActivate);
        // A synthetic WindowActivate event stands for the form coming to the front again. A form
        // created in New role reacts to it by starting another new record.
        QApplication::sendEvent(form.get(), &activate);
        QTRY_COMPARE(form->modeCaption(), QStringLiteral("Yeni"));
    }

    // Leaving "Kodu" with a used code says so and keeps the focus there; the save refuses it too.
    void usedCodeIsRefused()
    {
        TestCompany company;
        addAccount(company.books(), QStringLiteral("150.001"), QStringLiteral("Kırtasiye"));
        const tkullanici user = clerk();
        // Show role with id 0 opens with no record loaded; F2 then switches to "Yeni".
        auto form = shown(new AccountDialog(company.books(), user, 0, AccountDialog::Role::Show));
        pressKey(form.get(), Qt::Key_F2);
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        typeInto(field(*form, "codeEdit"), QStringLiteral("150.001"));
        // Moving the focus away from "Kodu" triggers the code check. The expected message is the
        // information dialog's exact text, with its line breaks written as "\r\n".
        moveTo(field(*form, "nameEdit"));
        const QString message = QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nNo Kullanılmış!\r\nYeni Kodu girin!");
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), field(*form, "codeEdit"));
        QVERIFY(field(*form, "codeEdit")->styleSheet().contains(QStringLiteral("yellow")));

        // Without a parent code the save says so and stops in "Üst Hesap".
        typeInto(field(*form, "codeEdit"), QStringLiteral("150.002"));
        // No parent has been typed, so the save stops at the parent check before it reaches the
        // code check.
        m_dialogs.clear();
        pressKey(form.get(), Qt::Key_F5);
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList{"Üst Hesap Girin"});
        QCOMPARE(QApplication::focusWidget(), field(*form, "parentEdit"));
        // The used code is typed back in without leaving the field, so the refusal that follows
        // comes from the save's own check, and the count stays at one.
        typeInto(field(*form, "parentEdit"), QStringLiteral("150"));
        typeInto(field(*form, "codeEdit"), QStringLiteral("150.001"));
        m_dialogs.clear();
        pressKey(form.get(), Qt::Key_F5); // the save checks the code again
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList{message});
        QCOMPARE(accounts(company.books()), 1);
    }

    // "Çoğalt" proposes the next code and puts the focus in "Üst Hesap"; leaving it proposes the next
    // child of the parent typed there.
    void copy()
    {
        TestCompany company;
        Connection &books = company.books();
        // The id returned for 253.001 opens that record in Show role, whose caption is "Göster".
        const int id = addAccount(books, QStringLiteral("253.001"), QStringLiteral("Taşıtlar"));
        addAccount(books, QStringLiteral("150.004"), QStringLiteral("Kırtasiye"));
        const tkullanici user = clerk();
        auto form = shown(new AccountDialog(books, user, id, AccountDialog::Role::Show));
        QCOMPARE(form->modeCaption(), QStringLiteral("Göster"));
        // Copy keeps the name, proposes 253.002 as the next code after the copied one, and moves
        // the focus to "Üst Hesap".
        click(*form, "copyButton");
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(field(*form, "codeEdit")->text(), QStringLiteral("253.002"));
        QCOMPARE(field(*form, "nameEdit")->text(), QStringLiteral("Taşıtlar"));
        QCOMPARE(QApplication::focusWidget(), field(*form, "parentEdit"));
        // Typing "150" and leaving the field replaces that proposal. Since 150.004 is the highest
        // child of 150, the new code becomes 150.005.
        typeInto(field(*form, "parentEdit"), QStringLiteral("150"));
        moveTo(field(*form, "nameEdit"));
        QCOMPARE(field(*form, "codeEdit")->text(), QStringLiteral("150.005"));
        // The save adds a third row beside 253.001 and 150.004.
        click(*form, "saveButton");
        QCOMPARE(accounts(books), 3);
    }

    // An account a stock card uses keeps its code and is not deleted; "Tümünü Sil" empties the plan.
    void editAndDelete()
    {
        TestCompany company;
        Connection &books = company.books();
        // 150.001 is referenced by a stock card's MUHASEBEKODU, while 150.002 is referenced by
        // none.
        const int used = addAccount(books, QStringLiteral("150.001"), QStringLiteral("Kırtasiye"));
        const int free = addAccount(books, QStringLiteral("150.002"), QStringLiteral("Temizlik"));
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, MUHASEBEKODU) VALUES ('150.00101', '150.001')"));
        const tkullanici user = clerk();
        auto form = shown(new AccountDialog(books, user, used, AccountDialog::Role::Show));
        // Edit mode shows the label for the old code next to the code field.
        click(*form, "editButton");
        QCOMPARE(form->modeCaption(), QStringLiteral("Düzeltme"));
        QVERIFY(child<QLabel>(*form, "oldCodeLabel")->isVisible());
        // The code change to 150.009 is refused for the used account: after the save, both the
        // database row and the field still hold 150.001.
        typeInto(field(*form, "codeEdit"), QStringLiteral("150.009"));
        typeInto(field(*form, "nameEdit"), QStringLiteral("Kırtasiye Malzemesi"));
        click(*form, "saveButton");
        QCOMPARE(books.scalar(QStringLiteral("SELECT KODU FROM M_HESAP WHERE ARTAN = ?"), {used}).toString(), QStringLiteral("150.001"));
        QCOMPARE(field(*form, "codeEdit")->text(), QStringLiteral("150.001"));

        // The scripted Yes answers the delete confirmation. The form then refuses with the in-use
        // message, and both rows remain.
        m_dialogs.answer(true);
        click(*form, "deleteButton");
        QCOMPARE(m_dialogs.texts(QStringLiteral("yesNo")), QStringList{"Kaydı Silmek İstiyormusunuz...! \r\nDevam Etmek İstermisiniz"});
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")),
                 QStringList{"İşlem Onaylanmadı Nedeni :\r\nKodu Kullanılmış!\r\nÖnce Hareketlerini Silin!"});
        QCOMPARE(accounts(books), 2);

        // The unused account is deleted after Yes. "Tümünü Sil" answered No deletes nothing;
        // answered Yes, it removes every remaining row, including the one the stock card points
        // at.
        auto other = shown(new AccountDialog(books, user, free, AccountDialog::Role::Show));
        m_dialogs.answer(true);
        click(*other, "deleteButton");
        QCOMPARE(accounts(books), 1);
        m_dialogs.answer(false);
        click(*other, "deleteAllButton");
        QCOMPARE(accounts(books), 1);
        m_dialogs.answer(true);
        click(*other, "deleteAllButton");
        QCOMPARE(accounts(books), 0);
    }

    // Each row gives the answer to the save question, the parent code typed, and the information
    // text expected afterwards, or an empty string when none is shown.
    void closingWithUnsavedChanges_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("said"); // what the form says after the answer
        QTest::newRow("Yes saves") << true << QStringLiteral("150") << QString();
        QTest::newRow("No gives up") << false << QStringLiteral("150") << QString();
        QTest::newRow("Yes without a parent says so and stays") << true << QString() << QStringLiteral("Üst Hesap Girin");
    }
    void closingWithUnsavedChanges()
    {
        // Yes with parent 150 saves one row and closes the form. No closes it with nothing saved.
        // Yes without a parent shows "Üst Hesap Girin", keeps the form open with the focus on "Üst
        // Hesap", and saves nothing.
        QFETCH(bool, keep);
        QFETCH(QString, parent);
        QFETCH(QString, said);
        TestCompany company;
        const tkullanici user = clerk();
        auto form = shown(new AccountDialog(company.books(), user, 0, AccountDialog::Role::Show));
        pressKey(form.get(), Qt::Key_F2);
        typeInto(field(*form, "parentEdit"), parent);
        moveTo(field(*form, "nameEdit"));
        typeInto(field(*form, "nameEdit"), QStringLiteral("Kırtasiye"));
        // Without a parent, leaving "Üst Hesap" proposes no code, so one is typed to complete the
        // record.
        if (parent.isEmpty())
            typeInto(field(*form, "codeEdit"), QStringLiteral("150.01"));
        m_dialogs.answer(keep);
        // Escape on a changed new record asks "Kaydetmek İster misiniz...!" before closing.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QCOMPARE(m_dialogs.texts(QStringLiteral("yesNo")), QStringList{"Kaydetmek İster misiniz...!"});
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), said.isEmpty() ? QStringList() : QStringList{said});
        QCOMPARE(form->isVisible(), !said.isEmpty());
        QCOMPARE(accounts(company.books()), keep && said.isEmpty() ? 1 : 0);
        if (!said.isEmpty())
            QCOMPARE(QApplication::focusWidget(), field(*form, "parentEdit"));
    }

    void cancelClosesTheForm()
    {
        TestCompany company;
        const tkullanici user = clerk();
        auto form = shown(new AccountDialog(company.books(), user, 0, AccountDialog::Role::Show));
        // New puts the form into editing, so Cancel has a change to ask about.
        click(*form, "newButton");
        // Answered No, Cancel keeps editing and the form stays open; answered Yes, the change is
        // discarded and the form closes.
        m_dialogs.answer(false);
        click(*form, "cancelButton");
        QVERIFY(form->isVisible());
        m_dialogs.answer(true);
        click(*form, "cancelButton");
        QCOMPARE(m_dialogs.texts(QStringLiteral("yesNo")).last(),
                 QStringLiteral("Son Değişikliği İptal Etmek İstiyormusunuz...! \r\nDevam Etmek İstermisiniz"));
        QVERIFY(!form->isVisible());
        // There are two questions in all, both from Cancel, so closing after a confirmed cancel
        // does not ask the save question.
        QCOMPARE(m_dialogs.texts(QStringLiteral("yesNo")).size(), 2); // closing asked nothing more
    }

    void missingRightsDoNothing()
    {
        TestCompany company;
        const int id = addAccount(company.books(), QStringLiteral("150.001"), QStringLiteral("Kırtasiye"));
        // A user holding no rights at all.
        const tkullanici none = userWith(Rights{});
        auto form = shown(new AccountDialog(company.books(), none, id, AccountDialog::Role::Show));
        // Each editing button is clicked in turn; none of them may change the mode, open a dialog
        // or touch the table.
        for (const char *button : {"newButton", "copyButton", "editButton", "deleteButton", "deleteAllButton"})
            click(*form, button);
        QCOMPARE(form->mode(), AccountDialog::Mode::Browse);
        QCOMPARE(m_dialogs.shown().size(), 0);
        QCOMPARE(accounts(company.books()), 1);
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestAccountForms)
#include "test_accountforms.moc"
