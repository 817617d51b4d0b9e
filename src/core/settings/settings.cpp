/*
 * Reads settings key by key from an INI file through IniDocument, writes missing defaults back,
 * and builds ConnectionSettings from section "DataBase" or from a libpq-style string. Each
 * ReadSetting call loads and parses the whole file again, and saves it whenever a default is
 * stored. On a first run ConnectionSettings::read can therefore rewrite the file once per key. The
 * order of those calls decides the order in which new keys are appended to the section.
 */
#include "core/settings/settings.h"

#include "core/settings/apppaths.h"
#include "core/settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace stokdepo {

namespace {
const QString kPlaceholderName = QStringLiteral("XXX");
// An empty stored value with a non-empty default is overwritten by that default, so an empty
// password is stored as this word and turned back into an empty string when read.
const QString kEmptyPassword = QStringLiteral("YOK");
// Read-only by its mode (no write bit at all), which holds for root as well, or by the file system.
bool isReadOnly(const QFileInfo &info)
{
    // Either this process may not write the file, or its mode has no write bit for anyone.
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}
} // namespace

SettingsFile::SettingsFile(QString path, Presence presence) : m_path(std::move(path)), m_presence(presence) { }

SettingsFile SettingsFile::ofProgram()
{
    // A file named on the command line must already exist; the default path may be created by the
    // first write.
    return AppPaths::settingsFileIsExplicit() ? SettingsFile(AppPaths::settingsFilePath(), Presence::MustExist)
                                              : SettingsFile(AppPaths::settingsFilePath());
}

QString SettingsFile::ReadSetting(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QString group = section.isEmpty() ? kPlaceholderName : section;
    const QString name = key.isEmpty() ? kPlaceholderName : key;
    const QFileInfo info(m_path);
    // Checked before loading because IniDocument::load treats a missing file as an empty document.
    if (!info.exists() && m_presence == Presence::MustExist)
        throw std::runtime_error(QStringLiteral("Ayar dosyası bulunamadı: %1").arg(m_path).toStdString());

    IniDocument ini = IniDocument::load(m_path);
    const std::optional<QString> stored = ini.value(group, name);
    // Cases: stored "x" answers "x". Stored "" with default "" answers "" and writes nothing.
    // Stored "" with default "SQLITE", or a missing key with any default, falls through and stores
    // the default.
    if (stored && !stored->isEmpty())
        return *stored;
    if (stored && defaultValue.isEmpty())
        return defaultValue; // the key waits, empty, to be filled in: nothing to write

    // `info` was taken before loading. A missing file is not read-only here, so save creates it.
    if (info.exists() && isReadOnly(info))
        return defaultValue; // the administrator's read-only file: used as it is
    ini.setValue(group, name, defaultValue);
    ini.save(m_path);
    return defaultValue;
}

QString ReadSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return SettingsFile::ofProgram().ReadSetting(section, key, defaultValue);
}

ConnectionSettings ConnectionSettings::read(const SettingsFile &file)
{
    const QString section = QStringLiteral("DataBase");
    ConnectionSettings s;
    // Trimmed and uppercased, so " psql" is accepted as PostgreSQL.
    const QString driver = file.ReadSetting(section, QStringLiteral("Driver"), QStringLiteral("SQLITE")).trimmed().toUpper();
    if (driver == QLatin1String("PSQL"))
        s.engine = Engine::PostgreSQL;
    else if (driver == QLatin1String("SQLITE"))
        s.engine = Engine::SQLite;
    else
        throw std::runtime_error(QStringLiteral("Ayar dosyasında bilinmeyen veritabanı sürücüsü: \"%1\" "
                                                "(SQLITE ya da PSQL olmalı).")
                                     .arg(driver)
                                     .toStdString());
    // The Server default depends on the engine, so Driver must be read before Server.
    const QString defaultServer = s.engine == Engine::SQLite ? AppPaths::defaultDataFolder() : QStringLiteral("localhost");
    s.server = file.ReadSetting(section, QStringLiteral("Server"), defaultServer);
    // toInt gives 0 for text that is not a number. Port is read, and stored if missing, even for
    // SQLite.
    s.port = file.ReadSetting(section, QStringLiteral("Port"), QStringLiteral("5432")).toInt();
    s.user = file.ReadSetting(section, QStringLiteral("User"), QStringLiteral("postgres"));
    const QString password = file.ReadSetting(section, QStringLiteral("Password"), kEmptyPassword);
    s.password = password == kEmptyPassword ? QString() : password;
    s.companyListDb = file.ReadSetting(section, QStringLiteral("SirketDB"), QStringLiteral("sirketambar"));
    bool lockTimeoutOk = false;
    const int lockTimeout = file.ReadSetting(section, QStringLiteral("KilitBekleme"), QString::number(kDefaultLockTimeoutSeconds))
                                .trimmed()
                                .toInt(&lockTimeoutOk);
    // Text that is not a number, 0, or a negative value falls back to the default. For example,
    // "0" gives 15.
    s.lockTimeoutSeconds = lockTimeoutOk && lockTimeout > 0 ? lockTimeout : kDefaultLockTimeoutSeconds;
    return s;
}

ConnectionSettings ConnectionSettings::postgres(const QString &keyValues)
{
    ConnectionSettings s;
    s.engine = Engine::PostgreSQL;
    s.server = QStringLiteral("127.0.0.1");
    for (const QString &pair : keyValues.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            s.server = value;
        else if (key == QLatin1String("port"))
            s.port = value.toInt();
        else if (key == QLatin1String("user"))
            s.user = value;
        else if (key == QLatin1String("password"))
            s.password = value;
    }
    return s;
}

} // namespace stokdepo
