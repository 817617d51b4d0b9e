#pragma once

#include <QString>

namespace stokdepo {

// The spelling of a column or alias as the schema and the shared statements write it. PostgreSQL
// reports unquoted names in lower case ("stokkodu"); templates and grids want "STOKKODU". Unknown
// names come back unchanged.
QString canonicalFieldName(const QString &reportedName);

} // namespace stokdepo
