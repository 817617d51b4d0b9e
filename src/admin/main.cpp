// stokdepo-admin: creates databases, companies and users, and the demo company, from the command line.

#include "admincommands.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("StokDepo"));
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    try {
        return stokdepo::admin::run(stokdepo::admin::parse(arguments), in, out, err);
    } catch (const std::invalid_argument &error) {
        err << QString::fromUtf8(error.what()) << "\n\n" << stokdepo::admin::usage();
        return 2;
    }
}
