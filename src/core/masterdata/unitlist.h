#pragma once

#include <QString>
#include <QStringList>

namespace stokdepo {

// The unit list "BIRIM.TXT" in the program folder: one unit per line (UTF-8), offered by the stock
// card's unit box. A missing file is created empty, so the user finds where to write the units.
QString unitListPath();
// The units of the list, blank lines left out. Creates the file when it is missing.
QStringList readUnitList();

} // namespace stokdepo
