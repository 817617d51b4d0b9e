// The period report forms over a small ledger: the handover and count sheets of a depot with counts
// typed into the grid and stored with their differences, the totals forms' commands, the ledger that
// opens filled and follows the current card, the management account table and its "İmzalar", and the
// main window's commands that open them.

#include "core/db/connection.h"
#include "core/reports/dataset.h"
#include "dialogsfixture.h"
#include "gui/reports/bookforms.h"
#include "gui/reports/countsheetform.h"
#include "gui/reports/periodtotalsform.h"
#include "gui/reports/reportform.h"
#include "gui/shell/commands.h"
#include "gui/widgets/datagrid.h"
#include "guitest.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

QDate day(int month, int d = 1) { return QDate(2026, month, d); }

// Depot 01: Kağıt 10 received, 4 issued to person 1, 2 sent to depot 02; Kalem 5 received.
void fillLedger(Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez Ambarı'), ('02', 'Kırtasiye Ambarı')"));
    db.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (1, 'Ahmet Yılmaz', 'Memur')"));
    db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, BIRIM, HESAPKODU, DKODU1, DKODU2) VALUES "
                           "('150010101', 'Kağıt', 'PAKET', '150', '01', '01'), ('150010102', 'Kalem', 'ADET', '150', '01', '01')"));
    const QString line =
        QStringLiteral("INSERT INTO STOKHAREKET (FISNO, STOKKODU, TARIH, DURUM, ISLEM, GDEPO, CDEPO, ADET, FIYAT, TUTAR, TALAN) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 2, ?, ?)");
    const QVariant none(QMetaType::fromType<QString>());
    const QVariant nobody(QMetaType::fromType<int>());
    db.exec(line, {"G1", "150010101", day(1), "GIRIS", "SATIN ALMA", "01", none, 10, 20, nobody});
    db.exec(line, {"G1", "150010102", day(1), "GIRIS", "SATIN ALMA", "01", none, 5, 10, nobody});
    db.exec(line, {"C1", "150010101", day(2), "CIKIS", "CIKIS", none, "01", 4, 8, 1});
    db.exec(line, {"C2", "150010101", day(3), "CIKIS", "CIKIS", "02", "01", 2, 4, nobody});
}

void chooseDepot(QComboBox *box, const QString &code)
{
    const int index = box->findData(code);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
}

QPushButton *button(QWidget &form, const char *name) { return form.findChild<QPushButton *>(QString::fromLatin1(name)); }

} // namespace

class TestPeriodReportForms : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:
    // The handover sheet of depot 01: a typed count is stored with its shortage as a positive
    // quantity; text that is no number is refused and nothing is stored.
    void handoverSheetStoresTypedCounts()
    {
        TestCompany company;
        Connection &db = company.books();
        fillLedger(db);
        CountSheetForm form(db, reports::CountSheetKind::Handover, nullptr);
        form.show();
        chooseDepot(form.findChild<QComboBox *>(QStringLiteral("depotCombo")), QStringLiteral("01"));
        form.findChild<QDateEdit *>(QStringLiteral("dateEdit"))->setDate(day(12, 31));
        button(form, "allButton")->click();
        QTableWidget *grid = form.grid();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, form.columnOf(QStringLiteral("STOKADI")))->text(), QStringLiteral("Kağıt"));
        QCOMPARE(grid->item(0, form.columnOf(QStringLiteral("MIKTAR")))->text(), QStringLiteral("4"));
        QVERIFY(!(grid->item(0, form.columnOf(QStringLiteral("M3")))->flags() & Qt::ItemIsEditable));

        grid->item(0, form.columnOf(QStringLiteral("M1")))->setText(QStringLiteral("2,5"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT M3 FROM DEVIR WHERE DEPO = '01' AND STOKKODU = '150010101'")).toDouble(), 1.5);
        QCOMPARE(grid->item(0, form.columnOf(QStringLiteral("M3")))->text(), QStringLiteral("1,5"));
        QCOMPARE(grid->item(0, form.columnOf(QStringLiteral("M2")))->text(), QStringLiteral("0"));

        grid->item(1, form.columnOf(QStringLiteral("M1")))->setText(QStringLiteral("beş"));
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")), QStringList{QStringLiteral("Sayım Miktarı: sayı girin.")});
        QVERIFY(db.scalar(QStringLiteral("SELECT M1 FROM DEVIR WHERE STOKKODU = '150010102'")).isNull());
        QCOMPARE(grid->item(1, form.columnOf(QStringLiteral("M1")))->text(), QString());
    }

    // The count sheet: received and remaining filled from the books; typed columns derive surplus
    // and shortage; "İmzalar" opens what the main window gives.
    void countSheetDerivesDifferences()
    {
        TestCompany company;
        Connection &db = company.books();
        fillLedger(db);
        int signersOpened = 0;
        CountSheetForm form(db, reports::CountSheetKind::Count, [&](QWidget *) { ++signersOpened; });
        form.show();
        chooseDepot(form.findChild<QComboBox *>(QStringLiteral("depotCombo")), QStringLiteral("01"));
        form.findChild<QDateEdit *>(QStringLiteral("dateEdit"))->setDate(day(12, 31));
        button(form, "allButton")->click();
        QTableWidget *grid = form.grid();
        QCOMPARE(grid->item(0, form.columnOf(QStringLiteral("M1")))->text(), QStringLiteral("10"));
        QCOMPARE(grid->item(0, form.columnOf(QStringLiteral("MIKTAR")))->text(), QStringLiteral("4"));
        // K = 4, A = 10, B = 7: K + B > A + C, shortage C + (K + B - A) = 1.
        grid->item(0, form.columnOf(QStringLiteral("M2")))->setText(QStringLiteral("7"));
        QCOMPARE(grid->item(0, form.columnOf(QStringLiteral("M6")))->text(), QStringLiteral("1"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT M6 FROM SAYIM WHERE STOKKODU = '150010101'")).toDouble(), 1.0);

        form.findChild<QAction *>(QStringLiteral("signersAction"))->trigger();
        QCOMPARE(signersOpened, 1);
    }

    void totalsForms()
    {
        TestCompany company;
        Connection &db = company.books();
        fillLedger(db);
        ReportForm form(db, periodTotalsSetup(PeriodTotalsKind::InOutRemaining));
        form.show();
        QCOMPARE(form.setup().reportKey, QStringLiteral("GIRISCIKISKALAN"));
        form.setPeriod(day(1, 2), day(12, 31));
        QVERIFY(form.list());
        QCOMPARE(form.grid()->totalRowCount(), 2); // depot 01 and 02 issued and received Kağıt after 01.01
        QCOMPARE(form.grid()->value(0, QStringLiteral("CIKANADET")).toDouble(), 6.0);
        form.setPeriod(day(1), day(12, 31));
        form.selectDepot(QStringLiteral("01"));
        QCOMPARE(form.grid()->totalRowCount(), 2); // both cards of 01
        QCOMPARE(
            reports::findDataset(form.printDatasets(), QStringLiteral("QSTOKTOPTOPLAM"))->value(0, QStringLiteral("KALANADET")).toDouble(),
            4.0 + 5.0);

        // Receipts and issues: the grid starts with the receipts; depot 02 only received the transfer.
        ReportForm movements(db, periodTotalsSetup(PeriodTotalsKind::MovementTotals));
        movements.show();
        movements.setPeriod(day(1), day(12, 31));
        movements.selectDepot(QStringLiteral("02"));
        QVERIFY(movements.list());
        QCOMPARE(movements.grid()->totalRowCount(), 1);
        QCOMPARE(movements.grid()->rowsUserSees().size(), 0);
        movements.grid()->clearConditions();
        QCOMPARE(movements.grid()->rowsUserSees().size(), 1);
        QCOMPARE(movements.grid()->summaryText(QStringLiteral("ADET")), QStringLiteral("2"));
    }

    void ledgerOpensFilledAndFollowsTheCard()
    {
        TestCompany company;
        Connection &db = company.books();
        fillLedger(db);
        ConsumablesLedgerForm form(db);
        form.show();
        QCOMPARE(form.cards()->totalRowCount(), 2);
        QVERIFY(form.cards()->locate(QStringLiteral("STOKKODU"), QStringLiteral("150010101")));
        // Over the spending unit the transfer is no issue: receipt 10, issue 4 to Ahmet Yılmaz.
        QCOMPARE(form.lines()->totalRowCount(), 2);
        QCOMPARE(form.lines()->value(1, QStringLiteral("T_ADI")).toString(), QStringLiteral("Ahmet Yılmaz"));
        QCOMPARE(form.lines()->value(1, QStringLiteral("KALANADET")).toDouble(), 6.0);
        QVERIFY(form.cards()->locate(QStringLiteral("STOKKODU"), QStringLiteral("150010102")));
        QCOMPARE(form.lines()->totalRowCount(), 1);

        chooseDepot(form.findChild<QComboBox *>(QStringLiteral("depotCombo")), QStringLiteral("02"));
        button(form, "depotFilterButton")->click();
        QCOMPARE(form.cards()->totalRowCount(), 1);
    }

    void managementAccountTable()
    {
        TestCompany company;
        Connection &db = company.books();
        fillLedger(db);
        ManagementAccountForm form(db, nullptr);
        form.show();
        form.findChild<QDateEdit *>(QStringLiteral("fromDateEdit"))->setDate(day(1));
        form.findChild<QDateEdit *>(QStringLiteral("toDateEdit"))->setDate(day(12, 31));
        button(form, "allButton")->click();
        QCOMPARE(form.groups()->totalRowCount(), 1);
        QCOMPARE(form.details()->totalRowCount(), 1);
        // Received 15 (value 30), issued 4 (value 8); the transfer is neither.
        QCOMPARE(form.details()->value(0, QStringLiteral("KADETTOP")).toDouble(), 11.0);
        QCOMPARE(form.details()->value(0, QStringLiteral("KTUTARTOP")).toDouble(), 22.0);
    }

    // "Defterler", "Tutanaklar" and the period reports open their forms.
    void commandsAreBuilt()
    {
        for (const Command command :
             {Command::ConsumablesLedger, Command::ManagementAccountTable, Command::HandoverReport, Command::CountReport,
              Command::DepotTotalsReport, Command::PeriodIssueTotals, Command::PeriodEntryTotals, Command::PeriodBalance}) {
            const CommandRow &row = commandRow(command);
            QVERIFY2(row.target.form != nullptr, row.caption);
        }
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestPeriodReportForms)
#include "test_periodreportforms.moc"
