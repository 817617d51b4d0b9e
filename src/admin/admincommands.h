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

    QString option(const QString &name) const { return options.value(name); }
    bool has(const QString &flag) const { return flags.contains(flag); }
};

// Parses the arguments after the program name. Throws std::invalid_argument on a malformed line.
Invocation parse(const QStringList &arguments);

// Runs one command; answers the exit code. Messages go to `out`, errors to `err`; passwords come
// from `in` (one line).
int run(const Invocation &invocation, QTextStream &in, QTextStream &out, QTextStream &err);

QString usage();

} // namespace stokdepo::admin
