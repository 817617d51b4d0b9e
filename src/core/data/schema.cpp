/*
 * Finds a table's column or a schema's table by name, ignoring case, with a linear scan; nullptr
 * means no match.
 */
#include "schema.h"

namespace stokdepo {

const Column *Table::column(const QString &name) const
{
    for (const Column &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const Table *Schema::table(const QString &name) const
{
    for (const Table &t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace stokdepo
