// The settings file: defaults written back, the "XXX" rule, the file name rule, the connection keys.

#include "data/apppaths.h"
#include "data/settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace stokdepo;

class TestSettings : public QObject {
    Q_OBJECT

    QString stored(const QString &path, const QString &key)
    {
        return QSettings(path, QSettings::IniFormat).value(key).toString();
    }

private Q_SLOTS:
    void missingValueAnswersDefaultAndIsWrittenBack_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("storedUnder");
        QTest::newRow("named") << "DataBase" << "SirketDB" << "DataBase/SirketDB";
        QTest::newRow("empty section and key") << "" << "" << "XXX/XXX";
        QTest::newRow("empty key") << "DataBase" << "" << "DataBase/XXX";
        QTest::newRow("empty section") << "" << "Server" << "XXX/Server";
    }
    void missingValueAnswersDefaultAndIsWrittenBack()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, storedUnder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("AMBAR.Ini"));
        SettingsFile file(path);

        QCOMPARE(file.ReadSetting(section, key, QStringLiteral("varsayılan")), QStringLiteral("varsayılan"));
        QVERIFY(QFile::exists(path));
        QCOMPARE(stored(path, storedUnder), QStringLiteral("varsayılan"));
        // Once stored, the file's value wins over another default.
        QCOMPARE(file.ReadSetting(section, key, QStringLiteral("başka")), QStringLiteral("varsayılan"));
    }

    void newFileIsReadableByItsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stokdepo.Ini"));
        SettingsFile(path).ReadSetting(QStringLiteral("DataBase"), QStringLiteral("Password"), QStringLiteral("YOK"));
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    void unwritableFileIsAnError()
    {
        SettingsFile file(QStringLiteral("/proc/stokdepo-yok/stokdepo.Ini"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 file.ReadSetting(QStringLiteral("DataBase"), QStringLiteral("Server"), QStringLiteral("x")));
    }

    void settingsFileName_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("settings");
        QTest::newRow("windows program") << "C:/Program/AMBAR.exe" << "AMBAR.Ini";
        QTest::newRow("no extension") << "/opt/stokdepo/bin/stokdepo" << "stokdepo.Ini";
        QTest::newRow("dash in name") << "/usr/bin/stokdepo-admin" << "stokdepo-admin.Ini";
    }
    void settingsFileName()
    {
        QFETCH(QString, program);
        QFETCH(QString, settings);
        QCOMPARE(AppPaths::settingsFileNameFor(program), settings);
    }

    void firstRunWritesEveryConnectionKey()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stokdepo.Ini"));
        AppPaths::setDefaultDataFolder(dir.filePath(QStringLiteral("veri")));
        const ConnectionSettings s = ConnectionSettings::read(SettingsFile(path));
        AppPaths::setDefaultDataFolder(QString());

        QCOMPARE(s.engine, Engine::SQLite);
        QCOMPARE(s.server, dir.filePath(QStringLiteral("veri")));
        QCOMPARE(s.companyListDb, QStringLiteral("sirketambar"));
        QVERIFY(s.password.isEmpty());
        QCOMPARE(stored(path, QStringLiteral("DataBase/Password")), QStringLiteral("YOK"));
        for (const char *key : {"Driver", "Server", "Port", "User", "Password", "SirketDB"})
            QVERIFY2(!stored(path, QStringLiteral("DataBase/") + QLatin1String(key)).isEmpty(), key);
    }

    void storedValuesAreUsed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stokdepo.Ini"));
        {
            QSettings ini(path, QSettings::IniFormat);
            ini.setValue(QStringLiteral("DataBase/Driver"), QStringLiteral("psql"));
            ini.setValue(QStringLiteral("DataBase/Server"), QStringLiteral("depo-sunucu"));
            ini.setValue(QStringLiteral("DataBase/Port"), QStringLiteral("5433"));
            ini.setValue(QStringLiteral("DataBase/Password"), QStringLiteral("gizli'şifre"));
            ini.setValue(QStringLiteral("DataBase/SirketDB"), QStringLiteral("kurumlar"));
        }
        const ConnectionSettings s = ConnectionSettings::read(SettingsFile(path));
        QCOMPARE(s.engine, Engine::PostgreSQL);
        QCOMPARE(s.server, QStringLiteral("depo-sunucu"));
        QCOMPARE(s.port, 5433);
        QCOMPARE(s.password, QStringLiteral("gizli'şifre"));
        QCOMPARE(s.companyListDb, QStringLiteral("kurumlar"));
    }

    void unknownDriverIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stokdepo.Ini"));
        QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("DataBase/Driver"), QStringLiteral("MSSQL"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ConnectionSettings::read(SettingsFile(path)));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
