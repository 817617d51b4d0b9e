/*
 * Reads the unit names from BIRIM.TXT in the program folder, creating the file empty when it is
 * missing.
 */
#include "core/masterdata/unitlist.h"

#include "core/settings/apppaths.h"

#include <QDir>
#include <QFile>

namespace stokdepo {

QString unitListPath() { return QDir(AppPaths::programFolder()).filePath(QStringLiteral("BIRIM.TXT")); }

QStringList readUnitList()
{
    QFile file(unitListPath());
    if (!file.exists()) {
        if (file.open(QIODevice::WriteOnly))
            file.close();
        return {};
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList units;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Each line is trimmed and blank ones are skipped, so stray spaces and an empty last line
        // add no unit.
        const QString unit = line.trimmed();
        if (!unit.isEmpty())
            units << unit;
    }
    return units;
}

} // namespace stokdepo
