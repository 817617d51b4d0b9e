#pragma once

#include "core/reports/dataset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

// A report's rows as a file a spreadsheet or a script reads.
namespace stokdepo::reports {

// `text` as a CSV field: quoted (inner quotes doubled) when it holds ";", a quote or a line break.
QString csvQuoted(QString text);

// One CSV field: dates "05.03.2026", numbers with a decimal comma and no thousands separator,
// texts as they are; quoted (inner quotes doubled) when it holds ";", a quote or a line break.
QString csvField(const QString &field, const QVariant &value);

// The rows of `dataset` as CSV text: UTF-8 with a byte order mark (so spreadsheet programs read the
// Turkish letters), fields separated by ";", lines by CRLF, the field names in the first line.
QByteArray csvText(const Dataset &dataset);

// CSV lines (fields already made) as a file's bytes: a byte order mark, the lines ended by CRLF.
QByteArray csvBytes(const QStringList &lines);

// Writes `bytes` to `path`, replacing the file in one step. Throws std::runtime_error when it
// cannot be written.
void writeFileBytes(const QString &path, const QByteArray &bytes);

// Writes csvText(dataset) to `path`, replacing the file in one step. Throws std::runtime_error
// when it cannot be written.
void writeCsv(const QString &path, const Dataset &dataset);

} // namespace stokdepo::reports
