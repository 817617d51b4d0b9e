// The entry voucher form on a real company database: a receipt typed from the keyboard through the
// stock picker and saved, a correction under a new number, a save that fails half-way, and the bad
// inputs a clerk may type — each told in Turkish, with nothing written and nothing lost.

#include "core/db/connection.h"
#include "core/vouchers/voucherstore.h"
#include "dialogsfixture.h"
#include "gui/vouchers/entryvoucherform.h"
#include "gui/vouchers/stockpickerdialog.h"
#include "gui/vouchers/unitpricedialog.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "masterdatatest.h"
#include "vouchertest.h"

#include <QComboBox>
#include <QDateEdit>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Worked out once when the file is loaded; the typed dates use it, so the 5 March date falls in
// the current year and not a fixed one.
const int kYear = QDate::currentDate().year();

// Adds suppliers S001 and S002 to the VoucherBooks fixture; "Kırtasiye Ticaret", chosen by
// fillHeader, is saved as CARIKODU S001.
struct Books : VoucherBooks {
    Books()
    {
        books.exec(QStringLiteral("INSERT INTO SATICI (KODU, UNVANI) VALUES ('S001', 'Kırtasiye Ticaret'), ('S002', 'Ziraat Market')"));
    }
};

// A header a save accepts, set straight into the fields.
void fillHeader(EntryVoucherForm &form)
{
    // Texts are set straight into the combos without key events, so no focus moves or lookups are
    // driven by typing.
    child<QComboBox>(form, "kindCombo")->setCurrentText(QStringLiteral("SATIN ALMA"));
    for (auto [name, text] : {std::pair{"supplierLookup", "Kırtasiye Ticaret"},
                              {"depotLookup", "Merkez Ambarı"},
                              {"recorderLookup", "Ayşe Yılmaz"},
                              {"chairLookup", "Bülent Işık"},
                              {"receiverLookup", "Cemil Öz"}})
        child<QComboBox>(form, name)->setCurrentText(QString::fromUtf8(text));
}

} // namespace

// DialogsFixture provides m_dialogs, which records the texts of the dialogs shown and returns the
// answers queued with answer().
class TestEntryVoucherForm : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:
    // A clerk types a receipt with the keyboard only: the header in Enter order, the stock found by
    // its Turkish name in the picker, the quantity there, the price in the grid; the totals and the
    // amount in words follow; the save writes header and line, read back from the database.
    void receiptTypedFromTheKeyboard()
    {
        Books b;
        const tkullanici user = clerk();
        auto form = shown(new EntryVoucherForm(b.books, user));
        form->startNew();
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        // On empty books the first number offered is 0000001; the later tests also expect this
        // number.
        QCOMPARE(child<QLineEdit>(*form, "numberEdit")->text(), QStringLiteral("0000001"));
        QCOMPARE(QApplication::focusWidget(), child(*form, "dateEdit"));
        QCOMPARE(child(*form, "dateEdit")->accessibleName(), QStringLiteral("Tarih"));
        QCOMPARE(child(*form, "depotLookup")->accessibleName(), QStringLiteral("Giriş Deposu"));

        // typeFocused types into whichever widget has focus; here that is the date field, which
        // has focus after startNew.
        typeFocused(QStringLiteral("05.03.%1").arg(kYear)); // the field selects its text on entry: typing replaces it
        // Each pair names the field Enter must move focus to next and what is typed there; an
        // empty string types nothing and leaves that field as it is.
        const QList<std::pair<const char *, QString>> walk{{"numberEdit", {}},
                                                           {"inspectionDateEdit", {}},
                                                           {"inspectionNumberEdit", {}},
                                                           {"kindCombo", QStringLiteral("S")},
                                                           {"supplierLookup", QStringLiteral("K")},
                                                           {"documentDateEdit", {}},
                                                           {"documentNumberEdit", {}},
                                                           {"recorderLookup", QStringLiteral("A")},
                                                           {"chairLookup", QStringLiteral("B")},
                                                           {"member1Lookup", {}},
                                                           {"member2Lookup", {}}};
        for (const auto &[name, typed] : walk) {
            pressFocused(Qt::Key_Return);
            // Focus is checked after every Enter, so a change in the field order fails with the
            // name of the field expected.
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
            typeFocused(typed);
        }
        QCOMPARE(child<QDateEdit>(*form, "dateEdit")->text(), QStringLiteral("05.03.%1").arg(kYear));
        // The depot is typed separately; Enter from it moves focus to receiverLookup, which is off
        // the walk above.
        child(*form, "depotLookup")->setFocus();
        typeFocused(QStringLiteral("M"));
        pressFocused(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("receiverLookup"));
        typeFocused(QStringLiteral("C"));
        child(*form, "member2Lookup")->setFocus();

        // Enter from the last member reaches the grid's first empty code cell: the picker comes.
        QStringList shown;
        // The handler runs each time a StockPickerDialog opens, and count() tells how many times
        // it has run.
        ModalHandler<StockPickerDialog> picker([&shown](StockPickerDialog &dialog) {
            struct Closer { // a failed check must not leave the picker open: the test would wait forever
                StockPickerDialog &picker;
                ~Closer() { picker.reject(); }
            } closer{dialog};
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Stok Seçme İşlemi-Giriş"));
            auto *name = child<QLineEdit>(dialog, "nameSearchEdit");
            QTRY_COMPARE(QApplication::focusWidget(), name);
            // Typing "kurş" narrows the list to a single code, 1500101; the list is read before
            // Enter moves focus to the grid.
            typeText(name, QStringLiteral("kurş"));
            shown = dialog.shownCodes();
            pressKey(name, Qt::Key_Return); // to the list
            QCOMPARE(QApplication::focusWidget(), child(dialog, "stocksGrid"));
            pressKey(child(dialog, "stocksGrid"), Qt::Key_Return); // the card: quantity 1, focus on it
            auto *quantity = child<QLineEdit>(dialog, "quantityEdit");
            QCOMPARE(QApplication::focusWidget(), quantity);
            QCOMPARE(quantity->text(), QStringLiteral("1"));
            quantity->selectAll();
            typeText(quantity, QStringLiteral("3"));
            pressKey(quantity, Qt::Key_Return); // transfers; the picker stays open
            QVERIFY(dialog.isVisible());
        });
        // Enter from member2Lookup reaches the empty code cell and opens the picker; QTRY_COMPARE
        // waits until the handler has run once.
        pressFocused(Qt::Key_Return);
        QTRY_COMPARE(picker.count(), 1);
        QCOMPARE(shown, QStringList{"1500101"});
        VoucherLineGrid *grid = form->linesGrid();
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Marker), QStringLiteral("+"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Name), QStringLiteral("Kurşun kalem"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Quantity), QStringLiteral("3"));

        // With quantity 3 and price 10 the amount is 3 × 10 = 30,00; the VAT 5,40 is 18% of that;
        // the grand total is 30,00 + 5,40 = 35,40, and the same amount appears in words.
        typeIntoCell(*form, 0, VoucherLineGrid::Price, QStringLiteral("10"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Amount), QStringLiteral("30,00"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::VatAmount), QStringLiteral("5,40"));
        QCOMPARE(child<QLineEdit>(*form, "grandTotalEdit")->text(), QStringLiteral("35,40"));
        QCOMPARE(child<QLineEdit>(*form, "amountInWordsEdit")->text(), QStringLiteral("otuzbeş TL kırk KR"));

        click(*form, "saveButton");
        // An empty list means the save showed no dialog at all; an empty mode caption with
        // viewGrid visible means the form has left editing.
        QCOMPARE(m_dialogs.texts(), QStringList());
        QCOMPARE(form->modeCaption(), QString());
        QVERIFY(child(*form, "viewGrid")->isVisible());
        // The header columns are joined with '|' so that one comparison checks them all; KALEM
        // holds the line count written out in words.
        QCOMPARE(
            b.books
                .scalar(QStringLiteral("SELECT FISNO || '|' || ISLEMTIPI || '|' || CARIKODU || '|' || GDEPO || '|' || "
                                       "KAYITYET || '|' || KOMBASKAN || '|' || TESLIMALAN || '|' || YAZI || '|' || KALEM FROM STOKFIS"))
                .toString(),
            QStringLiteral("0000001|SATIN ALMA|S001|01|1|2|3|otuzbeş TL kırk KR|1( bir ) Kalem"));
        QCOMPARE(b.books.scalar(QStringLiteral("SELECT TARIH FROM STOKFIS")).toDate(), QDate(kYear, 3, 5));
        // Removing ".0|" lets a quantity or price that comes back as a real, such as 3.0, compare
        // as 3.
        QCOMPARE(b.books
                     .scalar(QStringLiteral("SELECT STOKKODU || '|' || ADET || '|' || FIYAT || '|' || DURUM || '|' || AYIR "
                                            "FROM STOKHAREKET"))
                     .toString()
                     .replace(QStringLiteral(".0|"), QStringLiteral("|")),
                 QStringLiteral("1500101|3|10|GIRIS|GFISI"));
    }

    // "Düzelt" loads the lines into the grid; a new number and a changed quantity are saved over the
    // old lines, the header keeping its ID; "Adet Fiyatı Bul" computes a price into the current line.
    void correctionUnderANewNumber()
    {
        Books b;
        const tkullanici user = clerk();
        // The voucher is saved through the store, not the form, so the form test starts from an
        // existing voucher and its ID.
        VoucherStore store(b.books, VoucherKind::Entry, user.rights());
        Voucher v = store.startNew();
        for (auto [column, value] : {std::pair{"ISLEMTIPI", QVariant("SATIN ALMA")},
                                     {"GDEPO", QVariant("01")},
                                     {"CARIKODU", QVariant("S001")},
                                     {"KAYITYET", QVariant(1)},
                                     {"KOMBASKAN", QVariant(2)}})
            v.setField(QString::fromLatin1(column), value);
        VoucherLine line;
        line.stockCode = QStringLiteral("150.01.01");
        line.quantity = 5;
        line.price = 2;
        // hesapla is applied before the line is copied, so both identical lines carry its result.
        hesapla(line);
        v.lines = {line, line};
        const int id = store.save(v).id;

        auto form = shown(new EntryVoucherForm(b.books, user));
        form->showVoucher(id);
        QCOMPARE(child<QTableWidget>(*form, "viewGrid")->rowCount(), 2);
        click(*form, "editButton");
        QCOMPARE(form->modeCaption(), QStringLiteral("Düzeltme"));
        QCOMPARE(cell(form->linesGrid(), 1, VoucherLineGrid::Quantity), QStringLiteral("5"));
        // The number is changed to A-7 and the second line's quantity from 5 to 2 before the price
        // is computed.
        typeInto(child<QLineEdit>(*form, "numberEdit"), QStringLiteral("A-7"));
        typeIntoCell(*form, 1, VoucherLineGrid::Quantity, QStringLiteral("2"));

        ModalHandler<UnitPriceDialog> calculator([](UnitPriceDialog &dialog) {
            auto *calculation = child<QLineEdit>(dialog, "calculationEdit");
            QCOMPARE(calculation->text(), QStringLiteral("0"));
            calculation->selectAll();
            typeText(calculation, QStringLiteral("(40+5)/3"));
            pressKey(calculation, Qt::Key_Return); // "&Aktar" is the default button
            if (dialog.isVisible()) {
                dialog.reject(); // a failed check must not leave the dialog open
                QFAIL("Enter did not transfer");
            }
        });
        {
            // The blocker stops the grid's signals while the current cell moves to row 1's price
            // column, so only the cell position changes.
            const QSignalBlocker quiet(form->linesGrid());
            form->linesGrid()->setCurrentCell(1, VoucherLineGrid::Price);
        }
        // findUnitPrice runs the calculator modally on the current line, so the handler has run
        // exactly once when the call returns.
        form->findUnitPrice();
        QCOMPARE(calculator.count(), 1);
        QCOMPARE(cell(form->linesGrid(), 1, VoucherLineGrid::Amount), QStringLiteral("30,00"));

        click(*form, "saveButton");
        QCOMPARE(m_dialogs.texts(), QStringList());
        // No lines remain under 0000001 and only one header exists, and it keeps the old ID;
        // quantities are 5 + 2 = 7 and the total is 5 × 2 + 30 = 40.
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE FISNO = '0000001'")), 0);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKFIS")), 1);
        QCOMPARE(b.count(QStringLiteral("SELECT ID FROM STOKFIS WHERE FISNO = 'A-7'")), id);
        QCOMPARE(b.books.scalar(QStringLiteral("SELECT SUM(ADET) FROM STOKHAREKET WHERE FISNO = 'A-7'")).toDouble(), 7.0);
        QCOMPARE(b.books.scalar(QStringLiteral("SELECT TUTAR FROM STOKFIS")).toDouble(), 40.0);
    }

    // The header is written, then a line is refused by the database: nothing stays, the form keeps
    // its mode, header and lines, and the same save goes through once the cause is gone.
    void saveThatFailsHalfWayLeavesNothing()
    {
        Books b;
        const tkullanici user = clerk();
        // A trigger makes every line insert fail. PostgreSQL needs a plpgsql function for this,
        // while the other engine raises the error inside the trigger body.
        if (currentEngine() == Engine::PostgreSQL) {
            b.books.exec(
                QStringLiteral("CREATE FUNCTION refuse_line() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'satır reddedildi'; END $$ "
                               "LANGUAGE plpgsql"));
            b.books.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON STOKHAREKET FOR EACH ROW EXECUTE FUNCTION refuse_line()"));
        } else {
            b.books.exec(
                QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON STOKHAREKET BEGIN SELECT RAISE(ABORT, 'satır reddedildi'); END"));
        }
        auto form = shown(new EntryVoucherForm(b.books, user));
        form->startNew();
        fillHeader(*form);
        form->linesGrid()->putStock(0, {QStringLiteral("1500101"), QStringLiteral("Kurşun kalem"), QStringLiteral("ADET"), 18, {}},
                                    QStringLiteral("4"), 2.5);
        click(*form, "saveButton");
        // Exactly one error is shown and both tables are empty, so the header written before the
        // refused line did not remain; the form still shows its mode, number, line and total.
        QCOMPARE(m_dialogs.texts(QStringLiteral("error")).size(), 1);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKFIS")), 0);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")), 0);
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(child<QLineEdit>(*form, "numberEdit")->text(), QStringLiteral("0000001"));
        QCOMPARE(cell(form->linesGrid(), 0, VoucherLineGrid::Quantity), QStringLiteral("4"));
        QCOMPARE(child<QLineEdit>(*form, "grandTotalEdit")->text(), QStringLiteral("11,80"));

        // Dropping the trigger needs different syntax on each engine; the same unchanged form is
        // then saved again and goes through.
        b.books.exec(currentEngine() == Engine::PostgreSQL ? QStringLiteral("DROP TRIGGER refuse ON STOKHAREKET")
                                                           : QStringLiteral("DROP TRIGGER refuse"));
        click(*form, "saveButton");
        QCOMPARE(form->modeCaption(), QString());
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE FISNO = '0000001'")), 1);
    }

    // "Excel'den Satır Al" puts the rows of a sheet after the lines typed; a sheet with a row at
    // fault adds nothing and tells the row.
    void linesFromASpreadsheet()
    {
        Books b;
        const tkullanici user = clerk();
        const QString good = b.folder.filePath(QStringLiteral("satirlar.csv"));
        const QString bad = b.folder.filePath(QStringLiteral("bozuk.csv"));
        // Fields are separated by semicolons and use decimal commas; the good file starts with a
        // header row, and in the bad file the second row has the unknown code 999.
        for (const auto &[path, content] : {std::pair{good, QByteArray("Stok Kodu;Miktar;Fiyat\n150.01.01;4;2,5\n8690002;2;1\n")},
                                            std::pair{bad, QByteArray("150.01.01;1;1\n999;1;1\n")}}) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        auto form = shown(new EntryVoucherForm(b.books, user));
        form->startNew();
        fillHeader(*form);
        form->linesGrid()->putStock(0, {QStringLiteral("1500102"), QStringLiteral("İğne"), QStringLiteral("PAKET"), 8, {}},
                                    QStringLiteral("1"), 10);
        // The queued answer is the path the form receives when it asks for a file to import.
        m_dialogs.answer(bad);
        click(*form, "importLinesButton");
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")).size(), 1);
        QVERIFY2(m_dialogs.texts(QStringLiteral("information")).constFirst().contains(QStringLiteral("Satır 2: \"999\"")),
                 qPrintable(m_dialogs.texts().join(QLatin1Char('|'))));
        // Row 1 is still empty even though the first row of the bad file is valid, so a faulty
        // sheet adds none of its rows.
        QCOMPARE(cell(form->linesGrid(), 1, VoucherLineGrid::Code), QString());

        m_dialogs.answer(good);
        click(*form, "importLinesButton");
        QCOMPARE(cell(form->linesGrid(), 1, VoucherLineGrid::Code),
                 QStringLiteral("1500101")); // typed dotted in the file, stored as digits
        // The first file row gives 4 × 2,5 = 10,00; its second row goes to grid row 2, after the
        // line typed by hand.
        QCOMPARE(cell(form->linesGrid(), 1, VoucherLineGrid::Amount), QStringLiteral("10,00"));
        QCOMPARE(cell(form->linesGrid(), 2, VoucherLineGrid::Name), QStringLiteral("İğne"));
        QCOMPARE(cell(form->linesGrid(), 2, VoucherLineGrid::Quantity), QStringLiteral("2"));
        click(*form, "saveButton");
        QCOMPARE(form->modeCaption(), QString());
        // Three lines are saved: the one typed by hand and the two imported.
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE FISNO = '0000001'")), 3);
    }

    // Each bad input is told in Turkish; the save writes nothing and the form keeps what was typed.
    void badInputs_data()
    {
        QTest::addColumn<QString>("input");
        // The expected text only has to be contained in a dialog's text, not match it whole.
        QTest::addColumn<QString>("message"); // a part of what is said
        QTest::newRow("letters in the quantity") << "quantity:3a"
                                                 << "Adet alanına sayı girin";
        QTest::newRow("comma in the wrong place in the price") << "price:1,2,5"
                                                               << "Fiyat alanına sayı girin";
        QTest::newRow("quantity 0") << "quantity:0"
                                    << "Adet sıfırdan büyük olmalı";
        QTest::newRow("negative quantity") << "quantity:-2"
                                           << "Adet sıfırdan büyük olmalı";
        QTest::newRow("negative price") << "price:-5"
                                        << "Fiyat eksi olamaz";
        QTest::newRow("unknown stock code") << "code:999.99"
                                            << "\"999.99\" kodlu stok kartı yok";
        QTest::newRow("no depot") << "clear:depotLookup"
                                  << "-Giriş Depo Seçin";
        QTest::newRow("no supplier") << "clear:supplierLookup"
                                     << "-Firma Bilgilerini Seçin";
        QTest::newRow("no kind") << "clear:kindCombo"
                                 << "-İşlem Tipi Seçin";
        QTest::newRow("date not a date") << "date:31.02.2026"
                                         << "Tarih okunamadı";
        QTest::newRow("date outside the working year, not confirmed") << "date:01.01.1999"
                                                                      << "çalışma yılı";
        QTest::newRow("number taken meanwhile") << "taken"
                                                << "Evrak No Kullanılmış!";
    }
    void badInputs()
    {
        QFETCH(QString, input);
        QFETCH(QString, message);
        Books b;
        const tkullanici user = clerk();
        auto form = shown(new EntryVoucherForm(b.books, user));
        form->startNew();
        fillHeader(*form);
        VoucherLineGrid *grid = form->linesGrid();
        grid->putStock(0, {QStringLiteral("1500101"), QStringLiteral("Kurşun kalem"), QStringLiteral("ADET"), 18, {}}, QStringLiteral("4"),
                       2.5);

        // "quantity:3a" splits into kind "quantity" and value "3a"; "taken" has no colon, so its
        // kind is the whole string and its value is empty.
        const QString kind = input.section(QLatin1Char(':'), 0, 0);
        const QString value = input.section(QLatin1Char(':'), 1);
        QString kept; // what the form must still show afterwards
        if (kind == QLatin1String("quantity") || kind == QLatin1String("price")) {
            const int column = kind == QLatin1String("quantity") ? VoucherLineGrid::Quantity : VoucherLineGrid::Price;
            typeIntoCell(*form, 0, column, value);
            // Typing the bad value into the cell already shows the warning; the cell keeps what
            // was typed, which is checked again after the save.
            QVERIFY2(m_dialogs.texts(QStringLiteral("ShowWarning")).join(QString()).contains(message),
                     qPrintable(m_dialogs.texts().join('|')));
            QCOMPARE(cell(grid, 0, column), value);
            kept = value;
        } else if (kind == QLatin1String("code")) {
            typeIntoCell(*form, 1, VoucherLineGrid::Code, value);
            QVERIFY(m_dialogs.texts(QStringLiteral("ShowWarning")).join(QString()).contains(message));
            QCOMPARE(cell(grid, 1, VoucherLineGrid::Code), value);
            grid->markRow(1);
            kept = value;
        } else if (kind == QLatin1String("clear")) {
            // Setting index 0 is taken as leaving the combo with no choice.
            child<QComboBox>(*form, value.toLatin1().constData())->setCurrentIndex(0);
        } else if (kind == QLatin1String("date")) {
            typeInto(child<QDateEdit>(*form, "dateEdit"), value);
            kept = value;
            m_dialogs.answer(2); // "Hayır" to saving outside the working year
        } else if (kind == QLatin1String("taken")) {
            // The number the form offered is taken directly in the database, so the save finds
            // 0000001 in use.
            b.books.exec(QStringLiteral("INSERT INTO STOKFIS (FISNO, DURUM) VALUES ('0000001', 'GIRIS')")); // another workstation
        }
        // Clearing drops what typing has already recorded, so the check after the save sees only
        // what the save itself said.
        m_dialogs.clear();
        // "Hayır" is queued again after the clear, for the question the save asks about a date
        // outside the working year.
        if (kind == QLatin1String("date"))
            m_dialogs.answer(2);
        click(*form, "saveButton");
        QVERIFY2(m_dialogs.texts().join(QString()).contains(message), qPrintable(m_dialogs.texts().join('|')));
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")), 0);
        // In the taken case the single header is the one the test inserted, not one written by the
        // form.
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKFIS")), kind == QLatin1String("taken") ? 1 : 0);
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Name), QStringLiteral("Kurşun kalem"));
        if (kind == QLatin1String("date"))
            QCOMPARE(child<QDateEdit>(*form, "dateEdit")->text(), kept);
        else if (kind == QLatin1String("code"))
            QCOMPARE(cell(grid, 1, VoucherLineGrid::Code), kept);
        else if (!kept.isEmpty())
            QVERIFY(cell(grid, 0, VoucherLineGrid::Quantity) == kept || cell(grid, 0, VoucherLineGrid::Price) == kept);
    }

    // Closing with lines not saved asks first; "Hayır" keeps everything.
    void closingAsksFirst()
    {
        Books b;
        const tkullanici user = clerk();
        auto form = shown(new EntryVoucherForm(b.books, user));
        form->startNew();
        form->linesGrid()->putStock(0, {QStringLiteral("1500101"), QStringLiteral("Kurşun kalem"), QStringLiteral("ADET"), 18, {}},
                                    QStringLiteral("1"), 1.0);
        // Answer 2 is "Hayır" to the question about closing, so close() returns false and the form
        // stays open in Yeni mode.
        m_dialogs.answer(2);
        QVERIFY(!form->close());
        QCOMPARE(m_dialogs.texts(), QStringList{"Değişiklikleri kaydetmeden çıkmak istediğinize emin misiniz?"});
        QVERIFY(form->isVisible());
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        // Answer 1 confirms, and the form closes; STOKFIS stays empty because closing does not
        // save the voucher.
        m_dialogs.answer(1);
        QVERIFY(form->close());
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKFIS")), 0);
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestEntryVoucherForm)
#include "test_entryvoucherform.moc"
