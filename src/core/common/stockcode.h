#pragma once

#include <QString>

// Stock codes are stored as digits only: the account code without its dots followed by the card's
// sequence number ("150.01.01" + "18" -> "150010118"). Lists, searches and reports match on the
// stored digits; forms and printed documents show them dotted by level: the main account (3
// digits), then two digits per level (DKODU1, DKODU2, ..., the sequence): "150.01.01.18"; a last odd
// digit stands alone.
namespace stokdepo {

// The stored form of a stock code typed or shown in any form: dots and spaces removed.
QString storedStockCode(const QString &code);

// A stored stock code as it is shown and printed: dotted by level. A code that is not all digits
// (books made elsewhere) is shown as it is stored.
QString dottedStockCode(const QString &storedCode);

} // namespace stokdepo
