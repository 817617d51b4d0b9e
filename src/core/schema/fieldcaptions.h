#pragma once

#include <QString>

namespace stokdepo {

// The caption a user reads for a stored field (a column of the books or an alias of the shared
// statements): "Stok Kodu" for STOKKODU, "Son Alış Fiyatı" for SFIYAT. Grids show it where the
// form gives no caption of its own, and messages about a field name it by it. A field without an
// entry keeps its name.
QString fieldCaption(const QString &field);

} // namespace stokdepo
