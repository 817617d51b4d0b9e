/*
 * Turns the conditions and sort a user composes for a report into a parenthesised condition and an
 * ORDER BY clause, binding every typed value and refusing with a FilterRefusal that names the
 * condition anything it cannot use. Each condition's field is looked up in the report's field list
 * through findField, its value is parsed by the field's type, and text comparisons are written
 * through the Dialect so each engine folds case its own way. tableFields builds such field lists
 * from the schema, and describeFilter words the same conditions for a printed heading.
 */
#include "core/reports/filterbuilder.h"

#include "core/common/turkishtext.h"
#include "core/db/dialect.h"
#include "core/schema/fieldcaptions.h"
#include "core/schema/schema.h"

#include <stdexcept>

namespace stokdepo::reports {

namespace {

const QString kLike = QStringLiteral("LIKE");

// Integer, floating and bit columns are all filtered as numbers; the return after the switch
// covers a value outside the listed enumerators.
FieldType typeOf(ColumnType type)
{
    switch (type) {
    case ColumnType::Identity:
    case ColumnType::RowId:
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Float:
    case ColumnType::Bit: return FieldType::Number;
    case ColumnType::Date: return FieldType::Date;
    case ColumnType::VarChar:
    case ColumnType::Text: return FieldType::Text;
    }
    return FieldType::Text;
}

// "3. koşul, Stok Kodu: ..." — the place and the field, as the dialog shows them.
QString conditionMessage(int index, const QString &field, const QString &text)
{
    // The index is shown counting from 1 and the field by its caption rather than its column name.
    return QStringLiteral("%1. koşul, %2: %3").arg(index + 1).arg(fieldCaption(field), text);
}

} // namespace

QStringList filterOperators()
{
    return {QStringLiteral("="),
            QStringLiteral(">"),
            QStringLiteral(">="),
            QStringLiteral("<"),
            QStringLiteral("<="),
            QStringLiteral("<>"),
            kLike};
}

const ReportField *findField(const std::vector<ReportField> &fields, const QString &name)
{
    // The name is trimmed and compared without case and the first match wins; the pointer points
    // into `fields`, so it is valid only while that vector lives unchanged.
    const QString wanted = name.trimmed();
    for (const ReportField &field : fields)
        if (field.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

BuiltFilter buildFilter(const Dialect &dialect, const std::vector<ReportField> &fields, const std::vector<FilterCondition> &conditions,
                        const QString &sortField, bool sortDescending)
{
    BuiltFilter built;
    QStringList terms;
    const QStringList operators = filterOperators();
    for (int i = 0; i < int(conditions.size()); ++i) {
        const FilterCondition &condition = conditions.at(size_t(i));
        // Trimming and upper-casing let "like" or " >= " pass; the value is not trimmed, so a
        // value of only spaces counts.
        const QString op = condition.op.trimmed().toUpper();
        // A condition lacking any of the three is skipped without a refusal and adds no connector.
        if (condition.field.trimmed().isEmpty() || op.isEmpty() || condition.value.isEmpty())
            continue;
        const ReportField *field = findField(fields, condition.field);
        if (!field)
            throw FilterRefusal(
                QStringLiteral("%1. koşul: \"%2\" bu raporun alanlarından biri değil.").arg(i + 1).arg(condition.field.trimmed()), i);
        // Only an operator from this fixed list reaches the SQL text; field expressions come only
        // from `fields`, and every value goes to the bound list.
        if (!operators.contains(op))
            throw FilterRefusal(QStringLiteral("%1. koşul: \"%2\" bir karşılaştırma değil; %3 kullanın.")
                                    .arg(i + 1)
                                    .arg(condition.op, operators.join(QStringLiteral(" "))),
                                i);
        QString term;
        switch (field->type) {
        case FieldType::Number: {
            if (op == kLike)
                throw FilterRefusal(conditionMessage(i, field->name, QStringLiteral("LIKE yalnızca metin alanlarında kullanılır.")), i);
            const std::optional<double> number = parseTurkishNumber(condition.value);
            if (!number)
                throw FilterRefusal(
                    conditionMessage(i, field->name,
                                     QStringLiteral("sayı girin (örnek: 12 ya da 1.234,50), \"%1\" okunamadı.").arg(condition.value)),
                    i);
            term = QStringLiteral("%1 %2 ?").arg(field->expression, op);
            // The parsed double is bound, not the typed text, so the comparison is numeric.
            built.values << *number;
            break;
        }
        case FieldType::Date: {
            if (op == kLike)
                throw FilterRefusal(conditionMessage(i, field->name, QStringLiteral("LIKE yalnızca metin alanlarında kullanılır.")), i);
            const QDate date = parseTurkishDate(condition.value);
            if (!date.isValid())
                throw FilterRefusal(
                    conditionMessage(i, field->name,
                                     QStringLiteral("tarih girin (örnek: 05.03.2026), \"%1\" okunamadı.").arg(condition.value)),
                    i);
            term = QStringLiteral("%1 %2 ?").arg(field->expression, op);
            built.values << date;
            break;
        }
        case FieldType::Text:
            // LIKE keeps the user's wildcards; = and <> upper both sides through the dialect so
            // case does not matter; ordering comparisons wrap only the column in orderText and
            // compare it with the raw value.
            if (op == kLike)
                term = dialect.likeInsensitive(field->expression, QStringLiteral("?"));
            else if (op == QLatin1String("=") || op == QLatin1String("<>"))
                term = QStringLiteral("%1 %2 %3").arg(dialect.upper(field->expression), op, dialect.upper(QStringLiteral("?")));
            else
                term = QStringLiteral("%1 %2 ?").arg(dialect.orderText(field->expression), op);
            // Each accepted condition binds exactly one value, so values stay in step with the
            // placeholders of the terms, in order.
            built.values << condition.value;
            break;
        }
        // A connector goes only between terms, so the first counting condition's orWithPrevious
        // has no effect; SQL binds AND tighter than OR, so A, OR B, AND C reads as A OR (B AND C).
        if (!terms.isEmpty())
            terms << (condition.orWithPrevious ? QStringLiteral("OR") : QStringLiteral("AND"));
        terms << QStringLiteral("(%1)").arg(term);
    }
    if (!terms.isEmpty())
        built.condition = QStringLiteral("(%1)").arg(terms.join(QLatin1Char(' ')));

    if (!sortField.trimmed().isEmpty()) {
        const ReportField *field = findField(fields, sortField);
        if (!field)
            throw FilterRefusal(QStringLiteral("Sıralama: \"%1\" bu raporun alanlarından biri değil.").arg(sortField.trimmed()), -1);
        // Text sorts through orderText, the same wrapping the ordering comparisons above use.
        const QString expression = field->type == FieldType::Text ? dialect.orderText(field->expression) : field->expression;
        built.orderBy = QStringLiteral("ORDER BY %1 %2").arg(expression, sortDescending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    }
    return built;
}

std::vector<ReportField> tableFields(const QString &tableName, const QString &qualifier)
{
    const Table *table = companySchema().table(tableName);
    // An unknown table throws std::logic_error, not FilterRefusal, so no dialog condition is
    // marked for it.
    if (!table)
        throw std::logic_error("tableFields: no such table " + tableName.toStdString());
    // With no qualifier the table's own name prefixes each column, e.g. STOK's STOKKODU reads as
    // STOK.STOKKODU.
    const QString prefix = qualifier.isEmpty() ? table->name : qualifier;
    std::vector<ReportField> fields;
    for (const Column &column : table->columns)
        fields.push_back({column.name, typeOf(column.type), prefix + QLatin1Char('.') + column.name});
    return fields;
}

QString describeFilter(const std::vector<FilterCondition> &conditions, const QString &sortField, bool sortDescending)
{
    QStringList parts;
    for (const FilterCondition &condition : conditions) {
        // The same counting rule as buildFilter, so the heading lists the conditions the statement
        // used; field and operator are shown as typed, trimmed but not checked.
        if (condition.field.trimmed().isEmpty() || condition.op.trimmed().isEmpty() || condition.value.isEmpty())
            continue;
        if (!parts.isEmpty())
            parts << (condition.orWithPrevious ? QStringLiteral("veya") : QStringLiteral("ve"));
        parts << QStringLiteral("%1 %2 %3").arg(condition.field.trimmed(), condition.op.trimmed(), condition.value);
    }
    if (!sortField.trimmed().isEmpty())
        parts << QStringLiteral("(sıralama: %1 %2)")
                     .arg(sortField.trimmed(), sortDescending ? QStringLiteral("Z->A") : QStringLiteral("A->Z"));
    return parts.join(QLatin1Char(' '));
}

} // namespace stokdepo::reports
