#pragma once

#include <QString>

namespace stokdepo {

// The program's settings file: an INI file read key by key (IniDocument: values exactly as typed).
// A key that is missing or empty answers its default, and that default is written to the file at
// once, so a first run leaves a complete file for the administrator to edit. A file the
// administrator made read-only is used as it is: its missing keys answer their defaults unwritten.
class SettingsFile {
public:
    enum class Presence { MayBeCreated, MustExist };
    explicit SettingsFile(QString path, Presence presence = Presence::MayBeCreated);

    const QString &path() const { return m_path; }

    // An empty section or key name becomes "XXX". Throws std::runtime_error when the file is
    // missing but must exist, cannot be read, or cannot be parsed (IniSyntaxError, with the line
    // number; the file is then left as it is), and when a default must be stored in a writable
    // place and writing fails.
    QString ReadSetting(const QString &section, const QString &key, const QString &defaultValue) const;

    // The program's own settings file: the one named on the command line (which must exist), else
    // AppPaths::settingsFilePath().
    static SettingsFile ofProgram();

private:
    QString m_path;
    Presence m_presence;
};

// ReadSetting on the program's own settings file (SettingsFile::ofProgram()).
QString ReadSetting(const QString &section, const QString &key, const QString &defaultValue);

enum class Engine { SQLite, PostgreSQL };

// The keys of section "DataBase" that say where the databases are.
struct ConnectionSettings {
    Engine engine = Engine::SQLite;
    QString server; // SQLite: the folder of the database files; PostgreSQL: the host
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
