#pragma once

#include "core/reports/dataset.h"

#include <QString>

// A report's rows written without a form: what `stokdepo-admin report` writes for .csv and .xlsx.
namespace stokdepo::print {

// Writes the rows of `dataset` as an .xlsx workbook: the field names as captions, numbers as
// numbers (amounts with two decimals, quantities up to three), dates as dates. Throws
// std::runtime_error when the file cannot be written.
void writeDatasetXlsx(const QString &path, const reports::Dataset &dataset);

// Whether `path` names a file writeDatasetFile can write (.csv or .xlsx, any case).
bool isTableFile(const QString &path);

// Writes the rows of `dataset` to `path` by its suffix: .csv (reports::writeCsv: UTF-8, ";"
// between fields, Turkish decimal comma) or .xlsx. Throws std::invalid_argument for another suffix
// and std::runtime_error when the file cannot be written.
void writeDatasetFile(const QString &path, const reports::Dataset &dataset);

} // namespace stokdepo::print
