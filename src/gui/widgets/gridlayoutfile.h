#pragma once

#include <QList>
#include <QString>
#include <Qt>

#include <optional>

namespace stokdepo {

// A grid's column layout as the user left it: columns in the order shown, with their widths and
// whether they are shown, and the sort column. Stored as a small JSON file ("StokListe.grid") that
// names columns by field, so a layout outlives changes to the query behind the grid.
struct GridLayoutState {
    struct Column {
        QString field;
        int width = 0;
        bool visible = true;
    };
    QList<Column> columns;
    QString sortField; // empty: unsorted
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};

// A layout file name made absolute: relative names live in the working folder.
QString gridLayoutPath(const QString &fileName);

// Writes the layout; throws std::runtime_error when the file cannot be written.
void writeGridLayout(const QString &path, const GridLayoutState &layout);
// Reads a layout; nothing when the file is missing or is not a layout file.
std::optional<GridLayoutState> readGridLayout(const QString &path);

} // namespace stokdepo
