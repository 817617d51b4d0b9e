// The stock card with its opening entry, the stock list and the stock code change on a real company
// database, and the main window commands that open the master data forms.

#include "core/company/databases.h"
#include "core/settings/apppaths.h"
#include "dialogsfixture.h"
#include "gui/masterdata/accountlistdialog.h"
#include "gui/masterdata/openingentrypanel.h"
#include "gui/masterdata/registerdialogs.h"
#include "gui/masterdata/stockcarddialog.h"
#include "gui/masterdata/stockcodechangedialog.h"
#include "gui/masterdata/stocklistdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridparts.h"
#include "gui/widgets/scripteddialogs.h"
#include "masterdatatest.h"
#include "shellfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Test company plus a temporary folder that both application paths point at. The constructor
// writes a unit file and two accounts under 150, and the two depots the cards and opening entries
// use. The helpers add cards and movements, and read single values back. Members are initialised
// in declaration order, so company exists before books binds to its connection.
struct Books {
    TestCompany company;
    QTemporaryDir folder;
    Connection &books = company.books();

    Books()
    {
        // Both folders point at the temporary folder, so files the forms read or write, such as
        // BIRIM.TXT and StokListe.grid, are found and created there.
        AppPaths::setProgramFolder(folder.path());
        AppPaths::setWorkingFolder(folder.path());
        // The unit combo is filled from this file: three lines give three items, and item 2 is
        // "ÇİFT". The file is written as UTF-8 so the dotted capitals survive.
        QFile units(folder.filePath(QStringLiteral("BIRIM.TXT")));
        if (units.open(QIODevice::WriteOnly))
            units.write(QStringLiteral("ADET\nPAKET\nÇİFT\n").toUtf8());
        // Two accounts under 150. The account list test expects exactly these two rows for the
        // prefix "150.0", with their names "Kırtasiye" and "Temizlik".
        books.exec(QStringLiteral("INSERT INTO M_HESAP (KODU, ACIKLAMA, KEBIR) VALUES ('150.01', 'Kırtasiye', '150'), "
                                  "('150.02', 'Temizlik', '150')"));
        // In the tests, combo index 1 gives depot '01' and index 2 gives '02', so the depot combo
        // holds one item ahead of these rows.
        books.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez Ambarı'), ('02', 'Yan Ambar')"));
    }
    ~Books()
    {
        // Empty paths are set back in the destructor body, which runs before the folder member is
        // destroyed. Later tests then never see a folder that is gone.
        AppPaths::setProgramFolder(QString());
        AppPaths::setWorkingFolder(QString());
    }
    // Inserts a stock row and returns its ID. SIRA is the last two characters of the code, e.g.
    // "1500101" gives "01". Unit ADET, VAT rate 20 and barcode '869' are fixed, and the account
    // defaults to 150.01.
    int card(const QString &code, const QString &name, const QString &account = QStringLiteral("150.01"))
    {
        return books.insertReturningId(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, MUHASEBEKODU, SIRA, BIRIM, KDVORAN, BARKOD) "
                                                      "VALUES (?, ?, ?, ?, 'ADET', 20, '869')"),
                                       {code, name, account, code.right(2)});
    }
    void movement(const QString &code)
    {
        // One outgoing movement (DURUM 'CIKIS') of quantity 1 at price 1 from depot '01'. It is
        // enough to make the card count as moved.
        books.exec(
            QStringLiteral("INSERT INTO STOKHAREKET (FISNO, STOKKODU, DURUM, CDEPO, ADET, FIYAT) VALUES ('1', ?, 'CIKIS', '01', 1, 1)"),
            {code});
    }
    QVariant scalar(const QString &sql, const QVariantList &values = {}) { return books.scalar(sql, values); }
};

// Finds a line edit by object name.
QLineEdit *field(const QWidget &form, const char *name) { return child<QLineEdit>(form, name); }

void trigger(const QWidget &form, const char *action)
{
    // Looks the action up by object name. processEvents lets the work the action queued run before
    // the caller checks the form.
    form.findChild<QAction *>(QString::fromLatin1(action))->trigger();
    QApplication::processEvents();
}

// Gives the stored STOKKODU of each row the user sees, in shown order. These are the raw digits
// such as "1500101", not the dotted text "150.01.01" the grid displays.
QStringList shownCodes(const DataGrid &grid)
{
    QStringList codes;
    for (const int row : grid.rowsUserSees())
        codes << grid.value(row, QStringLiteral("STOKKODU")).toString();
    return codes;
}

} // namespace

// Drives the stock card, the stock list, the code change dialog and the main window commands.
// m_dialogs records the texts of the messages shown, by kind, and feeds the queued answers to
// questions.
class TestStockForms : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:

    // Opened for a new card: the account code gives "01", then "02"; F5 saves with the level columns.
    void newCardsUnderAnAccount()
    {
        Books b;
        const tkullanici user = clerk();
        // ID 0 with Hint::NewCard opens the form straight into entry of a new card.
        auto form = shown(new StockCardDialog(b.books, user, 0, StockCardDialog::Hint::NewCard));
        // QTRY waits, because the new mode is reached only after the form is shown.
        QTRY_COMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Stok / Malzeme İşlemleri"));
        // Three units, read from the BIRIM.TXT that Books wrote.
        QCOMPARE(child<QComboBox>(*form, "unitCombo")->count(), 3);
        QCOMPARE(child<QComboBox>(*form, "unitCombo")->itemText(2), QStringLiteral("ÇİFT"));
        // Two passes. The second card under the same account gets the next sequence, 02.
        for (const char *name : {"Kalem", "Silgi"}) {
            typeInto(field(*form, "accountCodeEdit"), QStringLiteral("150.01"));
            // Return on the account code looks the account up, shows its name and moves the focus
            // to the stock code.
            pressKey(field(*form, "accountCodeEdit"), Qt::Key_Return); // on to the stock code
            QCOMPARE(QApplication::focusWidget(), field(*form, "stockCodeEdit"));
            QCOMPARE(child<QLabel>(*form, "proposedAccountNameLabel")->text(), QStringLiteral("Kırtasiye"));
            typeInto(field(*form, "nameEdit"), QString::fromLatin1(name));
            // A unit that is not in the file can be typed into the editable combo, and it is
            // stored as typed (the final check expects KOLİ).
            typeInto(child<QComboBox>(*form, "unitCombo")->lineEdit(), QStringLiteral("KOLİ"));
            // F5 saves with no message. The form then browses: blank caption and a disabled card
            // panel.
            pressKey(form.get(), Qt::Key_F5);
            QCOMPARE(m_dialogs.shown().size(), 0);
            QCOMPARE(form->modeCaption(), QStringLiteral(" "));
            QVERIFY(!child(*form, "cardPanel")->isEnabled());
            // Active again while browsing: the next new card starts by itself.
            QEvent activate(QEvent::WindowActivate);
            // A WindowActivate event while browsing starts the next new card, which the next pass
            // relies on.
            QApplication::sendEvent(form.get(), &activate);
            QTRY_COMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        }
        QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 2);
        // Traced for Silgi: account 150.01 gives HESAPKODU 150 and DKODU1 01. The second card gets
        // SIRA 02, so the stored code is 150 + 01 + 02 = 1500102.
        QCOMPARE(b.scalar(QStringLiteral("SELECT STOKKODU || '/' || SIRA || '/' || HESAPKODU || '/' || DKODU1 || '/' || BIRIM FROM STOK "
                                         "WHERE STOKADI = 'Silgi'"))
                     .toString(),
                 QStringLiteral("1500102/02/150/01/KOLİ"));
    }

    void saveChecks()
    {
        Books b;
        b.card(QStringLiteral("1500101"), QStringLiteral("Kalem"));
        const tkullanici user = clerk();
        auto form = shown(new StockCardDialog(b.books, user, 0));
        // F2 starts a new card and F5 saves it empty. All three missing items come in one message,
        // joined by CRLF, and the focus goes to the account code.
        pressKey(form.get(), Qt::Key_F2);
        pressKey(form.get(), Qt::Key_F5);
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList{"- Sıra No Girin\r\n-Stok Kodu Girin\r\n-Stok Adını Girin"});
        QCOMPARE(QApplication::focusWidget(), field(*form, "accountCodeEdit"));

        // Leaving the stock code with a used code says so at once, and the save refuses it too.
        m_dialogs.clear();
        typeInto(field(*form, "accountCodeEdit"), QStringLiteral("150.01"));
        // "150.0101" is the same stored code as the existing 1500101 once the dots are dropped.
        typeInto(field(*form, "stockCodeEdit"), QStringLiteral("150.0101"));
        moveTo(field(*form, "nameEdit"));
        // Leaving the stock code field checks the code at once and keeps the focus in it.
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")),
                 QStringList{"İşlem Onaylanmadı Nedeni :\r\nS.Kodu Kullanılmış!\r\nYeni Kodu girin!"});
        QCOMPARE(QApplication::focusWidget(), field(*form, "stockCodeEdit"));
        typeInto(field(*form, "nameEdit"), QStringLiteral("Kurşun Kalem"));
        m_dialogs.clear();
        pressKey(form.get(), Qt::Key_F5);
        // The save repeats the check with its own wording, and nothing is inserted.
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")),
                 QStringList{"İşlem Onaylanmadı Nedeni :\r\nKodu Kullanılmış!\r\nYeni Kodu girin!"});
        QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 1);
    }

    // "Hesap Listesi" while a card is entered picks the account: its name shows and the code follows.
    void accountPickedFromTheList()
    {
        Books b;
        const tkullanici user = clerk();
        auto form = shown(new StockCardDialog(b.books, user, 0));
        // newButton starts a new card, so the account list can pick for it.
        click(*form, "newButton");
        // A partial code: the list opened next is limited to accounts starting with it.
        typeInto(field(*form, "accountCodeEdit"), QStringLiteral("150.0"));
        // The handler is registered before the click that opens the modal list, so it runs while
        // that list is open.
        whenModal<AccountListDialog>([](AccountListDialog &list) {
            QCOMPARE(list.grid()->totalRowCount(), 2); // the codes starting with what the card holds
            // locate moves the current row to 150.02. rowActivated on that row acts like the
            // double click.
            list.grid()->locate(QStringLiteral("KODU"), QStringLiteral("150.02"));
            Q_EMIT list.grid()->rowActivated(list.grid()->currentRow()); // a double click picks
        });
        click(*form, "accountListButton");
        QCOMPARE(field(*form, "accountCodeEdit")->text(), QStringLiteral("150.02"));
        QCOMPARE(child<QLabel>(*form, "proposedAccountNameLabel")->text(), QStringLiteral("Temizlik"));
        // In new mode only the proposed account name label shows the name.
        QVERIFY(!child<QLabel>(*form, "accountNameLabel")->isVisible());
        // No card exists under 150.02 yet, so the proposed stock code is its first one, 150.02.01.
        QCOMPARE(field(*form, "stockCodeEdit")->text(), QStringLiteral("150.02.01"));
        QCOMPARE(form->focusWidget(), field(*form, "stockCodeEdit")); // it has the focus once the window is active again
    }

    // The opening entry: fixed values, amounts on leaving the quantity, 0 refused with the red field,
    // one entry per card; a card with it is not deleted until the entry is.
    void openingEntryAndDeletion()
    {
        Books b;
        const int id = b.card(QStringLiteral("1500101"), QStringLiteral("Kalem"));
        const tkullanici user = clerk();
        auto form = shown(new StockCardDialog(b.books, user, id));
        // The opening entry panel stays disabled until an opening entry action enables it.
        auto *panel = child<OpeningEntryPanel>(*form, "openingPanel");
        QVERIFY(!panel->isEnabled());
        trigger(*form, "newOpeningEntryAction");
        QVERIFY(panel->isEnabled());
        QCOMPARE(QApplication::focusWidget(), child(*form, "depotCombo"));
        // Index 2 is depot '02', the GDEPO checked after the save.
        child<QComboBox>(*form, "depotCombo")->setCurrentIndex(2);
        typeInto(field(*form, "quantityEdit"), QStringLiteral("0"));
        // A quantity of 0 is refused: the field turns red, keeps the focus, and no movement row is
        // written.
        click(*form, "saveOpeningButton");
        QVERIFY(field(*form, "quantityEdit")->styleSheet().contains(QStringLiteral("red")));
        QCOMPARE(QApplication::focusWidget(), field(*form, "quantityEdit"));
        QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toInt(), 0);

        typeInto(field(*form, "quantityEdit"), QStringLiteral("3"));
        typeInto(field(*form, "priceEdit"), QStringLiteral("12,5"));
        // Moving out of the quantity and price fields computes the amounts. 3 × 12,5 = 37,50, and
        // VAT at the card's rate of 20 gives 7,50, both with decimal commas.
        moveTo(child(*form, "dateEdit"));
        QCOMPARE(field(*form, "totalEdit")->text(), QStringLiteral("37,50"));
        QCOMPARE(field(*form, "vatAmountEdit")->text(), QStringLiteral("7,50"));
        click(*form, "saveOpeningButton");
        QVERIFY(!panel->isEnabled());
        // The fixed values of an opening entry, concatenated: FISNO DEVIR, CKODU DEVIR, AYIR
        // DFISI, ISLEM "DEVIR GIRIS", DURUM GIRIS and GDEPO 02.
        QCOMPARE(b.scalar(QStringLiteral("SELECT FISNO || CKODU || AYIR || ISLEM || DURUM || GDEPO FROM STOKHAREKET")).toString(),
                 QStringLiteral("DEVIRDEVIRDFISIDEVIR GIRISGIRIS02"));

        // Answer 1 is queued for the delete question. Deleting is still refused while the opening
        // movement exists, and the form stays open.
        m_dialogs.answer(1);
        click(*form, "deleteButton");
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList{"Stok Hareket Görmüş Önce hareketlerini silin"});
        QVERIFY(form->isVisible());

        m_dialogs.clear();
        m_dialogs.answer(1);
        // The queued answer confirms deleting the opening entry. Its movement row goes and a
        // warning reports it.
        trigger(*form, "deleteOpeningEntryAction");
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")), QStringList{"Evrak Silindi"});
        QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toInt(), 0);
        m_dialogs.answer(1);
        // With no movements left, the card delete goes through. Warnings add up in m_dialogs, the
        // form hides and STOK is empty.
        click(*form, "deleteButton");
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")), (QStringList{"Evrak Silindi", "Evrak Silindi"}));
        QVERIFY(!form->isVisible());
        QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 0);
    }

    // A card with several opening lines lists them, read-only; "Devir Girişini Sil" asks nothing.
    void severalOpeningLinesAreListed()
    {
        Books b;
        const int id = b.card(QStringLiteral("1500101"), QStringLiteral("Kalem"));
        // Two opening lines are written directly, and %1 fills in depot, quantity and price: '01'
        // with 10 at 2, and '02' with 4 at 3. TUTAR is 0 and the date is bound as a parameter.
        for (const char *values : {"'01', 10, 2", "'02', 4, 3"})
            b.books.exec(
                QStringLiteral("INSERT INTO STOKHAREKET (FISNO, DURUM, ISLEM, CKODU, AYIR, STOKKODU, TARIH, GDEPO, ADET, FIYAT, TUTAR) "
                               "VALUES ('DEVIR', 'GIRIS', 'DEVIR GIRIS', 'DEVIR', 'DFISI', '1500101', ?, %1, 0)")
                    .arg(QLatin1String(values)),
                {QDate(2027, 1, 1)});
        const tkullanici user = clerk();
        auto form = shown(new StockCardDialog(b.books, user, id));
        auto *lines = child<QTableWidget>(*form, "openingLinesTable");
        QVERIFY(lines->isVisible());
        QCOMPARE(lines->rowCount(), 2);
        // Row 1 is the second line, so depot 02 and quantity 4. Row 0 column 3 shows the price 2
        // with two decimals.
        QCOMPARE(lines->item(1, 0)->text(), QStringLiteral("02"));
        QCOMPARE(lines->item(1, 2)->text(), QStringLiteral("4"));
        QCOMPARE(lines->item(0, 3)->text(), QStringLiteral("2,00"));
        // With several lines, a new entry is refused with the several-lines warning, and the panel
        // stays disabled.
        trigger(*form, "newOpeningEntryAction");
        QVERIFY(!child(*form, "openingPanel")->isEnabled());
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")), QStringList{OpeningEntries::severalLinesMessage()});
        // No answer was queued and no Ask text appears. The delete asks nothing and removes
        // neither row.
        trigger(*form, "deleteOpeningEntryAction");
        QCOMPARE(m_dialogs.unusedAnswers(), 0);
        QCOMPARE(m_dialogs.texts(QStringLiteral("Ask")), QStringList());
        QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toInt(), 2);
    }

    // A second "Yeni Devir Girişi" edits the one entry; "Devir Girişini İptal" gives the change up.
    void openingEntryIsEditedAndCancelled()
    {
        Books b;
        const int id = b.card(QStringLiteral("1500101"), QStringLiteral("Kalem"));
        const tkullanici user = clerk();
        auto form = shown(new StockCardDialog(b.books, user, id));
        trigger(*form, "newOpeningEntryAction");
        // Depot '01' with the quantity left as shown: the stored ADET of 1 shows the quantity
        // field starts at 1.
        child<QComboBox>(*form, "depotCombo")->setCurrentIndex(1);
        click(*form, "saveOpeningButton");
        // The second action loads the saved entry for editing instead of starting another, so
        // depot '01' comes back.
        trigger(*form, "newOpeningEntryAction");
        QCOMPARE(child<QComboBox>(*form, "depotCombo")->currentData().toString(), QStringLiteral("01"));
        typeInto(field(*form, "quantityEdit"), QStringLiteral("9"));
        // Cancelling puts back the saved quantity 1 and writes nothing. There is still one row
        // with ADET 1.
        trigger(*form, "cancelOpeningEntryAction");
        QVERIFY(!child(*form, "openingPanel")->isEnabled());
        QCOMPARE(field(*form, "quantityEdit")->text(), QStringLiteral("1"));
        QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toInt(), 1);
        QCOMPARE(b.scalar(QStringLiteral("SELECT ADET FROM STOKHAREKET")).toDouble(), 1.0);
    }

    // What a clerk types into the number fields of a card, and what is stored: a field not edited
    // keeps every decimal it had; the text is selected on entry, so typing replaces it; letters are
    // refused by the field's caption.
    void numberFields_data()
    {
        QTest::addColumn<QString>("field");
        // The "field" column names the line edit to type into. When it is empty, no number field
        // is touched.
        QTest::addColumn<QString>("typed"); // empty: only the name is edited
        QTest::addColumn<double>("sfiyat");
        QTest::addColumn<QString>("message");
        QTest::newRow("not edited") << ""
                                    << "" << 7.654321 << "";
        QTest::newRow("typed over the shown value") << "lastPriceEdit"
                                                    << "2" << 2.0 << "";
        QTest::newRow("Turkish notation") << "lastPriceEdit"
                                          << "1.234,5" << 1234.5 << "";
        QTest::newRow("letters") << "lastPriceEdit"
                                 << "on" << 7.654321 << "Son Alış Fiyatı: sayı girin.";
    }
    void numberFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, sfiyat);
        QFETCH(QString, message);
        Books b;
        const int id = b.card(QStringLiteral("1500101"), QStringLiteral("Kalem"));
        // The prices are given more decimals than two, so the form must show and keep all of them.
        b.books.exec(QStringLiteral("UPDATE STOK SET AFIYAT = 12.34567, SFIYAT = 7.654321 WHERE ID = ?"), {id});
        const tkullanici user = clerk();
        auto form = shown(new StockCardDialog(b.books, user, id));
        // ::field is needed because the data column "field" (a QString) hides the helper function
        // here.
        QCOMPARE(::field(*form, "averagePriceEdit")->text(), QStringLiteral("12,34567"));
        QCOMPARE(::field(*form, "lastPriceEdit")->text(), QStringLiteral("7,654321"));
        click(*form, "editButton");
        typeInto(::field(*form, "nameEdit"), QStringLiteral("Kurşun Kalem"));
        if (!field.isEmpty()) {
            QLineEdit *number = ::field(*form, field.toLatin1().constData());
            // The focus reason is a mouse one. QTRY waits until the field has selected its own
            // text, so typing then replaces the old value.
            number->setFocus(Qt::MouseFocusReason); // no selectAll of our own: the field selects itself
            QTRY_VERIFY(number->hasSelectedText());
            typeText(number, typed);
        }
        pressKey(form.get(), Qt::Key_F5);
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(b.scalar(QStringLiteral("SELECT SFIYAT FROM STOK")).toDouble(), sfiyat);
        // AFIYAT is never edited, so it keeps its five decimals in every row.
        QCOMPARE(b.scalar(QStringLiteral("SELECT AFIYAT FROM STOK")).toDouble(), 12.34567);
        // The name changes only when the save succeeded, i.e. no message was shown.
        QCOMPARE(b.scalar(QStringLiteral("SELECT STOKADI FROM STOK")).toString(),
                 message.isEmpty() ? QStringLiteral("Kurşun Kalem") : QStringLiteral("Kalem"));
    }

    // Editing a card with movements keeps its code; copying clears name and barcode.
    void editAndCopy()
    {
        Books b;
        const int id = b.card(QStringLiteral("1500101"), QStringLiteral("Kalem"));
        // A movement makes the card count as moved, so in edit mode its code cannot change.
        b.movement(QStringLiteral("1500101"));
        const tkullanici user = clerk();
        auto form = shown(new StockCardDialog(b.books, user, id));
        click(*form, "editButton");
        QCOMPARE(form->modeCaption(), QStringLiteral("Düzeltme"));
        // The old code label shows the current code in dotted form.
        QCOMPARE(child<QLabel>(*form, "oldCodeLabel")->text(), QStringLiteral("150.01.01"));
        QVERIFY(child<QLabel>(*form, "oldCodeLabel")->isVisible());
        typeInto(field(*form, "stockCodeEdit"), QStringLiteral("XYZ"));
        typeInto(field(*form, "nameEdit"), QStringLiteral("Kurşun Kalem"));
        pressKey(form.get(), Qt::Key_F5);
        // The typed "XYZ" is dropped: the code is kept and only the name is saved.
        QCOMPARE(field(*form, "stockCodeEdit")->text(), QStringLiteral("150.01.01"));
        QCOMPARE(b.scalar(QStringLiteral("SELECT STOKADI FROM STOK WHERE STOKKODU = '1500101'")).toString(),
                 QStringLiteral("Kurşun Kalem"));

        // F8 copies into a new card. The code becomes the next one under the same account, name
        // and barcode are cleared, while VAT and account stay. The focus goes to the name.
        pressKey(form.get(), Qt::Key_F8);
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(field(*form, "stockCodeEdit")->text(), QStringLiteral("150.01.02"));
        QCOMPARE(field(*form, "nameEdit")->text(), QString());
        QCOMPARE(field(*form, "barcodeEdit")->text(), QString());
        QCOMPARE(field(*form, "vatEdit")->text(), QStringLiteral("20"));
        QCOMPARE(child<QLabel>(*form, "proposedAccountNameLabel")->text(), QStringLiteral("Kırtasiye"));
        QCOMPARE(QApplication::focusWidget(), field(*form, "nameEdit"));
        // The opening entry save button is hidden while a card is being entered.
        QVERIFY(!child(*form, "saveOpeningButton")->isVisible());

        // Closing while entering asks; "Hayır" stays, "İptal" then gives up the copy and closes.
        m_dialogs.answer(2);
        form->close();
        QVERIFY(form->isVisible());
        m_dialogs.answer(1);
        click(*form, "cancelButton");
        QVERIFY(!form->isVisible());
        QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 1);
    }

    // "Stok Kodu Değiştir" moves the card's movements to a card without any.
    void codeChange()
    {
        Books b;
        const int id = b.card(QStringLiteral("1500101"), QStringLiteral("Kalem"));
        b.card(QStringLiteral("1500102"), QStringLiteral("Silgi"));
        b.card(QStringLiteral("1500103"), QStringLiteral("Cetvel"));
        // Movements on 01 and 03: 03 can't take others, and 01 has one to move.
        b.movement(QStringLiteral("1500101"));
        b.movement(QStringLiteral("1500103"));
        const tkullanici user = clerk();
        auto form = shown(new StockCardDialog(b.books, user, id));
        // Each call registers the dialog handler before the action that opens the modal dialog.
        const auto change = [&](const QString &target) {
            whenModal<StockCodeChangeDialog>([target](StockCodeChangeDialog &dialog) {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Kodu Değiştir"));
                // The dialog shows the open card's code as the old code.
                QCOMPARE(dialog.MEskiKod()->text(), QStringLiteral("150.01.01"));
                dialog.LYeniKod()->setCurrentText(target);
                click(dialog, "saveButton");
                click(dialog, "closeButton");
            });
            trigger(*form, "changeStockCodeAction");
        };
        // In order: an empty target, then a target with its own movements, both refused; then 02,
        // which succeeds; then 04, after 01's movement has already moved.
        change(QString());
        change(QStringLiteral("150.01.03"));
        change(QStringLiteral("150.01.02"));
        b.card(QStringLiteral("1500104"), QStringLiteral("Pergel"));
        change(QStringLiteral("150.01.04")); // the old card has nothing left to move
        QCOMPARE(
            m_dialogs.texts(QStringLiteral("ShowWarning")),
            (QStringList{"İki KOD seçili olmalıdır.", "150.01.03 karta ait hareketler var.", "Kod değiştirme işlemi başarıyla tamamlandı.",
                         "150.01.01 koduna ait hareket yok; hiçbir hareket taşınmadı."}));
        // The single movement of 1500101 now belongs to 1500102.
        QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE STOKKODU = '1500102'")).toInt(), 1);
    }

    void stockListSearches()
    {
        Books b;
        b.card(QStringLiteral("1500101"), QStringLiteral("IŞIK KALEMİ"));
        b.card(QStringLiteral("1500102"), QStringLiteral("Kurşun Kalem"));
        b.card(QStringLiteral("1500201"), QStringLiteral("Işıklı Silgi"), QStringLiteral("150.02"));
        const tkullanici user = clerk();
        auto list = shown(new StockListDialog(b.books, user));
        QCOMPARE(list->windowTitle(), QStringLiteral("Stok Listesi"));
        // Sixteen visible columns in this order. HESAPADI is the account name joined in, which the
        // current row shows as "Kırtasiye".
        QCOMPARE(list->grid()->visibleFields(),
                 (QStringList{"STOKKODU", "SIRA", "STOKADI", "BIRIM", "KDVORAN", "MUHASEBEKODU", "HESAPADI", "HESAPKODU", "AFIYAT",
                              "SFIYAT", "ID", "TARIH", "KULLANICI", "DKODU1", "DKODU2", "BARKOD"}));
        QCOMPARE(list->grid()->caption(QStringLiteral("MUHASEBEKODU")), QStringLiteral("H KODU"));
        // The footer under STOKKODU counts the rows, here 3.
        QCOMPARE(list->grid()->summaryText(QStringLiteral("STOKKODU")), QStringLiteral("3"));
        QCOMPARE(list->grid()->currentValue(QStringLiteral("HESAPADI")).toString(), QStringLiteral("Kırtasiye"));

        auto *code = field(*list, "codeSearchEdit");
        // The code search matches the dotted form: "150.01" finds both cards of that account.
        typeInto(code, QStringLiteral("150.01"));
        QCOMPARE(shownCodes(*list->grid()), (QStringList{"1500101", "1500102"}));
        // Appending "02" makes "150.0102", which leaves only 1500102.
        typeText(code, QStringLiteral("02"));
        QCOMPARE(shownCodes(*list->grid()), QStringList{"1500102"});
        // The digit form of the stored codes matches as well. The grid still displays the dotted
        // text.
        typeInto(code, QStringLiteral("15001")); // the stored digits find the same cards
        QCOMPARE(shownCodes(*list->grid()), (QStringList{"1500101", "1500102"}));
        QCOMPARE(list->grid()->table()->displayText(0, list->grid()->table()->fieldIndex(QStringLiteral("STOKKODU"))),
                 QStringLiteral("150.01.01"));
        QCOMPARE(list->grid()->caption(QStringLiteral("AFIYAT")), QStringLiteral("Ortalama Fiyat")); // no raw column names
        QCOMPARE(list->grid()->caption(QStringLiteral("STOKADI")), QStringLiteral("Stok Adı"));
        code->clear();
        // Clearing the code search shows all three cards again.
        QCOMPARE(shownCodes(*list->grid()).size(), 3);

        // A name starts with the text; with CB_ACIK ticked it contains it ("ı" finds "IŞIK").
        auto *name = field(*list, "nameSearchEdit");
        // The name search ignores case by Turkish rules, so "ışık" finds "IŞIK KALEMİ" and "Işıklı
        // Silgi" as a prefix.
        typeInto(name, QStringLiteral("ışık"));
        QCOMPARE(shownCodes(*list->grid()), (QStringList{"1500101", "1500201"}));
        // "kalem" starts no name, so nothing is shown.
        typeInto(name, QStringLiteral("kalem"));
        QCOMPARE(shownCodes(*list->grid()), QStringList{});
        auto *anywhere = child<QCheckBox>(*list, "anywhereCheck");
        QCOMPARE(anywhere->text(), QStringLiteral("Stok &Adı (Benzerli)"));
        // Ticking the box changes its caption and switches to contains, which finds "IŞIK KALEMİ"
        // and "Kurşun Kalem".
        anywhere->click();
        QCOMPARE(anywhere->text(), QStringLiteral("Stok &Adı İçine Geçen"));
        QCOMPARE(shownCodes(*list->grid()), (QStringList{"1500101", "1500102"}));
        QVERIFY(list->grid()->filterText().contains(QStringLiteral("kalem")));

        // The search edited last filters alone.
        typeInto(code, QStringLiteral("150.02"));
        QCOMPARE(shownCodes(*list->grid()), QStringList{"1500201"});
        // pressPrint gives the class name of the dialog that opened: the output choice comes
        // first.
        const QString opened = pressPrint(*list, "printButton");
        QCOMPARE(opened, QStringLiteral("stokdepo::OutputChoiceDialog"));
    }

    // "Göster" and a double click open the current card; new and copy need EKLE; the list follows
    // what the card saved.
    void stockListOpensCards()
    {
        Books b;
        b.card(QStringLiteral("1500101"), QStringLiteral("Kalem"));
        const tkullanici user = clerk();
        auto list = shown(new StockListDialog(b.books, user));
        whenModal<StockCardDialog>([](StockCardDialog &card) {
            QCOMPARE(field(card, "stockCodeEdit")->text(), QStringLiteral("150.01.01"));
            QCOMPARE(card.mode(), StockCardDialog::Mode::Browse);
            card.close();
        });
        // Activating the row opens the current card modally in Browse mode, and the list stays
        // open.
        Q_EMIT list->grid()->rowActivated(list->grid()->currentRow());
        QVERIFY(list->isVisible());

        whenModal<StockCardDialog>([](StockCardDialog &card) {
            // The copy starts in New mode once shown, hence QTRY. The name is typed and F5 saves.
            QTRY_COMPARE(card.mode(), StockCardDialog::Mode::New);
            typeInto(field(card, "nameEdit"), QStringLiteral("Kalem Kırmızı"));
            pressKey(&card, Qt::Key_F5);
            card.close();
        });
        click(*list, "copyButton");
        // After the card closes, the list reloads: two rows, a footer of 2, and the new card
        // 1500102 current with its account name.
        QCOMPARE(list->grid()->totalRowCount(), 2);
        QCOMPARE(list->grid()->summaryText(QStringLiteral("STOKKODU")), QStringLiteral("2")); // the footer follows the save
        QCOMPARE(list->grid()->currentValue(QStringLiteral("STOKKODU")).toString(), QStringLiteral("1500102"));
        QCOMPARE(list->grid()->currentValue(QStringLiteral("HESAPADI")).toString(), QStringLiteral("Kırtasiye"));

        // A user with no rights: new and copy open no card, counted by the handler, and STOK is
        // unchanged.
        const tkullanici reader = userWith(Rights{});
        auto readOnly = shown(new StockListDialog(b.books, reader));
        ModalHandler<StockCardDialog> cards([](StockCardDialog &card) { card.close(); });
        click(*readOnly, "newButton");
        click(*readOnly, "copyButton");
        QCOMPARE(cards.count(), 0); // without the right no card form opens
        QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 2);
    }

    // "Listeyi Kaydet" (DUZELT) stores the layout in "StokListe.grid"; the list restores it when shown.
    void stockListLayout()
    {
        Books b;
        b.card(QStringLiteral("1500101"), QStringLiteral("Kalem"));
        const tkullanici user = clerk();
        {
            auto list = shown(new StockListDialog(b.books, user));
            // Hides SIRA before saving, so the restored layout can be told apart from the default.
            list->grid()->view()->setColumnHidden(list->grid()->table()->fieldIndex(QStringLiteral("SIRA")), true);
            trigger(*list, "saveLayoutAction");
        }
        // The layout file is written into the temporary folder the Books fixture set up.
        QVERIFY(QFile::exists(QDir(b.folder.path()).filePath(QStringLiteral("StokListe.grid"))));
        auto restored = shown(new StockListDialog(b.books, user));
        // Opened by the same user, the list hides SIRA again.
        QVERIFY(!restored->grid()->visibleFields().contains(QStringLiteral("SIRA")));
        // A user with only the ekle and sil rights still sees SIRA, so the saved layout is not
        // applied for them.
        const tkullanici reader = userWith(Rights::parse(QStringLiteral("ekle,sil")));
        auto designed = shown(new StockListDialog(b.books, reader));
        QVERIFY(designed->grid()->visibleFields().contains(QStringLiteral("SIRA")));

        const QString path = b.folder.filePath(QStringLiteral("stok.xlsx"));
        // The queued path answers the file question the export asks, and the export writes a
        // non-empty file there.
        m_dialogs.answer(path);
        click(*designed, "exportButton");
        QVERIFY(QFileInfo(path).size() > 0);
    }

    // The main window's definitions and stock commands open their forms.
    void mainWindowCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("form");
        QTest::newRow("depots") << int(Command::Depots) << "stokdepo::DepotDialog";
        QTest::newRow("suppliers") << int(Command::Suppliers) << "stokdepo::SupplierDialog";
        QTest::newRow("persons") << int(Command::Persons) << "stokdepo::PersonDialog";
        QTest::newRow("stock list") << int(Command::StockList) << "stokdepo::StockListDialog";
        QTest::newRow("account list") << int(Command::AccountPlan) << "stokdepo::AccountListDialog";
    }
    void mainWindowCommands()
    {
        QFETCH(int, command);
        QFETCH(QString, form);
        // Signed in with no rights: each command tested is still enabled.
        SignedInWindow w(Rights{}, 2026);
        QString opened;
        // Records the class name of whatever modal dialog opens and closes it, so the trigger
        // returns.
        ModalHandler<QDialog> closer([&opened](QDialog &dialog) {
            opened = QString::fromLatin1(dialog.metaObject()->className());
            dialog.close();
        });
        QAction *item = w.action(Command(command));
        QVERIFY(item->isEnabled());
        item->trigger();
        QCOMPARE(opened, form);
        // No message was shown along the way.
        QCOMPARE(m_dialogs.shown().size(), 0);
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestStockForms)
#include "test_stockforms.moc"
