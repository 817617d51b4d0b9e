/*
 * Shows one report built from a ReportFormSetup: optional date or period fields, optional depot
 * tabs, a result grid and an optional detail grid under it. list() builds a ReportRequest from
 * those widgets and the stored filter. It fills the grid from setup.rows when set, else from the
 * SQL of setup.statement, and then runs afterList and refreshes the detail. print takes the rows
 * the grid shows through PrintRows, joins the filter description into their heading, and hands the
 * datasets to printReport.
 */
#include "gui/reports/reportform.h"

#include "core/db/connection.h"
#include "core/masterdata/registerchoices.h"
#include "core/reports/reportdata.h"
#include "gui/reports/filterbuilderdialog.h"
#include "gui/reports/printcommand.h"
#include "gui/widgets/dateedit.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/formbutton.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/gridparts.h"
#include "gui/widgets/guarded.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

// A labelled date edit starting on today's date, added to `row`; the label is its buddy.
DateEdit *dateField(QWidget *parent, const char *objectName, const QString &caption, QHBoxLayout *row)
{
    auto *edit = new DateEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setAccessibleName(caption);
    edit->setDate(QDate::currentDate());
    auto *label = new QLabel(caption, parent);
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit);
    return edit;
}

} // namespace

ReportForm::ReportForm(Connection &books, ReportFormSetup setup, QWidget *parent)
    : QDialog(parent), m_books(books), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.title);
    setWindowState(Qt::WindowMaximized);

    auto *heading = new QLabel(m_setup.title, this);
    heading->setObjectName(QStringLiteral("titlePanel"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; color: #1f4e79;"));

    auto *parameters = new QWidget(this);
    parameters->setObjectName(QStringLiteral("parameterPanel"));
    auto *parameterRow = new QHBoxLayout(parameters);
    parameterRow->setContentsMargins(0, 0, 0, 0);
    // A single date, captioned "Tarih" unless the setup names it.
    if (m_setup.parameters == ReportParameters::Date)
        m_date = dateField(parameters, "dateEdit",
                           m_setup.parametersCaption.isEmpty() ? QStringLiteral("Tarih") : m_setup.parametersCaption, parameterRow);
    // Both edits are created together; request() and setPeriod test only m_from before using m_to.
    if (m_setup.parameters == ReportParameters::Period) {
        m_from = dateField(parameters, "fromEdit", QStringLiteral("Başlama Tarihi"), parameterRow);
        m_to = dateField(parameters, "toEdit", QStringLiteral("Bitiş Tarihi"), parameterRow);
    }
    m_listButton = formButton(parameters, "listButton", m_setup.listCaption);
    connect(m_listButton, &QPushButton::clicked, this, &ReportForm::listButtonClicked);
    parameterRow->addWidget(m_listButton);
    if (!m_setup.hint.isEmpty()) {
        auto *hint = new QLabel(m_setup.hint, parameters);
        hint->setObjectName(QStringLiteral("hintLabel"));
        parameterRow->addWidget(hint);
    }
    parameterRow->addStretch();

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("reportGrid"));
    m_grid->setColumns(m_setup.columns);
    if (!m_setup.countField.isEmpty())
        m_grid->setSummary(m_setup.countField, GridSummary::Count);
    for (const QString &field : m_setup.sumFields)
        m_grid->setSummary(field, GridSummary::Sum);
    if (!m_setup.keyField.isEmpty())
        m_grid->setKeyField(m_setup.keyField);

    QWidget *grids = m_grid;
    // The detail grid exists only with a detail statement and follows the main grid's current row.
    if (m_setup.detailStatement) {
        auto *splitter = new QSplitter(Qt::Vertical, this);
        splitter->addWidget(m_grid);
        m_detail = new DataGrid(splitter);
        m_detail->setObjectName(QStringLiteral("detailGrid"));
        m_detail->setColumns(m_setup.detailColumns);
        splitter->addWidget(m_detail);
        splitter->setStretchFactor(0, 3);
        splitter->setStretchFactor(1, 2);
        connect(m_grid, &DataGrid::currentRowChanged, this, &ReportForm::showDetail);
        grids = splitter;
    }

    // Changing the tab lists again for that depot.
    if (m_setup.depotTabs) {
        m_tabs = new QTabBar(this);
        m_tabs->setObjectName(QStringLiteral("depotTabs"));
        m_tabs->setAccessibleName(QStringLiteral("Depo"));
        m_tabs->setShape(QTabBar::RoundedSouth);
        fillDepotTabs();
        connect(m_tabs, &QTabBar::currentChanged, this, [this] { list(); });
    }

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("buttonPanel"));
    auto *buttonRow = new QHBoxLayout(buttons);
    QPushButton *printButton = formButton(buttons, "printButton", QStringLiteral("&Yazdır Ön İzleme"));
    connect(printButton, &QPushButton::clicked, this, &ReportForm::print);
    QPushButton *exportButton = formButton(buttons, "exportButton", QStringLiteral("Excel Gönder"));
    connect(exportButton, &QPushButton::clicked, this, &ReportForm::exportToSpreadsheet);
    QPushButton *closeButton = formButton(buttons, "closeButton", QStringLiteral("Kapat"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    buttonRow->addWidget(printButton);
    buttonRow->addWidget(exportButton);
    buttonRow->addStretch();
    buttonRow->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(parameters);
    layout->addWidget(grids, 1);
    if (m_tabs)
        layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    resize(1100, 680);

    // A form fixed on one stock has nothing for the user to choose, so it hides the list button
    // and always lists on opening.
    if (!m_setup.stock.isEmpty())
        m_listButton->hide();
    if (m_setup.listWhenOpened || !m_setup.stock.isEmpty())
        list();
}

// Created on the first call and placed in the layout's menu bar slot; later calls return the same
// bar.
QMenuBar *ReportForm::menuBar()
{
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        m_menuBar->setObjectName(QStringLiteral("menuBar"));
        layout()->setMenuBar(m_menuBar);
    }
    return m_menuBar;
}

// Tab 0, "Hepsi", means every depot; the others carry depot codes with the names as tooltips. The
// blocker keeps the first addTab, which makes tab 0 current, from firing currentChanged and
// listing during construction. When loading depots fails, only "Hepsi" remains.
void ReportForm::fillDepotTabs()
{
    const QSignalBlocker quiet(m_tabs);
    m_tabs->addTab(QStringLiteral("Hepsi"));
    guarded([this] {
        for (const RegisterChoice &depot : registerChoices(m_books, RegisterKind::Depot)) {
            const int tab = m_tabs->addTab(depot.code.toString());
            m_tabs->setTabToolTip(tab, depot.name);
        }
    });
}

// Tab 0 leaves the depot empty; any other tab sends its text, a depot code.
reports::ReportRequest ReportForm::request() const
{
    reports::ReportRequest request;
    if (m_date)
        request.date = m_date->date();
    if (m_from) {
        request.from = m_from->date();
        request.to = m_to->date();
    }
    if (m_tabs && m_tabs->currentIndex() > 0)
        request.depot = m_tabs->tabText(m_tabs->currentIndex());
    request.stock = m_setup.stock;
    request.conditions = m_conditions;
    request.sortField = m_sortField;
    request.sortDescending = m_sortDescending;
    return request;
}

// Only stores the filter; the grid changes at the next list().
void ReportForm::setFilter(const std::vector<reports::FilterCondition> &conditions, const QString &sortField, bool sortDescending)
{
    m_conditions = conditions;
    m_sortField = sortField;
    m_sortDescending = sortDescending;
}

void ReportForm::setDate(const QDate &date)
{
    if (m_date)
        m_date->setDate(date);
}

void ReportForm::setPeriod(const QDate &from, const QDate &to)
{
    if (m_from) {
        m_from->setDate(from);
        m_to->setDate(to);
    }
}

// An empty depot selects tab 0, any other selects the tab with that code, and an unknown code does
// nothing. When the tab is already current, setCurrentIndex would emit no change, so list() is
// called directly.
void ReportForm::selectDepot(const QString &depot)
{
    if (!m_tabs)
        return;
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        if (tab == 0 ? depot.isEmpty() : m_tabs->tabText(tab) == depot) {
            if (m_tabs->currentIndex() == tab)
                list();
            else
                m_tabs->setCurrentIndex(tab);
            return;
        }
}

// The filter dialog edits a copy of the request, and the form takes whatever conditions and sort
// `chosen` holds once it returns.
void ReportForm::listButtonClicked()
{
    if (m_setup.filterBuilder) {
        reports::ReportRequest chosen = request();
        FilterBuilderDialog::edit(m_books.dialect(), m_setup.filterFields, chosen, this);
        setFilter(chosen.conditions, chosen.sortField, chosen.sortDescending);
    }
    list();
}

// setup.rows takes precedence over setup.statement; with neither, the grid is left as it was. A
// failure returns false and skips afterList and the detail refresh.
bool ReportForm::list()
{
    const reports::ReportRequest current = request();
    const bool listed = guarded([&] {
        if (m_setup.rows) {
            reports::Dataset rows = m_setup.rows(m_books, current);
            QVector<QVector<QVariant>> values;
            values.reserve(int(rows.rows.size()));
            // Values are moved out of the dataset, which is discarded after setRows.
            for (reports::DataRow &row : rows.rows)
                values << std::move(row.values);
            m_grid->setRows(rows.fields, std::move(values));
        } else if (m_setup.statement) {
            const reports::ReportStatement statement = m_setup.statement(m_books, current);
            m_grid->setQuery(m_books, statement.sql, statement.values);
        }
    });
    if (!listed)
        return false;
    if (m_setup.afterList)
        m_setup.afterList(*m_grid);
    showDetail();
    m_grid->view()->setFocus();
    return true;
}

// The key is read from the current row and passed on as is, including a null when there is no row.
void ReportForm::showDetail()
{
    if (!m_detail)
        return;
    const QVariant key = m_grid->currentValue(m_setup.detailKeyField);
    guarded([&] {
        const reports::ReportStatement statement = m_setup.detailStatement(key);
        m_detail->setQuery(m_books, statement.sql, statement.values);
    });
}

// The filter builder's description comes before the grid's own filter text: "X" and "Y" give "X ve
// Y". A setup-specific printDatasets takes over completely; otherwise the list datasets are built
// with the setup's selection text.
reports::DatasetList ReportForm::printDatasets() const
{
    const reports::ReportRequest current = request();
    PrintRows rows = PrintRows::fromGrid(*m_grid, m_setup.datasetName);
    const QString builder = reports::describeFilter(current.conditions, current.sortField, current.sortDescending);
    if (!builder.isEmpty())
        rows.secenek = rows.secenek.isEmpty() ? builder : builder + QStringLiteral(" ve ") + rows.secenek;
    if (m_setup.printDatasets)
        return m_setup.printDatasets(m_books, current, rows);
    const QString selection = m_setup.selection ? m_setup.selection(current) : QString();
    return reports::listPrintDatasets(m_books, rows.datasetName, rows.fields, rows.rows, rows.secenek, selection);
}

// When the datasets cannot be built, the error is shown and no output choice opens.
void ReportForm::print()
{
    reports::DatasetList datasets;
    if (!guarded([&] { datasets = printDatasets(); }))
        return;
    printReport(this, m_books, m_setup.reportKey, datasets);
}

void ReportForm::exportToSpreadsheet() { ExportGridToXls(*m_grid); }

} // namespace stokdepo
