/*
 * Turns a dataset into semicolon-separated CSV bytes and writes them to a file. csvText builds a
 * header line and one line per row through csvField, which picks the text by the field's kind and
 * quotes it through csvQuoted; csvBytes joins the lines and writeFileBytes puts them on disk.
 */
#include "core/reports/tablefile.h"

#include "core/reports/turkishformat.h"

#include <QSaveFile>
#include <QStringList>

#include <stdexcept>

namespace stokdepo::reports {

QString csvQuoted(QString text)
{
    // Text without any of the four characters is returned unchanged. Example: 5"x comes out as
    // "5""x" with the whole field in quotes.
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
        text.contains(QLatin1Char('\r')))
        text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

QString csvField(const QString &field, const QVariant &value)
{
    // NULL gives an empty, unquoted field, so in the file it looks the same as empty text.
    if (value.isNull())
        return {};
    QString text;
    switch (kindOf(field, value)) {
    case FieldKind::Date: text = dateOf(value).toString(QStringLiteral("dd.MM.yyyy")); break;
    case FieldKind::Text: text = value.toString(); break;
    default:
        // Numbers keep up to 15 significant digits and only swap the point for a comma, with no
        // grouping: 1234.5 becomes 1234,5.
        text = isNumericValue(value) ? QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','))
                                     : value.toString();
        break;
    }
    return csvQuoted(text);
}

QByteArray csvBytes(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return "\xEF\xBB\xBF" + text.toUtf8();
}

QByteArray csvText(const Dataset &dataset)
{
    QStringList header;
    for (const QString &field : dataset.fields)
        header << csvField(QString(), field);
    QStringList lines{header.join(QLatin1Char(';'))};
    for (const DataRow &row : dataset.rows) {
        QStringList cells;
        for (int i = 0; i < dataset.fields.size(); ++i)
            cells << csvField(dataset.fields.at(i), row.values.value(i));
        lines << cells.join(QLatin1Char(';'));
    }
    return csvBytes(lines);
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile puts the file in place only on commit(), so a failed write leaves any earlier file
    // as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        throw std::runtime_error(QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString()).toStdString());
}

void writeCsv(const QString &path, const Dataset &dataset) { writeFileBytes(path, csvText(dataset)); }

} // namespace stokdepo::reports
