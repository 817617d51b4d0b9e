// StokDepo: the desktop program.

#include "core/settings/apppaths.h"
#include "core/settings/qttranslations.h"
#include "gui/shell/mainwindow.h"
#include "gui/widgets/mnemonics.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    stokdepo::preferTurkishDates(); // Qt's file dialog shows dates as 13.12.2026
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stok Depo - Molvena"));
    QApplication::setOrganizationName(QStringLiteral("StokDepo"));
    stokdepo::installQtTurkish(app);       // Qt's own buttons and dialogs in Turkish
    stokdepo::installButtonMnemonics(app); // Alt + letter on every form's buttons
    // The main window decides when the program ends ("Kapat" answers 1, "&Cıkış" 0).
    QApplication::setQuitOnLastWindowClosed(false);

    // "--settings FILE" names the settings file; start-up refuses one that does not exist.
    const QStringList arguments = QApplication::arguments();
    const qsizetype settingsAt = arguments.indexOf(QStringLiteral("--settings"));
    if (settingsAt > 0) {
        const QString file = arguments.value(settingsAt + 1);
        if (file.isEmpty()) {
            std::fputs("--settings bir ayar dosyası adı bekliyor.\n", stderr);
            return 2;
        }
        stokdepo::AppPaths::setExplicitSettingsFile(file);
    }

    stokdepo::MainWindow window;
    window.showMaximized();
    return app.exec();
}
