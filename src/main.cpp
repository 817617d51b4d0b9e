// StokDepo: the desktop program.

#include "gui/shell/mainwindow.h"
#include "gui/widgets/waitwindow.h"
#include "data/datamodule.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stok Depo - Molvena"));
    QApplication::setOrganizationName(QStringLiteral("StokDepo"));
    // The main window decides when the program ends ("Kapat" answers 1, "&Cıkış" 0).
    QApplication::setQuitOnLastWindowClosed(false);

    // In this order: the main window with its two (unconnected) connections, the hidden wait
    // window, then the data module bound to the main window's company connection.
    stokdepo::MainWindow anaform;
    stokdepo::WaitWindow FBekleyin;
    stokdepo::DataModule DMSTOK(anaform.bag());
    anaform.setDataModule(&DMSTOK);

    anaform.showMaximized();
    return app.exec();
}
