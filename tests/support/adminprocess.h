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

} // namespace stokdepo::testing
