// StokDepo: the desktop program.

#include "gui/shell/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stok Depo - Molvena"));
    QApplication::setOrganizationName(QStringLiteral("StokDepo"));
    // The main window decides when the program ends ("Kapat" answers 1, "&Cıkış" 0).
    QApplication::setQuitOnLastWindowClosed(false);

    stokdepo::MainWindow window;
    window.showMaximized();
    return app.exec();
}
