#pragma once

#include "core/vouchers/voucher.h"
#include "core/vouchers/voucherkind.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace stokdepo {

class Connection;

// One cell of a sheet: its text as shown, and its number when the file stored one (an .xlsx
// number cell; a .csv has texts only).
struct SheetCell {
    QString text;
    std::optional<double> number;
};
using SheetRow = std::vector<SheetCell>;

// The rows of the first sheet of an .xlsx workbook (read with libzip and QXmlStreamReader: shared
// and inline strings, numbers, empty cells in between kept as empty), or of a .csv file (UTF-8, or
// Windows-1254 as Turkish Excel saves it; ";", tab or "," between fields, quotes as Excel writes
// them). Row i of the result is row i + 1 of the sheet. Throws Refusal when the file cannot be read
// or is neither.
std::vector<SheetRow> readSheet(const QString &path);

// Lines for a voucher from a sheet whose rows are: stock code or barcode, quantity, price (entry
// vouchers; a request voucher reads no price). A first row whose quantity is no number is a heading
// and skipped, and so are empty rows. Each code must have a stock card (by its stored code, dotted
// or not, else by its barcode), whose name, unit and VAT rate the line takes, as the stock picker
// gives them. Problems are told by row ("Satır 4: ..."); `lines` is filled only when there are none.
struct SheetLines {
    std::vector<VoucherLine> lines;
    QStringList problems;
};
SheetLines voucherLinesFromSheet(const Connection &books, VoucherKind kind, const std::vector<SheetRow> &rows);

} // namespace stokdepo
