// StokDepo: the desktop program.

#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stok Depo - Molvena"));
    QApplication::setOrganizationName(QStringLiteral("StokDepo"));

    stokdepo::Tanaform anaform;
    anaform.showMaximized();
    return app.exec();
}
