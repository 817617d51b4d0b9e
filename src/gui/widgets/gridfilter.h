#pragma once

#include "gui/widgets/gridtablemodel.h"

#include <QCollator>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace stokdepo {

enum class FilterOp { Like, NotLike, Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// One condition of a grid's filter: a column compared with a value. Text matching folds case the
// Turkish way (i/İ, ı/I); LIKE patterns take "%" for any run of characters and "_" for one.
struct FilterCondition {
    QString field;
    FilterOp op = FilterOp::Like;
    QVariant value;       // a text pattern or text, a number, or a date, after the column's kind
    QString displayValue; // how the filter text shows the value

    bool operator==(const FilterCondition &other) const
    {
        return field == other.field && op == other.op && value == other.value && displayValue == other.displayValue;
    }
};

// A LIKE test of `text` against `pattern`; both already folded.
bool likeMatch(const QString &text, const QString &pattern);

// What a user typed into a filter-row cell, as a condition on a column of `kind`: an optional
// leading operator (=, <>, <, <=, >, >=), then the value. Text without an operator matches what
// starts with it (add "%" in front to match anywhere); a number or a date without one is matched
// exactly. Empty text gives no condition.
std::optional<FilterCondition> parseFilterRowText(const QString &field, const QString &text, ColumnKind kind);

// The filter as the filter box shows it, e.g. "STOK KODU benzer 'ab%' ve TARIH >= 01.03.2016";
// `captionOf` gives each field's column caption.
QString describeFilter(const QList<FilterCondition> &conditions, const std::function<QString(const QString &)> &captionOf);

// The rows of a GridTableModel that pass every condition, sorted the Turkish way on request.
class GridFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridFilterModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;
    void setConditions(const QList<FilterCondition> &conditions);
    const QList<FilterCondition> &conditions() const { return m_conditions; }
    GridTableModel *table() const { return m_table; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    struct Compiled {
        int column = -1;
        FilterCondition condition;
        QString foldedText; // folded pattern or text
    };
    void compile();
    bool matches(const Compiled &compiled, int sourceRow) const;
    const QString &foldedDisplay(int column, int row) const;
    const QVector<double> &numbers(int column) const;
    const QVector<int> &ranks(int column) const;

    GridTableModel *m_table = nullptr;
    QList<FilterCondition> m_conditions;
    QList<Compiled> m_compiled;
    QCollator m_collator;
    // Folded display texts of the columns filtered on, built once per load and grown with its rows.
    mutable QHash<int, QVector<QString>> m_folded;
    // The values of the number columns sorted on, the same way.
    mutable QHash<int, QVector<double>> m_numbers;
    // The place of each row's text in the Turkish order (-1: null), for the text columns sorted on.
    mutable QHash<int, QVector<int>> m_ranks;
};

} // namespace stokdepo
