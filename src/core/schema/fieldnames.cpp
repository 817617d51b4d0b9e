/*
 * Restores the schema's spelling of a column or alias reported in any case, through a lower-cased
 * table of both schemas' columns and the shared-statement aliases.
 */
#include "core/schema/fieldnames.h"

#include "core/schema/schema.h"
#include "core/schema/sharedstatements.h"

#include <QHash>

namespace stokdepo {

QString canonicalFieldName(const QString &reportedName)
{
    static const QHash<QString, QString> spelling = [] {
        QHash<QString, QString> names;
        for (const Schema *schema : {&companySchema(), &companyListSchema()})
            for (const Table &table : schema->tables)
                for (const Column &column : table.columns)
                    names.insert(column.name.toLower(), column.name);
        // An alias that lowers to the same text as a column replaces that column's spelling, as it
        // is inserted later.
        for (const QString &alias : statements::lookupAliases())
            names.insert(alias.toLower(), alias);
        return names;
    }();
    return spelling.value(reportedName.toLower(), reportedName);
}

} // namespace stokdepo
