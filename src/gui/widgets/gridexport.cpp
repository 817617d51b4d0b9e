/*
 * Writes a grid to an xlsx file, using its visible columns and the rows it shows in their current
 * order. It also runs that export from a save dialog and reports the written path.
 */
#include "gui/widgets/gridexport.h"

#include "print/tablexlsx.h"

#include "core/common/stockcode.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"

#include <QDir>

namespace stokdepo {

void writeGridXlsx(const DataGrid &grid, const QString &path)
{
    const QStringList fields = grid.visibleFields();
    const QList<int> rows = grid.rowsUserSees();
    QList<print::XlsxColumn> columns;
    for (const QString &field : fields) {
        const GridFormat f = grid.format(field);
        // Money and Quantity columns get matching number styles; every other format is written
        // plain.
        columns.append({grid.caption(field),
                        f == GridFormat::Money          ? print::XlsxNumbers::Money
                            : f == GridFormat::Quantity ? print::XlsxNumbers::Quantity
                                                        : print::XlsxNumbers::Plain});
    }
    // The writer pulls each cell through this callback, and the row index goes through
    // rowsUserSees so the filter and sort order carry over.
    print::writeXlsx(path, columns, int(rows.size()), [&](int row, int column) {
        const QVariant value = grid.value(rows.at(row), fields.at(column));
        // Stock codes are written dotted; a null cell stays null instead of becoming an empty
        // code.
        return grid.format(fields.at(column)) == GridFormat::StockCode && !value.isNull() ? QVariant(dottedStockCode(value.toString()))
                                                                                          : value;
    });
}

QString exportedMessage(const QString &path) { return QStringLiteral("%1 dosyasına yazıldı.").arg(QDir::toNativeSeparators(path)); }

void ExportGridToXls(const DataGrid &grid)
{
    const QString path = dialogs().saveFileName(QStringLiteral("Kaydet"), QStringLiteral("XLSX Dosyası (*.xlsx)"), QStringLiteral("xlsx"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // Says where the file went only when guarded returns true.
    if (guarded([&] { writeGridXlsx(grid, path); }))
        dialogs().information(exportedMessage(path));
}

} // namespace stokdepo
