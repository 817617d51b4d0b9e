#pragma once

#include "core/reports/dataset.h"
#include "core/reports/filterbuilder.h"
#include "core/reports/reportrequest.h"
#include "gui/widgets/datagrid.h"

#include <QDialog>

#include <functional>

class QLabel;
class QMenuBar;
class QPushButton;
class QTabBar;

namespace stokdepo {

class Connection;
class DateEdit;
struct PrintRows;

// What a report form asks before it lists.
enum class ReportParameters {
    None,
    Date,   // one date (`dateEdit`), today when the form opens
    Period, // start and end (`fromEdit`, `toEdit`), both today when the form opens
};

// Everything that makes one report form: the base below lays it out and runs it.
struct ReportFormSetup {
    QString objectName;  // "stockValueReport"
    QString title;       // window title and heading
    QString reportKey;   // "STOKDEGER": the print's key
    QString datasetName; // what templates read the grid's rows as ("QDEGER")
    ReportParameters parameters = ReportParameters::None;
    QString parametersCaption; // the label before the date fields; empty: "Tarih" / "Başlama Tarihi", "Bitiş Tarihi"
    QString hint;              // a line of help under the fields; empty: none
    // A tab strip under the grid: "Hepsi", then one tab per depot code; the current tab's code is
    // ReportRequest::depot (empty for "Hepsi") and changing the tab lists again.
    bool depotTabs = false;
    QString listCaption = QStringLiteral("&Listele");
    // The list button opens "Rapor Tasarlayıcı" over `filterFields` first.
    bool filterBuilder = false;
    std::vector<reports::ReportField> filterFields;
    // List as soon as the form opens (otherwise the grid starts empty).
    bool listWhenOpened = false;
    // One stock code the report keeps to (ReportRequest::stock): a card's own movements. The form
    // then lists when it opens and hides its list button.
    QString stock;

    QList<GridColumn> columns;
    QString countField;    // footer: count of this field
    QStringList sumFields; // footer: sums
    QString keyField;      // the row kept current over a refresh

    // The statement of the grid for a request. Throws Refusal or DbError.
    std::function<reports::ReportStatement(const Connection &, const reports::ReportRequest &)> statement;
    // Rows computed in code instead (a report that is no single statement): fields and rows.
    std::function<reports::Dataset(const Connection &, const reports::ReportRequest &)> rows;
    // Applied to the grid after every listing (a condition the user may remove, say).
    std::function<void(DataGrid &)> afterList;

    // A second grid for the lines of the current row: its columns, and its statement for the value
    // of `detailKeyField` in the current row.
    QString detailKeyField;
    QList<GridColumn> detailColumns;
    std::function<reports::ReportStatement(const QVariant &key)> detailStatement;

    // `secenek2` of the print's heading row for a request; empty: none.
    std::function<QString(const reports::ReportRequest &)> selection;
    // The datasets of the print from the rows the user sees. Empty: the shared datasets and the
    // rows as `datasetName` (reports::listPrintDatasets).
    std::function<reports::DatasetList(const Connection &, const reports::ReportRequest &, const PrintRows &)> printDatasets;
};

// The base of every report form: optional date or period fields, the list button ("&Listele",
// "Hazırla", or "&Tüm Liste" through the filter builder), the data grid with its filter row, footer
// and the print and export buttons, an optional detail grid and depot tabs. It opens maximized and
// Esc closes it. Objects: `titlePanel`, `dateEdit` / `fromEdit`, `toEdit`, `listButton`,
// `reportGrid`, `detailGrid`, `depotTabs`, `printButton` ("&Yazdır Ön İzleme"), `exportButton`
// ("Excel Gönder"), `closeButton` ("Kapat"); `menuBar()` for a form's own menu items.
class ReportForm : public QDialog {
    Q_OBJECT
public:
    ReportForm(Connection &books, ReportFormSetup setup, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    DataGrid *detailGrid() const { return m_detail; }
    QMenuBar *menuBar();
    const ReportFormSetup &setup() const { return m_setup; }

    // The request the fields and tabs make now, with the filter builder's last choices.
    reports::ReportRequest request() const;
    // Conditions and sort as if "Rapor Tasarlayıcı" had given them.
    void setFilter(const std::vector<reports::FilterCondition> &conditions, const QString &sortField = QString(),
                   bool sortDescending = false);
    void setDate(const QDate &date);
    void setPeriod(const QDate &from, const QDate &to);
    // Selects the tab of `depot` (empty: "Hepsi"), which lists again.
    void selectDepot(const QString &depot);

    // The datasets "&Yazdır Ön İzleme" hands the output choice.
    reports::DatasetList printDatasets() const;

public Q_SLOTS:
    // The list button: the filter builder first where the form has one, then list.
    void listButtonClicked();
    // Lists for the current request; false when it failed (the failure was told).
    bool list();
    void print();
    void exportToSpreadsheet();

private:
    void showDetail();
    void fillDepotTabs();

    Connection &m_books;
    ReportFormSetup m_setup;
    std::vector<reports::FilterCondition> m_conditions;
    QString m_sortField;
    bool m_sortDescending = false;

    QMenuBar *m_menuBar = nullptr;
    DateEdit *m_date = nullptr;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    QPushButton *m_listButton;
    DataGrid *m_grid;
    DataGrid *m_detail = nullptr;
    QTabBar *m_tabs = nullptr;
};

} // namespace stokdepo
