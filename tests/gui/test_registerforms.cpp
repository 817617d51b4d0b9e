// The supplier, person and depot forms on a real company database: one pattern, and the points
// where the three differ (presets, required fields and how they are told, duplicate codes, "Kaydet"
// while browsing, "İptal", Enter, print), the in-use protection, deletion, rights and closing.

#include "dialogsfixture.h"
#include "gui/masterdata/registerdialogs.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/scripteddialogs.h"
#include "masterdatatest.h"

#include <QLabel>
#include <QTemporaryDir>

using namespace stokdepo;
using namespace stokdepo::testing;

// Registers RegisterKind as a metatype so that QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(stokdepo::RegisterKind)

namespace {

// Opens the form of the given kind through shown<RegisterDialog>. The role reaches only the
// supplier and person dialogs, because the depot dialog is built without one.
std::unique_ptr<RegisterDialog> openForm(RegisterKind kind, Connection &books, const tkullanici &user,
                                         RegisterRole role = RegisterRole::List)
{
    switch (kind) {
    case RegisterKind::Supplier: return shown<RegisterDialog>(new SupplierDialog(books, user, role));
    case RegisterKind::Person: return shown<RegisterDialog>(new PersonDialog(books, user, role));
    // Depot leaves the switch, so the return after it builds the depot form.
    case RegisterKind::Depot: break;
    }
    return shown<RegisterDialog>(new DepotDialog(books, user));
}

// The name column of each register and its edit.
QString nameColumn(RegisterKind kind) { return kind == RegisterKind::Supplier ? QStringLiteral("UNVANI") : QStringLiteral("ADI"); }

// Counts rows in the register's own table, found through registerInfo(kind).table, independent of
// what the grid shows or filters.
int rows(Connection &books, RegisterKind kind)
{
    return books.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + registerInfo(kind).table).toInt();
}

// Starts a new row and types a code and a name without saving, so each caller decides whether the
// row is saved, refused or dropped. The name goes to UNVANI for suppliers and to ADI for the
// others.
void enterRow(RegisterDialog &form, RegisterKind kind, const QString &code, const QString &name)
{
    click(form, "newButton");
    typeInto(form.edit(QStringLiteral("KODU")), code);
    typeInto(form.edit(nameColumn(kind)), name);
}

} // namespace

class TestRegisterForms : public DialogsFixture {
    Q_OBJECT

    void kinds()
    {
        // Shared data table for tests that vary only by kind. kinds() sits outside the slot
        // section, so the runner never calls it as a test of its own.
        QTest::addColumn<RegisterKind>("kind");
        QTest::newRow("supplier") << RegisterKind::Supplier;
        QTest::newRow("person") << RegisterKind::Person;
        QTest::newRow("depot") << RegisterKind::Depot;
    }

private Q_SLOTS:

    void formsAsDesigned_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("closeButton");
        QTest::addColumn<bool>("prints");
        QTest::addColumn<bool>("maximized");
        // Only the supplier form has a print button and opens maximized. The depot grid counts by
        // H_KODU, and the other two count by KODU.
        QTest::newRow("supplier") << RegisterKind::Supplier << "Satıcıların Listesi"
                                  << QStringList{"KODU", "UNVANI",  "ADRES1",   "ADRES2",    "V_NO", "V_DAIRE", "TEL",
                                                 "FAX",  "YETKILI", "MUH_KODU", "KULLANICI", "ID",   "YETKISI"}
                                  << "KODU"
                                  << "closeButton" << true << true;
        QTest::newRow("person") << RegisterKind::Person << "İsim ve Ünvan Tanım Listesi"
                                << QStringList{"KODU", "ADI", "UNVAN", "GRUP", "TCNO", "ID"} << "KODU"
                                << "closeButton" << false << false;
        QTest::newRow("depot") << RegisterKind::Depot << "Ambar Tanımları"
                               << QStringList{"KODU", "ADI", "H_KODU", "H_ADI", "MU_BI_KODU", "MU_BI_ADI", "KULLANICI", "ID"} << "H_KODU"
                               << "closeButton" << false << false;
    }
    void formsAsDesigned()
    {
        QFETCH(RegisterKind, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, columns);
        QFETCH(QString, counted);
        QFETCH(QString, closeButton);
        QFETCH(bool, prints);
        QFETCH(bool, maximized);
        // A fresh TestCompany per data row keeps the register empty, so the count summary starts
        // at "0".
        TestCompany company;
        const tkullanici user = clerk();
        auto form = openForm(kind, company.books(), user);
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->grid()->visibleFields(), columns);
        QVERIFY(form->findChild<QPushButton *>(closeButton));
        // child gives null when the form has no such button, so presence is compared with the
        // prints flag.
        QCOMPARE(child<QPushButton>(*form, "printButton") != nullptr, prints);
        QCOMPARE(form->isMaximized(), maximized);
        QCOMPARE(form->grid()->summaryText(counted), QStringLiteral("0"));
        // Browsing starts with the fields disabled and the old-code label hidden. The later tests
        // show both change only in new or edit mode.
        QVERIFY(!child(*form, "fieldsPanel")->isEnabled());
        QVERIFY(!child(*form, "oldCodeLabel")->isVisible());
    }

    // A new row: "Yeni", the preset ".", saved by "Kaydet"; the grid shows it and counts it.
    void newRowIsEnteredAndSaved_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("captionAfterSave");
        // After a save the supplier and person forms clear their mode caption to an empty string,
        // while the depot form shows a single space.
        QTest::newRow("supplier") << RegisterKind::Supplier << "MUH_KODU"
                                  << "";
        QTest::newRow("person") << RegisterKind::Person << "GRUP"
                                << "";
        QTest::newRow("depot") << RegisterKind::Depot << "H_KODU"
                               << " ";
    }
    void newRowIsEnteredAndSaved()
    {
        QFETCH(RegisterKind, kind);
        QFETCH(QString, preset);
        QFETCH(QString, captionAfterSave);
        TestCompany company;
        const tkullanici user = clerk();
        auto form = openForm(kind, company.books(), user);
        click(*form, "newButton");
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QVERIFY(child(*form, "fieldsPanel")->isEnabled());
        // "Yeni" fills the preset field (MUH_KODU, GRUP or H_KODU) with "." and the query at the
        // end shows the "." is stored as typed.
        QCOMPARE(form->edit(preset)->text(), QStringLiteral("."));
        // Focus goes to the code edit, so the user types the code first.
        QCOMPARE(QApplication::focusWidget(), form->edit(QStringLiteral("KODU")));
        typeInto(form->edit(QStringLiteral("KODU")), QStringLiteral("12"));
        typeInto(form->edit(nameColumn(kind)), QStringLiteral("Işıl Çağlar"));
        click(*form, "saveButton");
        // A valid save shows no dialog at all.
        QCOMPARE(m_dialogs.texts(), QStringList{});
        QCOMPARE(form->modeCaption(), captionAfterSave);
        QVERIFY(!child(*form, "fieldsPanel")->isEnabled());
        // The depot grid counts in H_KODU, so the summary column switches with the kind. One saved
        // row gives "1".
        QCOMPARE(form->grid()->summaryText(kind == RegisterKind::Depot ? QStringLiteral("H_KODU") : QStringLiteral("KODU")),
                 QStringLiteral("1"));
        QCOMPARE(form->grid()->currentValue(nameColumn(kind)).toString(), QStringLiteral("Işıl Çağlar"));
        // Reads the preset column directly from the register table, bypassing the grid.
        QCOMPARE(company.books().scalar(QStringLiteral("SELECT %1 FROM %2").arg(preset, registerInfo(kind).table)).toString(),
                 QStringLiteral("."));
    }

    // How each form tells a missing field or a used code, and where the focus goes.
    void refusedSaves_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The supplier and person messages name their register; the depot message further down has
        // no register word.
        const QString supplierTaken = QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nSatıcı Kodu Kullanılmış!\r\nYeni Kodu girin!");
        const QString personTaken = QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nKişi Kodu Kullanılmış!\r\nYeni Kodu girin!");
        QTest::newRow("supplier without code") << RegisterKind::Supplier << ""
                                               << "Ad"
                                               << "information"
                                               << "Kodu Belirtin"
                                               << "codeEdit";
        QTest::newRow("person without code") << RegisterKind::Person << ""
                                             << "Ad"
                                             << "information"
                                             << "Kodu Belirtin"
                                             << "codeEdit";
        // The depot form reports through ShowWarning rather than information, and it is the only
        // kind checked here for an empty name.
        QTest::newRow("depot without code") << RegisterKind::Depot << ""
                                            << "Ad"
                                            << "ShowWarning"
                                            << "Kodu girin"
                                            << "codeEdit";
        QTest::newRow("depot without name") << RegisterKind::Depot << "05"
                                            << ""
                                            << "ShowWarning"
                                            << "Adını girin"
                                            << "nameEdit";
        // Code "01" collides with the row seeded before the form opens.
        QTest::newRow("supplier code used") << RegisterKind::Supplier << "01"
                                            << "Ad"
                                            << "information" << supplierTaken << "codeEdit";
        QTest::newRow("person code used") << RegisterKind::Person << "1"
                                          << "Ad"
                                          << "information" << personTaken << "codeEdit";
        QTest::newRow("depot code used") << RegisterKind::Depot << "01"
                                         << "Ad"
                                         << "ShowWarning"
                                         << "İşlem Onaylanmadı Nedeni :\r\nKodu Kullanılmış!\r\nYeni Kodu girin!"
                                         << "codeEdit";
    }
    void refusedSaves()
    {
        QFETCH(RegisterKind, kind);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, dialog);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestCompany company;
        const tkullanici user = clerk();
        // Seeds code 01, passing both UNVANI and ADI so that one map is used for all three kinds.
        RegisterStore(company.books(), user, kind).save({{"KODU", "01"}, {"UNVANI", "x"}, {"ADI", "x"}}, RecordMode::New);
        auto form = openForm(kind, company.books(), user);
        enterRow(*form, kind, code, name);
        click(*form, "saveButton");
        QCOMPARE(m_dialogs.texts(dialog), QStringList{message});
        // Focus lands on the field to correct: the code edit, or the name edit for a depot saved
        // without a name.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        // The form stays in "Yeni" with the seeded row still the only one, so the user can correct
        // the entry and try again.
        QCOMPARE(rows(company.books(), kind), 1);
    }

    void saveWhileBrowsing_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::addColumn<QStringList>("said");
        // "Kaydet" pressed while browsing: the supplier and person forms answer "Kayıtlı !", and
        // the depot form says nothing.
        QTest::newRow("supplier") << RegisterKind::Supplier << QStringList{"Kayıtlı !"};
        QTest::newRow("person") << RegisterKind::Person << QStringList{"Kayıtlı !"};
        QTest::newRow("depot") << RegisterKind::Depot << QStringList{};
    }
    void saveWhileBrowsing()
    {
        QFETCH(RegisterKind, kind);
        QFETCH(QStringList, said);
        TestCompany company;
        const tkullanici user = clerk();
        auto form = openForm(kind, company.books(), user);
        click(*form, "saveButton");
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), said);
    }

    // "İptal": the supplier form closes; the person form returns to its list (and asks nothing while
    // browsing); the depot form asks in any mode and returns to its list.
    void cancel_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("questionsWhileBrowsing");
        // The supplier's questionsWhileBrowsing value is never checked, because its form is closed
        // by then.
        QTest::newRow("supplier") << RegisterKind::Supplier << true << 1;
        QTest::newRow("person") << RegisterKind::Person << false << 0;
        QTest::newRow("depot") << RegisterKind::Depot << false << 1;
    }
    void cancel()
    {
        QFETCH(RegisterKind, kind);
        QFETCH(bool, closes);
        QFETCH(int, questionsWhileBrowsing);
        TestCompany company;
        const tkullanici user = clerk();
        auto form = openForm(kind, company.books(), user);
        enterRow(*form, kind, QStringLiteral("7"), QStringLiteral("Vazgeçilen"));
        m_dialogs.answer(2); // "Hayır": nothing changes
        click(*form, "cancelButton");
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        // Answer 1 accepts the second question, so the entered row is given up.
        m_dialogs.answer(1);
        click(*form, "cancelButton");
        // Both clicks asked the same question, which gives two identical texts.
        QCOMPARE(m_dialogs.texts(QStringLiteral("Ask")),
                 QStringList(2, QStringLiteral("Kayıt İptali\r\nSon Değişikliği İptal Etmek İstiyormusunuz...!")));
        // The supplier form hides itself. The others stay visible in Browse with an empty caption,
        // and nothing was saved for any kind.
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(form->mode(), RegisterDialog::Mode::Browse);
        QCOMPARE(form->modeCaption(), QString());
        QCOMPARE(rows(company.books(), kind), 0);
        // The supplier form is closed, so there is nothing left to click.
        if (closes)
            return;
        m_dialogs.clear();
        click(*form, "cancelButton");
        // From Browse the person form asks nothing (0) and the depot form still asks (1). Either
        // way the form stays visible.
        QCOMPARE(m_dialogs.texts(QStringLiteral("Ask")).size(), questionsWhileBrowsing);
        QVERIFY(form->isVisible());
    }

    // A row in use keeps its code when edited and is not deleted; an unused row is.
    void inUseRows_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::addColumn<QString>("use");
        // Each row refers to code 8 from another table: the voucher's CARIKODU, an exit voucher's
        // UYE2, or a movement's CDEPO.
        QTest::newRow("supplier on an entry voucher")
            << RegisterKind::Supplier << "INSERT INTO STOKFIS (FISNO, CARIKODU, DURUM) VALUES ('1', '8', 'GIRIS')";
        QTest::newRow("person as UYE2 of an exit voucher")
            << RegisterKind::Person << "INSERT INTO CSTOKFIS (FISNO, UYE2, DURUM) VALUES ('1', 8, 'CIKIS')";
        QTest::newRow("depot as CDEPO of a movement")
            << RegisterKind::Depot << "INSERT INTO STOKHAREKET (STOKKODU, CDEPO, DURUM, ADET) VALUES ('X', '8', 'CIKIS', 1)";
    }
    void inUseRows()
    {
        QFETCH(RegisterKind, kind);
        QFETCH(QString, use);
        TestCompany company;
        const tkullanici user = clerk();
        RegisterStore store(company.books(), user, kind);
        // Two rows are saved. Code 8 becomes used by the record inserted below, and code 9 stays
        // unused.
        store.save({{"KODU", "8"}, {"UNVANI", "Kullanılan"}, {"ADI", "Kullanılan"}}, RecordMode::New);
        store.save({{"KODU", "9"}, {"UNVANI", "Boş"}, {"ADI", "Boş"}}, RecordMode::New);
        company.books().exec(use);
        auto form = openForm(kind, company.books(), user);
        // Selects the first grid row. The old-code label check below shows that it is code 8.
        QVERIFY(form->grid()->locate(QStringLiteral("KODU"), form->grid()->value(0, QStringLiteral("KODU"))));

        click(*form, "editButton");
        QCOMPARE(form->modeCaption(), QStringLiteral("Düzeltme"));
        auto *eskikod = child<QLabel>(*form, "oldCodeLabel");
        QVERIFY(eskikod->isVisible());
        // Edit mode shows the row's current code, 8, in the old-code label.
        QCOMPARE(eskikod->text(), QStringLiteral("8"));
        // The code of an in-use row is changed to 18. After the save the code is still 8, while
        // the new name is kept.
        typeInto(form->edit(QStringLiteral("KODU")), QStringLiteral("18"));
        typeInto(form->edit(nameColumn(kind)), QStringLiteral("Yeni Ad"));
        click(*form, "saveButton");
        QCOMPARE(form->grid()->currentValue(QStringLiteral("KODU")).toString(), QStringLiteral("8"));
        QCOMPARE(form->grid()->currentValue(nameColumn(kind)).toString(), QStringLiteral("Yeni Ad"));
        QVERIFY(!eskikod->isVisible());

        // An answer is scripted in case a delete question appears. Instead only the warning shows,
        // and both rows remain.
        m_dialogs.answer(1);
        click(*form, "deleteButton");
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")), QStringList{"Hareket Görmüş Önce hareketlerini silin"});
        QCOMPARE(rows(company.books(), kind), 2);

        m_dialogs.clear();
        // Row 1 is the unused code 9. Deleting it asks first, then confirms with "Evrak Silindi".
        QVERIFY(form->grid()->locate(QStringLiteral("KODU"), form->grid()->value(1, QStringLiteral("KODU"))));
        m_dialogs.answer(1);
        click(*form, "deleteButton");
        QCOMPARE(m_dialogs.texts(QStringLiteral("Ask")), QStringList{"Kayıt Silmek\r\nKaydı Silmek İstiyormusunuz"});
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")), QStringList{"Evrak Silindi"});
        QCOMPARE(rows(company.books(), kind), 1);
        // The deleted row also leaves the grid, not only the table.
        QCOMPARE(form->grid()->totalRowCount(), 1);
    }

    // Without a right a button does nothing and says nothing.
    void missingRightsDoNothing_data() { kinds(); }
    void missingRightsDoNothing()
    {
        QFETCH(RegisterKind, kind);
        TestCompany company;
        const tkullanici all = clerk();
        // A clerk seeds the row, and a user with an empty Rights then opens the form.
        RegisterStore(company.books(), all, kind).save({{"KODU", "1"}, {"UNVANI", "x"}, {"ADI", "x"}}, RecordMode::New);
        const tkullanici none = userWith(Rights{});
        auto form = openForm(kind, company.books(), none);
        // Each of the three buttons leaves the form in Browse, and no dialog is shown for any of
        // them.
        for (const char *button : {"newButton", "editButton", "deleteButton"}) {
            click(*form, button);
            QCOMPARE(form->mode(), RegisterDialog::Mode::Browse);
        }
        QCOMPARE(m_dialogs.shown().size(), 0);
        QCOMPARE(rows(company.books(), kind), 1);
    }

    // Closing while a row is entered asks; "Hayır" keeps the row, "Evet" gives it up.
    void closingAsksWhileEditing_data() { kinds(); }
    void closingAsksWhileEditing()
    {
        QFETCH(RegisterKind, kind);
        TestCompany company;
        const tkullanici user = clerk();
        auto form = openForm(kind, company.books(), user);
        enterRow(*form, kind, QStringLiteral("4"), QStringLiteral("Yarım"));
        // Escape raises the same question that closing does. Answer 2 refuses, so the form stays
        // open in "Yeni" with the typed name.
        m_dialogs.answer(2);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(form->edit(nameColumn(kind))->text(), QStringLiteral("Yarım"));
        // Answer 1 to close() gives the row up. The form hides and no row reached the table.
        m_dialogs.answer(1);
        form->close();
        QVERIFY(!form->isVisible());
        QCOMPARE(m_dialogs.texts(QStringLiteral("Ask")),
                 QStringList(2, QStringLiteral("Değişiklikleri kaydetmeden çıkmak istediğinize emin misiniz?")));
        QCOMPARE(rows(company.books(), kind), 0);
    }

    void supplierEnterOrder()
    {
        TestCompany company;
        const tkullanici user = clerk();
        auto form = shown(new SupplierDialog(company.books(), user));
        click(*form, "newButton");
        QStringList walked;
        // Records the focused edit before each press. The twelfth entry shows that Enter on
        // accountCodeEdit wraps back to codeEdit.
        for (int i = 0; i < 12; ++i) {
            walked << QApplication::focusWidget()->objectName();
            pressKey(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(walked,
                 (QStringList{"codeEdit", "nameEdit", "address1Edit", "address2Edit", "taxOfficeEdit", "taxNumberEdit", "phoneEdit",
                              "faxEdit", "contactEdit", "contactTitleEdit", "accountCodeEdit", "codeEdit"}));
    }

    // The entry voucher opens the supplier and person forms on a new row.
    void newRoleStartsARow_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::newRow("supplier") << RegisterKind::Supplier;
        QTest::newRow("person") << RegisterKind::Person;
    }
    void newRoleStartsARow()
    {
        QFETCH(RegisterKind, kind);
        TestCompany company;
        const tkullanici user = clerk();
        auto form = openForm(kind, company.books(), user, RegisterRole::New);
        // QTRY_COMPARE lets the event loop run, so a new row that starts after the form is shown
        // is still seen.
        QTRY_COMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(form->role(), RegisterRole::New);
    }

    // A new supplier or person switches the grid's filter off first; a new depot leaves it.
    void newRowAndTheFilter_data()
    {
        QTest::addColumn<RegisterKind>("kind");
        QTest::addColumn<bool>("filterKept");
        QTest::newRow("supplier") << RegisterKind::Supplier << false;
        QTest::newRow("person") << RegisterKind::Person << false;
        QTest::newRow("depot") << RegisterKind::Depot << true;
    }
    void newRowAndTheFilter()
    {
        QFETCH(RegisterKind, kind);
        QFETCH(bool, filterKept);
        TestCompany company;
        const tkullanici user = clerk();
        auto form = openForm(kind, company.books(), user);
        // Filters the name column on "ı" before "Yeni". Supplier and person then clear the filter,
        // and the depot form keeps it.
        form->grid()->setFilterRowText(nameColumn(kind), QStringLiteral("ı"));
        click(*form, "newButton");
        QCOMPARE(form->grid()->filterText().isEmpty(), !filterKept);
    }

    void personCodesAreWholeNumbers()
    {
        TestCompany company;
        const tkullanici user = clerk();
        auto form = shown(new PersonDialog(company.books(), user));
        click(*form, "newButton");
        typeInto(form->edit(QStringLiteral("KODU")), QStringLiteral("1a2"));
        // Letters are dropped as they are typed, so "1a2" becomes "12".
        QCOMPARE(form->edit(QStringLiteral("KODU"))->text(), QStringLiteral("12"));
    }

    void supplierPrintAndExport()
    {
        TestCompany company;
        const tkullanici user = clerk();
        RegisterStore(company.books(), user, RegisterKind::Supplier).save({{"KODU", "S1"}, {"UNVANI", "Işık"}}, RecordMode::New);
        auto form = shown(new SupplierDialog(company.books(), user));
        // pressPrint returns the class name of the window that the button opens.
        const QString opened = pressPrint(*form, "printButton");
        QCOMPARE(opened, QStringLiteral("stokdepo::OutputChoiceDialog"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("saticilar.xlsx"));
        // The scripted answer is the path the export writes to, inside a temporary folder.
        m_dialogs.answer(path);
        click(*form, "exportButton");
        // A non-empty file shows that the export wrote something.
        QVERIFY(QFileInfo(path).size() > 0);
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestRegisterForms)
#include "test_registerforms.moc"
