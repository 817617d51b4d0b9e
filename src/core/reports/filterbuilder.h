#pragma once

#include "core/common/refusal.h"
#include "core/reports/reportrequest.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace stokdepo {
class Dialect;
}

// The conditions and the sort a user composes for a report ("Rapor Tasarlayıcı"), turned into SQL
// with every typed value bound. Field names come only from the report's own field list; a name
// that is not on it is refused, never written into the statement.
namespace stokdepo::reports {

// How a field's typed values are read and compared.
enum class FieldType { Text, Number, Date };

// A field a report offers for filtering and sorting, and the SQL expression that reads it in the
// report's statement ("CSTOKFIS.TARIH").
struct ReportField {
    QString name;
    FieldType type = FieldType::Text;
    QString expression;
};

// A statement and the values bound to its "?" placeholders, in order.
struct ReportStatement {
    QString sql;
    QVariantList values;
};

// The operators of the builder, in the order it offers them.
QStringList filterOperators();
inline constexpr int kMaxFilterConditions = 7;

// A typed value or a field the builder cannot use: the message, and which condition (from 0) is at
// fault, so the dialog can put the focus there.
class FilterRefusal : public Refusal {
public:
    FilterRefusal(const QString &message, int condition) : Refusal(message), m_condition(condition) { }
    int condition() const { return m_condition; }

private:
    int m_condition;
};

// What the builder adds to a report's statement.
struct BuiltFilter {
    // Empty, or "(c1 AND c2 OR c3)" to be ANDed to the report's own WHERE: the user's conditions
    // stay together, so "Veya" never undoes the report's own restriction.
    QString condition;
    QString orderBy; // empty, or "ORDER BY <expression> ASC|DESC"
    QVariantList values;
};

// Builds the filter. A condition counts when its field, operator and value are all given; the
// connector of the first one that counts is ignored. Numbers are read the Turkish way ("1.234,5"),
// dates as "05.03.2026"; text comparisons fold Turkish letters (i/İ, ı/I) on both engines and LIKE
// takes the wildcards the user typed. Throws FilterRefusal for a field not offered, an unknown
// operator, a value its field cannot take, or LIKE on a number or date; the sort field must be
// offered too (condition index -1).
BuiltFilter buildFilter(const Dialect &dialect, const std::vector<ReportField> &fields, const std::vector<FilterCondition> &conditions,
                        const QString &sortField = QString(), bool sortDescending = false);

// The field of `fields` named `name` (any case), or nullptr.
const ReportField *findField(const std::vector<ReportField> &fields, const QString &name);

// The columns of a schema table as report fields, in the table's order, each read as
// "<qualifier>.<column>" (the table's name when `qualifier` is empty).
std::vector<ReportField> tableFields(const QString &table, const QString &qualifier = QString());

// "A ve B" wording of the conditions, for the heading of a print (`secenek`).
QString describeFilter(const std::vector<FilterCondition> &conditions, const QString &sortField = QString(), bool sortDescending = false);

} // namespace stokdepo::reports
