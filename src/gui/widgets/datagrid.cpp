/*
 * Turns a query's result, or rows made in code, into the table model (GridTableModel) and shows
 * them through a filter proxy in a view with a filter-row header and a footer of summaries.
 * setQuery and refresh run the statement and hand it to startReading, which shows the first
 * kFirstPage rows at once; a zero-interval timer then reads the rest in slices into m_readRows,
 * and finishReading appends them to the model in one go. Every reader that needs all rows calls
 * readAll first, which drains the reading at once. Conditions set in code and those typed into the
 * filter row meet in applyFilter, which keeps the current row, recomputes the summaries, updates
 * the filter box and emits filterChanged. Column order, captions, widths and visibility come from
 * the designed layout (applyDesign) or from a saved layout file.
 */
#include "gui/widgets/datagrid.h"

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/schema/fieldcaptions.h"
#include "gui/widgets/displayformat.h"
#include "gui/widgets/gridlayoutfile.h"
#include "gui/widgets/gridparts.h"
#include "gui/widgets/guarded.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace stokdepo {

namespace {

// The grid's statement. PostgreSQL hands the whole result over at once, so that other statements
// on the connection can run while the grid reads it in slices (a forward-only result there is
// streamed and would be cut short by the next statement); SQLite steps through it as it is read.
QSqlQuery runQuery(const Connection &connection, const QString &sql, const QVariantList &values)
{
    if (connection.dialect().isSqlite())
        return values.isEmpty() ? connection.exec(sql) : connection.exec(sql, values);
    return connection.queryForModel(sql, values);
}

} // namespace

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    // The view shows the filter model, not the table, so each view index must be mapped back with
    // mapToSource before it names a table row (sourceRowOf).
    m_table = new GridTableModel(this);
    m_filter = new GridFilterModel(this);
    m_filter->setSourceModel(m_table);

    m_filterBox = new QWidget(this);
    m_filterBox->setObjectName(QStringLiteral("FilterBox"));
    m_filterText = new QLabel(m_filterBox);
    m_filterText->setObjectName(QStringLiteral("FilterText"));
    m_filterText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_clearFilter = new QToolButton(m_filterBox);
    m_clearFilter->setObjectName(QStringLiteral("FilterClear"));
    m_clearFilter->setText(QStringLiteral("✕"));
    m_clearFilter->setToolTip(QStringLiteral("Filtreyi kaldır"));
    auto *boxLayout = new QHBoxLayout(m_filterBox);
    boxLayout->setContentsMargins(4, 2, 4, 2);
    boxLayout->addWidget(m_clearFilter);
    boxLayout->addWidget(m_filterText, 1);
    m_filterBox->setStyleSheet(QStringLiteral("#FilterBox { background: #fff3c4; }"));
    // Hidden until the filter has text; updateFilterBox shows it.
    m_filterBox->hide();

    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("K_"));
    m_header = new FilterHeader(m_view);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_filter);
    // Incremental search first reads every remaining row, so it can jump to rows not yet loaded.
    m_view->setBeforeSearch([this] { readAll(); });
    // Section -1 means no sort, so enabling sorting right after keeps the query's own row order
    // instead of sorting by the first column.
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);

    m_footer = new FooterBar(m_view, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterBox);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    m_readTimer = new QTimer(this);
    // A zero interval fires whenever the event loop is idle, so slices run between the user's own
    // events.
    m_readTimer->setInterval(0);
    connect(m_readTimer, &QTimer::timeout, this, &DataGrid::readSlice);

    connect(m_clearFilter, &QToolButton::clicked, this, &DataGrid::clearConditions);
    // The header reports a logical column; it is turned into the field name because
    // setFilterRowText works by field.
    connect(m_header, &FilterHeader::cellEdited, this,
            [this](int column, const QString &text) { setFilterRowText(m_table->fields().value(column), text); });
    connect(m_view, &GridView::rowActivated, this, [this](const QModelIndex &index) {
        // Rows are reported as rows of the underlying table; an invalid index gives -1 and is not
        // reported.
        const int row = sourceRowOf(index);
        if (row >= 0)
            Q_EMIT rowActivated(row);
    });
    // An invalid current index (no row passes the filter) is reported as row -1.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { Q_EMIT currentRowChanged(sourceRowOf(current)); });
}

DataGrid::~DataGrid() = default;

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_design = columns;
    applyDesign();
}

void DataGrid::setSummary(const QString &field, GridSummary summary)
{
    m_summaries.insert(field, summary);
    updateSummaries();
}

void DataGrid::setQuery(const Connection &connection, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = runQuery(connection, sql, values); // a refused statement leaves the grid as it was
    m_connection = &connection;
    m_sql = sql;
    m_values = values;
    stopReading();
    startReading(std::move(query));
}

void DataGrid::refresh()
{
    if (!m_connection)
        return;
    // The key is read before reloading, because afterwards the current row belongs to the new
    // rows.
    const QVariant key = m_keyField.isEmpty() ? QVariant() : currentValue(m_keyField);
    QSqlQuery query = runQuery(*m_connection, m_sql, m_values);
    stopReading();
    startReading(std::move(query));
    // locate reads every row first; when the kept key is gone (say the row with key 42 was
    // deleted), the first shown row becomes current instead.
    if (key.isValid() && !locate(m_keyField, key) && m_filter->rowCount() > 0)
        m_view->setCurrentIndex(m_filter->index(0, m_header->logicalIndex(0)));
}

void DataGrid::setRows(const QStringList &fields, QVector<QVector<QVariant>> rows)
{
    stopReading();
    // Any reading of an earlier query is stopped first, so its slices never append to these rows.
    m_table->setRows(fields, std::move(rows));
    loaded();
}

void DataGrid::startReading(QSqlQuery query)
{
    auto reading = std::make_unique<QSqlQuery>(std::move(query));
    // loadFirst puts up to kFirstPage rows into the model and answers whether more remain; with
    // 2,500 rows, 1,000 show now, and the query is kept and the timer started for the other 1,500.
    const bool more = m_table->loadFirst(*reading, kFirstPage);
    if (more) {
        m_reading = std::move(reading);
        m_readTimer->start();
    }
    loaded();
    if (more)
        m_footer->setNote(QStringLiteral("Satırlar okunuyor: %1").arg(turkishLocale().toString(m_table->rowCount())));
}

void DataGrid::readSlice()
{
    if (!m_reading)
        return;
    // About a frame's worth of rows at a time, so the grid keeps answering while the rest comes.
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    // Reads 500 rows at a time into m_readRows, not the model, until 40 ms have passed or nothing
    // is left; the note adds them to the model's count, e.g. 1,000 shown plus 1,500 pending reads
    // 2,500.
    while (more && clock.elapsed() < 40)
        more = m_table->readRows(*m_reading, m_readRows, 500);
    if (!more) {
        finishReading();
        return;
    }
    m_footer->setNote(QStringLiteral("Satırlar okunuyor: %1").arg(turkishLocale().toString(m_table->rowCount() + int(m_readRows.size()))));
}

void DataGrid::readAll() const
{
    // readAll is const because const readers such as totalRowCount and rowsUserSees call it, yet
    // it appends the remaining rows to the model, hence the cast.
    auto *self = const_cast<DataGrid *>(this);
    if (!self->m_reading)
        return;
    // The int maximum as the limit reads until the result is exhausted.
    self->m_table->readRows(*self->m_reading, self->m_readRows, std::numeric_limits<int>::max());
    self->finishReading();
}

void DataGrid::finishReading()
{
    m_readTimer->stop();
    // The error is taken before the query is destroyed on the next line.
    const QSqlError error = m_reading->lastError();
    m_reading.reset();
    m_footer->setNote(QString());
    m_table->appendRows(std::move(m_readRows));
    m_readRows.clear();
    // The first shown row becomes current only when nothing is current yet, so a row the user
    // picked during reading stays.
    if (m_filter->rowCount() > 0 && !m_view->currentIndex().isValid())
        m_view->setCurrentIndex(m_filter->index(0, qMax(0, m_header->logicalIndex(0))));
    updateSummaries();
    if (error.isValid()) // the rows read are shown; what cut the reading short is told
        guarded([&] { throw DbError::fromSql(error); });
}

void DataGrid::stopReading()
{
    m_readTimer->stop();
    m_reading.reset();
    // Pending rows are dropped, so a new query never inherits rows of the old one.
    m_readRows.clear();
    m_footer->setNote(QString());
}

void DataGrid::loaded()
{
    applyDesign();
    applyFilter();
    if (m_filter->rowCount() > 0 && !m_view->currentIndex().isValid())
        m_view->setCurrentIndex(m_filter->index(0, qMax(0, m_header->logicalIndex(0))));
}

int DataGrid::defaultWidth(int column) const
{
    const QFontMetrics metrics = m_view->fontMetrics();
    // Widest of the caption plus 28 px and the first 50 cell texts plus 16 px, bounded to 60–320:
    // a 100 px caption and a 200 px cell give 216.
    int width = metrics.horizontalAdvance(m_table->caption(column)) + 28;
    const int sample = qMin(m_table->rowCount(), 50);
    for (int row = 0; row < sample; ++row)
        width = qMax(width, metrics.horizontalAdvance(m_table->displayText(row, column)) + 16);
    return qBound(60, width, 320);
}

void DataGrid::applyDesign()
{
    const int count = m_table->columnCount();
    if (count == 0)
        return;
    QList<int> order;
    QMap<int, int> widths;
    // Fields the query lacks and repeated fields are skipped; an empty caption falls back to
    // fieldCaption of the field.
    for (const GridColumn &design : std::as_const(m_design)) {
        const int column = m_table->fieldIndex(design.field);
        if (column < 0 || order.contains(column))
            continue;
        order << column;
        widths.insert(column, design.width);
        m_table->setCaption(column, design.caption.isEmpty() ? fieldCaption(m_table->fields().at(column)) : design.caption);
        m_table->setFormat(column, design.format);
    }
    const int designedCount = order.size();
    // Columns not in the design follow in model order; they are hidden only when the design names
    // at least one column, e.g. a design of 2 fields over 5 columns shows visual 0 and 1 and hides
    // 2 to 4.
    for (int column = 0; column < count; ++column)
        if (!order.contains(column))
            order << column;
    for (int visual = 0; visual < order.size(); ++visual) {
        const int logical = order.at(visual);
        // Moving each column from wherever it now sits to its target, in rising target order,
        // leaves the positions already placed undisturbed.
        m_header->moveSection(m_header->visualIndex(logical), visual);
        m_view->setColumnHidden(logical, designedCount > 0 && visual >= designedCount);
        const int width = widths.value(logical, 0);
        m_header->resizeSection(logical, width > 0 ? width : defaultWidth(logical));
    }
    updateSummaries();
}

QList<FilterCondition> DataGrid::conditions() const
{
    // Code conditions come first, then filter-row conditions in field-name order, the order of the
    // QMap.
    QList<FilterCondition> all = m_codeConditions;
    for (const FilterCondition &c : m_rowConditions)
        all << c;
    return all;
}

void DataGrid::setConditions(const QList<FilterCondition> &conditions)
{
    m_codeConditions = conditions;
    applyFilter();
}

void DataGrid::addCondition(const FilterCondition &condition)
{
    m_codeConditions << condition;
    applyFilter();
}

void DataGrid::clearConditions()
{
    m_codeConditions.clear();
    m_rowConditions.clear();
    m_header->clearCells();
    applyFilter();
}

void DataGrid::setFilterRowText(const QString &field, const QString &text)
{
    const int column = m_table->fieldIndex(field);
    if (column < 0)
        return;
    const QString name = m_table->fields().at(column);
    // The cell is updated only when its text differs, so a call from code shows the same text a
    // user would have typed.
    if (QLineEdit *cell = m_header->cell(column); cell && cell->text() != text)
        cell->setText(text);
    // Each field holds at most one filter-row condition; text that yields no condition drops the
    // field's earlier one.
    const auto condition = parseFilterRowText(name, text, m_table->kind(column));
    if (condition)
        m_rowConditions.insert(name, *condition);
    else
        m_rowConditions.remove(name);
    applyFilter();
}

QString DataGrid::filterText() const
{
    return describeFilter(conditions(), [this](const QString &field) { return caption(field); });
}

void DataGrid::applyFilter()
{
    // The current row is remembered as a table row before the filter changes; it stays current if
    // it still passes, otherwise the first shown row does.
    const int current = currentRow();
    m_filter->setConditions(conditions());
    const QModelIndex kept = current >= 0 ? m_filter->mapFromSource(m_table->index(current, 0)) : QModelIndex();
    if (kept.isValid())
        m_view->setCurrentIndex(m_filter->index(kept.row(), qMax(0, m_header->logicalIndex(0))));
    else if (m_filter->rowCount() > 0)
        m_view->setCurrentIndex(m_filter->index(0, qMax(0, m_header->logicalIndex(0))));
    updateSummaries();
    updateFilterBox();
    Q_EMIT filterChanged(filterText());
}

void DataGrid::updateFilterBox()
{
    const QString text = filterText();
    m_filterText->setText(text);
    m_filterBox->setVisible(!text.isEmpty());
}

void DataGrid::updateSummaries()
{
    m_footer->clear();
    // The footer also shows while reading, for the progress note; sums wait until every row is in.
    m_footer->setVisible(!m_summaries.isEmpty() || m_reading);
    if (m_reading)
        return; // summed when every row is in
    const QList<int> rows = rowsUserSees();
    for (auto it = m_summaries.cbegin(); it != m_summaries.cend(); ++it) {
        const int column = m_table->fieldIndex(it.key());
        if (column < 0)
            continue;
        if (it.value() == GridSummary::Count) {
            int count = 0;
            for (int row : rows)
                count += m_table->value(row, column).isNull() ? 0 : 1;
            m_footer->setText(column, turkishLocale().toString(count));
        } else {
            double sum = 0;
            for (int row : rows)
                sum += m_table->value(row, column).toDouble();
            const GridFormat f = m_table->format(column);
            // Quantity and Integer columns are summed as quantities, every other format as money.
            m_footer->setText(column, f == GridFormat::Quantity || f == GridFormat::Integer ? formatQuantity(sum) : formatMoney(sum));
        }
    }
}

QString DataGrid::summaryText(const QString &field) const
{
    // Reading every row first ends in finishReading, which recomputes the footer, so the text is
    // over all rows.
    readAll();
    return m_footer->text(m_table->fieldIndex(field));
}

int DataGrid::totalRowCount() const
{
    readAll();
    return m_table->rowCount();
}

QList<int> DataGrid::rowsUserSees() const
{
    readAll();
    QList<int> rows;
    const int count = m_filter->rowCount();
    rows.reserve(count);
    // Each shown row, in the view's sorted and filtered order, is mapped to its table row.
    for (int r = 0; r < count; ++r)
        rows << m_filter->mapToSource(m_filter->index(r, 0)).row();
    return rows;
}

QVariant DataGrid::value(int row, const QString &field) const
{
    const int column = m_table->fieldIndex(field);
    // An unknown field or an out-of-range row, such as currentRow's -1, gives an invalid value.
    if (row < 0 || row >= m_table->rowCount() || column < 0)
        return QVariant();
    return m_table->value(row, column);
}

int DataGrid::sourceRowOf(const QModelIndex &viewIndex) const { return viewIndex.isValid() ? m_filter->mapToSource(viewIndex).row() : -1; }

int DataGrid::currentRow() const { return sourceRowOf(m_view->currentIndex()); }

QVariant DataGrid::currentValue(const QString &field) const { return value(currentRow(), field); }

bool DataGrid::locate(const QString &field, const QVariant &wanted)
{
    readAll();
    const int column = m_table->fieldIndex(field);
    if (column < 0)
        return false;
    // A linear search over the shown rows in shown order; the first equal value wins.
    for (int r = 0; r < m_filter->rowCount(); ++r) {
        const QModelIndex index = m_filter->index(r, column);
        if (m_table->value(m_filter->mapToSource(index).row(), column) == wanted) {
            m_view->setCurrentIndex(m_filter->index(r, qMax(0, m_header->logicalIndex(0))));
            m_view->scrollTo(index);
            return true;
        }
    }
    return false;
}

void DataGrid::saveLayout(const QString &fileName) const
{
    GridLayoutState layout;
    // Every column is stored in visual order, hidden ones too with their visible flag, so
    // restoring can hide them again.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        layout.columns.append({m_table->fields().value(logical), m_header->sectionSize(logical), !m_header->isSectionHidden(logical)});
    }
    const int sortColumn = m_header->sortIndicatorSection();
    // Without a sort indicator (section -1) no sort field is stored.
    if (sortColumn >= 0 && sortColumn < m_table->columnCount()) {
        layout.sortField = m_table->fields().at(sortColumn);
        layout.sortOrder = m_header->sortIndicatorOrder();
    }
    writeGridLayout(gridLayoutPath(fileName), layout);
}

bool DataGrid::restoreLayout(const QString &fileName)
{
    const auto layout = readGridLayout(gridLayoutPath(fileName));
    if (!layout)
        return false;
    // Stored columns the query no longer has are skipped; columns missing from the file keep their
    // places after those moved, and a stored width of 0 keeps the current width.
    int visual = 0;
    for (const GridLayoutState::Column &c : layout->columns) {
        const int logical = m_table->fieldIndex(c.field);
        if (logical < 0)
            continue;
        m_header->moveSection(m_header->visualIndex(logical), visual++);
        m_view->setColumnHidden(logical, !c.visible);
        if (c.width > 0)
            m_header->resizeSection(logical, c.width);
    }
    // An unknown or empty sort field gives -1, which sorts back to the query's order; the
    // indicator is then cleared explicitly.
    const int sortColumn = m_table->fieldIndex(layout->sortField);
    m_view->sortByColumn(sortColumn, layout->sortOrder);
    if (sortColumn < 0)
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
    updateSummaries();
    return true;
}

void DataGrid::resetLayout()
{
    // Back to the query's row order before the designed order and widths are applied.
    m_view->sortByColumn(-1, Qt::AscendingOrder);
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    applyDesign();
}

QStringList DataGrid::visibleFields() const
{
    QStringList fields;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(logical))
            fields << m_table->fields().value(logical);
    }
    return fields;
}

QString DataGrid::caption(const QString &field) const
{
    const int column = m_table->fieldIndex(field);
    if (column >= 0)
        return m_table->caption(column);
    // A field outside the query falls back to its design caption, matched ignoring case, and else
    // to the field name itself.
    for (const GridColumn &d : m_design)
        if (d.field.compare(field, Qt::CaseInsensitive) == 0 && !d.caption.isEmpty())
            return d.caption;
    return field;
}

GridFormat DataGrid::format(const QString &field) const
{
    const int column = m_table->fieldIndex(field);
    return column >= 0 ? m_table->format(column) : GridFormat::Auto;
}

} // namespace stokdepo
