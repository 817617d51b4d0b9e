// stokdepo-bench: builds a large company database and measures the hot operations on it.
//
//   stokdepo-bench generate --sqlite DIR [--db NAME] [--lines N] [--cards N] [--depots N] [--years N]
//   stokdepo-bench generate --pg "host=... port=... user=... password=..." [...]
//   stokdepo-bench run (--sqlite DIR | --pg "...") [--db NAME] [--runs N] [--only costing|unchanged|reports|voucher|forms]

#include "generator.h"
#include "measurements.h"

#include <QApplication>

#include <cstdio>
#include <stdexcept>

using namespace stokdepo;
using namespace stokdepo::bench;

namespace {

Options parse(const QStringList &args)
{
    Options o;
    bool where = false;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &key = args.at(i);
        const QString &value = args.at(i + 1);
        if (key == QLatin1String("--sqlite")) {
            o.server.engine = Engine::SQLite;
            o.server.server = value;
            where = true;
        } else if (key == QLatin1String("--pg")) {
            o.server = ConnectionSettings::postgres(value);
            where = true;
        } else if (key == QLatin1String("--db")) {
            o.database = value;
        } else if (key == QLatin1String("--lines")) {
            o.lines = value.toInt();
        } else if (key == QLatin1String("--cards")) {
            o.cards = value.toInt();
        } else if (key == QLatin1String("--depots")) {
            o.depots = value.toInt();
        } else if (key == QLatin1String("--years")) {
            o.years = value.toInt();
        } else if (key == QLatin1String("--runs")) {
            o.runs = value.toInt();
        } else if (key == QLatin1String("--only") &&
                   (value == QLatin1String("costing") || value == QLatin1String("unchanged") || value == QLatin1String("reports") ||
                    value == QLatin1String("voucher") || value == QLatin1String("forms"))) {
            o.only = value;
        } else {
            throw std::invalid_argument("bilinmeyen seçenek: " + key.toStdString());
        }
    }
    if (!where || o.lines <= 0 || o.cards <= 0 || o.depots <= 0 || o.years <= 0 || o.runs <= 0)
        throw std::invalid_argument("--sqlite KLASÖR ya da --pg \"host=... port=... user=... password=...\" gerekli");
    return o;
}

// The offscreen platform warns about every maximized window; the figures are what the bench prints.
QtMessageHandler standardHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (standardHandler)
        standardHandler(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    // The report forms are measured as real widgets, drawn off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty() || (args.first() != QLatin1String("generate") && args.first() != QLatin1String("run"))) {
        err << "Kullanım: stokdepo-bench generate|run (--sqlite KLASÖR | --pg \"host=... port=... user=... password=...\") "
               "[--db AD] [--lines N] [--cards N] [--depots N] [--years N] [--runs N] [--only costing|unchanged|reports|voucher|forms]\n";
        return 2;
    }
    try {
        const Options options = parse(args);
        if (args.first() == QLatin1String("generate"))
            generate(options, out);
        else
            measure(options, out);
    } catch (const std::exception &error) {
        err << "Hata: " << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
    return 0;
}
