#pragma once

#include <QDate>
#include <QString>

namespace stokdepo {

// The program's version ("0.1.0", from the project) and the day it was built (UTC; the day of
// SOURCE_DATE_EPOCH when that is set, so a package build gives the same answer twice).
QString programVersion();
QDate programBuildDate();

} // namespace stokdepo
