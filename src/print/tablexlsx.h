#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace stokdepo::print {

// How a column's numbers are shown in the workbook.
enum class XlsxNumbers { Plain, Money, Quantity };

struct XlsxColumn {
    QString caption;
    XlsxNumbers numbers = XlsxNumbers::Plain;
};

// Writes a table to an .xlsx file (sheet "Sayfa1"): the captions in a bold first row kept in view,
// then `rowCount` rows of `value(row, column)`: numbers as numbers, dates as dates, texts as texts,
// null as an empty cell. An existing file is overwritten. Throws std::runtime_error when the file
// cannot be written.
void writeXlsx(const QString &path, const QList<XlsxColumn> &columns, int rowCount,
               const std::function<QVariant(int row, int column)> &value);

} // namespace stokdepo::print
