#pragma once

#include "core/reports/userreports.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace stokdepo {

namespace reports {
class UserReportRun;
}
class Connection;
class DataGrid;

// "Raporlar": the user SQL reports of OzelRapor/ in the program folder (UserReports, core). The tree
// `reportsTree` holds the root "Ozel raporlar" with one child per report; choosing a child runs its
// file read-only on the company connection behind the wait panel `waitPanel` and shows the result in
// `resultGrid`, its columns made from the result. A result with a TARIH column shows the date filter
// `dateFilterPanel` ("Uygula": the rows dated from the first to the last day, both whole; "Tüm liste": every
// row again), over the rows already read. "Excel'e Aktar" exports the rows shown. An error is shown,
// the grid keeps what it showed, and the form is usable again. The report runs on a thread and
// connection of its own (UserReportRun) while the form waits; "İptal" (or Esc) stops it.
class UserReportsDialog : public QDialog {
    Q_OBJECT
public:
    explicit UserReportsDialog(Connection &books, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    DataGrid *grid() const { return m_grid; }
    // The report whose rows are shown; empty before the first one ran.
    const QString &shownReport() const { return m_shown; }

public Q_SLOTS:
    // Fills the tree from the folder (created when missing); the pickers start on today.
    void readReports();
    // Runs the report of `item` when it is a child of the root.
    void runReport(QTreeWidgetItem *item);
    void applyFilter();         // "Uygula"
    void showAll();             // "Tüm liste"
    void exportToSpreadsheet(); // "Excel'e Aktar"
    void cancelRunningReport(); // "İptal" on the wait panel
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showWaitPanel(bool shown);
    reports::UserReportResult runOffTheGuiThread(const QString &text);

    Connection &m_books;
    bool m_filled = false;
    QString m_shown;
    reports::UserReportResult m_result;

    QLabel *m_caption;
    QWidget *m_body;
    QTreeWidget *m_tree;
    DataGrid *m_grid;
    QWidget *m_filter;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLabel *m_wait;
    QPushButton *m_cancel;
    reports::UserReportRun *m_running = nullptr;
};

} // namespace stokdepo
