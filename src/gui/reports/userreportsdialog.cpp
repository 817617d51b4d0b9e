/*
 * Builds the Raporlar dialog: a tree of user report files on the left, and on the right a data
 * grid with a date filter that appears only when needed. A wait panel with İptal covers the form
 * while a report runs. The tree is filled the first time the dialog is shown. Picking or
 * activating a report under the root runs its statement through UserReportRun on a worker thread,
 * while a local event loop keeps the dialog responsive. The last result is kept in m_result, so
 * the date filter and Tüm liste redraw the grid without running the report again. m_running points
 * at the run only while it is in progress, and cancelling and reject check it.
 */
#include "gui/reports/userreportsdialog.h"
#include "gui/widgets/formbutton.h"

#include "gui/widgets/dateedit.h"

#include "gui/widgets/datagrid.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/gridparts.h"
#include "gui/widgets/guarded.h"

#include "core/reports/userreportrun.h"

#include <QApplication>
#include <QDateEdit>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

// Each report item keeps its file path under this role; runReport reads it back.
constexpr int kPathRole = Qt::UserRole;

// The program's DateEdit is handed out as a QDateEdit, so the dialog only needs the base type's
// date and setDate.
QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *picker = new DateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    return picker;
}

} // namespace

UserReportsDialog::UserReportsDialog(Connection &books, QWidget *parent) : QDialog(parent), m_books(books)
{
    setObjectName(QStringLiteral("userReportsDialog"));
    setWindowTitle(QStringLiteral("Raporlar"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);

    m_body = new QWidget(this);
    m_caption = new QLabel(QStringLiteral("Raporlar"), m_body);
    m_caption->setObjectName(QStringLiteral("captionLabel"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setMinimumHeight(32);
    m_caption->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, stop:1 #9dc3e6); "
                                            "color: white; font-weight: bold; font-size: 14pt;"));

    m_tree = new QTreeWidget(m_body);
    m_tree->setObjectName(QStringLiteral("reportsTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    // Both signals run the report, so moving through the tree with the arrow keys runs every
    // report passed, and activating the current item runs it again.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { runReport(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { runReport(item); });

    m_filter = new QWidget(m_body);
    m_filter->setObjectName(QStringLiteral("dateFilterPanel"));
    m_from = datePicker(m_filter, "fromDateEdit");
    m_to = datePicker(m_filter, "toDateEdit");
    QPushButton *apply = formButton(m_filter, "applyFilterButton", QStringLiteral("Uygula"));
    QPushButton *all = formButton(m_filter, "allButton", QStringLiteral("Tüm liste"));
    connect(apply, &QPushButton::clicked, this, &UserReportsDialog::applyFilter);
    connect(all, &QPushButton::clicked, this, &UserReportsDialog::showAll);
    auto *filterRow = new QHBoxLayout(m_filter);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addWidget(new QLabel(QStringLiteral("Tarih filtresi: "), m_filter));
    filterRow->addWidget(m_from);
    filterRow->addWidget(m_to);
    filterRow->addWidget(apply);
    filterRow->addWidget(all);
    filterRow->addStretch();
    // Stays hidden until a result has a date column.
    m_filter->hide();

    m_grid = new DataGrid(m_body);
    m_grid->setObjectName(QStringLiteral("resultGrid"));
    m_grid->view()->setObjectName(QStringLiteral("resultView"));

    auto *right = new QWidget(m_body);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_filter);
    rightLayout->addWidget(m_grid, 1);
    auto *splitter = new QSplitter(m_body);
    splitter->addWidget(m_tree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    // The tree starts at 240 pixels and the grid at 900; the stretch factor gives any extra width
    // to the grid side.
    splitter->setSizes({240, 900});

    QPushButton *exportButton = formButton(m_body, "exportButton", QStringLiteral("Excel'e Aktar"));
    QPushButton *close = formButton(m_body, "closeButton", QStringLiteral("Kapat"));
    connect(exportButton, &QPushButton::clicked, this, &UserReportsDialog::exportToSpreadsheet);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportButton);
    buttons->addWidget(close);

    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_caption);
    bodyLayout->addWidget(splitter, 1);
    bodyLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_body);

    // Laid over the whole form while a report runs.
    m_wait = new QLabel(reports::UserReports::waitText(), this);
    m_wait->setObjectName(QStringLiteral("waitPanel"));
    m_wait->setAlignment(Qt::AlignCenter);
    m_wait->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 220); color: #1f4e79; font-weight: bold; font-size: 16pt;"));
    m_wait->hide();
    // Stops the running report; shown over the wait panel.
    m_cancel = formButton(this, "cancelButton", QStringLiteral("İptal"));
    m_cancel->setAccessibleName(QStringLiteral("İptal"));
    connect(m_cancel, &QPushButton::clicked, this, &UserReportsDialog::cancelRunningReport);
    m_cancel->hide();

    resize(1100, 700);
}

void UserReportsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The tree is read only on the first show; later shows keep it as it is.
    if (!m_filled)
        readReports();
}

void UserReportsDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The panel follows the dialog's size even while hidden, so it already covers the whole form
    // when it is shown.
    m_wait->setGeometry(rect());
}

void UserReportsDialog::readReports()
{
    // Set first, so a listing that fails is not tried again on the next show.
    m_filled = true;
    m_from->setDate(QDate::currentDate());
    m_to->setDate(QDate::currentDate());
    const QSignalBlocker quiet(m_tree); // filling the tree runs nothing
    m_tree->clear();
    auto *root = new QTreeWidgetItem(m_tree, {reports::UserReports::rootCaption()});
    guarded([&] {
        for (const reports::UserReport &report : reports::UserReports::list()) {
            auto *item = new QTreeWidgetItem(root, {report.name});
            // The tooltip shows only the file name, while the full path goes into the data role
            // used to run the report.
            item->setData(0, kPathRole, report.path);
            item->setToolTip(0, QFileInfo(report.path).fileName());
        }
    });
    m_tree->expandAll();
}

void UserReportsDialog::showWaitPanel(bool shown)
{
    // The cancel button belongs to the dialog, not to m_body, so it stays clickable while the body
    // is disabled.
    m_body->setEnabled(!shown);
    if (shown) {
        m_wait->setGeometry(rect());
        m_wait->show();
        m_wait->raise();
        m_cancel->adjustSize();
        // Centred across the width, 40 pixels below the middle.
        m_cancel->move((width() - m_cancel->width()) / 2, height() / 2 + 40);
        m_cancel->show();
        m_cancel->raise();
        // Each true call sets one override cursor, and the matching false call restores it; the
        // calls must come in pairs.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_wait->repaint();
        // The panel is painted before the run starts, while clicks and keys are held back.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        m_wait->hide();
        m_cancel->hide();
        QApplication::restoreOverrideCursor();
    }
}

void UserReportsDialog::runReport(QTreeWidgetItem *item)
{
    // The root has no parent and its children have the root as parent; anything else returns
    // early.
    if (!item || !item->parent() || item->parent()->parent())
        return; // only the reports under the root run
    const reports::UserReport report{item->text(0), item->data(0, kPathRole).toString()};
    // The file may have gone since the tree was read; the caption and grid then stay as they were.
    if (!QFileInfo::exists(report.path)) {
        dialogs().ShowWarning(reports::UserReports::missingMessage(report.name));
        return;
    }
    m_caption->setText(report.name);
    showWaitPanel(true);
    // If the run throws, the assignments after it are skipped, so the grid, m_result and m_shown
    // keep the previous report.
    guarded([&] {
        reports::UserReportResult result = runOffTheGuiThread(reports::UserReports::readStatement(report));
        m_grid->clearConditions();
        m_grid->setRows(result.columns, result.rows);
        // dateColumn is negative when the result has no date column, and the filter is then
        // hidden.
        m_filter->setVisible(result.dateColumn() >= 0);
        m_result = std::move(result);
        m_shown = report.name;
    });
    // Runs after guarded whether or not the run failed, so the panel always comes down.
    showWaitPanel(false);
}

reports::UserReportResult UserReportsDialog::runOffTheGuiThread(const QString &text)
{
    reports::UserReportRun run(m_books, reports::UserReportSettings::fromProgramSettings());
    reports::UserReportResult result;
    std::exception_ptr failure;
    // The lambda captures by reference; run and result live on this frame, which does not return
    // before the thread is waited for.
    QThread *worker = QThread::create([&] {
        try {
            result = run.run(text);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QEventLoop waiting; // keeps "İptal" working while the report runs
    // Connected before start, so a run that ends at once still ends the loop.
    connect(worker, &QThread::finished, &waiting, &QEventLoop::quit);
    m_running = &run;
    worker->start();
    waiting.exec();
    // The thread may still be finishing after the signal; waiting first keeps the delete from
    // hitting a running thread.
    worker->wait();
    delete worker;
    m_running = nullptr;
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

void UserReportsDialog::cancelRunningReport()
{
    if (m_running)
        m_running->cancel();
}

void UserReportsDialog::reject()
{
    if (m_running) { // Esc or the close box while a report runs stops the report, not the form
        m_running->cancel();
        return;
    }
    QDialog::reject();
}

void UserReportsDialog::applyFilter()
{
    // The filter always starts from the full result, not from the grid, so a second filter does
    // not narrow the first one's rows.
    const reports::UserReportResult filtered = reports::UserReports::filterByDate(m_result, m_from->date(), m_to->date());
    m_grid->setRows(filtered.columns, filtered.rows);
}

// Puts the full result back without clearing the grid's conditions.
void UserReportsDialog::showAll() { m_grid->setRows(m_result.columns, m_result.rows); }

// Exports what the grid shows, so a date filter that is in force applies to the export as well.
void UserReportsDialog::exportToSpreadsheet() { ExportGridToXls(*m_grid); }

} // namespace stokdepo
