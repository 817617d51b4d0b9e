/*
 * Formats numbers and dates as printed Turkish documents show them, and decides which format a
 * value takes from the field's name, the schema's float columns and the value's type. kindOf is
 * the centre: QDate, QDateTime and ISO-looking text are dates, other non-numbers are text, and
 * numbers go to numberKindOf. printedText then calls the matching format function, and rawText
 * gives the unformatted counterpart. Every number format rounds first through rounded and uses one
 * shared Turkish locale.
 */
#include "core/reports/turkishformat.h"

#include "core/schema/schema.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace stokdepo::reports {

namespace {

const QLocale &turkish()
{
    // Built on first use and shared by every formatter, giving "." between thousands and ","
    // before decimals.
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// Rounds to `decimals` places and never answers minus zero.
double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(value * scale) / scale;
    // Example: -0.004 at two places rounds to minus zero, which compares equal to 0.0 and is
    // replaced, so it prints 0,00 and not -0,00.
    return r == 0.0 ? 0.0 : r;
}

const QSet<QString> &floatColumns()
{
    // Built once from the company schema. It holds the float column names of every table, by name
    // only, so a name counts as float if any table has it as one.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const Table &table : companySchema().tables)
            for (const Column &column : table.columns)
                if (column.type == ColumnType::Float)
                    set.insert(column.name);
        return set;
    }();
    return names;
}

bool isFloat(const QVariant &value) { return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float; }

} // namespace

QString formatAmount(double value) { return turkish().toString(rounded(value, 2), 'f', 2); }

QString formatPrice(double value)
{
    QString text = turkish().toString(rounded(value, 6), 'f', 6);
    // Trailing zeros are cut while at least three decimals remain: 24.5 gives 24,500000 and then
    // 24,50; 1.005 gives 1,005.
    while (text.endsWith(QLatin1Char('0')) && text.size() - text.lastIndexOf(turkish().decimalPoint().at(0)) > 3)
        text.chop(1);
    return text;
}

QString formatQuantity(double value)
{
    QString text = turkish().toString(rounded(value, 3), 'f', 3);
    const QChar comma = turkish().decimalPoint().at(0);
    // Zeros are cut first and then a bare comma. Example: 1250 gives 1.250,000, then 1.250, then
    // 1.250 without the comma; 0 gives 0. The comma stops the loop, so zeros before it stay.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(comma))
        text.chop(1);
    return text;
}

QString formatDate(const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

bool isNumericValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

FieldKind numberKindOf(const QString &field)
{
    static const QSet<QString> quantities{QStringLiteral("ADET"),       QStringLiteral("MIKTAR"),  QStringLiteral("ISTENENADET"),
                                          QStringLiteral("KARSILANAN"), QStringLiteral("E_GIREN"), QStringLiteral("E_CIKAN"),
                                          QStringLiteral("KALAN"),      QStringLiteral("KDVORAN"), QStringLiteral("M1"),
                                          QStringLiteral("M2"),         QStringLiteral("M3"),      QStringLiteral("M4"),
                                          QStringLiteral("M5"),         QStringLiteral("M6")};
    const QString name = field.toUpper();
    // The quantity test runs before the float tests, so a float column such as KDVORAN prints as a
    // quantity. ADETTOP needs its own test because it does not end in ADET.
    if (quantities.contains(name) || name.endsWith(QLatin1String("ADET")) || name.endsWith(QLatin1String("ADETTOP")))
        return FieldKind::Quantity;
    // Price needs both the FIYAT ending and a float column; a FIYAT name that is no float column
    // ends as Integer.
    if (name.endsWith(QLatin1String("FIYAT")) && floatColumns().contains(name))
        return FieldKind::Price;
    if (floatColumns().contains(name))
        return FieldKind::Amount;
    return FieldKind::Integer;
}

QDateTime isoDateTime(const QString &text)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?$"));
    // Missing time groups read as 0, so a bare date gives midnight; fractional seconds are matched
    // but dropped. Example: 2026-02-30 fits the pattern but is no valid date, so the answer is
    // invalid.
    const QRegularExpressionMatch m = iso.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QDate dateOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate();
    case QMetaType::QDateTime: return value.toDateTime().date();
    // Text that is no ISO date, and any value of another type, gives an invalid date.
    case QMetaType::QString: return isoDateTime(value.toString()).date();
    default: return {};
    }
}

FieldKind kindOf(const QString &field, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: return FieldKind::Date;
    // Text that parses as an ISO date is a date, whatever the field is called.
    case QMetaType::QString: return isoDateTime(value.toString()).isValid() ? FieldKind::Date : FieldKind::Text;
    default: break;
    }
    if (!isNumericValue(value))
        return FieldKind::Text;
    const FieldKind kind = numberKindOf(field);
    // A float that no table names (a computed column) is money unless its name says otherwise.
    if (kind == FieldKind::Integer && isFloat(value))
        return FieldKind::Amount;
    return kind;
}

QString rawText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A midnight time counts as no time, so such a value prints as a bare date.
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Double:
    // Fifteen significant digits and no locale give plain notation: 1234.5 stays 1234.5, without
    // grouping.
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

QString printedText(const QString &field, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (kindOf(field, value)) {
    case FieldKind::Text: return value.toString();
    // Only integer values reach this case, because kindOf turns a float that the name leaves as
    // Integer into Amount.
    case FieldKind::Integer: return QString::number(value.toLongLong());
    case FieldKind::Amount: return formatAmount(value.toDouble());
    case FieldKind::Price: return formatPrice(value.toDouble());
    case FieldKind::Quantity: return formatQuantity(value.toDouble());
    case FieldKind::Date: {
        const QDateTime dt = value.typeId() == QMetaType::QString ? isoDateTime(value.toString())
            : value.typeId() == QMetaType::QDate                  ? QDateTime(value.toDate(), QTime(0, 0))
                                                                  : value.toDateTime();
        // Midnight, which covers a QDate and a date-only text, prints without a time. Any other
        // time prints as HH:mm, without seconds.
        if (dt.time() == QTime(0, 0))
            return formatDate(dt.date());
        return formatDate(dt.date()) + dt.toString(QStringLiteral(" HH:mm"));
    }
    }
    return value.toString();
}

} // namespace stokdepo::reports
