/*
 * Reads the program's INI settings through QSettings, one key per call, and writes back each
 * missing default so the file fills itself in. It also builds ConnectionSettings for section
 * DataBase, either from that file or from a libpq-style key=value string. Every ReadSetting call
 * builds a new QSettings on the path, so ConnectionSettings::read opens the file once per key, in
 * the order the keys are read.
 */
#include "settings.h"

#include "apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <stdexcept>

namespace stokdepo {

namespace {
// Stands in for an empty section or key name, so no value is stored under an empty group or key.
const QString kPlaceholderName = QStringLiteral("XXX");
// The default written for the password. read() turns it back into an empty string, so a stored
// password of YOK reads as empty.
const QString kEmptyPassword = QStringLiteral("YOK");
} // namespace

SettingsFile::SettingsFile(QString path) : m_path(std::move(path)) {}

QString SettingsFile::ReadSetting(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QString group = section.isEmpty() ? kPlaceholderName : section;
    const QString name = key.isEmpty() ? kPlaceholderName : key;
    // Checked before QSettings is built, because storing the default below creates the file. Only
    // a file created by this call gets its permissions narrowed.
    const bool fileIsNew = !QFileInfo::exists(m_path);

    QSettings ini(m_path, QSettings::IniFormat);
    const QString value = ini.value(group + QLatin1Char('/') + name).toString();
    // An empty value counts as missing: it falls through and is overwritten with the default.
    if (!value.isEmpty())
        return value;

    ini.setValue(group + QLatin1Char('/') + name, defaultValue);
    // sync() writes the file now, so status() reports a failed write here rather than at
    // destruction.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw std::runtime_error(QStringLiteral("Ayar dosyası yazılamadı: %1").arg(m_path).toStdString());
    if (fileIsNew) // it may come to hold a database password: readable by its owner only
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return defaultValue;
}

QString ReadSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return SettingsFile(AppPaths::settingsFilePath()).ReadSetting(section, key, defaultValue);
}

ConnectionSettings ConnectionSettings::read(const SettingsFile &file)
{
    const QString section = QStringLiteral("DataBase");
    ConnectionSettings s;
    // The value is trimmed and upper-cased, so " psql " selects PostgreSQL. Any other value throws
    // before further keys are read or written.
    const QString driver = file.ReadSetting(section, QStringLiteral("Driver"), QStringLiteral("SQLITE")).trimmed().toUpper();
    if (driver == QLatin1String("PSQL"))
        s.engine = Engine::PostgreSQL;
    else if (driver == QLatin1String("SQLITE"))
        s.engine = Engine::SQLite;
    else
        throw std::runtime_error(QStringLiteral("Ayar dosyasında bilinmeyen veritabanı sürücüsü: \"%1\" "
                                                "(SQLITE ya da PSQL olmalı).").arg(driver).toStdString());
    // For SQLite, Server holds a folder and defaults to the program's data folder.
    const QString defaultServer = s.engine == Engine::SQLite ? AppPaths::defaultDataFolder() : QStringLiteral("localhost");
    s.server = file.ReadSetting(section, QStringLiteral("Server"), defaultServer);
    // Port is read, and its default stored, even for SQLite. Text that is not a number gives 0.
    s.port = file.ReadSetting(section, QStringLiteral("Port"), QStringLiteral("5432")).toInt();
    s.user = file.ReadSetting(section, QStringLiteral("User"), QStringLiteral("postgres"));
    const QString password = file.ReadSetting(section, QStringLiteral("Password"), kEmptyPassword);
    s.password = password == kEmptyPassword ? QString() : password;
    s.companyListDb = file.ReadSetting(section, QStringLiteral("SirketDB"), QStringLiteral("sirketambar"));
    bool lockTimeoutOk = false;
    // Text that is not a number, zero or a negative value all fall back to the default; "abc" and
    // "-3" both give 15.
    const int lockTimeout = file.ReadSetting(section, QStringLiteral("KilitBekleme"), QString::number(kDefaultLockTimeoutSeconds))
                                .trimmed().toInt(&lockTimeoutOk);
    s.lockTimeoutSeconds = lockTimeoutOk && lockTimeout > 0 ? lockTimeout : kDefaultLockTimeoutSeconds;
    return s;
}

ConnectionSettings ConnectionSettings::postgres(const QString &keyValues)
{
    ConnectionSettings s;
    s.engine = Engine::PostgreSQL;
    s.server = QStringLiteral("127.0.0.1");
    // Pairs are separated by spaces, and each pair is cut at its first '=', so "password=a=b"
    // gives a=b. Keys other than host, port, user and password, such as dbname, are ignored.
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
