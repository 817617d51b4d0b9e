// stokdepo-admin: creates databases, companies and users, and the demo company, saves vouchers,
// renders reports, and backs up and rolls over books, from the command line.

#include "admin/commandline.h"
#include "core/settings/qttranslations.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// "report" lays out pages with QtGui (fonts, PDF); it needs no display.
bool rendersReport(const QStringList &arguments)
{
    try {
        const stokdepo::admin::ParsedLine line = stokdepo::admin::parseLine(arguments);
        return line.action == stokdepo::admin::ParsedLine::Action::Run && line.invocation.words.value(0) == QLatin1String("report");
    } catch (const std::invalid_argument &) {
        return false;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> application;
    if (rendersReport(argumentsOf(argc, argv))) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setOrganizationName(QStringLiteral("StokDepo"));
    stokdepo::installQtTurkish(*application); // Qt's own texts (file and database errors) in Turkish
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    try {
        return stokdepo::admin::run(stokdepo::admin::parseLine(arguments), in, out, err);
    } catch (const stokdepo::admin::UsageError &error) {
        err << QString::fromUtf8(error.what()) << "\n\n";
        if (error.command)
            err << stokdepo::admin::commandHelp(*error.command);
        else
            err << stokdepo::admin::usage();
        return 2;
    } catch (const std::invalid_argument &error) {
        err << QString::fromUtf8(error.what()) << "\n\n" << stokdepo::admin::usage();
        return 2;
    }
}
