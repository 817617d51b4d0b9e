/*
 * Looks up tables and columns by name regardless of case, and trims text to a company column's
 * declared width.
 */
#include "core/schema/schema.h"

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

QString fitToColumn(const QString &table, const QString &column, const QString &text)
{
    const Table *t = companySchema().table(table);
    const Column *c = t ? t->column(column) : nullptr;
    // An unknown table or column, a non-VarChar column or a text that already fits is returned as
    // given; 25 characters in a width-20 column keep the first 20.
    if (!c || c->type != ColumnType::VarChar || text.size() <= c->width)
        return text;
    return text.left(c->width);
}

} // namespace stokdepo
