#pragma once

#include <QString>

namespace stokdepo {

// The one place that knows where the program keeps its files. Tests point it at a temporary folder.
//
// - program folder: settings file, report templates (rapor/), free SQL reports (OzelRapor/), unit list
// - working folder: saved grid layouts
// - data folder: the default home of SQLite database files
class AppPaths {
public:
    static QString programFolder();
    static QString workingFolder();
    static QString defaultDataFolder();

    // The settings file name of a program file: its name up to the first "." followed by ".Ini"
    // (AMBAR.exe reads AMBAR.Ini, stokdepo reads stokdepo.Ini).
    static QString settingsFileNameFor(const QString &programFile);

    // Where the settings file lives: the file named on the command line; else the one in the
    // program folder when it exists (also when it is read-only) or the folder can be written; else
    // the user's configuration folder.
    static QString settingsFilePath();
    // Whether the settings file was named on the command line (it must then exist).
    static bool settingsFileIsExplicit();

    // Test and tool hooks. An empty text restores the default.
    static void setProgramFolder(const QString &folder);
    static void setWorkingFolder(const QString &folder);
    static void setSettingsFilePath(const QString &path);
    // The settings file named with --settings: it must exist.
    static void setExplicitSettingsFile(const QString &path);
    static void setDefaultDataFolder(const QString &folder);
    // The settings file is named after the desktop program even when another tool reads it.
    static void setProgramName(const QString &name);
};

} // namespace stokdepo
