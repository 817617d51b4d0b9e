// The settings file: values exactly as typed, defaults written back, the "XXX" rule, malformed and
// read-only files, the file name rule, the connection keys.

#include "core/settings/apppaths.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace stokdepo;

class TestSettings : public QObject {
    Q_OBJECT

    static QString stored(const QString &path, const QString &sectionSlashKey)
    {
        // Splits "section/key" at the first slash. "DataBase/SirketDB" gives section "DataBase"
        // and key "SirketDB", because section(..., 1) keeps every field from the second one to the
        // end; a key that itself holds a slash stays whole.
        const QString section = sectionSlashKey.section(QLatin1Char('/'), 0, 0);
        const QString key = sectionSlashKey.section(QLatin1Char('/'), 1);
        // The file is loaded straight from disk rather than through SettingsFile, so the tests see
        // what was really written. An absent entry comes back as an empty string, which
        // firstRunWritesEveryConnectionKey takes to mean "not written".
        return IniDocument::load(path).value(section, key).value_or(QString());
    }

    static QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
    {
        // The file name is fixed, and writingBackKeepsTheRestOfTheFile relies on it being the only
        // file left in the folder after a save.
        const QString path = dir.filePath(QStringLiteral("stokdepo.Ini"));
        QFile file(path);
        // qFatal stops the whole test program instead of failing one row, since every later check
        // would be about a file that was never set up; a short write counts as a failure too.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file gives an empty byte array, which the byte-for-byte
        // comparisons then report as a mismatch instead of crashing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void missingValueAnswersDefaultAndIsWrittenBack_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("storedUnder");
        // storedUnder is where the default should land on disk. The rows show that an empty
        // section and an empty key are each replaced by "XXX" on their own: an empty key alone
        // gives "DataBase/XXX", and an empty section alone gives "XXX/Server".
        QTest::newRow("named") << "DataBase"
                               << "SirketDB"
                               << "DataBase/SirketDB";
        QTest::newRow("empty section and key") << ""
                                               << ""
                                               << "XXX/XXX";
        QTest::newRow("empty key") << "DataBase"
                                   << ""
                                   << "DataBase/XXX";
        QTest::newRow("empty section") << ""
                                       << "Server"
                                       << "XXX/Server";
    }
    // The first read returns the default and also creates the file holding it. The second read
    // offers a different default and still gets the first one back, which shows the stored value
    // now wins.
    void missingValueAnswersDefaultAndIsWrittenBack()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, storedUnder);
        // QTemporaryDir deletes the folder and its contents when it goes out of scope, so each row
        // starts with no settings file at all.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("AMBAR.Ini"));
        SettingsFile file(path);

        QCOMPARE(file.ReadSetting(section, key, QStringLiteral("varsayılan")), QStringLiteral("varsayılan"));
        // No file existed before the read, so its presence shows that ReadSetting itself created
        // it.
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
        // Only the group and other read bits are masked, so the check passes whatever the owner
        // bits are. It fails only if the newly created file, which holds the Password key, could
        // be read by anyone else.
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    // What the administrator typed is what the program reads, and a value written back reads the same.
    void valuesAreTakenLiterally_data()
    {
        // Each row holds a character that INI readers often treat as a separator, escape, quote or
        // comment marker; here every one must come back unchanged.
        QTest::addColumn<QString>("value");
        QTest::newRow("comma") << "gizli,sifre";
        QTest::newRow("semicolon") << "a;b";
        QTest::newRow("backslash") << "C:\\Veri\\StokDepo";
        QTest::newRow("quotes") << "\"tırnaklı\" değer";
        QTest::newRow("equals") << "a=b=c";
        QTest::newRow("hash and semicolon first") << ";#yorum değil";
        QTest::newRow("Turkish letters") << "ĞÜŞİÖÇ ğüşıöç";
        QTest::newRow("everything") << "x,;\\\"=İı";
    }
    void valuesAreTakenLiterally()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        // The value's UTF-8 bytes go in raw after "Password=", with no quoting or escaping, just
        // as an administrator would type them.
        const QString path = writeFile(dir, "[DataBase]\nPassword=" + value.toUtf8() + "\n");
        QCOMPARE(SettingsFile(path).ReadSetting(QStringLiteral("DataBase"), QStringLiteral("Password"), QStringLiteral("YOK")), value);

        // Written by the program (a new key added beside it), then read again.
        IniDocument ini = IniDocument::load(path);
        // Adding a key in a new section forces save to write the whole file again. Both reads
        // below then prove that the new value and the untouched original survive that write
        // unchanged.
        ini.setValue(QStringLiteral("Genel"), QStringLiteral("Deger"), value);
        ini.save(path);
        QCOMPARE(SettingsFile(path).ReadSetting(QStringLiteral("Genel"), QStringLiteral("Deger"), QStringLiteral("x")), value);
        QCOMPARE(SettingsFile(path).ReadSetting(QStringLiteral("DataBase"), QStringLiteral("Password"), QStringLiteral("YOK")), value);
    }

    // Writing a default back changes nothing else: comments, unknown keys, order, line ends, case.
    void writingBackKeepsTheRestOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // before and after are compared as bytes, so blank lines, comment lines, spacing and the
        // order of sections must all come through exactly.
        QTest::newRow("key added at the end of its section")
            << QByteArray("; ayarlar\n[DataBase]\nServer=s\n\n# diğer\n[Genel]\nX=1\n")
            << QByteArray("; ayarlar\n[DataBase]\nServer=s\nSirketDB=sirketambar\n\n# diğer\n[Genel]\nX=1\n");
        // The section and key match without regard to case. The existing empty "sirketdb=" line is
        // filled in where it stands, keeping its spelling, instead of a second SirketDB line being
        // added.
        QTest::newRow("empty value filled in place, section named in other case")
            << QByteArray("[database]\nsirketdb=\nServer=s\n") << QByteArray("[database]\nsirketdb=sirketambar\nServer=s\n");
        QTest::newRow("windows line ends kept")
            << QByteArray("[DataBase]\r\nServer=s\r\n") << QByteArray("[DataBase]\r\nServer=s\r\nSirketDB=sirketambar\r\n");
        // The input has no final newline. The expected output shows one added after "X=1", then a
        // blank line, then the new section.
        QTest::newRow("new section after the others")
            << QByteArray("[Genel]\nX=1") << QByteArray("[Genel]\nX=1\n\n[DataBase]\nSirketDB=sirketambar\n");
        QTest::newRow("comment after a section name")
            << QByteArray("[DataBase] ; veritabanı\n") << QByteArray("[DataBase] ; veritabanı\nSirketDB=sirketambar\n");
        // The first three bytes are the UTF-8 byte order mark, and they must stay in front of the
        // first section.
        QTest::newRow("byte order mark kept") << QByteArray("\xEF\xBB\xBF[DataBase]\n")
                                              << QByteArray("\xEF\xBB\xBF[DataBase]\nSirketDB=sirketambar\n");
    }
    void writingBackKeepsTheRestOfTheFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = writeFile(dir, before);
        // In every row SirketDB is absent or empty, so the default is returned and written back.
        QCOMPARE(SettingsFile(path).ReadSetting(QStringLiteral("DataBase"), QStringLiteral("SirketDB"), QStringLiteral("sirketambar")),
                 QStringLiteral("sirketambar"));
        QCOMPARE(contents(path), after);
        // Writing back must not widen the permissions of a file that already exists; here the
        // check also covers write access for others.
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        // Listing hidden files as well means that any temporary file the save leaves behind, even
        // a dot-file, would make this comparison fail.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("stokdepo.Ini")}); // no temporary left
    }

    // A file the reader cannot parse is reported with its line and left exactly as it was.
    void malformedFileIsReportedAndNeverRewritten_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("line without =") << QByteArray("[DataBase]\nServer=s\nPassword gizli\n") << 3;
        QTest::newRow("unclosed section") << QByteArray("; ayar\n[DataBase\nServer=s\n") << 2;
        QTest::newRow("text after a section") << QByteArray("[Genel]\nX=1\n[DataBase] fazla\n") << 3;
        QTest::newRow("empty key") << QByteArray("[DataBase]\n\n\n=deger\n") << 4;
        QTest::newRow("key before any section") << QByteArray("Server=s\n[DataBase]\n") << 1;
        QTest::newRow("not UTF-8") << QByteArray("[DataBase]\nServer=s\nPassword=\xFE\xFF\n") << 3;
    }
    void malformedFileIsReportedAndNeverRewritten()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QTemporaryDir dir;
        const QString path = writeFile(dir, text);
        try {
            // ConnectionSettings::read reads through the same parser, so the syntax error must
            // come out before any missing key is written back.
            ConnectionSettings::read(SettingsFile(path));
            QFAIL("a malformed file was accepted");
        } catch (const IniSyntaxError &error) {
            QCOMPARE(error.line(), line);
            // The message must give both the line number, after the word "satır", and the file
            // path, so the administrator can find the faulty line.
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("satır %1").arg(line)), error.what());
            QVERIFY2(QString::fromUtf8(error.what()).contains(path), error.what());
        }
        // The file is checked byte for byte even in rows where keys that read would otherwise
        // write back are missing.
        QCOMPARE(contents(path), text);
    }

    // A read-only file is the administrator's: its values are read, its missing keys answer their
    // defaults, and it stays unchanged.
    void readOnlyFileIsUsedAsItIs()
    {
        QTemporaryDir dir;
        const QByteArray text = "[DataBase]\nDriver=SQLITE\nServer=/srv/stokdepo\nSirketDB=kurum\n";
        const QString path = writeFile(dir, text);
        // No one has write permission, so any attempt to write back a default would fail; reading
        // must still work.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

        const ConnectionSettings s = ConnectionSettings::read(SettingsFile(path));
        QCOMPARE(s.server, QStringLiteral("/srv/stokdepo"));
        QCOMPARE(s.companyListDb, QStringLiteral("kurum"));
        QVERIFY(s.password.isEmpty()); // missing: "YOK", not stored
        // Port, User and Password were missing and still answered with defaults, yet the bytes
        // match what was written, so nothing was added.
        QCOMPARE(contents(path), text);
    }

    // A read-only file beside the program is the one used, not a new file in the user's folder.
    void readOnlyFileBesideTheProgramIsChosen()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "[DataBase]\nSirketDB=kurum\n");
        // The file and then its folder are left readable by the owner only; the folder keeps
        // search permission, so the file can still be opened, but nothing new can be created
        // beside it.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // These AppPaths values are shared with later calls, so they are cleared right after the
        // path is chosen, before any check could fail and leave them set for the next test.
        AppPaths::setProgramFolder(dir.path());
        AppPaths::setProgramName(QStringLiteral("stokdepo"));
        const QString chosen = AppPaths::settingsFilePath();
        AppPaths::setProgramFolder(QString());
        AppPaths::setProgramName(QString());
        // Write permission is given back before the comparison, so QTemporaryDir can still delete
        // the folder even if the check fails.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(chosen, path);
    }

    // A settings file named on the command line must exist: a mistyped name must not start new books.
    void explicitFileMustExist()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("yazim-hatasi.Ini"));
        // The override is set only long enough for ofProgram to be called, then cleared, so later
        // tests do not see it.
        AppPaths::setExplicitSettingsFile(path);
        const SettingsFile file = SettingsFile::ofProgram();
        AppPaths::setExplicitSettingsFile(QString());
        // Reading must throw, and the misspelled file must not be created as a side effect.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ConnectionSettings::read(file));
        QVERIFY(!QFile::exists(path));
    }

    void unwritableFileIsAnError()
    {
        // A new folder cannot be made under /proc on Linux, so writing back the missing Server key
        // fails. That failure must come out as an exception instead of the default being returned
        // quietly.
        SettingsFile file(QStringLiteral("/proc/stokdepo-yok/stokdepo.Ini"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 file.ReadSetting(QStringLiteral("DataBase"), QStringLiteral("Server"), QStringLiteral("x")));
    }

    void settingsFileName_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("settings");
        // The rows show the naming rule: take the last part of the program path, drop its
        // extension if it has one, and add ".Ini". "C:/Program/AMBAR.exe" gives "AMBAR.Ini", and a
        // dash stays part of the name.
        QTest::newRow("windows program") << "C:/Program/AMBAR.exe"
                                         << "AMBAR.Ini";
        QTest::newRow("no extension") << "/opt/stokdepo/bin/stokdepo"
                                      << "stokdepo.Ini";
        QTest::newRow("dash in name") << "/usr/bin/stokdepo-admin"
                                      << "stokdepo-admin.Ini";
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
        // This default data folder is shared, static state in AppPaths, so it is cleared right
        // after the read.
        AppPaths::setDefaultDataFolder(dir.filePath(QStringLiteral("veri")));
        const ConnectionSettings s = ConnectionSettings::read(SettingsFile(path));
        AppPaths::setDefaultDataFolder(QString());

        QCOMPARE(s.engine, Engine::SQLite);
        // With SQLite, the engine a first run produces, the server value is that data folder path.
        QCOMPARE(s.server, dir.filePath(QStringLiteral("veri")));
        QCOMPARE(s.companyListDb, QStringLiteral("sirketambar"));
        QVERIFY(s.password.isEmpty());
        // On disk the password is written as "YOK", yet the field read back is empty, so that
        // stored word stands for "no password".
        QCOMPARE(stored(path, QStringLiteral("DataBase/Password")), QStringLiteral("YOK"));
        // Each of the six connection keys must be present and non-empty after the first run, so an
        // administrator finds them all in the file to edit.
        for (const char *key : {"Driver", "Server", "Port", "User", "Password", "SirketDB"})
            QVERIFY2(!stored(path, QStringLiteral("DataBase/") + QLatin1String(key)).isEmpty(), key);
    }

    void storedValuesAreUsed()
    {
        QTemporaryDir dir;
        // "psql" selects PostgreSQL. The Password bytes hold a single quote and the two-byte UTF-8
        // form of ş, and they are compared as the decoded string.
        const QString path = writeFile(dir,
                                       "[DataBase]\nDriver=psql\nServer=depo-sunucu\nPort=5433\n"
                                       "Password=gizli'\xC5\x9F"
                                       "ifre\nSirketDB=kurumlar\n");
        const ConnectionSettings s = ConnectionSettings::read(SettingsFile(path));
        QCOMPARE(s.engine, Engine::PostgreSQL);
        QCOMPARE(s.server, QStringLiteral("depo-sunucu"));
        // Port is stored as text and must come back as the number 5433.
        QCOMPARE(s.port, 5433);
        QCOMPARE(s.password, QStringLiteral("gizli'şifre"));
        QCOMPARE(s.companyListDb, QStringLiteral("kurumlar"));
    }

    void unknownDriverIsRefused()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "[DataBase]\nDriver=MSSQL\n");
        // A driver outside the recognised names, here MSSQL, makes read throw instead of falling
        // back to some other engine.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ConnectionSettings::read(SettingsFile(path)));
    }
};

// Builds a main function with no GUI application object, which runs each private slot in the order
// it is declared.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
