#pragma once

#include <QString>

namespace stokdepo {

class DataGrid;

// Writes the rows the user sees in `grid` (every row that passes the filter, in the order shown,
// not only one screen) to an .xlsx file: column captions in the first row, then numbers as numbers,
// dates as dates, texts as texts. An existing file is overwritten. Throws std::runtime_error when the
// file cannot be written.
void writeGridXlsx(const DataGrid &grid, const QString &path);

// What the export says when the file is written: "<file> dosyasına yazıldı."
QString exportedMessage(const QString &path);

// "Excel Gönder": asks for a file name in the save dialog and writes the grid there, then says where
// (exportedMessage); nothing happens when the dialog is cancelled. A failure is shown in the
// standard error box.
void ExportGridToXls(const DataGrid &grid);

} // namespace stokdepo
