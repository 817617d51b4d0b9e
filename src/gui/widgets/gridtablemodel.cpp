/*
 * Holds a grid's rows in memory as QVariant vectors read from an executed QSqlQuery, either all at
 * once with load() or in batches through loadFirst(), readRows() and appendRows(). readFields()
 * records the query's field names through canonicalFieldName and marks those that are date columns
 * of the company schema. readRows() uses those marks to turn ISO date texts into QDate, so
 * readFields must have run for a query before its rows are read. setRows() replaces the whole
 * content but keeps formats and captions when the field list is unchanged, and readKinds()
 * classifies every column again after each change of rows. data() serves formatted text for
 * display, the raw value for the edit and user roles, and an alignment chosen by kind.
 */
#include "gui/widgets/gridtablemodel.h"

#include "core/common/stockcode.h"
#include "core/reports/turkishformat.h"
#include "core/schema/fieldcaptions.h"

#include "core/schema/fieldnames.h"
#include "core/schema/schema.h"
#include "gui/widgets/displayformat.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace stokdepo {

namespace {

// Date columns of the company schema: SQLite hands their values over as ISO text.
const QSet<QString> &dateColumnNames()
{
    // Built once, on first use, from every table of the company schema; names are upper-cased so
    // lookups ignore case.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const Table &table : companySchema().tables)
            for (const Column &column : table.columns)
                if (column.type == ColumnType::Date)
                    set.insert(column.name.toUpper());
        return set;
    }();
    return names;
}

bool isWholeNumber(const QVariant &value)
{
    // Only called on values already judged numeric: any type other than double or float is shown
    // as an integer.
    const int type = value.typeId();
    return type != QMetaType::Double && type != QMetaType::Float;
}

} // namespace

void GridTableModel::readFields(const QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    m_queryFields.clear();
    m_isoDates.clear();
    for (int i = 0; i < record.count(); ++i) {
        m_queryFields << canonicalFieldName(record.fieldName(i));
        // The date test compares upper-case forms, so the spelling the engine reports does not
        // matter.
        m_isoDates << dateColumnNames().contains(m_queryFields.last().toUpper());
    }
}

bool GridTableModel::readRows(QSqlQuery &query, QVector<QVector<QVariant>> &into, int rows) const
{
    // The column count comes from the last readFields(), which must describe this same query.
    const int columns = m_isoDates.size();
    for (int read = 0; read < rows; ++read) {
        // Returns false as soon as the query runs out, even after some rows were read. true means
        // exactly `rows` rows were read: with rows = 100 and a query of 100, this call returns
        // true and the next returns false having read none.
        if (!query.next())
            return false;
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c) {
            QVariant value = query.value(c);
            // Only non-null string values of date columns are converted. left(10) keeps the date
            // part and drops any time after it, and text that does not parse stays text.
            if (m_isoDates[c] && value.typeId() == QMetaType::QString && !value.isNull()) {
                const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
                if (date.isValid())
                    value = date;
            }
            row[c] = std::move(value);
        }
        into.append(std::move(row));
    }
    return true;
}

void GridTableModel::load(QSqlQuery &query)
{
    readFields(query);
    QVector<QVector<QVariant>> rows;
    // The largest int means read until the query ends, so the result can be ignored.
    readRows(query, rows, std::numeric_limits<int>::max());
    setRows(m_queryFields, std::move(rows));
}

bool GridTableModel::loadFirst(QSqlQuery &query, int count)
{
    readFields(query);
    QVector<QVector<QVariant>> rows;
    rows.reserve(count);
    const bool more = readRows(query, rows, count);
    setRows(m_queryFields, std::move(rows));
    return more;
}

void GridTableModel::appendRows(QVector<QVector<QVariant>> rows)
{
    if (rows.isEmpty())
        return;
    // readKinds runs between the two signals because a column that was all null so far may get its
    // first value among the new rows.
    Q_EMIT layoutAboutToBeChanged();
    m_rows.reserve(m_rows.size() + rows.size());
    for (QVector<QVariant> &row : rows)
        m_rows.append(std::move(row));
    readKinds();
    Q_EMIT layoutChanged();
}

void GridTableModel::setRows(const QStringList &fields, QVector<QVector<QVariant>> rows)
{
    beginResetModel();
    // Compared before assigning. On a reload with the same fields, formats and captions the caller
    // set are kept; a different field list resets formats to Auto and captions to fieldCaption.
    const bool sameFields = fields == m_fields;
    m_fields = fields;
    m_rows = std::move(rows);
    if (!sameFields) {
        m_formats = QVector<GridFormat>(fields.size(), GridFormat::Auto);
        m_captions.clear();
        for (const QString &field : fields)
            m_captions << fieldCaption(field);
    }
    readKinds();
    endResetModel();
}

void GridTableModel::readKinds()
{
    // Each column takes its kind from its first non-null value, scanning down. A column that is
    // all null, or whose first value is neither date nor numeric, stays Text.
    m_kinds = QVector<ColumnKind>(m_fields.size(), ColumnKind::Text);
    for (int c = 0; c < m_fields.size(); ++c) {
        for (const QVector<QVariant> &row : m_rows) {
            const QVariant &value = row.at(c);
            if (value.isNull())
                continue;
            if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
                m_kinds[c] = ColumnKind::Date;
            else if (reports::isNumericValue(value))
                m_kinds[c] = ColumnKind::Number;
            break;
        }
    }
}

int GridTableModel::fieldIndex(const QString &field) const
{
    // Linear and case-insensitive; with duplicate names the first match wins.
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields.at(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void GridTableModel::setCaption(int column, const QString &caption)
{
    // An out-of-range column is ignored.
    if (column < 0 || column >= m_captions.size())
        return;
    m_captions[column] = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QString GridTableModel::caption(int column) const { return m_captions.value(column); }

void GridTableModel::setFormat(int column, GridFormat format)
{
    // Unchanged on every reload of the same fields: telling the filter model of a change would have
    // it look at every row again.
    if (column < 0 || column >= m_formats.size() || m_formats.at(column) == format)
        return;
    m_formats[column] = format;
    // Only the display role of every row changes; with no rows nothing is emitted.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, column), index(m_rows.size() - 1, column), {Qt::DisplayRole});
}

QString GridTableModel::displayText(int row, int column) const
{
    const QVariant &value = m_rows.at(row).at(column);
    // A null value shows as empty whatever the column's format.
    if (value.isNull())
        return QString();
    switch (format(column)) {
    case GridFormat::Text: return value.toString();
    case GridFormat::Integer: return turkishLocale().toString(value.toLongLong());
    case GridFormat::Quantity: return formatQuantity(value.toDouble());
    case GridFormat::Money: return formatMoney(value.toDouble());
    case GridFormat::Date: return formatDate(value.toDate());
    case GridFormat::StockCode: return dottedStockCode(value.toString());
    // Auto falls through to a choice made by the value's own type below.
    case GridFormat::Auto: break;
    }
    if (value.typeId() == QMetaType::QDate)
        return formatDate(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    if (reports::isNumericValue(value))
        return isWholeNumber(value) ? QString::number(value.toLongLong()) : formatQuantity(value.toDouble());
    return value.toString();
}

int GridTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows.size(); }

int GridTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_fields.size(); }

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return displayText(index.row(), index.column());
    case Qt::EditRole:
    // Both roles give the stored value unformatted.
    case Qt::UserRole: return value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // Numeric columns are right-aligned unless they are formatted as Text.
        if (kind(index.column()) == ColumnKind::Number && format(index.column()) != GridFormat::Text)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return QVariant();
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal captions come from m_captions; everything else takes the base class's answer.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return caption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace stokdepo
