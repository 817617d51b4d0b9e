#include "gui/widgets/gridexport.h"

#include "print/tablexlsx.h"

#include "gui/widgets/datagrid.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"

namespace stokdepo {

void writeGridXlsx(const DataGrid &grid, const QString &path)
{
    const QStringList fields = grid.visibleFields();
    const QList<int> rows = grid.rowsUserSees();
    QList<print::XlsxColumn> columns;
    for (const QString &field : fields) {
        const GridFormat f = grid.format(field);
        columns.append({grid.caption(field), f == GridFormat::Money      ? print::XlsxNumbers::Money
                                             : f == GridFormat::Quantity ? print::XlsxNumbers::Quantity
                                                                         : print::XlsxNumbers::Plain});
    }
    print::writeXlsx(path, columns, int(rows.size()), [&](int row, int column) { return grid.value(rows.at(row), fields.at(column)); });
}

void ExportGridToXls(const DataGrid &grid)
{
    const QString path = dialogs().saveFileName(QStringLiteral("Kaydet"), QStringLiteral("XLSX Dosyasi (*.xlsx)"),
                                                QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    guarded([&] { writeGridXlsx(grid, path); });
}

} // namespace stokdepo
