/*
 * Turns datasets into the nested data a Mustache engine reads, renders an HTML template with it,
 * and reads the meta tags a template may carry. listOf and rowObject call each other: a row
 * becomes an object with the raw and printed text of each field, a row number and a nested list
 * for each detail dataset. renderTemplate puts every dataset under its name at the root.
 * datasetsNeededBy, templateFits and pageSetupOf read their tag through metaContent.
 */
#include "core/reports/templaterenderer.h"

#include "core/reports/turkishformat.h"

#include <kainjow/mustache.hpp>

#include <QRegularExpression>

namespace stokdepo::reports {

namespace mustache = kainjow::mustache;

namespace {

// Declared ahead because rowObject and listOf call each other when a master row carries detail
// rows.
mustache::data listOf(const Dataset &dataset);

mustache::data textOrFalse(const QString &text)
{
    // Empty text becomes false rather than an empty string, so a section over it renders nothing.
    // A number zero is not empty: rawText gives "0", which stays true.
    if (text.isEmpty())
        return mustache::data(mustache::data::type::bool_false);
    return mustache::data(text.toStdString());
}

mustache::data rowObject(const Dataset &dataset, const DataRow &row, int number)
{
    mustache::data object(mustache::data::type::object);
    for (int i = 0; i < dataset.fields.size(); ++i) {
        const QString &field = dataset.fields.at(i);
        const QVariant value = row.values.value(i);
        // Only NULL, invalid and empty-string values count as empty; the raw name and its _TR
        // companion are then both false.
        const bool empty = value.isNull() || !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
        object.set(field.toStdString(), empty ? textOrFalse(QString()) : textOrFalse(rawText(value)));
        object.set((field + printedSuffix()).toStdString(), empty ? textOrFalse(QString()) : textOrFalse(printedText(field, value)));
    }
    // The row number is set after the fields and the detail lists after that, so a field named
    // SATIRNO, or named like a detail dataset, is replaced.
    object.set(rowNumberName().toStdString(), mustache::data(std::to_string(number)));
    for (const Dataset &detail : row.details)
        object.set(detail.name.toStdString(), listOf(detail));
    return object;
}

mustache::data listOf(const Dataset &dataset)
{
    mustache::data list(mustache::data::type::list);
    // Numbering starts at 1 in each list, so detail rows count within their own master row.
    int number = 0;
    for (const DataRow &row : dataset.rows)
        list.push_back(rowObject(dataset, row, ++number));
    return list;
}

QString errorText(const std::string &engineMessage)
{
    return QStringLiteral("Rapor şablonu okunamadı: şablondaki {{ }} etiketlerini denetleyin.\r\n") + QString::fromStdString(engineMessage);
}

} // namespace

QString renderTemplate(const QString &templateText, const DatasetList &datasets)
{
    mustache::mustache engine(templateText.toStdString());
    // Parse errors surface before any data is built. Validity is checked again after render() and
    // reported in the same way.
    if (!engine.is_valid())
        throw TemplateError(errorText(engine.error_message()));
    mustache::data root(mustache::data::type::object);
    for (const Dataset &dataset : datasets)
        root.set(dataset.name.toStdString(), listOf(dataset));
    const std::string html = engine.render(root);
    if (!engine.is_valid())
        throw TemplateError(errorText(engine.error_message()));
    return QString::fromStdString(html);
}

QStringList templateNames(const Dataset &dataset)
{
    QStringList names;
    for (const QString &field : dataset.fields)
        names << field << field + printedSuffix();
    // Detail names are gathered over every row, without repeats and in first-seen order; a dataset
    // with no rows lists none.
    names << rowNumberName();
    for (const DataRow &row : dataset.rows)
        for (const Dataset &detail : row.details)
            if (!names.contains(detail.name))
                names << detail.name;
    return names;
}

namespace {

// The content of <meta name="`name`" content="...">; null when there is no such tag.
QString metaContent(const QString &html, const QString &name)
{
    // The two fixed patterns are compiled once; the name pattern depends on `name` and is built on
    // each call, with the name escaped.
    static const QRegularExpression metaTag(QStringLiteral("<meta\\s[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression contentAttr(QStringLiteral("\\bcontent\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression nameAttr(QStringLiteral("\\bname\\s*=\\s*[\"']%1[\"']").arg(QRegularExpression::escape(name)),
                                      QRegularExpression::CaseInsensitiveOption);
    for (auto it = metaTag.globalMatch(html); it.hasNext();) {
        const QString tag = it.next().captured(0);
        // Tags are tried in document order and the first whose name matches decides: if it has no
        // content attribute the answer is null, even when a later tag has one.
        if (!nameAttr.match(tag).hasMatch())
            continue;
        const QRegularExpressionMatch content = contentAttr.match(tag);
        if (!content.hasMatch())
            return QString();
        // Group 1 holds a double-quoted value and group 2 a single-quoted one. Example:
        // content='A, B' gives A, B.
        return content.captured(1).isNull() ? content.captured(2) : content.captured(1);
    }
    return QString();
}

} // namespace

QStringList datasetsNeededBy(const QString &templateText)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    // A missing tag gives a null string, which splits to an empty list. Example: content "A, B;C"
    // gives A, B and C.
    return metaContent(templateText, QStringLiteral("stokdepo-veri")).split(separators, Qt::SkipEmptyParts);
}

bool templateFits(const QString &templateText, const DatasetList &datasets)
{
    for (const QString &name : datasetsNeededBy(templateText))
        if (!findDataset(datasets, name))
            return false;
    return true;
}

PageSetup pageSetupOf(const QString &html)
{
    PageSetup setup;
    const QString text = metaContent(html, QStringLiteral("stokdepo-sayfa"));
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Each part is cut at its first '=' and both sides are trimmed and lower-cased. Unknown
        // keys and unknown yon values leave the defaults, and a later part overrides an earlier
        // one.
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        const QString value = part.section(QLatin1Char('='), 1).trimmed().toLower();
        if (key == QLatin1String("yon")) {
            if (value == QLatin1String("yatay"))
                setup.landscape = true;
            else if (value == QLatin1String("dikey"))
                setup.landscape = false;
        } else if (key == QLatin1String("kenar")) {
            QList<double> mm;
            bool allOk = true;
            for (const QString &number : value.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
                bool ok = false;
                const double v = number.toDouble(&ok);
                allOk = allOk && ok && v >= 0 && v <= 100;
                mm << v;
            }
            // One unreadable number, or a value outside 0 to 100, drops the whole kenar part.
            // Counts other than 1, 2 or 4 change nothing. Example: kenar=10,12 sets top and bottom
            // to 10 and right and left to 12.
            if (!allOk)
                continue;
            if (mm.size() == 1)
                setup.topMm = setup.rightMm = setup.bottomMm = setup.leftMm = mm[0];
            else if (mm.size() == 2) {
                setup.topMm = setup.bottomMm = mm[0];
                setup.rightMm = setup.leftMm = mm[1];
            } else if (mm.size() == 4) {
                setup.topMm = mm[0];
                setup.rightMm = mm[1];
                setup.bottomMm = mm[2];
                setup.leftMm = mm[3];
            }
        }
    }
    return setup;
}

} // namespace stokdepo::reports
