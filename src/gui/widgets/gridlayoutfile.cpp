/*
 * Saves and loads a grid's column layout and sort as JSON tagged with a format name and a version.
 * Columns are kept in array order, each with its field, width and visibility. A relative file name
 * resolves against the working folder.
 */
#include "gui/widgets/gridlayoutfile.h"

#include "core/settings/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <stdexcept>

namespace stokdepo {

namespace {
const QString kFormat = QStringLiteral("StokDepo.grid");
constexpr int kVersion = 1;
} // namespace

QString gridLayoutPath(const QString &fileName)
{
    // An absolute path is used as given.
    if (QFileInfo(fileName).isAbsolute())
        return fileName;
    return QDir(AppPaths::workingFolder()).filePath(fileName);
}

void writeGridLayout(const QString &path, const GridLayoutState &layout)
{
    QJsonArray columns;
    for (const GridLayoutState::Column &c : layout.columns)
        columns.append(
            QJsonObject{{QStringLiteral("field"), c.field}, {QStringLiteral("width"), c.width}, {QStringLiteral("visible"), c.visible}});
    // The version is written, but reading checks only the format name.
    QJsonObject root{{QStringLiteral("format"), kFormat}, {QStringLiteral("version"), kVersion}, {QStringLiteral("columns"), columns}};
    // With no sort field the sort object is left out, and reading then gives an empty field and
    // ascending order.
    if (!layout.sortField.isEmpty())
        root.insert(QStringLiteral("sort"),
                    QJsonObject{{QStringLiteral("field"), layout.sortField},
                                {QStringLiteral("order"),
                                 layout.sortOrder == Qt::AscendingOrder ? QStringLiteral("asc") : QStringLiteral("desc")}});

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old layout intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit())
        throw std::runtime_error(QStringLiteral("Liste düzeni kaydedilemedi: %1 (%2)").arg(path, file.errorString()).toStdString());
}

std::optional<GridLayoutState> readGridLayout(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives no layout rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Malformed JSON yields an empty object, which fails the format check.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        return std::nullopt;
    GridLayoutState layout;
    const QJsonArray columns = root.value(QStringLiteral("columns")).toArray();
    for (const QJsonValue &value : columns) {
        const QJsonObject c = value.toObject();
        const QString field = c.value(QStringLiteral("field")).toString();
        // Entries without a field are skipped; a missing width reads as 0 and a missing visibility
        // as true.
        if (!field.isEmpty())
            layout.columns.append({field, c.value(QStringLiteral("width")).toInt(), c.value(QStringLiteral("visible")).toBool(true)});
    }
    const QJsonObject sort = root.value(QStringLiteral("sort")).toObject();
    layout.sortField = sort.value(QStringLiteral("field")).toString();
    // Any order other than "desc" reads as ascending.
    layout.sortOrder = sort.value(QStringLiteral("order")).toString() == QLatin1String("desc") ? Qt::DescendingOrder : Qt::AscendingOrder;
    return layout;
}

} // namespace stokdepo
