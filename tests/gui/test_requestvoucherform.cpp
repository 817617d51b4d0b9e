// The request voucher form on a real company database: a request typed from the keyboard through the
// form's own stock panel and saved, a request copied from a saved exit and printed, a correction under
// a new number, deletion and line deletion with and without the right to delete, and the bad inputs a
// clerk may type — each told in Turkish, with nothing written and nothing lost.

#include "core/db/connection.h"
#include "core/vouchers/voucherstore.h"
#include "dialogsfixture.h"
#include "gui/vouchers/requestvoucherform.h"
#include "gui/vouchers/stockpanel.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridparts.h"
#include "masterdatatest.h"
#include "vouchertest.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

const int kYear = QDate::currentDate().year();

struct Books : VoucherBooks {
    Books()
    {
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, MUHASEBEKODU, BIRIM, KDVORAN, BARKOD) VALUES "
                                  "('1500103', 'Çay', '150.01', 'KG', 8, '8690003')"));
    }
    QString text(const QString &sql) { return books.scalar(sql).toString().replace(QStringLiteral(".0|"), QStringLiteral("|")); }
};

// A header a save accepts, set straight into the fields.
void fillHeader(RequestVoucherForm &form)
{
    for (auto [name, text] : {std::pair{"unitLookup", "Yan Ambar"}, {"recorderLookup", "Ayşe Yılmaz"}, {"unitHeadLookup", "Bülent Işık"}})
        child<QComboBox>(form, name)->setCurrentText(QString::fromUtf8(text));
}

VoucherLine line(const char *code, double quantity, double price = 0)
{
    static const QHash<QString, QString> units{{"1500101", "ADET"}, {"1500102", "PAKET"}, {"1500103", "KG"}};
    VoucherLine l;
    l.stockCode = QString::fromLatin1(code);
    l.unit = units.value(l.stockCode); // as the stock picker gives it
    l.quantity = quantity;
    l.price = price;
    hesapla(l);
    return l;
}

// An entry of every card into depot 01, and an exit of three lines (4, 1 and 2) from it; answers the
// exit's number.
QString savedExit(Connection &books)
{
    const VoucherStore entries(books, VoucherKind::Entry, Rights::all());
    Voucher in = entries.startNew();
    for (auto [column, value] : {std::pair{"ISLEMTIPI", QVariant("SATIN ALMA")},
                                 {"GDEPO", QVariant("01")},
                                 {"CARIKODU", QVariant("S001")},
                                 {"KAYITYET", QVariant(1)},
                                 {"KOMBASKAN", QVariant(2)}})
        in.setField(QString::fromLatin1(column), value);
    in.lines = {line("1500101", 10, 2), line("1500102", 10, 3), line("1500103", 10, 4)};
    entries.save(in);

    const VoucherStore exits(books, VoucherKind::Exit, Rights::all());
    Voucher out = exits.startNew();
    for (auto [column, value] :
         {std::pair{"ISLEMTIPI", QVariant("TÜKETİM")}, {"CDEPO", QVariant("01")}, {"TESLIMEDEN", QVariant(3)}, {"KAYITYET", QVariant(1)}})
        out.setField(QString::fromUtf8(column), value);
    out.number = QStringLiteral("C-1");
    out.lines = {line("1500103", 4), line("1500101", 1), line("1500102", 2)};
    exits.save(out);
    return out.number;
}

// A saved request of two lines, answered as saved.
Voucher savedRequest(Connection &books)
{
    const VoucherStore requests(books, VoucherKind::Request, Rights::all());
    Voucher r = requests.startNew();
    r.setField(QStringLiteral("IDEPO"), QStringLiteral("02"));
    r.setField(QStringLiteral("KAYITYET"), 1);
    r.setField(QStringLiteral("BIRIMYON"), 2);
    VoucherLine pencils = line("1500101", 5);
    pencils.met = 5;
    VoucherLine needles = line("1500102", 3);
    needles.met = 1;
    r.lines = {pencils, needles};
    requests.save(r);
    return r;
}

} // namespace

class TestRequestVoucherForm : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:
    // A clerk types a request with the keyboard only: the header in Enter order, the stock chosen in
    // the form's own panel (Esc leaves it, F9 brings it back), the quantities in the grid; a met
    // quantity above the requested one is asked about and, confirmed, saved as typed.
    void requestTypedFromTheKeyboard()
    {
        Books b;
        const tkullanici user = clerk();
        auto form = shown(new RequestVoucherForm(b.books, user));
        form->startNew();
        QCOMPARE(form->windowTitle(), QStringLiteral("İstek Fişi İşlemleri"));
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(child<QLineEdit>(*form, "numberEdit")->text(), QStringLiteral("0000001"));
        QCOMPARE(QApplication::focusWidget(), child(*form, "dateEdit"));
        for (auto [name, caption] : {std::pair{"dateEdit", "Tarih"},
                                     {"numberEdit", "Fiş No"},
                                     {"unitLookup", "İstek Yapan Birim"},
                                     {"recorderLookup", "Kayıt Yetkilisi"},
                                     {"unitHeadLookup", "Birim Yönetici"}})
            QCOMPARE(child(*form, name)->accessibleName(), QString::fromUtf8(caption));
        VoucherLineGrid *grid = form->linesGrid();
        QStringList shownCaptions;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                shownCaptions << grid->horizontalHeaderItem(c)->text();
        QCOMPARE(shownCaptions, (QStringList{"-", "Stok Kodu", "Açıklama", "Birim", "İstek Adeti", "Karşılanan"}));
        // No prices, so no totals: the footer holds the buttons, "Kaydet" right after "Yeni Fiş".
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("totalsPanel")));
        QStringList buttons;
        for (QPushButton *button : child(*form, "footerPanel")->findChildren<QPushButton *>())
            buttons << button->objectName();
        QCOMPARE(buttons,
                 (QStringList{"newButton", "saveButton", "editButton", "deleteLineButton", "importLinesButton", "cancelButton",
                              "printButton", "closeButton"}));

        typeFocused(QStringLiteral("05.03.%1").arg(kYear));
        const QList<std::pair<const char *, QString>> walk{{"numberEdit", {}},
                                                           {"unitLookup", QStringLiteral("Y")},
                                                           {"recorderLookup", QStringLiteral("A")},
                                                           {"unitHeadLookup", QStringLiteral("B")}};
        for (const auto &[name, typed] : walk) {
            pressFocused(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
            typeFocused(typed);
        }
        QCOMPARE(child<QLineEdit>(*form, "recorderTitleEdit")->text(), QStringLiteral("Ambar Memuru"));
        QCOMPARE(child<QLineEdit>(*form, "unitHeadTitleEdit")->text(), QStringLiteral("Müdür"));

        // Enter from the unit head reaches the grid's first empty code cell: the stock panel comes.
        pressFocused(Qt::Key_Return);
        StockPanel *panel = form->stockPanel();
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(QApplication::focusWidget(), panel->grid()->view());
        pressFocused(Qt::Key_Escape); // leaves the panel, not the form
        QVERIFY(!panel->isVisible());
        QVERIFY(form->isVisible());
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentColumn(), int(VoucherLineGrid::Quantity));
        {
            const QSignalBlocker quiet(grid);
            grid->setCurrentCell(0, VoucherLineGrid::Code);
        }
        pressFocused(Qt::Key_F9);
        QTRY_VERIFY(panel->isVisible());
        // Names in Turkish order: Çay, İğne, Kurşun kalem; the second is chosen with Enter.
        QCOMPARE(panel->grid()->value(panel->grid()->currentRow(), QStringLiteral("STOKADI")).toString(), QStringLiteral("Çay"));
        pressFocused(Qt::Key_Down);
        pressFocused(Qt::Key_Return);
        QVERIFY(!panel->isVisible());
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Marker), QStringLiteral("+"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Code), QStringLiteral("1500102"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Name), QStringLiteral("İğne"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Unit), QStringLiteral("PAKET"));
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Quantity), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentColumn(), int(VoucherLineGrid::Quantity));

        typeFocused(QStringLiteral("5"));
        pressFocused(Qt::Key_Return); // on to "Karşılanan"
        QCOMPARE(grid->currentColumn(), int(VoucherLineGrid::Met));
        typeFocused(QStringLiteral("6"));
        pressFocused(Qt::Key_Return); // from the last column to the next row's code: the panel again
        QCOMPARE(grid->currentRow(), 1);
        QTRY_VERIFY(panel->isVisible());
        panel->dismiss();
        typeIntoCell(*form, 1, VoucherLineGrid::Code, QStringLiteral("150.01.01")); // typed dotted: the card fills the row
        QCOMPARE(cell(grid, 1, VoucherLineGrid::Name), QStringLiteral("Kurşun kalem"));
        QCOMPARE(cell(grid, 1, VoucherLineGrid::Quantity), QStringLiteral("1"));
        QCOMPARE(m_dialogs.texts(), QStringList());

        m_dialogs.answer(1); // "Evet": 6 met of 5 requested is right
        click(*form, "saveButton");
        QCOMPARE(m_dialogs.texts(),
                 QStringList{QStringLiteral("1. satırda (İğne) karşılanan adet (6) istenenden (5) fazla.\nYine de kaydedilsin mi?")});
        QCOMPARE(form->modeCaption(), QString());
        QVERIFY(child(*form, "viewGrid")->isVisible());
        QCOMPARE(child<QTableWidget>(*form, "viewGrid")->rowCount(), 2);
        QCOMPARE(b.text(QStringLiteral("SELECT FISNO || '|' || IDEPO || '|' || KAYITYET || '|' || BIRIMYON FROM ISTEKFIS")),
                 QStringLiteral("0000001|02|1|2"));
        QCOMPARE(b.books.scalar(QStringLiteral("SELECT TARIH FROM ISTEKFIS")).toDate(), QDate(kYear, 3, 5));
        QCOMPARE(b.text(QStringLiteral("SELECT STOKKODU || '|' || BIRIM || '|' || ISTENENADET || '|' || KARSILANAN || '|' || DEPO "
                                       "|| '|' || FISNO FROM ISTEKHAREKET ORDER BY ID")),
                 QStringLiteral("1500102|PAKET|5|6|02|0000001"));
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM ISTEKHAREKET")), 2);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")), 0); // a request moves no stock
    }

    // A request copied from an exit of three lines (4, 1, 2) gets those quantities as requested and
    // met; the grid's later rows keep what they held. Printed, the İstek Belgesi is offered; once the
    // print closes the form is ready for the next request, with the last one's signatories.
    void requestCopiedFromAnExit()
    {
        Books b;
        const tkullanici user = clerk();
        const QString exitNumber = savedExit(b.books);
        auto form = shown(new RequestVoucherForm(b.books, user));
        QVERIFY(form->findChild<QAction *>(QStringLiteral("copyFromEntryListAction")));
        QVERIFY(form->findChild<QAction *>(QStringLiteral("copyFromExitListAction")));
        form->startNew();
        fillHeader(*form);
        VoucherLineGrid *grid = form->linesGrid();
        for (int row : {0, 3})
            grid->putStock(row, {QStringLiteral("1500101"), QStringLiteral("Kurşun kalem"), QStringLiteral("ADET"), 18, {}},
                           QStringLiteral("9"), std::nullopt);

        form->takeCopiedLines(VoucherStore(b.books, VoucherKind::Exit, user.rights()).loadByNumber(exitNumber).lines);
        const QStringList expected{"1500103|Çay|KG|4|4", "1500101|Kurşun kalem|ADET|1|1", "1500102|İğne|PAKET|2|2",
                                   "1500101|Kurşun kalem|ADET|9|"};
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(QStringList({cell(grid, row, VoucherLineGrid::Code), cell(grid, row, VoucherLineGrid::Name),
                                  cell(grid, row, VoucherLineGrid::Unit), cell(grid, row, VoucherLineGrid::Quantity),
                                  cell(grid, row, VoucherLineGrid::Met)})
                         .join('|'),
                     expected.at(row));

        click(*form, "saveButton");
        QCOMPARE(m_dialogs.texts(), QStringList());
        QStringList stored;
        QSqlQuery rows = b.books.exec(QStringLiteral("SELECT STOKKODU, ISTENENADET, KARSILANAN FROM ISTEKHAREKET ORDER BY ID"));
        while (rows.next())
            stored << QStringLiteral("%1|%2|%3").arg(rows.value(0).toString()).arg(rows.value(1).toDouble()).arg(rows.value(2).toDouble());
        QCOMPARE(stored, (QStringList{"1500103|4|4", "1500101|1|1", "1500102|2|2", "1500101|9|0"}));

        QCOMPARE(pressPrint(*form, "printButton"), QStringLiteral("stokdepo::OutputChoiceDialog"));
        QCOMPARE(form->modeCaption(), QString());
        form->activateWindow(); // as the window system does once the print window closes
        QTRY_COMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        QCOMPARE(child<QLineEdit>(*form, "numberEdit")->text(), QStringLiteral("0000002"));
        QCOMPARE(child<QComboBox>(*form, "recorderLookup")->currentText(), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(child<QComboBox>(*form, "unitHeadLookup")->currentText(), QStringLiteral("Bülent Işık"));
        QCOMPARE(child<QComboBox>(*form, "unitLookup")->currentText(), QString());
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Code), QString());
    }

    // "Düzelt" under a new number: the lines stored under the old number go, the grid is written
    // under the new one, the header keeps its ID.
    void correctionUnderANewNumber()
    {
        Books b;
        const tkullanici user = clerk();
        const Voucher saved = savedRequest(b.books);
        auto form = shown(new RequestVoucherForm(b.books, user));
        form->showVoucher(saved.number);
        QCOMPARE(child<QTableWidget>(*form, "viewGrid")->rowCount(), 2);
        QCOMPARE(child<QTableWidget>(*form, "viewGrid")->item(1, 4)->text(), QStringLiteral("1"));
        click(*form, "editButton");
        QCOMPARE(form->modeCaption(), QStringLiteral("Düzeltme"));
        QCOMPARE(cell(form->linesGrid(), 1, VoucherLineGrid::Met), QStringLiteral("1"));
        typeInto(child<QLineEdit>(*form, "numberEdit"), QStringLiteral("B-2"));
        typeIntoCell(*form, 1, VoucherLineGrid::Met, QStringLiteral("3"));
        click(*form, "saveButton");
        QCOMPARE(m_dialogs.texts(), QStringList());
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM ISTEKHAREKET WHERE FISNO = ?"), {saved.number}), 0);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM ISTEKHAREKET WHERE FISNO = 'B-2'")), 2);
        QCOMPARE(b.count(QStringLiteral("SELECT ID FROM ISTEKFIS WHERE FISNO = 'B-2'")), saved.id);
        QCOMPARE(b.books.scalar(QStringLiteral("SELECT SUM(KARSILANAN) FROM ISTEKHAREKET")).toDouble(), 8.0);
    }

    // Deleting a saved request needs no right; deleting a line from the grid needs the right to delete.
    void deletionRights_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("lineDeleted");
        QTest::newRow("a clerk") << "ekle,sil,duzelt" << true;
        QTest::newRow("no right to delete") << "ekle,duzelt" << false;
    }
    void deletionRights()
    {
        QFETCH(QString, rights);
        QFETCH(bool, lineDeleted);
        Books b;
        const tkullanici user = userWith(Rights::parse(rights));
        const Voucher saved = savedRequest(b.books);
        {
            auto form = shown(new RequestVoucherForm(b.books, user));
            form->showVoucher(saved.id);
            m_dialogs.answer(1); // "Evet"
            form->removeVoucher();
            QCOMPARE(m_dialogs.texts(), (QStringList{"Kayıt Silmek\nKaydı Silmek İstiyormusunuz", "Evrak Silindi"}));
            QVERIFY(!form->isVisible());
            QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM ISTEKFIS")), 0);
            QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM ISTEKHAREKET")), 0);
        }
        m_dialogs.clear();
        auto form = shown(new RequestVoucherForm(b.books, user));
        form->startNew();
        VoucherLineGrid *grid = form->linesGrid();
        grid->putStock(0, {QStringLiteral("1500101"), QStringLiteral("Kurşun kalem"), QStringLiteral("ADET"), 18, {}}, QStringLiteral("2"),
                       std::nullopt);
        grid->putStock(1, {QStringLiteral("1500102"), QStringLiteral("İğne"), QStringLiteral("PAKET"), 8, {}}, QStringLiteral("3"),
                       std::nullopt);
        grid->setCurrentCell(0, VoucherLineGrid::Quantity);
        click(*form, "deleteLineButton");
        QCOMPARE(cell(grid, 0, VoucherLineGrid::Name), lineDeleted ? QStringLiteral("İğne") : QStringLiteral("Kurşun kalem"));
        QCOMPARE(m_dialogs.texts(), QStringList());
    }

    // Each bad input is told in Turkish; the save writes nothing and the form keeps what was typed.
    void badInputs_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message"); // a part of what is said
        QTest::newRow("letters in the quantity requested") << "requested:3a"
                                                           << "İstek Adeti alanına sayı girin";
        QTest::newRow("quantity requested 0") << "requested:0"
                                              << "İstek Adeti sıfırdan büyük olmalı";
        QTest::newRow("negative quantity met") << "met:-1"
                                               << "Karşılanan eksi olamaz";
        QTest::newRow("met above requested, not confirmed") << "met:9"
                                                            << "karşılanan adet (9) istenenden (4) fazla";
        QTest::newRow("unknown stock code, no card added") << "code:999.99"
                                                           << "\"999.99\" kodlu stok kartı yok";
        QTest::newRow("no requesting unit") << "clear:unitLookup"
                                            << "-İstek Yapan Birimi Seçin";
        QTest::newRow("no recording officer") << "clear:recorderLookup"
                                              << "-Kayıt Yetkilisini Seçin";
        QTest::newRow("no unit head") << "clear:unitHeadLookup"
                                      << "-Birim Yöneticisi Seçin";
        QTest::newRow("no number") << "number:"
                                   << "-Fiş No Girin";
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
        auto form = shown(new RequestVoucherForm(b.books, user));
        form->startNew();
        fillHeader(*form);
        VoucherLineGrid *grid = form->linesGrid();
        grid->putStock(0, {QStringLiteral("1500101"), QStringLiteral("Kurşun kalem"), QStringLiteral("ADET"), 18, {}}, QStringLiteral("4"),
                       std::nullopt);

        const QString kind = input.section(QLatin1Char(':'), 0, 0);
        const QString value = input.section(QLatin1Char(':'), 1);
        int keptColumn = -1; // the cell that must still show `value` afterwards
        if (kind == QLatin1String("requested") || kind == QLatin1String("met")) {
            keptColumn = kind == QLatin1String("requested") ? VoucherLineGrid::Quantity : VoucherLineGrid::Met;
            typeIntoCell(*form, 0, keptColumn, value);
        } else if (kind == QLatin1String("code")) {
            keptColumn = VoucherLineGrid::Code;
            m_dialogs.answer(false); // "Hayır" to adding a stock card
            typeIntoCell(*form, 0, keptColumn, value);
            QCOMPARE(m_dialogs.texts(QStringLiteral("yesNo")), QStringList{"Seçtiğiniz Stok Kodu Bulunamadı. Eklensinmi?"});
        } else if (kind == QLatin1String("clear")) {
            child<QComboBox>(*form, value.toLatin1().constData())->setCurrentIndex(0);
        } else if (kind == QLatin1String("number")) {
            child<QLineEdit>(*form, "numberEdit")->clear();
        } else if (kind == QLatin1String("date")) {
            typeInto(child<QDateEdit>(*form, "dateEdit"), value);
        } else if (kind == QLatin1String("taken")) {
            b.books.exec(QStringLiteral("INSERT INTO ISTEKFIS (FISNO) VALUES ('0000001')")); // another workstation
        }
        m_dialogs.clear();
        m_dialogs.answer(2); // "Hayır" to any question
        click(*form, "saveButton");
        QVERIFY2(m_dialogs.texts().join(QString()).contains(message), qPrintable(m_dialogs.texts().join('|')));
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM ISTEKHAREKET")), 0);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM ISTEKFIS")), kind == QLatin1String("taken") ? 1 : 0);
        QCOMPARE(form->modeCaption(), QStringLiteral("Yeni"));
        if (keptColumn >= 0) {
            QCOMPARE(cell(grid, 0, keptColumn), value);
            QCOMPARE(grid->currentRow(), 0);
            QCOMPARE(grid->currentColumn(), keptColumn);
        } else if (kind == QLatin1String("date")) {
            QCOMPARE(child<QDateEdit>(*form, "dateEdit")->text(), value);
        }
        if (kind != QLatin1String("code"))
            QCOMPARE(cell(grid, 0, VoucherLineGrid::Name), QStringLiteral("Kurşun kalem"));
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestRequestVoucherForm)
#include "test_requestvoucherform.moc"
