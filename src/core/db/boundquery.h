#pragma once

#include <QString>
#include <QVariantList>

namespace stokdepo {

// A statement with its bound values.
struct BoundQuery {
    QString sql;
    QVariantList values;
};

} // namespace stokdepo
