/*
 * Resolves the program, working, data and settings locations. Each comes from a process-wide
 * override when one is set, and otherwise from Qt's application and standard locations. All
 * overrides live in one function-local static shared by every AppPaths call, and an empty value
 * means the default. settingsFilePath reads the program folder and name overrides at call time, so
 * set them before asking for it.
 */
#include "core/settings/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace stokdepo {

namespace {
struct Overrides {
    QString programFolder;
    QString workingFolder;
    QString settingsFile;
    QString dataFolder;
    QString programName;
    bool settingsFileIsExplicit = false;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

bool folderIsWritable(const QString &folder)
{
    const QFileInfo info(folder);
    // Requires an existing directory as well as write permission.
    return info.isDir() && info.isWritable();
}
} // namespace

QString AppPaths::programFolder()
{
    if (!overrides().programFolder.isEmpty())
        return overrides().programFolder;
    // Without a QCoreApplication, for instance before one is built, the current directory is used.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString AppPaths::workingFolder() { return overrides().workingFolder.isEmpty() ? QDir::currentPath() : overrides().workingFolder; }

QString AppPaths::defaultDataFolder()
{
    if (!overrides().dataFolder.isEmpty())
        return overrides().dataFolder;
    // Only the path is computed; the folder is not created here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/StokDepo");
}

QString AppPaths::settingsFileNameFor(const QString &programFile)
{
    QString name = QFileInfo(programFile).fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    // Removes the first dot and the three characters after it: "AMBAR.exe" becomes "AMBAR" and
    // then "AMBAR.Ini".
    if (dot >= 0)
        name.remove(dot, 4);
    return name + QStringLiteral(".Ini");
}

QString AppPaths::settingsFilePath()
{
    if (!overrides().settingsFile.isEmpty())
        return overrides().settingsFile;

    QString program = overrides().programName;
    if (program.isEmpty())
        program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QStringLiteral("stokdepo");
    const QString fileName = settingsFileNameFor(program);

    const QString besideProgram = programFolder() + QLatin1Char('/') + fileName;
    // Because folderIsWritable needs the folder to exist, a missing program folder leads to the
    // user folder.
    if (QFileInfo::exists(besideProgram) || folderIsWritable(programFolder()))
        return besideProgram;

    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/StokDepo");
    // The user folder is created here so that the caller can write the file into it.
    QDir().mkpath(userFolder);
    return userFolder + QLatin1Char('/') + fileName;
}

void AppPaths::setProgramFolder(const QString &folder) { overrides().programFolder = folder; }
void AppPaths::setWorkingFolder(const QString &folder) { overrides().workingFolder = folder; }
void AppPaths::setSettingsFilePath(const QString &path)
{
    overrides().settingsFile = path;
    // A plain override clears the explicit flag; setExplicitSettingsFile sets the flag only for a
    // non-empty path.
    overrides().settingsFileIsExplicit = false;
}

void AppPaths::setExplicitSettingsFile(const QString &path)
{
    overrides().settingsFile = path;
    overrides().settingsFileIsExplicit = !path.isEmpty();
}

bool AppPaths::settingsFileIsExplicit() { return overrides().settingsFileIsExplicit; }
void AppPaths::setDefaultDataFolder(const QString &folder) { overrides().dataFolder = folder; }
void AppPaths::setProgramName(const QString &name) { overrides().programName = name; }

} // namespace stokdepo
