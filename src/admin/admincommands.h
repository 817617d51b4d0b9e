#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace stokdepo::admin {

// The parsed command line: the command words and the options ("--name value", "--flag").
struct Invocation {
    QStringList words;
    QMap<QString, QString> options;
    QStringList flags;
    QList<QPair<QString, QString>> given; // every option in the order given, repeated ones included

    QString option(const QString &name) const { return options.value(name); }
    // Every value of an option that may be given more than once ("--field A=1 --field B=2").
    QStringList values(const QString &name) const
    {
        QStringList all;
        for (const auto &[option, value] : given)
            if (option == name)
                all << value;
        return all;
    }
    bool has(const QString &flag) const { return flags.contains(flag); }
};

// Parses the arguments after the program name. Throws std::invalid_argument on a malformed line.
Invocation parse(const QStringList &arguments);

// Runs one command; answers the exit code. Messages go to `out`, errors to `err`; passwords come
// from `in` (one line).
int run(const Invocation &invocation, QTextStream &in, QTextStream &out, QTextStream &err);

QString usage();

} // namespace stokdepo::admin
