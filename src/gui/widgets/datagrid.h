#pragma once

#include "gui/widgets/gridfilter.h"
#include "gui/widgets/gridtablemodel.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

class QLabel;
class QSqlQuery;
class QTimer;
class QToolButton;

namespace stokdepo {

class Connection;
class FilterHeader;
class FooterBar;
class GridView;

// A column of the grid's designed layout.
struct GridColumn {
    QString field;
    QString caption; // empty: the field name
    GridFormat format = GridFormat::Auto;
    int width = 0; // 0: wide enough for the caption and the first rows
};

enum class GridSummary { Count, Sum };

// The data grid every list and report form uses: a read-only table over a query, with
//  - a filter row under the column captions (empty cells read "Arama işlemi için tıklayınız.");
//    typed text matches the start of a value, Turkish letters folded (i/İ, ı/I); "%" matches
//    anywhere; =, <>, <, <=, >, >= compare numbers, dates and texts;
//  - a filter box above that shows the whole filter as text (filterText(), the report heading);
//  - footer summaries (count, sum) over the rows that pass the filter;
//  - incremental search: typing in the table jumps to the first row of the current column that
//    starts with what was typed;
//  - the column layout saved to and restored from a named file;
//  - the rows the user sees, in the order shown, for printing and export.
// Every row is read into memory once; filtering, sorting and summing never go back to the database.
// A large result shows its first page at once and reads the rest in slices through the event loop
// (the footer tells how far it got); whatever needs every row (the row count, the rows the user
// sees, the footer sums, locate) first reads what is left, so it always sees all of them.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // The rows a query shows before the rest is read in slices.
    static constexpr int kFirstPage = 1000;

    // The designed layout: these columns, in this order, with these captions and formats; any
    // other column of the query stays hidden. Without it every column shows under its own name.
    void setColumns(const QList<GridColumn> &columns);
    void setSummary(const QString &field, GridSummary summary);
    // The key whose row stays current when the grid is refreshed.
    void setKeyField(const QString &field) { m_keyField = field; }

    // Runs the statement (values bound) and shows its rows. Throws DbError.
    void setQuery(const Connection &connection, const QString &sql, const QVariantList &values = {});
    // Runs the last statement again, keeping the current row by its key field. Throws DbError.
    void refresh();
    // Rows made in code (a report's computed rows, say).
    void setRows(const QStringList &fields, QVector<QVector<QVariant>> rows);

    // True while rows of the last query are still being read.
    bool isReading() const { return m_reading != nullptr; }
    // Reads at once whatever rows of the last query are left.
    void readAll() const;

    int totalRowCount() const;
    // The rows that pass the filter, as rows of the underlying table, in the order shown.
    QList<int> rowsUserSees() const;
    QVariant value(int row, const QString &field) const;
    // The current row of the underlying table, or -1.
    int currentRow() const;
    QVariant currentValue(const QString &field) const;
    // Makes the first shown row whose `field` equals `value` current; false when there is none.
    bool locate(const QString &field, const QVariant &value);

    // The filter: conditions set in code plus those typed into the filter row.
    QList<FilterCondition> conditions() const;
    void setConditions(const QList<FilterCondition> &conditions);
    void addCondition(const FilterCondition &condition);
    // Clears every condition, the filter row included.
    void clearConditions();
    // As if `text` were typed into the filter-row cell of `field`.
    void setFilterRowText(const QString &field, const QString &text);
    QString filterText() const;

    QString summaryText(const QString &field) const;

    // Stores the column layout (order, widths, shown or not, sort) to `fileName`, relative names in
    // the working folder. Throws std::runtime_error when it cannot be written.
    void saveLayout(const QString &fileName) const;
    // Restores a stored layout; false (and the layout unchanged) when there is no such file.
    bool restoreLayout(const QString &fileName);
    // Back to the designed layout.
    void resetLayout();

    // Fields of the columns shown, in the order shown.
    QStringList visibleFields() const;
    QString caption(const QString &field) const;
    GridFormat format(const QString &field) const;

    GridView *view() const { return m_view; }
    FilterHeader *filterHeader() const { return m_header; }
    GridTableModel *table() const { return m_table; }
    GridFilterModel *filterModel() const { return m_filter; }

Q_SIGNALS:
    void currentRowChanged(int row);
    void rowActivated(int row); // double click or Enter on a row
    void filterChanged(const QString &filterText);

private:
    void startReading(QSqlQuery query);
    void readSlice();
    void finishReading();
    void stopReading();
    void loaded();
    void applyDesign();
    void applyFilter();
    void updateSummaries();
    void updateFilterBox();
    int sourceRowOf(const QModelIndex &viewIndex) const;
    int defaultWidth(int column) const;

    GridView *m_view;
    FilterHeader *m_header;
    FooterBar *m_footer;
    QWidget *m_filterBox;
    QLabel *m_filterText;
    QToolButton *m_clearFilter;
    GridTableModel *m_table;
    GridFilterModel *m_filter;

    QList<GridColumn> m_design;
    QMap<QString, GridSummary> m_summaries;
    QString m_keyField;
    QList<FilterCondition> m_codeConditions;
    QMap<QString, FilterCondition> m_rowConditions; // by field
    // The query whose rows are still being read, and the rows read so far beyond those shown.
    std::unique_ptr<QSqlQuery> m_reading;
    QVector<QVector<QVariant>> m_readRows;
    QTimer *m_readTimer;
    const Connection *m_connection = nullptr;
    QString m_sql;
    QVariantList m_values;
};

} // namespace stokdepo
