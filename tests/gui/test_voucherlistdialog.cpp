// The voucher lists on a real company database: the month tabs read their month of the books'
// year, "Tümü" and "&Tüm Liste" list everything, a month with no vouchers is an empty list; "Göster"
// and "F2 Yeni Fiş" open the voucher form (F2 only with the right to create); the layout is kept only
// with the right to change; and in transfer mode the list hands the picked voucher's lines back.

#include "core/company/defaultlayouts.h"
#include "core/settings/apppaths.h"
#include "core/vouchers/voucherlist.h"
#include "core/vouchers/voucherstore.h"
#include "dialogsfixture.h"
#include "gui/reports/outputchoicedialog.h"
#include "gui/vouchers/entryvoucherform.h"
#include "gui/vouchers/exitvoucherform.h"
#include "gui/vouchers/requestvoucherform.h"
#include "gui/vouchers/voucherforms.h"
#include "gui/vouchers/voucherlinegrid.h"
#include "gui/vouchers/voucherlistdialog.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/gridparts.h"
#include "masterdatatest.h"
#include "shellfixture.h"
#include "support/voucherlines.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTabBar>
#include <QTemporaryDir>

using namespace stokdepo;
using namespace stokdepo::testing;

Q_DECLARE_METATYPE(stokdepo::VoucherKind)

namespace {

const int kYear = 2024; // the books' year: not this calendar year, and a leap year

struct Books {
    TestCompany company;
    QTemporaryDir folder;
    Connection &books = company.books();

    Books()
    {
        AppPaths::setProgramFolder(folder.path());
        AppPaths::setWorkingFolder(folder.path());
        books.exec(QStringLiteral("INSERT INTO SIRKET (YILI, KURUMUNVANI) VALUES (?, 'Deneme Kurumu')"), {QString::number(kYear)});
        books.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez Ambarı')"));
        books.exec(QStringLiteral("INSERT INTO SATICI (KODU, UNVANI) VALUES ('S001', 'Kırtasiye Ticaret')"));
        books.exec(
            QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (1, 'Ayşe Yılmaz', 'Ambar Memuru'), (2, 'Bülent Işık', 'Müdür')"));
        books.exec(
            QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, MUHASEBEKODU, BIRIM, KDVORAN) VALUES "
                           "('150010101', 'Kurşun kalem', '150.01.01', 'ADET', 20), ('150010102', 'İğne', '150.01.01', 'PAKET', 10)"));
    }
    ~Books()
    {
        AppPaths::setProgramFolder(QString());
        AppPaths::setWorkingFolder(QString());
    }

    void save(VoucherKind kind, const QString &number, const QDate &date, const std::vector<VoucherLine> &lines)
    {
        const VoucherStore store(books, kind, Rights::all());
        Voucher v = store.startNew();
        v.number = number;
        v.setField(QStringLiteral("TARIH"), date);
        v.setField(QStringLiteral("KAYITYET"), 1);
        if (kind == VoucherKind::Entry) {
            v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("SATIN ALMA"));
            v.setField(QStringLiteral("GDEPO"), QStringLiteral("01"));
            v.setField(QStringLiteral("CARIKODU"), QStringLiteral("S001"));
            v.setField(QStringLiteral("KOMBASKAN"), 2);
        } else if (kind == VoucherKind::Exit) {
            v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("CIKIS"));
            v.setField(QStringLiteral("CDEPO"), QStringLiteral("01"));
            v.setField(QStringLiteral("TESLIMEDEN"), 1);
        } else {
            v.setField(QStringLiteral("IDEPO"), QStringLiteral("01"));
            v.setField(QStringLiteral("BIRIMYON"), 2);
        }
        v.lines = lines;
        store.save(v);
    }

    // Vouchers of `kind` in January, March (two) and, the year before, in March.
    void fill(VoucherKind kind)
    {
        if (kind == VoucherKind::Exit) // something to issue
            save(VoucherKind::Entry, QStringLiteral("G1"), QDate(kYear - 1, 1, 2), {voucherLine(QStringLiteral("150010101"), 100, 2)});
        const std::vector<VoucherLine> one{voucherLine(QStringLiteral("150010101"), 2, 3)};
        save(kind, QStringLiteral("0000001"), QDate(kYear, 1, 31), one);
        save(kind, QStringLiteral("0000002"), QDate(kYear, 3, 1), one);
        save(kind, QStringLiteral("0000003"), QDate(kYear, 3, 31), one);
        save(kind, QStringLiteral("0000004"), QDate(kYear - 1, 3, 15), one);
    }
};

QStringList numbersShown(const DataGrid &grid)
{
    QStringList numbers;
    for (const int row : grid.rowsUserSees())
        numbers << grid.value(row, QStringLiteral("FISNO")).toString();
    return numbers;
}

QTabBar *tabsOf(const VoucherListDialog &list) { return child<QTabBar>(list, "monthTabs"); }

} // namespace

class TestVoucherListDialog : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:
    // The list opens on this month of the books' year; a tab reads its month, "Tümü" all; "&Tüm
    // Liste" lists all while the month stays selected; a month without vouchers is an empty list.
    void monthTabs_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::newRow("entry") << VoucherKind::Entry;
        QTest::newRow("exit") << VoucherKind::Exit;
    }
    void monthTabs()
    {
        QFETCH(VoucherKind, kind);
        Books b;
        b.fill(kind);
        const tkullanici user = clerk();
        auto list = shown(new VoucherListDialog(b.books, user, kind));
        QTabBar *tabs = tabsOf(*list);
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 13);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Tümü"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("MART"));
        QCOMPARE(tabs->tabText(12), QStringLiteral("ARALIK"));
        const int thisMonth = QDate::currentDate().month();
        QCOMPARE(list->selectedTab(), thisMonth);
        QCOMPARE(list->period()->first, QDate(kYear, thisMonth, 1));

        tabs->setCurrentIndex(3); // a click on "MART"
        QCOMPARE(numbersShown(*list->grid()), (QStringList{"0000002", "0000003"}));
        QCOMPARE(list->grid()->summaryText(QStringLiteral("TARIH")).contains(QLatin1String("2")), true);
        tabs->setCurrentIndex(2); // February: no voucher
        QVERIFY(numbersShown(*list->grid()).isEmpty());
        tabs->setCurrentIndex(0);
        QCOMPARE(numbersShown(*list->grid()), (QStringList{"0000004", "0000001", "0000002", "0000003"}));
        QVERIFY(!list->period());

        tabs->setCurrentIndex(3);
        list->grid()->setFilterRowText(QStringLiteral("FISNO"), QStringLiteral("0000003"));
        QCOMPARE(numbersShown(*list->grid()), QStringList{"0000003"});
        list->grid()->setFilterRowText(QStringLiteral("FISNO"), QStringLiteral("9999")); // a filter no voucher passes
        QVERIFY(numbersShown(*list->grid()).isEmpty());
        list->grid()->setFilterRowText(QStringLiteral("FISNO"), QStringLiteral("0000003"));
        click(*list, "allButton");
        QCOMPARE(list->selectedTab(), 3);
        QCOMPARE(numbersShown(*list->grid()).size(), 4); // the filter is cleared as well
        QVERIFY(m_dialogs.shown().isEmpty());            // and nothing was said
    }

    // F2, F4 and F6 of the main window open the request, entry and exit lists.
    void functionKeysOpenTheLists_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("F2") << int(Qt::Key_F2) << VoucherKind::Request << QStringLiteral("İstek Fişi Listesi");
        QTest::newRow("F4") << int(Qt::Key_F4) << VoucherKind::Entry << QStringLiteral("Giriş Stok Fiş Listesi");
        QTest::newRow("F6") << int(Qt::Key_F6) << VoucherKind::Exit << QStringLiteral("Çıkış Stok Fiş Listesi");
    }
    void functionKeysOpenTheLists()
    {
        QFETCH(int, key);
        QFETCH(VoucherKind, kind);
        QFETCH(QString, caption);
        SignedInWindow w(Rights{});
        std::optional<VoucherKind> opened;
        QString title;
        whenModal<VoucherListDialog>([&](VoucherListDialog &list) {
            opened = list.kind();
            title = list.windowTitle();
            QVERIFY(!list.transferMode());
            list.reject();
        });
        QTest::keyClick(w.window.get(), Qt::Key(key));
        QTRY_VERIFY(opened.has_value());
        QCOMPARE(*opened, kind);
        QCOMPARE(title, caption);
    }

    // "Excel Gönder" writes the rows shown to the file chosen.
    void exportWritesTheRowsShown()
    {
        Books b;
        b.fill(VoucherKind::Entry);
        const tkullanici user = clerk();
        auto list = shown(new VoucherListDialog(b.books, user, VoucherKind::Entry));
        list->selectTab(3);
        const QString path = QDir(b.folder.path()).filePath(QStringLiteral("mart.xlsx"));
        m_dialogs.answer(path);
        click(*list, "exportButton");
        QVERIFY(QFile::exists(path));
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList{exportedMessage(path)});
    }

    // The request list has no tabs: it lists every request.
    void requestListListsAll()
    {
        Books b;
        b.fill(VoucherKind::Request);
        const tkullanici user = clerk();
        auto list = shown(new VoucherListDialog(b.books, user, VoucherKind::Request));
        QVERIFY(!tabsOf(*list));
        QCOMPARE(list->windowTitle(), QStringLiteral("İstek Fişi Listesi"));
        QCOMPARE(numbersShown(*list->grid()).size(), 4);
        QCOMPARE(list->grid()->caption(QStringLiteral("DEPOADI")).isEmpty(), false);
        QVERIFY(!list->findChild<QAction *>(QStringLiteral("saveLayoutAction")));
    }

    // "Göster" opens the current voucher in its form; "F2 Yeni Fiş" a new one, and only with the
    // right to create; on an empty list "Göster" opens nothing.
    void showAndNewOpenTheVoucherForm()
    {
        Books b;
        b.fill(VoucherKind::Entry);
        const tkullanici user = clerk();
        auto list = shown(new VoucherListDialog(b.books, user, VoucherKind::Entry));
        list->selectTab(3);
        QVERIFY(list->grid()->locate(QStringLiteral("FISNO"), QStringLiteral("0000003")));
        QString opened;
        {
            ModalHandler<EntryVoucherForm> form([&opened](EntryVoucherForm &f) {
                opened = f.voucher().number + QLatin1Char('/') + f.modeCaption();
                f.close();
            });
            click(*list, "showButton");
            QCOMPARE(form.count(), 1);
        }
        QCOMPARE(opened, QStringLiteral("0000003/"));
        {
            ModalHandler<EntryVoucherForm> form([&opened](EntryVoucherForm &f) {
                opened = f.voucher().number + QLatin1Char('/') + f.modeCaption();
                f.cancel();
            });
            m_dialogs.answer(1); // "İptal" asks whether to leave the new voucher
            list->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(list.get()));
            QTest::keyClick(list->grid()->view(), Qt::Key_F2); // from the grid, as a clerk presses it
            QApplication::processEvents();
            QCOMPARE(form.count(), 1);
        }
        QCOMPARE(opened, QStringLiteral("0000005/Yeni"));

        const tkullanici reader = userWith(Rights{});
        auto readOnly = shown(new VoucherListDialog(b.books, reader, VoucherKind::Entry));
        {
            ModalHandler<EntryVoucherForm> form([](EntryVoucherForm &f) { f.close(); });
            QTest::keyClick(readOnly->grid()->view(), Qt::Key_F2);
            click(*readOnly, "newButton");
            QApplication::processEvents();
            QCOMPARE(form.count(), 0);
        }
        readOnly->selectTab(2); // February: empty
        {
            ModalHandler<EntryVoucherForm> form([](EntryVoucherForm &f) { f.close(); });
            click(*readOnly, "showButton");
            QCOMPARE(form.count(), 0);
        }
        QVERIFY(m_dialogs.texts(QStringLiteral("error")).isEmpty());

        // A voucher another workstation deleted meanwhile is told, and no form opens.
        readOnly->selectTab(3);
        QVERIFY(readOnly->grid()->locate(QStringLiteral("FISNO"), QStringLiteral("0000002")));
        VoucherStore(b.books, VoucherKind::Entry, Rights::all())
            .remove(VoucherStore(b.books, VoucherKind::Entry, Rights{}).loadByNumber(QStringLiteral("0000002")));
        {
            ModalHandler<EntryVoucherForm> form([](EntryVoucherForm &f) { f.close(); });
            click(*readOnly, "showButton");
            QCOMPARE(form.count(), 0);
        }
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")), QStringList{storedVoucherGoneMessage(QStringLiteral("0000002"))});
        QVERIFY(!readOnly->grid()->locate(QStringLiteral("FISNO"), QStringLiteral("0000002"))); // the list read again
    }

    // "Göster" on the exit and request lists opens their own forms on the voucher chosen.
    void showOpensTheFormOfTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("exit") << int(VoucherKind::Exit);
        QTest::newRow("request") << int(VoucherKind::Request);
    }
    void showOpensTheFormOfTheKind()
    {
        QFETCH(int, kind);
        Books b;
        b.fill(VoucherKind(kind));
        const tkullanici user = clerk();
        auto list = shown(new VoucherListDialog(b.books, user, VoucherKind(kind)));
        if (VoucherKind(kind) != VoucherKind::Request)
            list->selectTab(0);
        QVERIFY(!numbersShown(*list->grid()).isEmpty());
        const QString number = list->grid()->value(list->grid()->currentRow(), QStringLiteral("FISNO")).toString();
        QString shownNumber;
        const auto look = [&](VoucherForm &form) {
            shownNumber = form.voucher().number;
            form.close();
        };
        ModalHandler<ExitVoucherForm> exitForm(look);
        ModalHandler<RequestVoucherForm> requestForm(look);
        click(*list, "showButton");
        QCOMPARE(exitForm.count() + requestForm.count(), 1);
        QCOMPARE(shownNumber, number);
        QVERIFY(m_dialogs.texts(QStringLiteral("information")).isEmpty());
    }

    // "Listeyi Kaydet" keeps the column layout in the list's file, only with the right to change;
    // the next list of the kind opens with it.
    void layoutIsKeptWithTheRightToChange()
    {
        Books b;
        const QString file = QDir(b.folder.path()).filePath(VoucherListDialog::layoutFileOf(VoucherKind::Exit));
        QCOMPARE(VoucherListDialog::layoutFileOf(VoucherKind::Exit), QStringLiteral("CikisListe.grid"));
        QCOMPARE(VoucherListDialog::layoutFileOf(VoucherKind::Entry), QStringLiteral("GirisListe.grid"));
        const tkullanici reader = userWith(Rights::parse(QStringLiteral("ekle")));
        {
            auto list = shown(new VoucherListDialog(b.books, reader, VoucherKind::Exit));
            list->findChild<QAction *>(QStringLiteral("saveLayoutAction"))->trigger();
            QVERIFY(!QFile::exists(file));
        }
        const tkullanici user = clerk();
        {
            auto list = shown(new VoucherListDialog(b.books, user, VoucherKind::Exit));
            QCOMPARE(list->grid()->visibleFields().first(), QStringLiteral("TARIH"));
            list->grid()->view()->horizontalHeader()->moveSection(1, 0); // FISNO first
            list->findChild<QAction *>(QStringLiteral("saveLayoutAction"))->trigger();
            QVERIFY(QFile::exists(file));
        }
        auto again = shown(new VoucherListDialog(b.books, user, VoucherKind::Exit));
        QCOMPARE(again->grid()->visibleFields().first(), QStringLiteral("FISNO"));
    }

    // "&Yazdır Ön İzleme" offers the list's own layout over the rows shown.
    void printOffersTheListLayout()
    {
        Books b;
        b.fill(VoucherKind::Entry);
        reports::seedDefaultReportDefinitions(b.books);
        QVERIFY(reports::installMissingDefaultTemplates() > 0);
        const tkullanici user = clerk();
        auto list = shown(new VoucherListDialog(b.books, user, VoucherKind::Entry));
        list->selectTab(3);
        list->grid()->setFilterRowText(QStringLiteral("FISNO"), QStringLiteral("0000003"));
        QStringList offered;
        QString page;
        ModalHandler<OutputChoiceDialog> choice([&](OutputChoiceDialog &dialog) {
            offered = dialog.choices();
            page = dialog.renderLayout(dialog.selectedId());
            dialog.reject();
        });
        click(*list, "printButton");
        QCOMPARE(choice.count(), 1);
        QCOMPARE(offered, QStringList{QStringLiteral("7: Giriş Fişleri Listesi")});
        // The voucher the user sees with its line, the month and the filter; not the one filtered out.
        QVERIFY(page.contains(QStringLiteral("0000003")));
        QVERIFY(!page.contains(QStringLiteral("0000002")));
        QVERIFY(page.contains(QStringLiteral("Kurşun kalem")));
        QVERIFY(page.contains(QStringLiteral("150.01.01.01")));
        QVERIFY(page.contains(QStringLiteral("MART 2024")));

        // An empty month prints an empty list, not an error.
        list->selectTab(2);
        click(*list, "printButton");
        QCOMPARE(choice.count(), 2);
        QVERIFY(page.contains(QStringLiteral("Listede giriş fişi yok.")));
        QVERIFY(page.contains(QStringLiteral("ŞUBAT 2024")));
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // Transfer mode: new and show are gone, one transfer button copies the picked voucher's lines
    // and closes the list; closing the list copies nothing; an empty list transfers no line.
    void transferModeHandsBackThePickedLines_data()
    {
        QTest::addColumn<VoucherKind>("listed");
        QTest::addColumn<VoucherKind>("target");
        QTest::addColumn<QString>("button");
        QTest::newRow("entry into exit") << VoucherKind::Entry << VoucherKind::Exit << QStringLiteral("&Aktar");
        QTest::newRow("entry into request") << VoucherKind::Entry << VoucherKind::Request << QStringLiteral("İstek Fişine Aktar");
        QTest::newRow("exit into request") << VoucherKind::Exit << VoucherKind::Request << QStringLiteral("İstek Fişine Aktar");
    }
    void transferModeHandsBackThePickedLines()
    {
        QFETCH(VoucherKind, listed);
        QFETCH(VoucherKind, target);
        QFETCH(QString, button);
        Books b;
        b.fill(listed);
        b.save(listed, QStringLiteral("0000009"), QDate(kYear, 3, 31),
               {voucherLine(QStringLiteral("150010102"), 4, 5, 10), voucherLine(QStringLiteral("150010101"), 6, 2)});
        const tkullanici user = clerk();

        QString seen;
        whenModal<VoucherListDialog>([&](VoucherListDialog &list) {
            QVERIFY(list.transferMode());
            QVERIFY(!child(list, "newButton"));
            QVERIFY(!child(list, "showButton"));
            seen = child<QPushButton>(list, "transferButton")->text();
            list.selectTab(3);
            // Newest first: the latest day, and on it the voucher entered last, heads the list.
            QCOMPARE(list.grid()->currentValue(QStringLiteral("FISNO")).toString(), QStringLiteral("0000009"));
            click(list, "transferButton");
        });
        const std::optional<std::vector<VoucherLine>> lines = VoucherListDialog::pickLinesToCopy(nullptr, b.books, user, listed, target);
        QCOMPARE(seen, button);
        QVERIFY(lines);
        QCOMPARE(int(lines->size()), 2);
        QCOMPARE(lines->at(0).stockCode, QStringLiteral("150010102"));
        QCOMPARE(lines->at(0).stockName, QStringLiteral("İğne"));
        QCOMPARE(lines->at(0).quantity, 4.0);
        QCOMPARE(lines->at(1).quantity, 6.0);
        QCOMPARE(lines->at(1).met, target == VoucherKind::Request ? 6.0 : 0.0);
        if (listed == VoucherKind::Entry)
            QCOMPARE(lines->at(0).price, 5.0);

        whenModal<VoucherListDialog>([](VoucherListDialog &list) { click(list, "closeButton"); });
        QVERIFY(!VoucherListDialog::pickLinesToCopy(nullptr, b.books, user, listed, target));

        whenModal<VoucherListDialog>([](VoucherListDialog &list) {
            list.selectTab(2); // February: nothing to pick
            click(list, "transferButton");
        });
        const auto none = VoucherListDialog::pickLinesToCopy(nullptr, b.books, user, listed, target);
        QVERIFY(none);
        QVERIFY(none->empty());
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // The voucher forms' list commands open the list in transfer mode and take what it hands back.
    void formsTakeTheLinesTheirListHandsBack_data()
    {
        QTest::addColumn<VoucherKind>("listed");
        QTest::addColumn<VoucherKind>("target");
        QTest::addColumn<QString>("action");
        QTest::newRow("exit from entries") << VoucherKind::Entry << VoucherKind::Exit << QStringLiteral("copyFromEntryListAction");
        QTest::newRow("request from entries") << VoucherKind::Entry << VoucherKind::Request << QStringLiteral("copyFromEntryListAction");
        QTest::newRow("request from exits") << VoucherKind::Exit << VoucherKind::Request << QStringLiteral("copyFromExitListAction");
    }
    void formsTakeTheLinesTheirListHandsBack()
    {
        QFETCH(VoucherKind, listed);
        QFETCH(VoucherKind, target);
        QFETCH(QString, action);
        Books b;
        b.fill(listed);
        b.save(listed, QStringLiteral("0000009"), QDate(kYear, 3, 31),
               {voucherLine(QStringLiteral("150010102"), 4, 5, 10), voucherLine(QStringLiteral("150010101"), 6, 2)});
        const tkullanici user = clerk();
        std::unique_ptr<VoucherForm> form;
        if (target == VoucherKind::Exit)
            form = std::make_unique<ExitVoucherForm>(b.books, user);
        else
            form = std::make_unique<RequestVoucherForm>(b.books, user);
        form->show();
        form->startNew();
        bool transferMode = false;
        whenModal<VoucherListDialog>([&](VoucherListDialog &list) {
            transferMode = list.transferMode();
            list.selectTab(3);
            click(list, "transferButton");
        });
        form->findChild<QAction *>(action)->trigger();
        QVERIFY(transferMode);
        const std::vector<VoucherLine> lines = form->linesGrid()->lines();
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines.at(0).stockCode, QStringLiteral("150010102"));
        QCOMPARE(lines.at(1).quantity, 6.0);
        if (target == VoucherKind::Request)
            QCOMPARE(lines.at(1).met, 6.0);
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestVoucherListDialog)
#include "test_voucherlistdialog.moc"
