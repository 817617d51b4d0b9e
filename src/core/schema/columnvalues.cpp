/*
 * Converts values by schema column on their way into and out of the database. storedValue turns
 * form input into the column's type, reading numbers through number and falling back on typedNull
 * for empty input, so every parameter carries a type. readValue retypes what a query returns. A
 * bad number is refused with the column's caption as the message and the column's name as the
 * field.
 */
#include "core/schema/columnvalues.h"

#include "core/common/refusal.h"
#include "core/common/turkishtext.h"
#include "core/schema/fieldcaptions.h"

#include <QDate>

namespace stokdepo {

namespace {

// A non-text value is taken when it converts to double, and a text only when parseTurkishNumber
// accepts it; a non-text that does not convert is refused as well.
double number(const Column &column, const QVariant &value)
{
    if (value.typeId() != QMetaType::QString) {
        bool ok = false;
        const double stored = value.toDouble(&ok);
        if (ok)
            return stored;
    } else if (const std::optional<double> typed = parseTurkishNumber(value.toString())) {
        return *typed;
    }
    throw Refusal(QStringLiteral("%1: sayı girin.").arg(fieldCaption(column.name)), column.name);
}

} // namespace

bool isIdentityColumn(const Column &column) { return column.type == ColumnType::Identity || column.type == ColumnType::RowId; }

QVariant typedNull(const Column &column)
{
    switch (column.type) {
    case ColumnType::Float: return QVariant(QMetaType::fromType<double>());
    case ColumnType::Date: return QVariant(QMetaType::fromType<QDate>());
    case ColumnType::VarChar:
    case ColumnType::Text: return QVariant(QMetaType::fromType<QString>());
    // The integer kinds, identity and row id included, get an int NULL.
    default: return QVariant(QMetaType::fromType<int>());
    }
}

QVariant storedValue(const Column &column, const QVariant &value)
{
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
        return typedNull(column);
    switch (column.type) {
    case ColumnType::Identity:
    case ColumnType::RowId:
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Bit: {
        const double n = number(column, value);
        // Refuses fractions: 2.5 cuts to qint64 2, which differs, while 3.0 round-trips and is
        // stored as int 3.
        if (n != double(qint64(n)))
            throw Refusal(QStringLiteral("%1: tam sayı girin.").arg(fieldCaption(column.name)), column.name);
        return QVariant(int(n));
    }
    case ColumnType::Float: return number(column, value);
    case ColumnType::Date: {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(date) : typedNull(column);
    }
    case ColumnType::VarChar:
    case ColumnType::Text: break;
    }
    return value.toString();
}

QVariant readValue(const Column *column, const QVariant &value)
{
    if (!column || value.isNull())
        return value;
    switch (column->type) {
    case ColumnType::Date:
        // A text date keeps only its first ten characters, so a time written after an ISO date is
        // dropped before parsing.
        return value.typeId() == QMetaType::QString ? QVariant(QDate::fromString(value.toString().left(10), Qt::ISODate))
                                                    : QVariant(value.toDate());
    case ColumnType::Float: return value.toDouble();
    case ColumnType::VarChar:
    case ColumnType::Text: return value.toString();
    default: return value.toInt();
    }
}

} // namespace stokdepo
