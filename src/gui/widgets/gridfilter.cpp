/*
 * Turns filter-row text into conditions, describes them, and applies them through a proxy over a
 * GridTableModel that also sorts in Turkish order. Conditions are compiled once against column
 * indexes and folded texts, and a row must pass all of them. Caches of folded texts, numbers and
 * text ranks are filled per column on first use and are dropped when the source resets, changes or
 * relayouts.
 */
#include "gui/widgets/gridfilter.h"

#include "core/common/stockcode.h"
#include "gui/widgets/displayformat.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace stokdepo {

// On a mismatch after a "%", it retries with that "%" swallowing one more character. For "abc"
// against "a%c", the "%" first takes nothing, "b" fails against "c", then the "%" takes "b" and
// "c" matches.
bool likeMatch(const QString &text, const QString &pattern)
{
    // Greedy wildcard match with one back-track point for the last "%".
    int t = 0, p = 0, starP = -1, starT = 0;
    const int n = text.size(), m = pattern.size();
    while (t < n) {
        // A "%" records where it stands and first matches nothing.
        if (p < m && pattern[p] == QLatin1Char('%')) {
            starP = p++;
            starT = t;
        } else if (p < m && (pattern[p] == QLatin1Char('_') || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing "%" signs match the empty rest, so "ab%" accepts "ab".
    while (p < m && pattern[p] == QLatin1Char('%'))
        ++p;
    return p == m;
}

namespace {

struct OperatorWord {
    const char *typed;
    FilterOp op;
};

// Longest first, so "<=" is not read as "<".
const OperatorWord kOperators[] = {{"<>", FilterOp::NotEqual}, {"<=", FilterOp::LessOrEqual}, {">=", FilterOp::GreaterOrEqual},
                                   {"=", FilterOp::Equal},     {"<", FilterOp::Less},         {">", FilterOp::Greater}};

QString opWord(FilterOp op)
{
    switch (op) {
    case FilterOp::Like: return QStringLiteral("benzer");
    case FilterOp::NotLike: return QStringLiteral("benzemez");
    case FilterOp::Equal: return QStringLiteral("=");
    case FilterOp::NotEqual: return QStringLiteral("<>");
    case FilterOp::Less: return QStringLiteral("<");
    case FilterOp::LessOrEqual: return QStringLiteral("<=");
    case FilterOp::Greater: return QStringLiteral(">");
    case FilterOp::GreaterOrEqual: return QStringLiteral(">=");
    }
    return QString();
}

// Text values are quoted in descriptions and folded when compiled; numbers and dates are not.
bool isTextValue(const FilterCondition &c) { return c.value.typeId() == QMetaType::QString; }

} // namespace

// For example, ">= 1.3.2016" on a Date column gives GreaterOrEqual shown as "01.03.2016", and "ab"
// on a Text column gives Like "ab%".
std::optional<FilterCondition> parseFilterRowText(const QString &field, const QString &text, ColumnKind kind)
{
    QString rest = text.trimmed();
    if (rest.isEmpty())
        return std::nullopt;
    std::optional<FilterOp> op;
    // The first sign that starts the text wins and is stripped along with the spaces after it.
    for (const OperatorWord &word : kOperators) {
        const QString typed = QString::fromLatin1(word.typed);
        if (rest.startsWith(typed)) {
            op = word.op;
            rest = rest.mid(typed.size()).trimmed();
            break;
        }
    }
    // An operator with nothing after it, such as ">=", gives no condition.
    if (rest.isEmpty())
        return std::nullopt;

    FilterCondition condition;
    condition.field = field;
    // A number or date column takes a typed value only when it parses; otherwise the value falls
    // through and is matched as text.
    if (kind == ColumnKind::Number) {
        bool ok = false;
        const double number = parseNumber(rest, &ok);
        if (ok) {
            condition.op = op.value_or(FilterOp::Equal);
            condition.value = number;
            condition.displayValue = rest;
            return condition;
        }
    } else if (kind == ColumnKind::Date) {
        const QDate date = parseDate(rest);
        if (date.isValid()) {
            condition.op = op.value_or(FilterOp::Equal);
            condition.value = date;
            condition.displayValue = formatDate(date);
            return condition;
        }
    }
    // An operator whose value did not parse compares as text: "<>abc" becomes NotEqual "abc".
    if (op) {
        condition.op = *op;
        condition.value = rest;
        condition.displayValue = rest;
        return condition;
    }
    // With no operator the value becomes a LIKE: a value with its own wildcards is kept as typed,
    // and "ab" becomes "ab%".
    const bool hasWildcard = rest.contains(QLatin1Char('%')) || rest.contains(QLatin1Char('_'));
    condition.op = FilterOp::Like;
    condition.value = hasWildcard ? rest : rest + QLatin1Char('%');
    condition.displayValue = condition.value.toString();
    return condition;
}

// Each condition reads as caption, operator word and value, with text in single quotes, and the
// conditions are joined by " ve ".
QString describeFilter(const QList<FilterCondition> &conditions, const std::function<QString(const QString &)> &captionOf)
{
    QStringList parts;
    for (const FilterCondition &c : conditions) {
        const QString shown = isTextValue(c) ? QStringLiteral("'%1'").arg(c.displayValue) : c.displayValue;
        parts << QStringLiteral("%1 %2 %3").arg(captionOf(c.field), opWord(c.op), shown);
    }
    return parts.join(QStringLiteral(" ve "));
}

// Case-insensitive Turkish collation, used for text comparisons in filters and for the sort ranks
// of text columns.
GridFilterModel::GridFilterModel(QObject *parent) : QSortFilterProxyModel(parent), m_collator(turkishLocale())
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(Qt::UserRole);
}

// Drops its connections to the previous table first; a source that is not a GridTableModel leaves
// m_table null.
void GridFilterModel::setSourceModel(QAbstractItemModel *source)
{
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = qobject_cast<GridTableModel *>(source);
    m_folded.clear();
    if (m_table) {
        // A reset may change rows and columns, so every cache goes and the conditions are
        // recompiled against the new column indexes.
        connect(m_table, &QAbstractItemModel::modelReset, this, [this] {
            m_folded.clear();
            m_numbers.clear();
            m_ranks.clear();
            compile();
        });
        connect(m_table, &QAbstractItemModel::dataChanged, this, [this] {
            m_folded.clear();
            m_numbers.clear();
            m_ranks.clear();
        });
        // Rows added at the end (GridTableModel::appendRows): the folded texts and numbers grow as
        // they are read; the ranks of a text column are made again, since new texts fall between.
        connect(m_table, &QAbstractItemModel::layoutChanged, this, [this] { m_ranks.clear(); });
    }
    QSortFilterProxyModel::setSourceModel(source);
}

void GridFilterModel::setConditions(const QList<FilterCondition> &conditions)
{
    // A reset, not invalidateFilter(): on a large table a filter change moves thousands of
    // scattered ranges, and telling the view of each one costs far more than rebuilding.
    beginResetModel();
    m_conditions = conditions;
    compile();
    endResetModel();
}

// Resolves each field to a column once and folds a text value ahead of time, so matching folds
// only the cells.
void GridFilterModel::compile()
{
    m_compiled.clear();
    for (const FilterCondition &c : std::as_const(m_conditions)) {
        Compiled compiled;
        compiled.condition = c;
        // The column is -1 when there is no table or it lacks the field; such a condition passes
        // every row.
        compiled.column = m_table ? m_table->fieldIndex(c.field) : -1;
        if (isTextValue(c)) {
            compiled.foldedText = foldTurkish(c.value.toString());
            if (compiled.column >= 0 && m_table->format(compiled.column) == GridFormat::StockCode)
                compiled.foldedText = storedStockCode(compiled.foldedText); // "150.01" and "15001" find the same
        }
        m_compiled << compiled;
    }
}

// Extends the column's folded texts from the first unfolded row up to the current row count, so
// appended rows are folded on their first read.
const QString &GridFilterModel::foldedDisplay(int column, int row) const
{
    auto it = m_folded.find(column);
    if (it == m_folded.end())
        it = m_folded.insert(column, QVector<QString>());
    if (row >= it->size()) {
        QVector<QString> &folded = *it;
        // A stock-code column folds its stored value, not its shown text, to match the
        // storedStockCode form that compile gives its pattern.
        const bool stockCode = m_table->format(column) == GridFormat::StockCode;
        const int from = int(folded.size());
        folded.resize(m_table->rowCount());
        for (int r = from; r < folded.size(); ++r)
            folded[r] = stockCode ? foldTurkish(m_table->value(r, column).toString()) : foldTurkish(m_table->displayText(r, column));
    }
    return it->at(row);
}

// Grows like foldedDisplay: only rows beyond the cached ones are read, and a null becomes NaN.
const QVector<double> &GridFilterModel::numbers(int column) const
{
    QVector<double> &values = m_numbers[column];
    if (values.size() < m_table->rowCount()) {
        const int from = int(values.size());
        values.resize(m_table->rowCount());
        for (int r = from; r < values.size(); ++r) {
            const QVariant &value = m_table->value(r, column);
            values[r] = value.isNull() ? std::numeric_limits<double>::quiet_NaN() : value.toDouble();
        }
    }
    return values;
}

bool GridFilterModel::matches(const Compiled &compiled, int sourceRow) const
{
    const FilterCondition &c = compiled.condition;
    if (compiled.column < 0)
        return true; // a condition on a column this query does not have filters nothing
    const QVariant &raw = m_table->value(sourceRow, compiled.column);
    const bool negative = c.op == FilterOp::NotEqual || c.op == FilterOp::NotLike;
    // A null cell passes only the negative operators: "<> x" keeps empty cells, while "= x" drops
    // them.
    if (raw.isNull())
        return negative;

    if (c.op == FilterOp::Like || c.op == FilterOp::NotLike)
        return likeMatch(foldedDisplay(compiled.column, sourceRow), compiled.foldedText) != (c.op == FilterOp::NotLike);

    int order = 0;
    // A date-time cell is compared by its date alone, so "= 01.03.2016" matches any time on that
    // day.
    if (c.value.typeId() == QMetaType::QDate) {
        const QDate date = raw.typeId() == QMetaType::QDateTime ? raw.toDateTime().date() : raw.toDate();
        order = date < c.value.toDate() ? -1 : (date > c.value.toDate() ? 1 : 0);
    } else if (c.value.typeId() == QMetaType::Double || c.value.typeId() == QMetaType::Int || c.value.typeId() == QMetaType::LongLong) {
        const double a = raw.toDouble(), b = c.value.toDouble();
        order = a < b ? -1 : (a > b ? 1 : 0);
    } else {
        // Compares the folded cell with the folded value; identical strings skip the collator.
        const QString &text = foldedDisplay(compiled.column, sourceRow);
        order = text == compiled.foldedText ? 0 : m_collator.compare(text, compiled.foldedText);
    }
    switch (c.op) {
    case FilterOp::Equal: return order == 0;
    case FilterOp::NotEqual: return order != 0;
    case FilterOp::Less: return order < 0;
    case FilterOp::LessOrEqual: return order <= 0;
    case FilterOp::Greater: return order > 0;
    case FilterOp::GreaterOrEqual: return order >= 0;
    default: return true;
    }
}

// Conditions are joined by AND, so with none every row passes.
bool GridFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    for (const Compiled &compiled : m_compiled)
        if (!matches(compiled, sourceRow))
            return false;
    return true;
}

// Gives each row its text's place among the column's distinct texts in collator order; the cache
// is reused while its length equals the row count.
const QVector<int> &GridFilterModel::ranks(int column) const
{
    auto it = m_ranks.find(column);
    if (it != m_ranks.end() && it->size() == m_table->rowCount())
        return *it;
    // Each distinct text once through the collator, then every row by its text's place: a column
    // of 284,000 rows often holds only some thousands of names.
    const int rows = m_table->rowCount();
    QHash<QString, int> place;
    QStringList distinct;
    QVector<int> ranks(rows, -1); // a null sorts first
    for (int r = 0; r < rows; ++r) {
        const QVariant &value = m_table->value(r, column);
        if (value.isNull())
            continue;
        const QString text = value.toString();
        auto found = place.constFind(text);
        if (found == place.constEnd()) {
            found = place.insert(text, int(distinct.size()));
            distinct << text;
        }
        ranks[r] = *found;
    }
    // Example: the texts b, a, null, b get indexes 0, 1, -1, 0; sorting puts a first, so rankOf is
    // [1, 0] and the rows rank 1, 0, -1, 1.
    QVector<int> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return m_collator.compare(distinct.at(a), distinct.at(b)) < 0; });
    // Texts the collator holds equal share a rank, so the stable sort keeps their rows in order.
    QVector<int> rankOf(distinct.size());
    int rank = 0;
    for (int i = 0; i < order.size(); ++i) {
        // The rank rises only when the collator puts this text strictly after the previous one.
        if (i > 0 && m_collator.compare(distinct.at(order.at(i - 1)), distinct.at(order.at(i))) < 0)
            ++rank;
        rankOf[order.at(i)] = rank;
    }
    for (int &r : ranks)
        if (r >= 0)
            r = rankOf.at(r);
    return *m_ranks.insert(column, std::move(ranks));
}

// Text columns compare ranks, number columns compare cached doubles, and date columns read both
// values and compare them as date-times.
bool GridFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (m_table->kind(left.column()) == ColumnKind::Text) {
        const QVector<int> &rank = ranks(left.column());
        return rank.at(left.row()) < rank.at(right.row());
    }
    if (m_table->kind(left.column()) == ColumnKind::Number) {
        // Read once per column as doubles, a null as NaN: a sort compares each value many times.
        const QVector<double> &values = numbers(left.column());
        const double a = values.at(left.row()), b = values.at(right.row());
        // NaN stands for null: it sorts before any number, and two nulls are not less than each
        // other.
        if (std::isnan(a) || std::isnan(b))
            return std::isnan(a) && !std::isnan(b);
        return a < b;
    }
    const QVariant &a = m_table->value(left.row(), left.column());
    const QVariant &b = m_table->value(right.row(), right.column());
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    switch (m_table->kind(left.column())) {
    case ColumnKind::Number: return a.toDouble() < b.toDouble();
    case ColumnKind::Date: return a.toDateTime() < b.toDateTime();
    case ColumnKind::Text: break;
    }
    return m_collator.compare(a.toString(), b.toString()) < 0;
}

} // namespace stokdepo
