#pragma once

#include <QString>

namespace stokdepo {

// The program's settings file: an INI file read key by key. A key that is missing or empty answers its
// default, and that default is written to the file at once, so a first run leaves a complete file
// for the administrator to edit.
class SettingsFile {
public:
    explicit SettingsFile(QString path);

    const QString &path() const { return m_path; }

    // An empty section or key name becomes "XXX". Throws std::runtime_error when a default must be
    // stored and the file cannot be written.
    QString ReadSetting(const QString &section, const QString &key, const QString &defaultValue) const;

private:
    QString m_path;
};

// ReadSetting on the program's own settings file (AppPaths::settingsFilePath()).
QString ReadSetting(const QString &section, const QString &key, const QString &defaultValue);

enum class Engine { SQLite, PostgreSQL };

// The keys of section "DataBase" that say where the databases are.
struct ConnectionSettings {
    Engine engine = Engine::SQLite;
    QString server;        // SQLite: the folder of the database files; PostgreSQL: the host
    int port = 5432;
    QString user;
    QString password;      // the stored value "YOK" stands for an empty password
    QString companyListDb; // SirketDB
    // KilitBekleme: how long a statement waits for rows or costing locks another workstation holds
    // before it gives up with DbError::Kind::Locked (SQLite: the busy timeout).
    int lockTimeoutSeconds = kDefaultLockTimeoutSeconds;

    static constexpr int kDefaultLockTimeoutSeconds = 15;

    static ConnectionSettings read(const SettingsFile &file);
    // A PostgreSQL server written as libpq writes one: "host=... port=... user=... password=...".
    static ConnectionSettings postgres(const QString &keyValues);
};

} // namespace stokdepo
