// The user SQL reports "Raporlar": the tree from OzelRapor/ (dotted names, other files and
// subfolders left out, a missing folder made), a report run into a grid built from its result, a
// report that would change data changing nothing with the form usable again, the date filter with
// its end day whole, the export, and the main window's command that opens the form.

#include "core/company/databases.h"
#include "core/reports/userreportrun.h"
#include "core/settings/apppaths.h"
#include "dialogsfixture.h"
#include "gui/reports/userreportsdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/scripteddialogs.h"
#include "shellfixture.h"
#include "support/reportrole.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// A test company with a temporary program folder. The constructor points AppPaths at that folder
// and its settings file, and the destructor resets both to empty, so no later test sees them.
struct Books {
    TestCompany company;
    QTemporaryDir program;

    // The program's settings name the report role that may read these books.
    Books()
    {
        AppPaths::setProgramFolder(program.path());
        const QString ini = program.filePath(QStringLiteral("stokdepo.Ini"));
        AppPaths::setSettingsFilePath(ini);
        // The role comes from reportSettingsFor(db()). Its name and password are passed to the
        // settings file under the DataBase section, with the keys RaporUser and RaporPassword.
        const reports::UserReportSettings role = reportSettingsFor(db());
        const SettingsFile settings(ini);
        settings.ReadSetting(QStringLiteral("DataBase"), QStringLiteral("RaporUser"), role.roleName);
        settings.ReadSetting(QStringLiteral("DataBase"), QStringLiteral("RaporPassword"), role.rolePassword);
    }
    ~Books()
    {
        AppPaths::setProgramFolder(QString());
        AppPaths::setSettingsFilePath(QString());
    }
    Connection &db() { return company.books(); }
    // OzelRapor under the program folder. It is not created here, so missingFolderIsMade can find
    // it absent.
    QString folder() const { return QDir(program.path()).filePath(QStringLiteral("OzelRapor")); }

    // Writes the statement as UTF-8, creating the folder first if needed. A failing QVERIFY here
    // returns only from this helper, not from the calling test.
    void report(const QString &fileName, const QString &statement)
    {
        QDir().mkpath(folder());
        QFile file(QDir(folder()).filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(statement.toUtf8());
    }
};

// Returns the text of each child of the first top-level item, in tree order. It gives an empty
// list when the tree has no root.
QStringList reportNames(const QTreeWidget &tree)
{
    QStringList names;
    const QTreeWidgetItem *root = tree.topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        names << root->child(i)->text(0);
    return names;
}

// Returns the first child of the root with that text, or null when there is none.
QTreeWidgetItem *item(const QTreeWidget &tree, const QString &name)
{
    const QTreeWidgetItem *root = tree.topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->text(0) == name)
            return root->child(i);
    return nullptr;
}

// Returns the field's values for the rows the user sees, that is, after any filter, in display
// order.
QStringList shown(const DataGrid &grid, const QString &field)
{
    QStringList values;
    for (int row : grid.rowsUserSees())
        values << grid.value(row, field).toString();
    return values;
}

QPushButton *button(QWidget &form, const char *name) { return form.findChild<QPushButton *>(QString::fromLatin1(name)); }

} // namespace

class TestUserReportsDialog : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:

    void treeFromTheFolder()
    {
        Books b;
        // The expectations below show that the name is cut at its first dot
        // ("Stok.Listesi.2026.SQL" becomes "Stok"), and that both ".SQL" and ".sql" count. A .txt
        // file, a folder named "alt.SQL" and a file inside a subfolder are all left out.
        b.report(QStringLiteral("Stok.Listesi.2026.SQL"), QStringLiteral("SELECT 1 AS A"));
        b.report(QStringLiteral("depolar.sql"), QStringLiteral("SELECT 1 AS A"));
        b.report(QStringLiteral("notlar.txt"), QStringLiteral("SELECT 1 AS A"));
        QDir(b.folder()).mkpath(QStringLiteral("alt.SQL"));
        QDir(b.folder()).mkpath(QStringLiteral("arsiv"));
        QFile nested(QDir(b.folder()).filePath(QStringLiteral("arsiv/eski.SQL")));
        QVERIFY(nested.open(QIODevice::WriteOnly));
        nested.close();

        UserReportsDialog form(b.db());
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Raporlar"));
        QCOMPARE(form.tree()->topLevelItemCount(), 1);
        QCOMPARE(form.tree()->topLevelItem(0)->text(0), QStringLiteral("Ozel raporlar"));
        QVERIFY(form.tree()->topLevelItem(0)->isExpanded());
        // "depolar" comes ahead of "Stok", whereas an order by plain character codes would put the
        // capital S first.
        QCOMPARE(reportNames(*form.tree()), (QStringList{QStringLiteral("depolar"), QStringLiteral("Stok")}));
        // The date filter stays hidden until a result has a TARIH column. Both date edits start on
        // today.
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("dateFilterPanel"))->isHidden());
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("waitPanel"))->isHidden());
        QCOMPARE(form.findChild<QDateEdit *>(QStringLiteral("fromDateEdit"))->date(), QDate::currentDate());
        QCOMPARE(form.findChild<QDateEdit *>(QStringLiteral("toDateEdit"))->date(), QDate::currentDate());

        form.tree()->setCurrentItem(form.tree()->topLevelItem(0)); // the root runs nothing
        QCOMPARE(form.shownReport(), QString());
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    void missingFolderIsMade()
    {
        Books b;
        // The folder is absent before the form opens, and opening the form makes it.
        QVERIFY(!QDir(b.folder()).exists());
        UserReportsDialog form(b.db());
        form.show();
        QVERIFY(QDir(b.folder()).exists());
        QCOMPARE(reportNames(*form.tree()), QStringList());
    }

    // The grid is rebuilt from the result: any column name, blanks included; no TARIH, no filter.
    void reportRunsIntoTheGrid()
    {
        Books b;
        b.db().exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, SFIYAT) VALUES ('A1', 'Kağıt', 10.5), ('B1', 'Işıldak', 3)"));
        // The file starts with a byte order mark and a comment line, and ends with a semicolon.
        // The run must cope with all three. Field names come from the result, so the quoted alias
        // keeps its space.
        b.report(QStringLiteral("kartlar.SQL"),
                 QString(QChar(0xFEFF)) +
                     QStringLiteral("-- stok kartları\nSELECT STOKKODU AS \"Stok Kodu\", STOKADI, SFIYAT FROM STOK ORDER BY STOKKODU;\n"));
        UserReportsDialog form(b.db());
        form.show();
        form.tree()->setCurrentItem(item(*form.tree(), QStringLiteral("kartlar")));

        QCOMPARE(form.shownReport(), QStringLiteral("kartlar"));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("captionLabel"))->text(), QStringLiteral("kartlar"));
        QCOMPARE(form.grid()->table()->fields(),
                 (QStringList{QStringLiteral("Stok Kodu"), QStringLiteral("STOKADI"), QStringLiteral("SFIYAT")}));
        // Rows appear in the order of the statement's ORDER BY.
        QCOMPARE(shown(*form.grid(), QStringLiteral("STOKADI")), (QStringList{QStringLiteral("Kağıt"), QStringLiteral("Işıldak")}));
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("dateFilterPanel"))->isHidden());
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("waitPanel"))->isHidden());
        QVERIFY(form.grid()->isEnabled());
        QVERIFY(m_dialogs.shown().isEmpty());

        // answer(file) settles the save-file question in advance, so the export writes to this
        // path without a blocking dialog.
        const QString file = b.program.filePath(QStringLiteral("kartlar.xlsx"));
        m_dialogs.answer(file);
        button(form, "exportButton")->click();
        QVERIFY(QFileInfo(file).size() > 0);
    }

    // A report reads only: whatever it tries, the books stay as they were, the message is shown, the
    // grid keeps the last result and the form is usable again.
    void reportThatWouldChangeDataChangesNothing_data()
    {
        QTest::addColumn<QString>("statement");
        // "error" is expected where the database refuses the statement. "ShowWarning" is expected
        // for the row with two statements.
        QTest::addColumn<QString>("said"); // the kind of message
        QTest::newRow("DELETE") << "DELETE FROM STOK"
                                << "error";
        QTest::newRow("UPDATE in lower case") << "update STOK set STOKADI = 'x'"
                                              << "error";
        QTest::newRow("a query, then a DELETE") << "SELECT * FROM STOK; DELETE FROM STOK"
                                                << "ShowWarning";
        QTest::newRow("not a table") << "SELECT * FROM YOKTABLO"
                                     << "error";
    }
    void reportThatWouldChangeDataChangesNothing()
    {
        QFETCH(QString, statement);
        QFETCH(QString, said);
        Books b;
        b.db().exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('A1', 'Kağıt'), ('B1', 'Kalem')"));
        // "iyi" is run first so that the grid has a result for the failing report to leave in
        // place.
        b.report(QStringLiteral("iyi.SQL"), QStringLiteral("SELECT STOKKODU FROM STOK ORDER BY STOKKODU"));
        b.report(QStringLiteral("sil.SQL"), statement);
        UserReportsDialog form(b.db());
        form.show();
        form.tree()->setCurrentItem(item(*form.tree(), QStringLiteral("iyi")));
        QCOMPARE(shown(*form.grid(), QStringLiteral("STOKKODU")), (QStringList{QStringLiteral("A1"), QStringLiteral("B1")}));

        form.tree()->setCurrentItem(item(*form.tree(), QStringLiteral("sil")));
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown().at(0).kind, said);
        // This counts rows whose STOKADI is not 'x'. Either the DELETE or the UPDATE would bring
        // it below 2.
        QCOMPARE(b.db().scalar(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE STOKADI <> 'x'")).toInt(), 2);
        QCOMPARE(shown(*form.grid(), QStringLiteral("STOKKODU")), (QStringList{QStringLiteral("A1"), QStringLiteral("B1")}));
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("waitPanel"))->isHidden());
        QVERIFY(form.grid()->isEnabled());
        QVERIFY(form.tree()->isEnabled());

        // The books can still be written afterwards: the read-only state ended with the report.
        b.db().exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('C1', 'Silgi')"));
        form.tree()->setCurrentItem(item(*form.tree(), QStringLiteral("iyi")));
        // Three rows: the new C1 shows up, so the insert went through and "iyi" read the books
        // again.
        QCOMPARE(shown(*form.grid(), QStringLiteral("STOKKODU")).size(), 3);
    }

    // A report runs off the GUI thread: "İptal" on the wait panel stops it and the form is usable again.
    void cancelStopsARunningReport()
    {
        Books b;
        // A recursive CTE with no stop condition never finishes, so the run can only end by
        // cancelling.
        b.report(QStringLiteral("sonsuz.SQL"),
                 QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT COUNT(*) AS N FROM r"));
        UserReportsDialog form(b.db());
        form.show();
        QPushButton *cancel = button(form, "cancelButton");
        QCOMPARE(cancel->text(), QStringLiteral("İptal"));
        QCOMPARE(cancel->accessibleName(), QStringLiteral("İptal"));
        // The cancel button is hidden until a report runs.
        QVERIFY(cancel->isHidden());
        bool waited = false;
        // The timer fires while the run below is still in progress. setCurrentItem only returns
        // once the run has ended, after this lambda has checked the waiting state and clicked
        // "İptal".
        QTimer::singleShot(500, &form, [&] {
            waited = !form.findChild<QWidget *>(QStringLiteral("waitPanel"))->isHidden() && cancel->isVisible() && cancel->isEnabled() &&
                !form.tree()->isEnabled();
            cancel->click();
        });
        form.tree()->setCurrentItem(item(*form.tree(), QStringLiteral("sonsuz")));
        QVERIFY(waited);
        // Exactly one error is expected, the cancellation text, and nothing from the database.
        QCOMPARE(m_dialogs.texts(QStringLiteral("error")), QStringList{reports::UserReportRun::cancelledMessage()});
        QVERIFY(cancel->isHidden());
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("waitPanel"))->isHidden());
        QVERIFY(form.tree()->isEnabled());
        QVERIFY(form.isVisible());
    }

    // A report whose file went away after the tree was filled: a warning, nothing else changes.
    void fileGoneAfterListing()
    {
        Books b;
        b.report(QStringLiteral("gecici.SQL"), QStringLiteral("SELECT 1 AS A"));
        UserReportsDialog form(b.db());
        form.show();
        // The file is removed after the tree was filled, so the tree still lists it.
        QVERIFY(QFile::remove(QDir(b.folder()).filePath(QStringLiteral("gecici.SQL"))));
        form.tree()->setCurrentItem(item(*form.tree(), QStringLiteral("gecici")));
        QCOMPARE(m_dialogs.texts(QStringLiteral("ShowWarning")), QStringList{QStringLiteral("gecici isimli rapor bulunamadi")});
        QCOMPARE(form.shownReport(), QString());
    }

    // A result with TARIH (any letter case) shows the date filter; "Uygula" keeps the rows dated
    // from the first to the last day, both whole, without running the report again; "Tüm liste"
    // shows them all.
    void dateFilterKeepsTheWholeEndDay()
    {
        Books b;
        // S1 falls on the day before the first day of the filter and S4 on the day after its last
        // day. 2026-02-28 is the last day of February, as 2026 is no leap year.
        const QList<QPair<QString, QDate>> moves{{QStringLiteral("S1"), QDate(2026, 2, 28)},
                                                 {QStringLiteral("S2"), QDate(2026, 3, 1)},
                                                 {QStringLiteral("S3"), QDate(2026, 3, 5)},
                                                 {QStringLiteral("S4"), QDate(2026, 3, 6)}};
        for (const auto &[code, date] : moves)
            b.db().exec(
                QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, DURUM, GDEPO, TARIH, ADET, FIYAT) VALUES (?, 'GIRIS', '01', ?, 1, 1)"),
                {code, date});
        // The lowercase alias "tarih" checks that TARIH is matched in any letter case.
        b.report(QStringLiteral("hareketler.SQL"), QStringLiteral("SELECT STOKKODU, TARIH AS tarih FROM STOKHAREKET ORDER BY STOKKODU"));
        UserReportsDialog form(b.db());
        form.show();
        form.tree()->setCurrentItem(item(*form.tree(), QStringLiteral("hareketler")));
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("dateFilterPanel"))->isHidden());
        // All four rows are read before any filter is applied.
        QCOMPARE(form.grid()->totalRowCount(), 4);

        b.db().exec(QStringLiteral("DELETE FROM STOKHAREKET")); // the filter works on the rows read
        form.findChild<QDateEdit *>(QStringLiteral("fromDateEdit"))->setDate(QDate(2026, 3, 1));
        form.findChild<QDateEdit *>(QStringLiteral("toDateEdit"))->setDate(QDate(2026, 3, 5));
        button(form, "applyFilterButton")->click();
        // S2 (1 March) and S3 (5 March) are kept. S3 on the last day shows that the end day is
        // whole. S1 and S4 fall outside.
        QCOMPARE(shown(*form.grid(), QStringLiteral("STOKKODU")), (QStringList{QStringLiteral("S2"), QStringLiteral("S3")}));
        button(form, "allButton")->click();
        QCOMPARE(shown(*form.grid(), QStringLiteral("STOKKODU")).size(), 4);
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // "Kullanıcı Raporları" of the main window opens the form; no right is needed.
    void mainWindowCommandOpensTheForm()
    {
        // A signed-in main window with no rights. The command is still enabled.
        SignedInWindow w(Rights{}, 2026, false);
        QTemporaryDir program;
        // The folder is set after the window is built and before the trigger, so the form finds
        // OzelRapor there.
        AppPaths::setProgramFolder(program.path());

        QAction *command = w.action(Command::UserReports);
        QVERIFY(command->isEnabled());
        bool opened = false;
        // The handler must be registered before the trigger, because the trigger returns only
        // after the modal form closes.
        whenModal<UserReportsDialog>([&](UserReportsDialog &form) {
            opened = true;
            QCOMPARE(form.tree()->topLevelItem(0)->text(0), QStringLiteral("Ozel raporlar"));
            button(form, "closeButton")->click();
        });
        command->trigger();
        // The folder is reset before the checks, so a failing check cannot leave it set for later
        // tests.
        AppPaths::setProgramFolder(QString());
        QVERIFY(opened);
        QVERIFY(m_dialogs.shown().isEmpty());
    }
};

// This macro supplies main() for the test class. The .moc include after it is needed because the
// class declares Q_OBJECT inside this .cpp.
STOKDEPO_GUI_ENGINE_TEST_MAIN(TestUserReportsDialog)
#include "test_userreportsdialog.moc"
