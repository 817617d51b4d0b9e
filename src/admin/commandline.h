#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <stdexcept>
#include <vector>

namespace stokdepo::admin {

// The parsed command line of one command: its words and its options ("--name value", "--flag").
struct Invocation {
    QStringList words;
    QMap<QString, QString> options;       // the last value of each option given, by "--name"
    QStringList flags;                    // the flags given ("--force")
    QList<QPair<QString, QString>> given; // every value of every option, repeated ones included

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
    // The values of an option that takes several words ("--where STOKKODU = 150"), one list per use.
    QList<QStringList> valueGroups(const QString &name) const
    {
        QList<QStringList> groups;
        for (const QString &value : values(name))
            groups << value.split(QChar(0x1f));
        return groups;
    }
    bool has(const QString &flag) const { return flags.contains(flag); }
};

// One option of a command. `valueName` empty: a flag; `valueCount` above 1: the option takes that
// many words after it ("--where ALAN İŞLEÇ DEĞER"), read back with Invocation::valueGroups.
struct OptionSpec {
    QString name;        // without the dashes: "db"
    QString valueName;   // "VERITABANI"; empty for a flag
    QString description; // one line of the command's help
    int valueCount = 1;
};

struct CommandIo {
    QTextStream &in;
    QTextStream &out;
    QTextStream &err;
};

// One command of stokdepo-admin: its words, its options (one table per command), its help and what
// runs it. A handler throws std::invalid_argument for a usage error (exit 2) and any other
// std::exception for a failure (exit 1, "Hata: ...").
struct CommandSpec {
    QStringList words;    // {"company", "add"}
    QStringList synopsis; // the usage lines after the words, one per form of the command
    QString description;  // what it does, a few lines
    std::vector<OptionSpec> options;
    std::function<int(const Invocation &, CommandIo &)> handler;
};

// Every command, in the order the help lists them.
const std::vector<CommandSpec> &commands();

// The options every command takes: --settings DOSYA, --help.
const std::vector<OptionSpec> &globalOptions();

// What the command line asks for: a command to run, help on one command or on all, or the version.
struct ParsedLine {
    enum class Action { Run, Help, Version, Usage } action = Action::Usage;
    const CommandSpec *command = nullptr; // Run, and Help on one command
    Invocation invocation;
};

// Parses the arguments after the program name with QCommandLineParser. Throws UsageError on a
// malformed line, naming the argument at fault.
ParsedLine parseLine(const QStringList &arguments);

// A malformed command line; `command` is the command it was meant for when that is known.
struct UsageError : std::invalid_argument {
    UsageError(const QString &message, const CommandSpec *command = nullptr)
        : std::invalid_argument(message.toStdString()), command(command)
    {
    }
    const CommandSpec *command;
};

QString usage();                                 // every command, one paragraph each
QString commandHelp(const CommandSpec &command); // one command with every option
QString versionText();                           // "stokdepo-admin 0.1.0 (derleme 13.12.2026)"

// Runs a parsed line: the exit code. Messages go to `out`, errors to `err`; passwords come from
// `in` (one line). Usage errors of the command's own checks come back as UsageError.
int run(const ParsedLine &line, QTextStream &in, QTextStream &out, QTextStream &err);

} // namespace stokdepo::admin
