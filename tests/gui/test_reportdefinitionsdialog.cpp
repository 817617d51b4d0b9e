// The report definitions list "Rapor  Listesi" and the designer it opens: every command with its
// question and right (a missing right: no reaction at all), the edit row stored when it is left,
// the copy's name and SIRA, and a template edited beside its live pages, saved and previewed.

#include "core/reports/reportdata.h"
#include "core/reports/reportdefinitions.h"
#include "core/settings/apppaths.h"
#include "dialogsfixture.h"
#include "gui/reports/outputchoicedialog.h"
#include "gui/reports/reportdefinitionsdialog.h"
#include "gui/reports/reportdesignerdialog.h"
#include "gui/reports/reportpages.h"
#include "gui/reports/reportpreviewdialog.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/screendialogs.h"
#include "gui/widgets/scripteddialogs.h"
#include "guitest.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace stokdepo;
using namespace stokdepo::testing;
using reports::ReportDefinitions;

namespace {

// Pairs a company database with a temporary program folder. AppPaths points at that folder while
// the fixture lives, and the destructor resets it before the folder member is destroyed.
struct Books {
    TestCompany company;
    QTemporaryDir program;

    Books() { AppPaths::setProgramFolder(program.path()); }
    ~Books() { AppPaths::setProgramFolder(QString()); }
    Connection &db() { return company.books(); }

    // Inserts one RAPOR row and returns its new ID. The active flag is stored as 1 or 0.
    int define(const QString &key, const QString &description, const QVariant &order, bool active = true)
    {
        return db().insertReturningId(QStringLiteral("INSERT INTO RAPOR (RAPORADI, RAPORICERIK, AKTIF, SIRA) VALUES (?, ?, ?, ?)"),
                                      {key, description, active ? 1 : 0, order});
    }
    // "ID|RAPORADI|RAPORICERIK|AKTIF|SIRA" of every definition, by ID.
    QStringList rows()
    {
        QStringList all;
        // The rows are ordered by ID, so last() is the newest definition and first() the oldest.
        QSqlQuery q = db().exec(QStringLiteral("SELECT ID, RAPORADI, RAPORICERIK, AKTIF, SIRA FROM RAPOR ORDER BY ID"));
        // A null SIRA is written as "-", for example "3|CIKISRAPOR|Birinci|1|-".
        while (q.next())
            all << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).isNull() ? QStringLiteral("-") : q.value(4).toString());
        return all;
    }
};

QPushButton *button(QWidget &form, const char *name) { return form.findChild<QPushButton *>(QString::fromLatin1(name)); }

// Finds a child by object name, giving null when there is none.
template <typename T> T *child(QWidget &form, const char *name) { return form.findChild<T *>(QString::fromLatin1(name)); }

// Collects one field over the rows returned by rowsUserSees, in that order, so rows that are not
// shown are skipped.
QStringList shownColumn(const DataGrid &grid, const QString &field)
{
    QStringList values;
    for (int row : grid.rowsUserSees())
        values << grid.value(row, field).toString();
    return values;
}

// Hides whatever modal window opens within the next moments and says which it was: a command that
// must do nothing must not open one either.
} // namespace

class TestReportDefinitionsDialog : public DialogsFixture {
    Q_OBJECT

private Q_SLOTS:

    // Four definitions: three under CIKISRAPOR, one of them inactive, and one under GIRISRAPOR.
    void captionsAndTheKeysRows()
    {
        Books b;
        b.define(QStringLiteral("CIKISRAPOR"), QStringLiteral("İkinci"), 2);
        b.define(QStringLiteral("CIKISRAPOR"), QStringLiteral("Birinci"), 1);
        b.define(QStringLiteral("CIKISRAPOR"), QStringLiteral("Pasif"), 3, false);
        b.define(QStringLiteral("GIRISRAPOR"), QStringLiteral("Başka"), 1);
        // Opened for CIKISRAPOR. Only that key's active rows show, in SIRA order: Birinci (1)
        // comes before İkinci (2) although it was inserted later, and Pasif and Başka stay out.
        ReportDefinitionsDialog form(b.db(), userWith(Rights::all()), QStringLiteral("CIKISRAPOR"), nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("Rapor  Listesi"));
        QCOMPARE(child<QGroupBox>(form, "buttonPanel")->title(), QStringLiteral("CIKISRAPOR"));
        const QList<QPair<const char *, QString>> captions{
            {"designButton", QStringLiteral("Tasarım Yap")}, {"newButton", QStringLiteral("Yeni Kayıt")},
            {"saveButton", QStringLiteral("Kaydet")},        {"editButton", QStringLiteral("Düzelt")},
            {"deleteButton", QStringLiteral("Sil")},         {"previewButton", QStringLiteral("Göster")},
            {"copyButton", QStringLiteral("Çoğalt")},        {"allButton", QStringLiteral("Tüm Liste")},
            {"cancelButton", QStringLiteral("İptal")},       {"exportButton", QStringLiteral("Excel Gönder")},
            {"closeButton", QStringLiteral("Kapat")}};
        for (const auto &[name, caption] : captions)
            QCOMPARE(button(form, name)->text(), caption);
        QCOMPARE(form.grid()->objectName(), QStringLiteral("definitionsGrid"));
        QCOMPARE(shownColumn(*form.grid(), QStringLiteral("RAPORICERIK")),
                 (QStringList{QStringLiteral("Birinci"), QStringLiteral("İkinci")}));
        // The count summary of RAPORADI contains 2, the two rows shown.
        QVERIFY(form.grid()->summaryText(QStringLiteral("RAPORADI")).contains(QLatin1Char('2')));

        button(form, "allButton")->click(); // every definition, by name
        // All four appear. The CIKISRAPOR rows come before GIRISRAPOR, and within that name they
        // follow SIRA 1, 2, 3.
        QCOMPARE(shownColumn(*form.grid(), QStringLiteral("RAPORICERIK")),
                 (QStringList{QStringLiteral("Birinci"), QStringLiteral("İkinci"), QStringLiteral("Pasif"), QStringLiteral("Başka")}));
        // Neither listing asked anything or showed a box.
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // Without its right a command does nothing: no question, no box, no change, no window.
    void missingRightsGetNoReaction_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("editRight"); // the user may edit, so that "İptal" has a change to drop
        QTest::newRow("Yeni Kayıt") << "newButton" << false;
        QTest::newRow("Düzelt") << "editButton" << false;
        QTest::newRow("Sil") << "deleteButton" << false;
        QTest::newRow("Çoğalt") << "copyButton" << false;
        QTest::newRow("Tasarım Yap") << "designButton" << false;
        // For "İptal" the user edits first, so the command would have a change to drop, yet the
        // form must still be editing afterwards.
        QTest::newRow("İptal") << "cancelButton" << true;
    }
    void missingRightsGetNoReaction()
    {
        QFETCH(QString, command);
        QFETCH(bool, editRight);
        Books b;
        b.define(QStringLiteral("CIKISRAPOR"), QStringLiteral("Birinci"), 1);
        // Snapshot of every row, compared at the end to prove that nothing changed.
        const QStringList before = b.rows();
        Rights rights;
        // Only duzelt is set; the other flags keep the defaults of Rights.
        rights.duzelt = editRight;
        ReportDefinitionsDialog form(b.db(), userWith(rights), QStringLiteral("CIKISRAPOR"), nullptr);
        form.show();
        if (editRight) {
            button(form, "editButton")->click();
            QVERIFY(form.isEditing());
        }
        // A yes and a name are queued, so if the command asked anything the question would be
        // answered and its effect would show in the rows.
        m_dialogs.answer(true);
        m_dialogs.answer(QStringLiteral("YENI"));
        QStringList modals;
        // The callback records the class name of any modal window it is given and hides it, so a
        // stray window cannot block the test.
        ModalHandler<QWidget> watcher([&modals](QWidget &modal) {
            modals << QString::fromLatin1(modal.metaObject()->className());
            modal.hide();
        });
        button(form, command.toLatin1().constData())->click();
        QApplication::processEvents(); // a window the click posted would open here

        // On failure the joined texts name any dialog that did appear.
        QVERIFY2(m_dialogs.shown().isEmpty(), qPrintable(m_dialogs.texts().join(QLatin1Char('|'))));
        QVERIFY2(modals.isEmpty(), qPrintable(modals.join(QLatin1Char('|'))));
        // The editing state is unchanged: still editing for "İptal", idle for the other commands.
        QCOMPARE(form.isEditing(), editRight);
        QVERIFY(form.isVisible());
        QCOMPARE(b.rows(), before);
    }

    // "Yeni Kayıt": an active row of the key in the edit row, stored when the user leaves it (Enter);
    // "Düzelt" makes the definition active again; closing the list leaves (stores) the row too.
    void newAndEditedRowsAreStoredWhenLeft()
    {
        // Only an inactive definition exists, so the list starts empty.
        Books b;
        const int passive = b.define(QStringLiteral("CIKISRAPOR"), QStringLiteral("Pasif"), 5, false);
        ReportDefinitionsDialog form(b.db(), userWith(Rights::all()), QStringLiteral("CIKISRAPOR"), nullptr);
        form.show();
        QCOMPARE(form.grid()->totalRowCount(), 0);

        QWidget *editRow = child<QWidget>(form, "editRow");
        QVERIFY(editRow->isHidden());
        button(form, "newButton")->click();
        QVERIFY(form.isEditing());
        QVERIFY(!editRow->isHidden());
        // The new row is preset with the dialog's key and with AKTIF checked.
        QCOMPARE(child<QLineEdit>(form, "RAPORADI")->text(), QStringLiteral("CIKISRAPOR"));
        QVERIFY(child<QCheckBox>(form, "AKTIF")->isChecked());
        QLineEdit *description = child<QLineEdit>(form, "RAPORICERIK");
        description->setFocus();
        typeText(description, QStringLiteral("Çıkış Özeti"));
        // SIRA 7 is typed into its edit and reappears as the stored SIRA.
        child<QLineEdit>(form, "SIRA")->setText(QStringLiteral("7"));
        // Enter in the description leaves the row, which stores it without "Kaydet".
        QTest::keyClick(description, Qt::Key_Return);
        QVERIFY(!form.isEditing());
        QVERIFY(editRow->isHidden());
        const int added = form.currentId();
        // The new row was inserted after the inactive one, so its ID is higher.
        QVERIFY(added > passive);
        // Stored with the key, the typed description, AKTIF 1 and SIRA 7.
        QCOMPARE(b.rows().last(), QStringLiteral("%1|CIKISRAPOR|Çıkış Özeti|1|7").arg(added));
        QCOMPARE(shownColumn(*form.grid(), QStringLiteral("RAPORICERIK")), QStringList{QStringLiteral("Çıkış Özeti")});

        button(form, "allButton")->click();
        // The inactive row shows only in the full list, so the list is widened before locating it.
        QVERIFY(form.locate(passive));
        button(form, "editButton")->click();
        QVERIFY(child<QCheckBox>(form, "AKTIF")->isChecked()); // "Düzelt" makes it active
        QCOMPARE(child<QLineEdit>(form, "RAPORICERIK")->text(), QStringLiteral("Pasif"));
        child<QLineEdit>(form, "RAPORICERIK")->setText(QStringLiteral("Yeniden etkin"));
        form.reject(); // Esc / Kapat: the row is left, so it is stored
        QVERIFY(!form.isVisible());
        // The oldest row is the one that was inactive. It now has AKTIF 1 and the new description,
        // and its SIRA 5 is unchanged.
        QCOMPARE(b.rows().first(), QStringLiteral("%1|CIKISRAPOR|Yeniden etkin|1|5").arg(passive));
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // "Kaydet" renames through the input box, prefilled with the current name; "Göster" asks and
    // makes the definition passive; both need no right and wait while a change is pending.
    void renameAndMakePassive()
    {
        Books b;
        const int id = b.define(QStringLiteral("CIKISRAPOR"), QStringLiteral("Birinci"), 1);
        // userWith({}) holds no rights, which is the point of this test.
        ReportDefinitionsDialog form(b.db(), userWith({}), QStringLiteral("CIKISRAPOR"), nullptr);
        form.show();

        button(form, "saveButton")->click(); // box cancelled: nothing changes
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown().at(0).kind, QStringLiteral("inputText"));
        QCOMPARE(m_dialogs.shown().at(0).text, QStringLiteral("Rapor Adını Girin"));
        QCOMPARE(m_dialogs.shown().at(0).value, QStringLiteral("CIKISRAPOR"));
        // The cancelled box left the row unchanged.
        QCOMPARE(b.rows(), QStringList{QStringLiteral("%1|CIKISRAPOR|Birinci|1|1").arg(id)});
        // The scripted text becomes the new RAPORADI, and the description, AKTIF and SIRA stay as
        // they were.
        m_dialogs.answer(QStringLiteral("ÇIKIŞRAPOR"));
        button(form, "saveButton")->click();
        QCOMPARE(b.rows(), QStringList{QStringLiteral("%1|ÇIKIŞRAPOR|Birinci|1|1").arg(id)});

        m_dialogs.clear();
        // The first "Göster" is answered no, so the row stays active.
        m_dialogs.answer(false);
        // The full list is shown before locating, because the row's name no longer matches the
        // form's key CIKISRAPOR.
        button(form, "allButton")->click();
        QVERIFY(form.locate(id));
        button(form, "previewButton")->click();
        QCOMPARE(m_dialogs.texts(QStringLiteral("yesNo")), QStringList{ReportDefinitions::passiveQuestion()});
        QCOMPARE(b.rows(), QStringList{QStringLiteral("%1|ÇIKIŞRAPOR|Birinci|1|1").arg(id)});
        m_dialogs.answer(true);
        button(form, "previewButton")->click();
        // Yes sets AKTIF to 0 and keeps every other column.
        QCOMPARE(b.rows(), QStringList{QStringLiteral("%1|ÇIKIŞRAPOR|Birinci|0|1").arg(id)});
        // activeOf under the new name now finds nothing.
        QVERIFY(ReportDefinitions(b.db(), Rights{}).activeOf(QStringLiteral("ÇIKIŞRAPOR")).empty());
    }

    // While a change is pending, "Kaydet", "Göster", "Sil" and "Çoğalt" do nothing; "İptal" asks
    // and drops it.
    void pendingChangeHoldsTheOtherCommands()
    {
        Books b;
        const int id = b.define(QStringLiteral("CIKISRAPOR"), QStringLiteral("Birinci"), 1);
        const QStringList before = b.rows();
        ReportDefinitionsDialog form(b.db(), userWith(Rights::all()), QStringLiteral("CIKISRAPOR"), nullptr);
        form.show();
        button(form, "editButton")->click();
        child<QLineEdit>(form, "RAPORICERIK")->setText(QStringLiteral("Değişti"));
        // With a change pending, all four clicks are ignored: no dialog appears and the form is
        // still editing.
        for (const char *name : {"saveButton", "previewButton", "deleteButton", "copyButton"})
            button(form, name)->click();
        QVERIFY(m_dialogs.shown().isEmpty());
        QVERIFY(form.isEditing());

        m_dialogs.answer(false);
        button(form, "cancelButton")->click();
        // "İptal" asks cancelQuestion. Answering no keeps the edit.
        QCOMPARE(m_dialogs.texts(QStringLiteral("yesNo")), QStringList{ReportDefinitions::cancelQuestion()});
        QVERIFY(form.isEditing());
        m_dialogs.answer(true);
        button(form, "cancelButton")->click();
        QVERIFY(!form.isEditing());
        QVERIFY(child<QWidget>(form, "editRow")->isHidden());
        // After the drop the same row is current and the table matches the snapshot, so "Değişti"
        // was never stored.
        QCOMPARE(form.currentId(), id);
        QCOMPARE(b.rows(), before);
    }

    // "Çoğalt": the proposed name is the old name followed by its SIRA; the copy's SIRA follows the
    // highest SIRA under its name (none there: no SIRA); a cancelled box keeps the old name.
    void copyNameAndOrder_data()
    {
        QTest::addColumn<QVariant>("siblingOrder"); // SIRA of a definition named CIKISRAPOR3, or none
        QTest::addColumn<QVariant>("answer");       // the text entered, or a cancelled box
        QTest::addColumn<QString>("copyName");
        QTest::addColumn<QString>("copyOrder");
        // The proposal is CIKISRAPOR followed by its SIRA 3, giving CIKISRAPOR3. With nothing
        // under that name the copy gets no SIRA, shown as "-".
        QTest::newRow("proposal, nothing under it") << QVariant() << QVariant(QStringLiteral("CIKISRAPOR3")) << "CIKISRAPOR3"
                                                    << "-";
        // With SIRA 5 already under CIKISRAPOR3, the copy gets 5 + 1 = 6.
        QTest::newRow("proposal, SIRA 5 under it") << QVariant(5) << QVariant(QStringLiteral("CIKISRAPOR3")) << "CIKISRAPOR3"
                                                   << "6";
        // The cancelled box keeps CIKISRAPOR, whose highest SIRA is the original's 3, so the copy
        // gets 4.
        QTest::newRow("box cancelled: old name") << QVariant() << QVariant(false) << "CIKISRAPOR"
                                                 << "4";
        QTest::newRow("another name typed") << QVariant() << QVariant(QStringLiteral("ÖZEL")) << "ÖZEL"
                                            << "-";
    }
    void copyNameAndOrder()
    {
        QFETCH(QVariant, siblingOrder);
        QFETCH(QVariant, answer);
        QFETCH(QString, copyName);
        QFETCH(QString, copyOrder);
        Books b;
        const int original = b.define(QStringLiteral("CIKISRAPOR"), QStringLiteral("Çıkış Listesi"), 3);
        // The sibling is inactive; it only supplies a SIRA under the name CIKISRAPOR3.
        if (siblingOrder.isValid())
            b.define(QStringLiteral("CIKISRAPOR3"), QStringLiteral("Kardeş"), siblingOrder, false);
        // Only the first of four flags is set, which is enough for "Çoğalt" here.
        ReportDefinitionsDialog form(b.db(), userWith({true, false, false, false}), QStringLiteral("CIKISRAPOR"), nullptr);
        form.show();
        QVERIFY(form.locate(original));
        m_dialogs.answer(answer);
        button(form, "copyButton")->click();

        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown().at(0).text, ReportDefinitions::nameInputTitle());
        // The box is prefilled with the proposal even when the answer later replaces it.
        QCOMPARE(m_dialogs.shown().at(0).value, QStringLiteral("CIKISRAPOR3"));
        const QString copy = b.rows().last();
        // The last row is a new one, not the original rewritten.
        QVERIFY(!copy.startsWith(QString::number(original) + QLatin1Char('|')));
        // The copy keeps the description and is active, with the name and SIRA expected for this
        // data row.
        QCOMPARE(copy.section(QLatin1Char('|'), 1), QStringLiteral("%1|Çıkış Listesi|1|%2").arg(copyName, copyOrder));
        // No template file exists for the copy's ID.
        QVERIFY(!QFile::exists(reports::templatePath(copy.section(QLatin1Char('|'), 0, 0).toInt())));
    }

    // "Sil" asks; on yes the definition goes and the list closes; its template file stays.
    void deleteAsksAndCloses()
    {
        Books b;
        const int id = b.define(QStringLiteral("CIKISRAPOR"), QStringLiteral("Birinci"), 1);
        // A template is written so that its survival after the deletion can be checked.
        reports::saveTemplate(id, QStringLiteral("<p>x</p>"));
        ReportDefinitionsDialog form(b.db(), userWith({false, true, false, false}), QStringLiteral("CIKISRAPOR"), nullptr);
        form.show();
        button(form, "deleteButton")->click(); // no answer: "Hayır"
        QCOMPARE(m_dialogs.texts(QStringLiteral("yesNo")), QStringList{ReportDefinitions::deleteQuestion()});
        QCOMPARE(b.rows().size(), 1);
        QVERIFY(form.isVisible());
        m_dialogs.answer(true);
        button(form, "deleteButton")->click();
        QVERIFY(b.rows().isEmpty());
        // On yes the list hides itself with an Accepted result.
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The definition's template file remains on disk.
        QVERIFY(QFile::exists(reports::templatePath(id)));
    }

    void excelExportOfTheList()
    {
        Books b;
        b.define(QStringLiteral("CIKISRAPOR"), QStringLiteral("Birinci"), 1);
        // The export runs on a form that was never shown.
        ReportDefinitionsDialog form(b.db(), userWith({}), QStringLiteral("CIKISRAPOR"), nullptr);
        const QString file = b.program.filePath(QStringLiteral("raporlar.xlsx"));
        // The scripted answer serves as the save-file name, which is asked for exactly once.
        m_dialogs.answer(file);
        button(form, "exportButton")->click();
        QCOMPARE(m_dialogs.texts(QStringLiteral("saveFileName")).size(), 1);
        QVERIFY(QFileInfo(file).size() > 0);
    }

    // "Tasarım Yap": a missing template opens an empty design; the datasets and their names are at
    // hand; the pages follow the source; a broken template says why and keeps the last pages;
    // "Kaydet" writes rapor/<ID>.html, which the output choice then previews.
    void designerEditsBesideLivePages()
    {
        Books b;
        // Two suppliers. The "&" in the second name checks that the pages escape it.
        b.db().exec(QStringLiteral("INSERT INTO SATICI (KODU, UNVANI) VALUES ('S01', 'Öz Işık Ticaret'), ('S02', 'Ak & Ortak')"));
        const int id = b.define(QStringLiteral("SATICILISTE"), QStringLiteral("Satıcılar"), 1);
        // Only the third flag is set, which is enough for "Tasarım Yap" here.
        const tkullanici designer = userWith({false, false, true, false});
        // The datasets for SATICILISTE are built once, passed to the list, and later reused by the
        // output choice.
        auto data = std::make_shared<const reports::DatasetList>(reports::datasetsForKey(b.db(), QStringLiteral("SATICILISTE")));
        ReportDefinitionsDialog form(b.db(), designer, QStringLiteral("SATICILISTE"), data);
        form.show();

        // Repeats one paragraph for each DMADOTSATICI row, filled from KODU_TR and UNVANI_TR.
        const QString source = QStringLiteral("<h1>Satıcılar</h1>{{#DMADOTSATICI}}<p>{{KODU_TR}} — {{UNVANI_TR}}</p>{{/DMADOTSATICI}}");
        QString statusWhenBroken;
        QString htmlWhenBroken;
        QString html;
        int pages = 0;
        QStringList datasetNames;
        bool namesHaveFields = false;
        // The lambda runs when the designer opens modally from the click below. It copies what it
        // sees into outer locals, which are checked after the click returns.
        whenModal<ReportDesignerDialog>([&](ReportDesignerDialog &d) {
            // No template has been saved for this ID yet, so the source is empty and the file name
            // is templatePath(id).
            QVERIFY(d.source()->toPlainText().isEmpty());
            QCOMPARE(d.fileName(), reports::templatePath(id));
            for (int i = 0; i < d.names()->topLevelItemCount(); ++i)
                datasetNames << d.names()->topLevelItem(i)->text(0);
            QTreeWidgetItem *suppliers = d.names()->findItems(QStringLiteral("DMADOTSATICI"), Qt::MatchExactly).value(0);
            namesHaveFields =
                suppliers && !d.names()->findItems(QStringLiteral("UNVANI_TR"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty();

            // A double click puts the tag at the cursor.
            QTreeWidgetItem *field = d.names()->findItems(QStringLiteral("UNVANI_TR"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
            // insertName with the UNVANI_TR item puts {{UNVANI_TR}} into the still-empty source.
            d.insertName(field);
            QCOMPARE(d.source()->toPlainText(), QStringLiteral("{{UNVANI_TR}}"));

            d.source()->setPlainText(source);
            // QTRY waits because the pages refresh only after typing stops.
            QTRY_VERIFY(d.pages()->html().contains(QStringLiteral("Öz Işık Ticaret"))); // live, after typing stops
            html = d.pages()->html();
            pages = d.pages()->pageCount();

            // The unclosed {{#DMSIRKET}} section breaks the template, and updatePreview forces the
            // refresh at once.
            d.source()->setPlainText(source + QStringLiteral("{{#DMSIRKET}}"));
            d.updatePreview();
            statusWhenBroken = d.status();
            htmlWhenBroken = d.pages()->html();

            // The good source is restored before saving, so the file holds it.
            d.source()->setPlainText(source);
            button(d, "saveButton")->click();
            QVERIFY(!d.isModified());
            button(d, "closeButton")->click(); // saved: no question
            QVERIFY(!d.isVisible());
        });
        // The click opens the designer, which runs the lambda, and returns once the designer is
        // closed.
        button(form, "designButton")->click();

        QVERIFY(datasetNames.contains(QStringLiteral("DMTBLBASLIK")));
        QVERIFY(datasetNames.contains(QStringLiteral("DMSIRKET")));
        QVERIFY(namesHaveFields);
        // The "&" comes out as &amp;, and both suppliers fit on one page.
        QVERIFY(html.contains(QStringLiteral("S02 — Ak &amp; Ortak")));
        QCOMPARE(pages, 1);
        QVERIFY(!statusWhenBroken.isEmpty());
        // The broken template left the last good pages untouched.
        QCOMPARE(htmlWhenBroken, html);
        // The file holds exactly the restored source.
        QCOMPARE(reports::readTemplate(id), source);
        QVERIFY(m_dialogs.shown().isEmpty());

        // The output choice previews the saved design.
        OutputChoiceDialog choice(b.db(), designer, QStringLiteral("SATICILISTE"), *data);
        // renderLayout(id) renders the saved template with the shared data.
        QVERIFY(choice.renderLayout(id).contains(QStringLiteral("S01 — Öz Işık Ticaret")));
    }

    // Closing the designer with unsaved changes asks: "Vazgec" stays, "Hayır" leaves the file alone.
    void designerAsksBeforeDroppingChanges()
    {
        Books b;
        const int id = b.define(QStringLiteral("SATICILISTE"), QStringLiteral("Satıcılar"), 1);
        reports::saveTemplate(id, QStringLiteral("<p>eski</p>"));
        // The designer is built directly on the definition found by ID and loads the template
        // saved just above.
        ReportDesignerDialog d(*ReportDefinitions(b.db(), Rights::all()).find(id), reports::sharedDatasets(b.db()),
                               userWith(Rights::all()));
        d.show();
        QCOMPARE(d.source()->toPlainText(), QStringLiteral("<p>eski</p>"));
        d.source()->setFocus();
        typeText(d.source(), QStringLiteral("<p>yeni</p>"));
        QVERIFY(d.isModified());
        // Answer 3 is "Vazgec", so the designer stays open.
        m_dialogs.answer(3);
        d.reject();
        QVERIFY(d.isVisible());
        // Answer 2 is "Hayır": the designer closes without writing the file.
        m_dialogs.answer(2);
        d.reject();
        QVERIFY(!d.isVisible());
        // Each of the two rejects asked once.
        QCOMPARE(m_dialogs.texts(QStringLiteral("Ask")).size(), 2);
        QCOMPARE(reports::readTemplate(id), QStringLiteral("<p>eski</p>"));
    }

    // The on-screen input box: caption, prompt and the text it starts with; "Tamam" hands back what
    // was typed, "İptal" leaves the value alone.
    void screenInputBox()
    {
        // ScreenDialogs shows an actual QInputDialog, which the whenModal handler below answers.
        ScreenDialogs screen;
        QStringList seen;
        // Records the box's title, prompt and starting text, then types ÇIKIŞ and accepts.
        whenModal<QInputDialog>([&](QInputDialog &box) {
            seen << box.windowTitle() << box.labelText() << box.textValue();
            box.setTextValue(QStringLiteral("ÇIKIŞ"));
            box.accept();
        });
        // value is both the starting text and the result written back.
        QString value = QStringLiteral("CIKISRAPOR1");
        QVERIFY(screen.inputText(ReportDefinitions::nameInputTitle(), ReportDefinitions::nameInputPrompt(), value));
        QCOMPARE(seen, (QStringList{QStringLiteral("Rapor Adını Girin"), QStringLiteral("Adı : "), QStringLiteral("CIKISRAPOR1")}));
        QCOMPARE(value, QStringLiteral("ÇIKIŞ"));

        whenModal<QInputDialog>([](QInputDialog &box) {
            box.setTextValue(QStringLiteral("başka"));
            box.reject();
        });
        // The rejected box returns false, and value keeps ÇIKIŞ rather than "başka".
        QVERIFY(!screen.inputText(ReportDefinitions::nameInputTitle(), ReportDefinitions::nameInputPrompt(), value));
        QCOMPARE(value, QStringLiteral("ÇIKIŞ"));
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestReportDefinitionsDialog)
#include "test_reportdefinitionsdialog.moc"
