// The exit voucher form on a real company database: an issue and a transfer typed through the stock
// picker (its first-in-first-out price from the issuing depot's lots) and saved with their costing,
// a correction and a deletion that give lots back, lines copied in from a stored voucher, F5 from the
// main window, printing, and the bad inputs a clerk may type — nothing written, nothing lost.

#include "core/costing/stockbalance.h"
#include "core/db/connection.h"
#include "core/vouchers/lineentry.h"
#include "core/vouchers/voucherstore.h"
#include "dialogsfixture.h"
#include "gui/reports/outputchoicedialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/vouchers/exitvoucherform.h"
#include "gui/vouchers/stockpickerdialog.h"
#include "masterdatatest.h"
#include "shellfixture.h"
#include "support/voucherlines.h"
#include "vouchertest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

const int kYear = QDate::currentDate().year();
const QString kPencil = QStringLiteral("1500101");

struct Books : VoucherBooks {
    // In depot "01", lots of the pencil: 10 at 2,00 and then 20 at 3,00.
    Books()
    {
        const VoucherStore entries(books, VoucherKind::Entry, Rights::all());
        for (const auto &[day, quantity, price] : {std::tuple{2, 10.0, 2.0}, {3, 20.0, 3.0}}) {
            Voucher in = entries.startNew();
            in.setField(QStringLiteral("TARIH"), QDate(kYear, 1, day));
            for (auto [column, value] : {std::pair{"ISLEMTIPI", QVariant("SATIN ALMA")},
                                         {"GDEPO", QVariant("01")},
                                         {"CARIKODU", QVariant("S001")},
                                         {"KAYITYET", QVariant(1)},
                                         {"KOMBASKAN", QVariant(2)}})
                in.setField(QString::fromLatin1(column), value);
            in.lines = {voucherLine(kPencil, quantity, price, 18)};
            entries.save(in);
        }
    }
    double number(const QString &sql, const QVariantList &values = {}) { return books.scalar(sql, values).toDouble(); }
    double consumed(int lot) // E_CIKAN of the first or second lot
    {
        return number(QStringLiteral("SELECT E_CIKAN FROM STOKHAREKET WHERE DURUM = 'GIRIS' AND TARIH = ?"), {QDate(kYear, 1, lot + 2)});
    }
};

// A header a save accepts, set straight into the fields; `to` names the receiving depot (a transfer).
void fillHeader(ExitVoucherForm &form, const QString &to = QString())
{
    child<QDateEdit>(form, "dateEdit")->setDate(QDate(kYear, 3, 5));
    child<QComboBox>(form, "kindCombo")->setCurrentText(QStringLiteral("TUKETIM"));
    for (auto [name, text] : {std::pair{"issuingDepotLookup", "Merkez Ambarı"},
                              {"delivererLookup", "Ayşe Yılmaz"},
                              {"receiverLookup", "Cemil Öz"},
                              {"recorderLookup", "Ayşe Yılmaz"},
                              {"chairLookup", "Bülent Işık"}})
        child<QComboBox>(form, name)->setCurrentText(QString::fromUtf8(text));
    child<QComboBox>(form, "receivingDepotLookup")->setCurrentIndex(0);
    if (!to.isEmpty())
        child<QComboBox>(form, "receivingDepotLookup")->setCurrentText(to);
}

// An exit of `quantity` pencils from "01", saved through the store as the form saves it.
int savedExit(Connection &books, double quantity)
{
    const VoucherStore exits(books, VoucherKind::Exit, Rights::all());
    Voucher out = exits.startNew();
    out.setField(QStringLiteral("TARIH"), QDate(kYear, 3, 5));
    out.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("TUKETIM"));
    out.setField(QStringLiteral("CDEPO"), QStringLiteral("01"));
    out.setField(QStringLiteral("TESLIMEDEN"), 1);
    out.lines = {voucherLine(kPencil, quantity, 0, 18)};
    return exits.save(out).id;
}

// The field that holds the focus (the edit inside a combo box or date field is that field).
QString focusedField(const QWidget &form)
{
    QWidget *focus = QApplication::focusWidget();
    while (focus && focus != &form && (focus->objectName().isEmpty() || focus->objectName().startsWith(QLatin1String("qt_"))))
        focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
}

} // namespace

class TestExitVoucherForm : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:
    // Enter walks the header in the form's order and ends in the line grid, where the picker comes;
    // Tab walks the header the same way.
    void enterWalksTheHeader()
    {
        Books b;
        const tkullanici user = clerk();
        auto form = shown(new ExitVoucherForm(b.books, user));
        form->startNew();
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Stok Çıkış İşlem Fişi"));
        QCOMPARE(child<QLineEdit>(*form, "numberEdit")->text(), QStringLiteral("0000001"));
        QCOMPARE(focusedField(*form), QStringLiteral("dateEdit"));
        for (auto [name, caption] : {std::pair{"issuingDepotLookup", "Çıkış Deposu"},
                                     {"receivingDepotLookup", "Giriş Deposu"},
                                     {"delivererLookup", "Teslim Eden"},
                                     {"kindCombo", "İşlem Tipi"},
                                     {"receiverLookup", "Teslim Alan"},
                                     {"recorderLookup", "Kayıt Yetkilisi"},
                                     {"chairLookup", "Kom. Başkanı"}})
            QCOMPARE(child(*form, name)->accessibleName(), QString::fromUtf8(caption));
        for (const char *next : {"numberEdit", "issuingDepotLookup", "delivererLookup", "kindCombo", "receiverLookup",
                                 "receivingDepotLookup", "recorderLookup", "chairLookup"}) {
            pressFocused(Qt::Key_Return);
            QCOMPARE(focusedField(*form), QString::fromLatin1(next));
        }
        ModalHandler<StockPickerDialog> picker([](StockPickerDialog &dialog) { dialog.reject(); });
        pressFocused(Qt::Key_Return);
        QTRY_COMPARE(picker.count(), 1);
        QCOMPARE(m_dialogs.texts(), QStringList());

        // Tab takes the same way through the header.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        child(*form, "dateEdit")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focusedField(*form), QStringLiteral("dateEdit"));
        for (const char *next : {"numberEdit", "issuingDepotLookup", "delivererLookup", "kindCombo", "receiverLookup",
                                 "receivingDepotLookup", "recorderLookup", "chairLookup"}) {
            pressFocused(Qt::Key_Tab);
            QCOMPARE(focusedField(*form), QString::fromLatin1(next));
        }
    }

    // An issue and a transfer: the picker proposes the first-in-first-out price of the issuing depot's
    // lots and shows its balance without drawing anything; the save costs the line from the lots in
    // the same transaction, lowers the issuing depot and, for a transfer, raises the receiving one.
    // The next voucher takes over the last one's people, kind and issuing depot.
    void issueAndTransferTypedAndSaved_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("received");
        QTest::newRow("issue") << QString() << 0.0;
        QTest::newRow("transfer") << QStringLiteral("Yan Ambar") << 15.0;
    }
    void issueAndTransferTypedAndSaved()
    {
        QFETCH(QString, to);
        QFETCH(double, received);
        Books b;
        const tkullanici user = clerk();
        auto form = shown(new ExitVoucherForm(b.books, user));
        form->startNew();
        fillHeader(*form, to);

        QString balance;
        ModalHandler<StockPickerDialog> picker([&balance](StockPickerDialog &dialog) {
            struct Closer { // a failed check must not leave the picker open: the test would wait forever
                StockPickerDialog &picker;
                ~Closer() { picker.reject(); }
            } closer{dialog};
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Stok Seçme İşlemi-Çıkış"));
            auto *name = child<QLineEdit>(dialog, "nameSearchEdit");
            QTRY_COMPARE(QApplication::focusWidget(), name);
            typeText(name, QStringLiteral("kurş"));
            pressKey(name, Qt::Key_Return);
            pressKey(child(dialog, "stocksGrid"), Qt::Key_Return);
            balance = child<QLabel>(dialog, "balanceLabel")->text();
            auto *quantity = child<QLineEdit>(dialog, "quantityEdit");
            quantity->selectAll();
            typeText(quantity, QStringLiteral("15"));
            pressKey(quantity, Qt::Key_Return);
        });
        form->pickStock();
        QCOMPARE(picker.count(), 1);
        QVERIFY2(balance.startsWith(QStringLiteral("30")), qPrintable(balance));
        VoucherLineGrid *grid = form->linesGrid();
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Code), kPencil);
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Quantity), QStringLiteral("15"));
        const double fifo = (10 * 2.0 + 5 * 3.0) / 15;
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Price), VoucherLineGrid::numberText(fifo));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Amount), QStringLiteral("35,00"));
        QCOMPARE(b.number(QStringLiteral("SELECT SUM(E_CIKAN) FROM STOKHAREKET")), 0.0); // a proposal draws nothing

        click(*form, "saveButton");
        QCOMPARE(m_dialogs.texts(), QStringList());
        QCOMPARE(form->modeCaption(), QString());
        QSqlQuery line = b.books.exec(QStringLiteral("SELECT FIYAT, TUTAR, CDEPO, GDEPO, TEDEN, TALAN, ISLEM, AYIR FROM STOKHAREKET "
                                                     "WHERE DURUM = 'CIKIS'"));
        QVERIFY(line.next());
        QCOMPARE(line.value(0).toDouble(), fifo);
        QCOMPARE(line.value(1).toDouble(), 35.0);
        QCOMPARE(line.value(2).toString(), QStringLiteral("01"));
        QCOMPARE(line.value(3).toString(), to.isEmpty() ? QString() : QStringLiteral("02"));
        QCOMPARE(line.value(4).toInt(), 1);
        QCOMPARE(line.value(5).toInt(), 3);
        QCOMPARE(line.value(6).toString(), QStringLiteral("TUKETIM"));
        QCOMPARE(line.value(7).toString(), QStringLiteral("CFISI"));
        QVERIFY(!line.next());
        QCOMPARE(b.consumed(0), 10.0);
        QCOMPARE(b.consumed(1), 5.0);
        QCOMPARE(StockBalance(b.books).of(QStringLiteral("01"), kPencil), 15.0);
        QCOMPARE(StockBalance(b.books).of(QStringLiteral("02"), kPencil), received);
        QSqlQuery header = b.books.exec(QStringLiteral("SELECT TUTAR, FISNO, KALEM, ADET FROM CSTOKFIS"));
        QVERIFY(header.next());
        QCOMPARE(header.value(0).toDouble(), 35.0);
        QCOMPARE(header.value(1).toString(), QStringLiteral("0000001"));
        QVERIFY(header.value(2).isNull() && header.value(3).isNull()); // an exit writes no counts in words
        auto *view = child<QTableWidget>(*form, "viewGrid");
        QCOMPARE(view->rowCount(), 1);
        QCOMPARE(view->item(0, 5)->text(), QStringLiteral("2,33"));

        click(*form, "newButton");
        QCOMPARE(child<QLineEdit>(*form, "numberEdit")->text(), QStringLiteral("0000002"));
        QCOMPARE(child<QComboBox>(*form, "issuingDepotLookup")->currentText(), QStringLiteral("Merkez Ambarı"));
        QCOMPARE(child<QComboBox>(*form, "delivererLookup")->currentText(), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(child<QComboBox>(*form, "kindCombo")->currentText(), QStringLiteral("TUKETIM"));
        QCOMPARE(child<QComboBox>(*form, "chairLookup")->currentText(), QStringLiteral("Bülent Işık"));
        QCOMPARE(child<QComboBox>(*form, "receivingDepotLookup")->currentText(), QString());
        QCOMPARE(child<QComboBox>(*form, "receiverLookup")->currentText(), QString());
        QCOMPARE(cell(form->linesGrid(), 0, VoucherLineGrid::Code), QString());
    }

    // A correction that takes out less gives the rest back to the lots, and a deletion gives all back,
    // each in its own transaction with the costing.
    void correctionAndDeletionGiveLotsBack()
    {
        Books b;
        const tkullanici user = clerk();
        const int id = savedExit(b.books, 15);
        QCOMPARE(b.consumed(1), 5.0);
        auto form = shown(new ExitVoucherForm(b.books, user));
        form->showVoucher(id);
        QCOMPARE(child<QTableWidget>(*form, "viewGrid")->rowCount(), 1);
        click(*form, "editButton");
        QCOMPARE(form->modeCaption(), QStringLiteral("Düzeltme"));
        typeIntoCell(*form, 0, VoucherLineGrid::Quantity, QStringLiteral("4"));
        click(*form, "saveButton");
        QCOMPARE(m_dialogs.texts(), QStringList());
        QCOMPARE(b.consumed(0), 4.0);
        QCOMPARE(b.consumed(1), 0.0);
        QCOMPARE(b.number(QStringLiteral("SELECT FIYAT FROM STOKHAREKET WHERE DURUM = 'CIKIS'")), 2.0);
        QCOMPARE(b.number(QStringLiteral("SELECT TUTAR FROM CSTOKFIS WHERE ID = ?"), {id}), 8.0);

        m_dialogs.answer(1); // "Evet" to deleting
        form->findChild<QAction *>(QStringLiteral("deleteVoucherAction"))->trigger();
        QCOMPARE(m_dialogs.texts(), (QStringList{"Kayıt Silmek\nKaydı Silmek İstiyormusunuz", "Evrak Silindi"}));
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM CSTOKFIS")), 0);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE DURUM = 'CIKIS'")), 0);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM CIKISLOT")), 0);
        QCOMPARE(b.consumed(0) + b.consumed(1), 0.0);
        QVERIFY(!form->isVisible());
    }

    // Two clerks on two workstations start exits of the same pencil at once: both forms propose the
    // same number and the same price from the lots as they stood. The first save wins the number; the
    // second is told, takes another number and saves too — and its line is costed behind the first
    // one's: 2 more at 2,00 and 6 at 3,00, not a second draw of the first lot.
    void twoWorkstationsSaveExitsOfOneCode()
    {
        Books b;
        const tkullanici user = clerk();
        Connection other(QStringLiteral("bag"));
        other.arm();
        other.open(b.company.server().settings(), b.books.databaseName());
        auto first = shown(new ExitVoucherForm(b.books, user));
        auto second = shown(new ExitVoucherForm(other, user));
        for (ExitVoucherForm *form : {first.get(), second.get()}) {
            form->startNew();
            QCOMPARE(child<QLineEdit>(*form, "numberEdit")->text(), QStringLiteral("0000001"));
            fillHeader(*form);
            form->linesGrid()->putStock(
                0, {kPencil, QStringLiteral("Kurşun kalem"), QStringLiteral("ADET"), 18, {}}, QStringLiteral("8"),
                proposedLinePrice(form == first.get() ? b.books : other, VoucherKind::Exit, kPencil, QStringLiteral("01"), 8));
            QCOMPARE(cell(form->linesGrid(), 0, VoucherLineGrid::Price), QStringLiteral("2"));
        }
        click(*first, "saveButton");
        QCOMPARE(m_dialogs.texts(), QStringList());
        click(*second, "saveButton");
        QVERIFY2(m_dialogs.texts().join(QString()).contains(QStringLiteral("Evrak No Kullanılmış!")),
                 qPrintable(m_dialogs.texts().join('|')));
        QCOMPARE(second->modeCaption(), QStringLiteral("Yeni"));
        m_dialogs.clear();
        child<QLineEdit>(*second, "numberEdit")->setText(QStringLiteral("0000002"));
        click(*second, "saveButton");
        QCOMPARE(m_dialogs.texts(), QStringList());

        QCOMPARE(b.number(QStringLiteral("SELECT FIYAT FROM STOKHAREKET WHERE DURUM = 'CIKIS' AND FISNO = '0000001'")), 2.0);
        QCOMPARE(b.number(QStringLiteral("SELECT FIYAT FROM STOKHAREKET WHERE DURUM = 'CIKIS' AND FISNO = '0000002'")),
                 (2 * 2.0 + 6 * 3.0) / 8);
        QCOMPARE(child<QTableWidget>(*second, "viewGrid")->item(0, 5)->text(), QStringLiteral("2,75"));
        QCOMPARE(b.consumed(0), 10.0);
        QCOMPARE(b.consumed(1), 6.0);
        QCOMPARE(b.number(QStringLiteral("SELECT SUM(ADET) FROM CIKISLOT")), 16.0);
        QCOMPARE(StockBalance(b.books).of(QStringLiteral("01"), kPencil), 14.0);
    }

    // Lines copied from a stored voucher overwrite rows 1..n, each marked and computed; the rows after
    // them stay; the current row is the last copied. In viewing nothing is taken.
    void copiedLinesOverwriteTheFirstRows()
    {
        Books b;
        const tkullanici user = clerk();
        auto form = shown(new ExitVoucherForm(b.books, user));
        QAction *copy = form->findChild<QAction *>(QStringLiteral("copyFromEntryListAction"));
        QVERIFY(copy);
        QCOMPARE(copy->text(), QStringLiteral("Giriş Fişleri Listesi (Fiş seçerek içerik doldurma)"));
        VoucherLine pencil = voucherLine(kPencil, 4, 2.5, 18);
        pencil.stockName = QStringLiteral("Kurşun kalem");
        pencil.vatAmount = pencil.amount = 0; // what the grid computes, not what came
        VoucherLine needle = voucherLine(QStringLiteral("1500102"), 2, 3, 8);
        form->takeCopiedLines({pencil, needle}); // viewing: nothing happens
        QCOMPARE(cell(form->linesGrid(), 0, VoucherLineGrid::Code), QString());

        form->startNew();
        fillHeader(*form);
        VoucherLineGrid *grid = form->linesGrid();
        for (int r = 0; r < 3; ++r)
            grid->putStock(r, {QStringLiteral("1500102"), QStringLiteral("İğne"), QStringLiteral("PAKET"), 8, {}}, QStringLiteral("1"),
                           1.0);
        form->takeCopiedLines({pencil, needle});
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Marker), QStringLiteral("+"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Code), kPencil);
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Name), QStringLiteral("Kurşun kalem"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Amount), QStringLiteral("10,00"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::VatAmount), QStringLiteral("1,80"));
        QCOMPARE(cell(grid, 1, VoucherLineGrid::Quantity), QStringLiteral("2"));
        QCOMPARE(cell(grid, 1, VoucherLineGrid::Amount), QStringLiteral("6,00"));
        QCOMPARE(cell(grid, 2, VoucherLineGrid::Name), QStringLiteral("İğne")); // kept
        QCOMPARE(cell(grid, 3, VoucherLineGrid::Code), QString());
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(child<QLineEdit>(*form, "amountEdit")->text(), QStringLiteral("17,00"));

        click(*form, "saveButton");
        QCOMPARE(m_dialogs.texts(), QStringList());
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE DURUM = 'CIKIS'")), 3);
    }

    // F5 in the main window opens the form on a new voucher.
    void f5OpensANewExitVoucher()
    {
        SignedInWindow w(Rights::all());
        QVERIFY(w.button(Command::NewIssueVoucher)->isEnabled());
        QString caption;
        QString number;
        whenModal<ExitVoucherForm>([&](ExitVoucherForm &form) {
            caption = form.modeCaption();
            number = child<QLineEdit>(form, "numberEdit")->text();
            form.cancel();
        });
        m_dialogs.answer(1); // "Evet" to dropping the new voucher
        QTest::keyClick(w.window.get(), Qt::Key_F5);
        QCOMPARE(caption, QStringLiteral("Yeni"));
        QCOMPARE(number, QStringLiteral("0000001"));
    }

    // "Ö&n İzleme" offers the exit TİF's layouts.
    void printsTheExitVoucher()
    {
        Books b;
        const tkullanici user = clerk();
        const int id = savedExit(b.books, 3);
        auto form = shown(new ExitVoucherForm(b.books, user));
        form->showVoucher(id);
        QString key;
        ModalHandler<OutputChoiceDialog> choice([&key](OutputChoiceDialog &dialog) {
            key = child<QLabel>(dialog, "reportKeyLabel")->text();
            dialog.reject();
        });
        click(*form, "printButton");
        QCOMPARE(key, QStringLiteral("STOKCIKISFIS"));
    }

    // Bad input is told in Turkish; nothing is written, the form stays in "Yeni" with what was typed.
    void badInputs_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message"); // a part of what is said
        QTest::newRow("receiving depot = issuing depot") << "to:Merkez Ambarı" << VoucherStore::sameDepotMessage();
        QTest::newRow("no issuing depot") << "clear:issuingDepotLookup"
                                          << "-Çıkış Depo Seçin";
        QTest::newRow("no delivering person") << "clear:delivererLookup"
                                              << "-Teslim Eden Seçin";
        QTest::newRow("no kind") << "clear:kindCombo"
                                 << "-İşlem Tipi Seçin";
        QTest::newRow("letters in the quantity") << "quantity:3a"
                                                 << "Adet alanına sayı girin";
        QTest::newRow("quantity 0") << "quantity:0"
                                    << "Adet sıfırdan büyük olmalı";
        QTest::newRow("unknown stock code") << "code:999.99"
                                            << "\"999.99\" kodlu stok kartı yok";
        QTest::newRow("number taken meanwhile") << "taken"
                                                << "Evrak No Kullanılmış!";
    }
    void badInputs()
    {
        QFETCH(QString, input);
        QFETCH(QString, message);
        Books b;
        const tkullanici user = clerk();
        auto form = shown(new ExitVoucherForm(b.books, user));
        form->startNew();
        fillHeader(*form);
        VoucherLineGrid *grid = form->linesGrid();
        grid->putStock(0, {kPencil, QStringLiteral("Kurşun kalem"), QStringLiteral("ADET"), 18, {}}, QStringLiteral("4"), 2.5);

        const QString kind = input.section(QLatin1Char(':'), 0, 0);
        const QString value = input.section(QLatin1Char(':'), 1);
        if (kind == QLatin1String("quantity")) {
            typeIntoCell(*form, 0, VoucherLineGrid::Quantity, value);
        } else if (kind == QLatin1String("code")) {
            typeIntoCell(*form, 1, VoucherLineGrid::Code, value);
            grid->markRow(1);
        } else if (kind == QLatin1String("clear")) {
            child<QComboBox>(*form, value.toLatin1().constData())->setCurrentIndex(0);
        } else if (kind == QLatin1String("to")) {
            child<QComboBox>(*form, "receivingDepotLookup")->setCurrentText(value);
        } else if (kind == QLatin1String("taken")) {
            b.books.exec(QStringLiteral("INSERT INTO CSTOKFIS (FISNO, DURUM) VALUES ('0000001', 'CIKIS')")); // another workstation
        }
        m_dialogs.clear();
        click(*form, "saveButton");
        QVERIFY2(m_dialogs.texts().join(QString()).contains(message), qPrintable(m_dialogs.texts().join('|')));
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE DURUM = 'CIKIS'")), 0);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM CSTOKFIS")), kind == QLatin1String("taken") ? 1 : 0);
        QCOMPARE(b.number(QStringLiteral("SELECT SUM(E_CIKAN) FROM STOKHAREKET")), 0.0);
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Name), QStringLiteral("Kurşun kalem"));
        if (kind == QLatin1String("to"))
            QCOMPARE(focusedField(*form), QStringLiteral("receivingDepotLookup"));
        else if (kind == QLatin1String("quantity"))
            QCOMPARE(cell(grid, 0, VoucherLineGrid::Quantity), value);
        else if (kind == QLatin1String("code"))
            QCOMPARE(cell(grid, 1, VoucherLineGrid::Code), value);
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestExitVoucherForm)
#include "test_exitvoucherform.moc"
