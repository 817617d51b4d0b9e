// The report form base and "Rapor Tasarlayıcı": the builder keeps a value its field cannot take
// (told, focus on it, dialog open), "Kapat" lists everything, a form lists through the builder,
// prints what its grid shows with the builder's conditions as the heading, and Esc closes it.

#include "core/db/connection.h"
#include "core/reports/dataset.h"
#include "dialogsfixture.h"
#include "gui/reports/filterbuilderdialog.h"
#include "gui/reports/reportform.h"
#include "gui/widgets/datagrid.h"
#include "guitest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

void fillCards(Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, KDVORAN) VALUES ('1500101', 'Kağıt', 18), ('1500102', 'İnce Kalem', 8), "
                           "('1500103', 'Silgi', 18)"));
}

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
    const auto column = [](const char *field) { return GridColumn{QString::fromLatin1(field), QString(), GridFormat::Auto, 0}; };
    setup.columns = {column("STOKKODU"), column("STOKADI"), column("KDVORAN")};
    setup.countField = QStringLiteral("STOKKODU");
    setup.statement = [](const Connection &books, const reports::ReportRequest &request) {
        const reports::BuiltFilter filter =
            reports::buildFilter(books.dialect(), reports::tableFields(QStringLiteral("STOK")), request.conditions, request.sortField,
                                 request.sortDescending);
        return reports::ReportStatement{QStringLiteral("SELECT * FROM STOK WHERE (1=1) %1 %2")
                                            .arg(filter.condition.isEmpty() ? QString() : QStringLiteral("AND ") + filter.condition,
                                                 filter.orderBy.isEmpty() ? QStringLiteral("ORDER BY STOK.ID") : filter.orderBy),
                                        filter.values};
    };
    return setup;
}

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
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(number));

        number->setText(QStringLiteral("18"));
        child<QComboBox>(dialog, QStringLiteral("sortCombo"))->setEditText(QStringLiteral("stokkodu"));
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

    void formListsThroughTheBuilderAndPrintsWhatItShows()
    {
        TestCompany company;
        fillCards(company.books());
        ReportForm form(company.books(), cardsSetup());
        form.show();
        QCOMPARE(form.grid()->totalRowCount(), 0); // empty until asked

        // "Kapat" in the builder: the whole list.
        whenModal<FilterBuilderDialog>([](FilterBuilderDialog &builder) { child<QPushButton>(builder, QStringLiteral("closeButton"))->click(); });
        child<QPushButton>(form, QStringLiteral("listButton"))->click();
        QCOMPARE(form.grid()->totalRowCount(), 3);

        whenModal<FilterBuilderDialog>([](FilterBuilderDialog &builder) {
            child<QComboBox>(builder, QStringLiteral("fieldCombo0"))->setEditText(QStringLiteral("KDVORAN"));
            child<QLineEdit>(builder, QStringLiteral("valueEdit0"))->setText(QStringLiteral("18"));
            child<QComboBox>(builder, QStringLiteral("sortCombo"))->setEditText(QStringLiteral("STOKKODU"));
            child<QComboBox>(builder, QStringLiteral("sortOrderCombo"))->setCurrentIndex(1);
            child<QPushButton>(builder, QStringLiteral("reportButton"))->click();
        });
        child<QPushButton>(form, QStringLiteral("listButton"))->click();
        QCOMPARE(form.grid()->totalRowCount(), 2);
        QCOMPARE(form.grid()->value(0, QStringLiteral("STOKKODU")).toString(), QStringLiteral("1500103"));

        // The builder's choices are offered again on the next run.
        whenModal<FilterBuilderDialog>([](FilterBuilderDialog &builder) {
            QCOMPARE(child<QLineEdit>(builder, QStringLiteral("valueEdit0"))->text(), QStringLiteral("18"));
            child<QPushButton>(builder, QStringLiteral("reportButton"))->click();
        });
        child<QPushButton>(form, QStringLiteral("listButton"))->click();
        QCOMPARE(form.grid()->totalRowCount(), 2);

        form.grid()->setFilterRowText(QStringLiteral("STOKADI"), QStringLiteral("sil"));
        const reports::DatasetList datasets = form.printDatasets();
        const reports::Dataset *rows = reports::findDataset(datasets, QStringLiteral("QI_RAP"));
        QVERIFY(rows);
        QCOMPARE(int(rows->rows.size()), 1);
        QCOMPARE(rows->value(0, QStringLiteral("STOKADI")).toString(), QStringLiteral("Silgi"));
        const QString heading = reports::findDataset(datasets, QStringLiteral("DMTBLBASLIK"))->value(0, QStringLiteral("secenek")).toString();
        QVERIFY2(heading.startsWith(QStringLiteral("KDVORAN = 18")), qPrintable(heading));
        QVERIFY2(heading.contains(QStringLiteral("sil")), qPrintable(heading));

        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestReportForms)
#include "test_reportforms.moc"
