// The report form base and "Rapor Tasarlayıcı": the builder keeps a value its field cannot take
// (told, focus on it, dialog open), "Kapat" lists everything, a form lists through the builder,
// prints what its grid shows with the builder's conditions as the heading, and Esc closes it. The
// report forms themselves: F8's stock value with zero balances hidden, the depot tabs, a voucher
// list's lines under it, and "Detay Göster" of the stock list.

#include "core/db/connection.h"
#include "core/reports/dataset.h"
#include "dialogsfixture.h"
#include "gui/masterdata/stocklistdialog.h"
#include "gui/reports/filterbuilderdialog.h"
#include "gui/reports/listreportforms.h"
#include "gui/reports/reportform.h"
#include "gui/widgets/datagrid.h"
#include "guitest.h"
#include "shellfixture.h"

#include "core/auth/rights.h"
#include "core/reports/listreports.h"
#include "gui/widgets/dateedit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Three cards, two of them (1500101 and 1500103) at KDVORAN 18 and one at 8, so a filter on 18
// leaves two rows and a descending sort on STOKKODU puts 1500103 first.
void fillCards(Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, KDVORAN) VALUES ('1500101', 'Kağıt', 18), ('1500102', 'İnce Kalem', 8), "
                           "('1500103', 'Silgi', 18)"));
}

// Builds a report over the STOK table with the filter builder switched on. The builder, the grid
// columns and the SQL statement all take their fields from the same `tableFields("STOK")` list.
ReportFormSetup cardsSetup()
{
    ReportFormSetup setup;
    setup.objectName = QStringLiteral("cardsReport");
    setup.title = QStringLiteral("Stok Kartları Raporu");
    setup.reportKey = QStringLiteral("STOKRAPOR");
    setup.datasetName = QStringLiteral("QI_RAP");
    setup.listCaption = QStringLiteral("&Tüm Liste");
    setup.filterBuilder = true;
    setup.filterFields = reports::tableFields(QStringLiteral("STOK"));
    // Each column shows its field with the `Auto` format; the empty string and the 0 are passed
    // exactly as written.
    const auto column = [](const char *field) { return GridColumn{QString::fromLatin1(field), QString(), GridFormat::Auto, 0}; };
    setup.columns = {column("STOKKODU"), column("STOKADI"), column("KDVORAN")};
    setup.countField = QStringLiteral("STOKKODU");
    // The statement is built from the builder's conditions and sort on each run. The condition
    // values are returned separately as `filter.values` rather than being written into the SQL
    // text.
    setup.statement = [](const Connection &books, const reports::ReportRequest &request) {
        const reports::BuiltFilter filter = reports::buildFilter(books.dialect(), reports::tableFields(QStringLiteral("STOK")),
                                                                 request.conditions, request.sortField, request.sortDescending);
        // The `(1=1)` lets the built condition always be joined with `AND`, even when it is the
        // only one. With no condition, `%1` becomes empty and the query lists every card. With no
        // sort field, the rows come back in `STOK.ID` order.
        return reports::ReportStatement{QStringLiteral("SELECT * FROM STOK WHERE (1=1) %1 %2")
                                            .arg(filter.condition.isEmpty() ? QString() : QStringLiteral("AND ") + filter.condition,
                                                 filter.orderBy.isEmpty() ? QStringLiteral("ORDER BY STOK.ID") : filter.orderBy),
                                        filter.values};
    };
    return setup;
}

// Two depots, two cards; an entry of 10 into 01, an exit of 4 from it and a transfer of 6 to 02;
// the card 15002001 has no movement.
void fillLedger(Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez Ambarı'), ('02', 'Kırtasiye Ambarı')"));
    db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, MUHASEBEKODU) VALUES ('15001001', 'Kağıt', '150.01'), "
                           "('15002001', 'Kalem', '150.02')"));
    // The three `?` placeholders take the dates in order: G1 on 1 March, C1 on 10 March and C2 on
    // 12 March. C2 has both a source depot (01) and a target depot (02), which is what makes it a
    // transfer.
    db.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, CDEPO, ADET, FIYAT, DURUM, AYIR) VALUES "
                           "('G1', ?, '15001001', '01', NULL, 10, 10, 'GIRIS', 'GFISI'), "
                           "('C1', ?, '15001001', NULL, '01', 4, 10, 'CIKIS', 'CFISI'), "
                           "('C2', ?, '15001001', '02', '01', 6, 10, 'CIKIS', 'CFISI')"),
            {QDate(2026, 3, 1), QDate(2026, 3, 10), QDate(2026, 3, 12)});
    // Only the two exit movements get voucher headers here, so the exit voucher list in
    // `voucherListShowsTheCurrentVouchersLines` has exactly two rows, C1 and C2.
    db.exec(QStringLiteral("INSERT INTO CSTOKFIS (FISNO, TARIH, CDEPO, GDEPO) VALUES ('C1', '2026-03-10', '01', NULL), "
                           "('C2', '2026-03-12', '01', '02')"));
}

// Looks up a child by type and object name. If it is missing, `qFatal` stops the whole run, so
// callers can dereference the result without a null check.
template <typename W> W *child(QWidget &parent, const QString &name)
{
    W *found = parent.findChild<W *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

} // namespace

class TestReportForms : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:
    // Two conditions are entered. The first is typed in lowercase ("stokadi") and ends up as
    // STOKADI, which shows the builder normalises field names. The second puts the text "on sekiz"
    // into the numeric KDVORAN field, so the builder must refuse it: it warns once, the warning
    // starts with "2. koşul", the dialog stays open, and focus moves to that value edit.
    void builderKeepsAValueItsFieldCannotTake()
    {
        TestCompany company;
        FilterBuilderDialog dialog(company.books().dialect(), reports::tableFields(QStringLiteral("STOK")));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QCOMPARE(child<QComboBox>(dialog, QStringLiteral("fieldCombo0"))->accessibleName(), QStringLiteral("Alan Adı 1"));
        child<QComboBox>(dialog, QStringLiteral("fieldCombo0"))->setEditText(QStringLiteral("stokadi"));
        child<QLineEdit>(dialog, QStringLiteral("valueEdit0"))->setText(QStringLiteral("K%"));
        child<QComboBox>(dialog, QStringLiteral("operatorCombo0"))->setCurrentText(QStringLiteral("LIKE"));
        child<QComboBox>(dialog, QStringLiteral("fieldCombo1"))->setEditText(QStringLiteral("KDVORAN"));
        QLineEdit *number = child<QLineEdit>(dialog, QStringLiteral("valueEdit1"));
        number->setText(QStringLiteral("on sekiz"));
        child<QRadioButton>(dialog, QStringLiteral("orRadio1"))->setChecked(true);

        child<QPushButton>(dialog, QStringLiteral("reportButton"))->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")).size(), 1);
        QVERIFY(m_dialogs.texts(QStringLiteral("ShowWarning")).first().startsWith(QStringLiteral("2. koşul")));
        // `QTRY_COMPARE` keeps retrying here because the focus change may arrive only after events
        // are processed, not at once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(number));

        number->setText(QStringLiteral("18"));
        child<QComboBox>(dialog, QStringLiteral("sortCombo"))->setEditText(QStringLiteral("stokkodu"));
        // Index 1 of the sort order combo is the descending order, as the `sortDescending()` check
        // at the end of this test confirms.
        child<QComboBox>(dialog, QStringLiteral("sortOrderCombo"))->setCurrentIndex(1);
        child<QPushButton>(dialog, QStringLiteral("reportButton"))->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const std::vector<reports::FilterCondition> conditions = dialog.conditions();
        QCOMPARE(conditions.size(), size_t(2));
        QCOMPARE(conditions.at(0).field, QStringLiteral("STOKADI"));
        QCOMPARE(conditions.at(0).op, QStringLiteral("LIKE"));
        QCOMPARE(conditions.at(1).field, QStringLiteral("KDVORAN"));
        QVERIFY(conditions.at(1).orWithPrevious);
        QCOMPARE(dialog.sortField(), QStringLiteral("STOKKODU"));
        QVERIFY(dialog.sortDescending());
    }

    // A `whenModal` handler is always registered before the click that opens the modal builder.
    // The builder blocks inside that click, so the handler has to be waiting for it beforehand.
    void formListsThroughTheBuilderAndPrintsWhatItShows()
    {
        TestCompany company;
        fillCards(company.books());
        ReportForm form(company.books(), cardsSetup());
        form.show();
        QCOMPARE(form.grid()->totalRowCount(), 0); // empty until asked

        // "Kapat" in the builder: the whole list.
        whenModal<FilterBuilderDialog>(
            [](FilterBuilderDialog &builder) { child<QPushButton>(builder, QStringLiteral("closeButton"))->click(); });
        child<QPushButton>(form, QStringLiteral("listButton"))->click();
        // Closing the builder with "Kapat" applies no condition, so all three cards are listed.
        QCOMPARE(form.grid()->totalRowCount(), 3);

        whenModal<FilterBuilderDialog>([](FilterBuilderDialog &builder) {
            child<QComboBox>(builder, QStringLiteral("fieldCombo0"))->setEditText(QStringLiteral("KDVORAN"));
            child<QLineEdit>(builder, QStringLiteral("valueEdit0"))->setText(QStringLiteral("18"));
            child<QComboBox>(builder, QStringLiteral("sortCombo"))->setEditText(QStringLiteral("STOKKODU"));
            child<QComboBox>(builder, QStringLiteral("sortOrderCombo"))->setCurrentIndex(1);
            child<QPushButton>(builder, QStringLiteral("reportButton"))->click();
        });
        child<QPushButton>(form, QStringLiteral("listButton"))->click();
        // With KDVORAN = 18 sorted descending on STOKKODU, only 1500103 and 1500101 remain, in
        // that order.
        QCOMPARE(form.grid()->totalRowCount(), 2);
        QCOMPARE(form.grid()->value(0, QStringLiteral("STOKKODU")).toString(), QStringLiteral("1500103"));

        // The builder's choices are offered again on the next run.
        whenModal<FilterBuilderDialog>([](FilterBuilderDialog &builder) {
            QCOMPARE(child<QLineEdit>(builder, QStringLiteral("valueEdit0"))->text(), QStringLiteral("18"));
            child<QPushButton>(builder, QStringLiteral("reportButton"))->click();
        });
        child<QPushButton>(form, QStringLiteral("listButton"))->click();
        QCOMPARE(form.grid()->totalRowCount(), 2);

        // The grid's own filter row is applied on top of the builder's result. "sil" leaves only
        // Silgi visible, and the print dataset must hold just that one row rather than the two the
        // query returned.
        form.grid()->setFilterRowText(QStringLiteral("STOKADI"), QStringLiteral("sil"));
        const reports::DatasetList datasets = form.printDatasets();
        const reports::Dataset *rows = reports::findDataset(datasets, QStringLiteral("QI_RAP"));
        QVERIFY(rows);
        QCOMPARE(int(rows->rows.size()), 1);
        QCOMPARE(rows->value(0, QStringLiteral("STOKADI")).toString(), QStringLiteral("Silgi"));
        // The printed heading has the builder's condition first, followed by the grid filter text.
        const QString heading =
            reports::findDataset(datasets, QStringLiteral("DMTBLBASLIK"))->value(0, QStringLiteral("secenek")).toString();
        QVERIFY2(heading.startsWith(QStringLiteral("KDVORAN = 18")), qPrintable(heading));
        QVERIFY2(heading.contains(QStringLiteral("sil")), qPrintable(heading));

        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    // F8 from the signed-in main window opens the stock value form as a modal dialog.
    void stockValueHidesZeroBalances()
    {
        SignedInWindow w(Rights::all());
        fillLedger(w.books());
        // `seen` proves that the handler actually ran. Without it, a form that never opened would
        // let the test pass silently.
        bool seen = false;
        whenModal<ReportForm>([&seen](ReportForm &form) {
            seen = true;
            QCOMPARE(form.objectName(), QStringLiteral("stockValueReport"));
            QCOMPARE(form.grid()->totalRowCount(), 0); // nothing until "Hazırla"
            DateEdit *date = child<DateEdit>(form, QStringLiteral("dateEdit"));
            QCOMPARE(date->accessibleName(), QStringLiteral("Tarih seçerek hazırlaya tıklayınız"));
            // On 10 March, depot 01 has G1 (+10) and C1 (−4), giving 6. The transfer C2 on 12
            // March is still after the chosen date.
            date->setDate(QDate(2026, 3, 10));
            child<QPushButton>(form, QStringLiteral("listButton"))->click();
            // 01 holds 6 of the paper, 02 none yet: the zero row is in the list but hidden.
            QCOMPARE(form.grid()->totalRowCount(), 2);
            const QList<int> shown = form.grid()->rowsUserSees();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(form.grid()->value(shown.first(), QStringLiteral("DEPOKODU")).toString(), QStringLiteral("01"));
            QCOMPARE(form.grid()->value(shown.first(), QStringLiteral("KALAN")).toDouble(), 6.0);
            // The hidden zero balance is done with a grid filter, not by leaving rows out of the
            // query. The filter text therefore mentions 0, while the print dataset (QDEGER) keeps
            // only the one visible row.
            QVERIFY(form.grid()->filterText().contains(QStringLiteral("0")));
            const reports::DatasetList datasets = form.printDatasets();
            QCOMPARE(int(reports::findDataset(datasets, QStringLiteral("QDEGER"))->rows.size()), 1);
            // The heading carries the chosen date in the dd-MM-yyyy form, wrapped in single
            // quotes.
            QCOMPARE(reports::findDataset(datasets, QStringLiteral("DMTBLBASLIK"))->value(0, QStringLiteral("secenek2")).toString(),
                     QStringLiteral("'10-03-2026'"));
            QVERIFY(form.findChild<QAction *>(QStringLiteral("signatoriesAction")));
            form.close();
        });
        QTest::keyClick(w.window.get(), Qt::Key_F8);
        QVERIFY(seen);
    }

    // Pairs each report command with the object name of the form it must open.
    void reportCommandsOpenTheirForms_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("form");
        QTest::newRow("exit vouchers") << int(Command::IssueVouchersReport) << "exitVouchersReport";
        QTest::newRow("entry vouchers") << int(Command::EntryVouchersReport) << "entryVouchersReport";
        QTest::newRow("request vouchers") << int(Command::RequestVouchersReport) << "requestVouchersReport";
        QTest::newRow("stock cards") << int(Command::StockCardsReport) << "stockCardsReport";
        QTest::newRow("general movements") << int(Command::GeneralMovementReport) << "generalMovementsReport";
        QTest::newRow("depot movements") << int(Command::DepotMovementReport) << "depotMovementsReport";
    }

    // The user is given a default-constructed `Rights`, yet each of these report actions must
    // still be enabled. If nothing opens, `opened` stays empty and the comparison fails.
    void reportCommandsOpenTheirForms()
    {
        QFETCH(int, command);
        QFETCH(QString, form);
        SignedInWindow w(Rights{});
        QVERIFY(w.action(Command(command))->isEnabled());
        QString opened;
        whenModal<ReportForm>([&opened](ReportForm &shown) {
            opened = shown.objectName();
            shown.close();
        });
        w.action(Command(command))->trigger();
        QCOMPARE(opened, form);
    }

    // The depot movements form is built straight from its factory, outside the main window.
    void depotTabsListOneDepot()
    {
        TestCompany company;
        fillLedger(company.books());
        std::unique_ptr<ReportForm> form(newDepotMovementsForm(company.books()));
        form->show();
        QCOMPARE(form->grid()->totalRowCount(), 0); // today: nothing moved
        QTabBar *tabs = child<QTabBar>(*form, QStringLiteral("depotTabs"));
        // Three tabs appear here: "Hepsi" first, with two depots in the ledger.
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Hepsi"));
        form->setPeriod(QDate(2026, 3, 1), QDate(2026, 3, 31));
        QCOMPARE(form->grid()->totalRowCount(), 0); // only "&Listele" or a tab lists again
        // Picking a tab lists at once, with no "&Listele" press. Only C2 involves depot 02 in
        // March.
        form->selectDepot(QStringLiteral("02"));
        QCOMPARE(form->grid()->totalRowCount(), 1);
        QCOMPARE(form->grid()->value(0, QStringLiteral("FISNO")).toString(), QStringLiteral("C2"));
        // An empty depot code selects "Hepsi", which lists all three March movements.
        form->selectDepot(QString());
        QCOMPARE(form->grid()->totalRowCount(), 3);
        // The heading names the depot choice and the period, with dates in dd.MM.yyyy form.
        QCOMPARE(
            reports::findDataset(form->printDatasets(), QStringLiteral("DMTBLBASLIK"))->value(0, QStringLiteral("secenek2")).toString(),
            QStringLiteral("Depo Kodu: Hepsi  / Tarih:01.03.2026 31.03.2026"));
    }

    // The exit voucher list opens its builder on "&Listele", and "Kapat" lists every voucher.
    // There are two, C1 and C2.
    void voucherListShowsTheCurrentVouchersLines()
    {
        TestCompany company;
        fillLedger(company.books());
        std::unique_ptr<ReportForm> form(newListReportForm(company.books(), reports::keys::exitVouchersReport()));
        form->show();
        whenModal<FilterBuilderDialog>(
            [](FilterBuilderDialog &builder) { child<QPushButton>(builder, QStringLiteral("closeButton"))->click(); });
        child<QPushButton>(*form, QStringLiteral("listButton"))->click();
        QCOMPARE(form->grid()->totalRowCount(), 2);
        // `locate` makes C2 the current voucher. The detail grid follows the current row, so it
        // shows C2's single line: 6 of Kağıt.
        QVERIFY(form->grid()->locate(QStringLiteral("FISNO"), QStringLiteral("C2")));
        QCOMPARE(form->detailGrid()->totalRowCount(), 1);
        QCOMPARE(form->detailGrid()->value(0, QStringLiteral("ADET")).toDouble(), 6.0);
        QCOMPARE(form->detailGrid()->value(0, QStringLiteral("STOKADI")).toString(), QStringLiteral("Kağıt"));
    }

    // The detail form opened from the stock list is already filled for the card under the cursor,
    // and its list button is hidden.
    void stockListShowsTheCardsMovements()
    {
        TestCompany company;
        fillLedger(company.books());
        const tkullanici user = userWith(Rights::all());
        StockListDialog list(company.books(), user);
        list.show();
        QVERIFY(list.grid()->locate(QStringLiteral("STOKKODU"), QStringLiteral("15001001")));
        // `movements` starts at −1 so that a form that never opens cannot match the expected
        // count.
        int movements = -1;
        whenModal<ReportForm>([&movements](ReportForm &form) {
            movements = form.grid()->totalRowCount();
            QVERIFY(!child<QPushButton>(form, QStringLiteral("listButton"))->isVisible());
            form.close();
        });
        child<QPushButton>(list, QStringLiteral("detailButton"))->click();
        // Card 15001001 has all three ledger movements: G1, C1 and C2.
        QCOMPARE(movements, 3);
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestReportForms)
#include "test_reportforms.moc"
