#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <QtGlobal>

namespace stokdepo::testing {

// What stokdepo-admin said and answered, run as a real process.
struct AdminOutcome {
    int exitCode;
    QString out;
    QString err;
};

// Runs the built stokdepo-admin on the settings file `settingsFile` with `arguments`, `input` on its
// standard input.
inline AdminOutcome runAdmin(const QString &settingsFile, const QStringList &arguments, const QString &input = QString())
{
    QProcess process;
    process.start(QStringLiteral(STOKDEPO_BIN_DIR "/stokdepo-admin"), QStringList{QStringLiteral("--settings"), settingsFile} + arguments);
    process.write(input.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(300000))
        qFatal("stokdepo-admin did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The company list with the administrator "yonetici" (password "x") and the company "Kurum" of 2026
// in the database `dbName`, both made by stokdepo-admin; the outcome of the first step that failed,
// else of the last.
inline AdminOutcome adminMadeCompany(const QString &settingsFile, const QString &dbName)
{
    const AdminOutcome made = runAdmin(settingsFile,
                                       {QStringLiteral("init"), QStringLiteral("--admin"), QStringLiteral("yonetici"),
                                        QStringLiteral("--name"), QStringLiteral("Yönetici"), QStringLiteral("--password-stdin")},
                                       QStringLiteral("x\n"));
    if (made.exitCode != 0)
        return made;
    return runAdmin(settingsFile,
                    {QStringLiteral("company"), QStringLiteral("add"), QStringLiteral("--name"), QStringLiteral("Kurum"),
                     QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--db"), dbName});
}

} // namespace stokdepo::testing
