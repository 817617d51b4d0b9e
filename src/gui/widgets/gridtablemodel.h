#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

namespace stokdepo {

// How a grid column shows its values.
enum class GridFormat {
    Auto, // by the values: dates dd.MM.yyyy, numbers the Turkish way with up to three decimals
    Text,
    Integer,
    Quantity, // up to three decimals
    Money,    // two decimals with thousands separators (",0.00")
    Date,
    StockCode, // stored digits shown dotted by level; searched by its digits
};

// What a column holds, read off its values.
enum class ColumnKind { Text, Number, Date };

// The rows of a grid, held in memory: read once from a query, then filtered, sorted, summed and
// exported without going back to the database. Field names keep the schema's spelling whatever the
// engine reports; dates kept as ISO text (SQLite) become dates.
class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Reads every row of an executed query.
    void load(QSqlQuery &query);
    // Reads the fields and at most `rows` rows of an executed query; true when the query may hold
    // more, to be read with readRows() and added with appendRows().
    bool loadFirst(QSqlQuery &query, int rows);
    // Reads at most `rows` more rows of the query loadFirst() started into `into`, converted as
    // load() converts them; false when the query has no more.
    bool readRows(QSqlQuery &query, QVector<QVector<QVariant>> &into, int rows) const;
    // Adds rows after the last one. Told as a change of layout, not as inserted rows: a sorted view
    // would place inserted rows one by one, where a new layout sorts them all at once.
    void appendRows(QVector<QVector<QVariant>> rows);
    void setRows(const QStringList &fields, QVector<QVector<QVariant>> rows);

    const QStringList &fields() const { return m_fields; }
    // The column of `field` (any case), or -1.
    int fieldIndex(const QString &field) const;
    const QVariant &value(int row, int column) const { return m_rows.at(row).at(column); }
    ColumnKind kind(int column) const { return m_kinds.value(column, ColumnKind::Text); }

    void setCaption(int column, const QString &caption);
    QString caption(int column) const;
    void setFormat(int column, GridFormat format);
    GridFormat format(int column) const { return m_formats.value(column, GridFormat::Auto); }
    QString displayText(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void readKinds();
    void readFields(const QSqlQuery &query);

    QStringList m_fields;
    // The query being read: its fields, and the columns whose ISO date texts become dates.
    QStringList m_queryFields;
    QVector<bool> m_isoDates;
    QVector<QVector<QVariant>> m_rows;
    QVector<ColumnKind> m_kinds;
    QVector<GridFormat> m_formats;
    QStringList m_captions;
};

} // namespace stokdepo
