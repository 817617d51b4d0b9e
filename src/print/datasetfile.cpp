/*
 * Picks the writer by the path's lowercased suffix. For .xlsx it builds one column per field, with
 * a number style taken from the field's kind, and feeds each cell through a callback that turns
 * dates held as ISO text into dates.
 */
#include "print/datasetfile.h"

#include "core/reports/tablefile.h"
#include "core/reports/turkishformat.h"
#include "print/tablexlsx.h"

#include <QFileInfo>

#include <stdexcept>

namespace stokdepo::print {

namespace {

XlsxNumbers numbersOf(const QString &field)
{
    // Amounts and prices share the money style and quantities get their own. Every other kind,
    // dates included, is plain.
    switch (reports::numberKindOf(field)) {
    case reports::FieldKind::Amount:
    case reports::FieldKind::Price: return XlsxNumbers::Money;
    case reports::FieldKind::Quantity: return XlsxNumbers::Quantity;
    default: return XlsxNumbers::Plain;
    }
}

// "Rapor.XLSX" gives "xlsx", and "a.tar.csv" gives "csv", the part after the last dot. A name with
// no dot gives an empty suffix, which writeDatasetFile refuses.
QString suffixOf(const QString &path) { return QFileInfo(path).suffix().toLower(); }

} // namespace

void writeDatasetXlsx(const QString &path, const reports::Dataset &dataset)
{
    QList<XlsxColumn> columns;
    for (const QString &field : dataset.fields)
        columns.append({field, numbersOf(field)});
    // row and column come from writeXlsx and index dataset.rows and each row's values directly.
    writeXlsx(path, columns, int(dataset.rows.size()), [&](int row, int column) {
        const QVariant &value = dataset.rows.at(size_t(row)).values.at(column);
        // SQLite hands dates back as ISO text; the workbook wants them as dates.
        if (reports::kindOf(dataset.fields.at(column), value) == reports::FieldKind::Date && value.typeId() == QMetaType::QString)
            return QVariant(reports::dateOf(value));
        return value;
    });
}

bool isTableFile(const QString &path)
{
    const QString suffix = suffixOf(path);
    // This is the same test writeDatasetFile makes, so a path that passes it never reaches the
    // std::invalid_argument.
    return suffix == QLatin1String("csv") || suffix == QLatin1String("xlsx");
}

void writeDatasetFile(const QString &path, const reports::Dataset &dataset)
{
    const QString suffix = suffixOf(path);
    if (suffix == QLatin1String("csv"))
        reports::writeCsv(path, dataset);
    else if (suffix == QLatin1String("xlsx"))
        writeDatasetXlsx(path, dataset);
    else
        throw std::invalid_argument(QStringLiteral("%1: .csv ya da .xlsx uzantılı bir dosya olmalı.").arg(path).toStdString());
}

} // namespace stokdepo::print
