/*
 * Inline helpers that fill a Column from its name, type, width, default and not-null flag; each
 * shorthand fixes the type and leaves the other fields at their defaults.
 */
#pragma once

// Short constructors for the schema tables: vc("STOKKODU", 20) reads like the column list it stands for.

#include "core/schema/schema.h"

namespace stokdepo::columns {

// Name and default are read as Latin-1, and an empty default means the column has none.
inline Column column(const char *name, ColumnType type, int width = 0, const char *defaultValue = "", bool notNull = false)
{
    Column c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.width = width;
    c.defaultValue = QString::fromLatin1(defaultValue);
    c.notNull = notNull;
    return c;
}

// Both row-identity helpers name the column ID when no name is given.
inline Column identity(const char *name = "ID") { return column(name, ColumnType::Identity); }
inline Column rowId(const char *name = "ID") { return column(name, ColumnType::RowId); }
inline Column integer(const char *name) { return column(name, ColumnType::Integer); }
inline Column smallint(const char *name) { return column(name, ColumnType::SmallInt); }
inline Column real(const char *name, const char *defaultValue = "", bool notNull = false)
{
    return column(name, ColumnType::Float, 0, defaultValue, notNull);
}
// A Bit column is always NOT NULL and defaults to 0 unless another literal is passed.
inline Column bit(const char *name, const char *defaultValue = "0") { return column(name, ColumnType::Bit, 0, defaultValue, true); }
inline Column date(const char *name) { return column(name, ColumnType::Date); }
inline Column vc(const char *name, int width) { return column(name, ColumnType::VarChar, width); }
inline Column text(const char *name) { return column(name, ColumnType::Text); }

} // namespace stokdepo::columns
