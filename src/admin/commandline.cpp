/*
 * Turns the program's arguments into a ParsedLine and runs it, mapping outcomes to exit codes 0, 1
 * and 2. The command is not known until its words are found. positionalWords first strips options
 * and their values using every command's tables, and commandOf picks the longest command whose
 * words begin the line. checkedArguments then checks the options against that command's table plus
 * the global ones, with Turkish messages, and joins a many-word option's values into one.
 * QCommandLineParser does the final parse, and its positional words must equal the command's words
 * exactly. The help, usage and version texts are built from the same tables.
 */
#include "admin/commandline.h"

#include "admin/commandtables.h"
#include "core/common/buildinfo.h"
#include "core/settings/apppaths.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>

namespace stokdepo::admin {

namespace {

// Invocation::valueGroups splits on this same character, so the two must stay equal.
const QChar kGroupSeparator(0x1f); // joins the words of an option that takes several

QString dashed(const QString &name) { return QStringLiteral("--") + name; }

const OptionSpec *findOption(const std::vector<OptionSpec> &options, const QString &name)
{
    for (const OptionSpec &option : options)
        if (option.name == name)
            return &option;
    return nullptr;
}

const OptionSpec *findGlobalOrOwn(const CommandSpec *command, const QString &name)
{
    // Globals are searched first, so a command option named like a global one is never found. With
    // no command, only globals match.
    if (const OptionSpec *global = findOption(globalOptions(), name))
        return global;
    return command ? findOption(command->options, name) : nullptr;
}

// The name of an argument that looks like an option ("--db", "--db=x", "-h"), or empty.
QString optionName(const QString &argument)
{
    if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-')))
        return QString();
    // "--db=x" gives "db" and "-h" gives "h"; the part from "=" on is dropped.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    return name.section(QLatin1Char('='), 0, 0);
}

// The words of the line that are not options or their values, telling values by every option that
// any command declares (the command is not known yet).
QStringList positionalWords(const QStringList &arguments)
{
    QStringList words;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Everything after "--" is positional, even words that start with a dash.
        if (argument == QLatin1String("--")) {
            words << arguments.mid(i + 1);
            break;
        }
        const QString name = optionName(argument);
        if (name.isEmpty()) {
            words << argument;
            continue;
        }
        // An inline "=value" carries its own value, so no following word is skipped.
        if (argument.contains(QLatin1Char('=')))
            continue;
        // The largest value count any command gives this name is skipped. If one command declares
        // a three-word --where, "--where A = 1" skips "A", "=" and "1". Flags and unknown names
        // skip nothing.
        int valueCount = 0;
        for (const CommandSpec &command : commands())
            if (const OptionSpec *option = findGlobalOrOwn(&command, name))
                valueCount = std::max(valueCount, option->valueName.isEmpty() ? 0 : option->valueCount);
        i += valueCount;
    }
    return words;
}

const CommandSpec *commandOf(const QStringList &words)
{
    const CommandSpec *found = nullptr;
    // A longer prefix wins: for the words "company add x", a two-word "company add" is chosen over
    // a one-word command that starts the same line.
    for (const CommandSpec &command : commands())
        if (words.mid(0, command.words.size()) == command.words && (!found || command.words.size() > found->words.size()))
            found = &command;
    return found;
}

QString commandName(const CommandSpec &command) { return command.words.join(QLatin1Char(' ')); }

// Checks the options of the line against the command's table, in Turkish and naming the argument,
// and joins the words of a many-word option into one value for QCommandLineParser.
QStringList checkedArguments(const QStringList &arguments, const CommandSpec *command)
{
    QStringList checked;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            // "--" itself is kept, so QCommandLineParser also stops reading options there.
            checked << arguments.mid(i);
            break;
        }
        const QString name = optionName(argument);
        if (name.isEmpty()) {
            checked << argument;
            continue;
        }
        const OptionSpec *option = findGlobalOrOwn(command, name);
        // A single-dash form is refused even for a known name, so "-h" is an unknown option rather
        // than --help.
        if (!option || !argument.startsWith(QLatin1String("--")))
            throw UsageError(command ? QStringLiteral("Bilinmeyen seçenek: %1 (\"%2\" komutunun seçeneği değil).")
                                           .arg(argument.section(QLatin1Char('='), 0, 0), commandName(*command))
                                     : QStringLiteral("Bilinmeyen seçenek: %1.").arg(argument.section(QLatin1Char('='), 0, 0)),
                             command);
        const bool inlineValue = argument.contains(QLatin1Char('='));
        if (option->valueName.isEmpty()) {
            if (inlineValue)
                throw UsageError(QStringLiteral("%1 bir değer almaz: \"%2\".").arg(dashed(name), argument), command);
            checked << argument;
            continue;
        }
        if (inlineValue) {
            // Many-word options cannot be written with "=", since the inline form holds only one
            // word.
            if (option->valueCount > 1)
                throw UsageError(QStringLiteral("%1 için %2 değer bekleniyordu: %1 %3.")
                                     .arg(dashed(name))
                                     .arg(option->valueCount)
                                     .arg(option->valueName),
                                 command);
            checked << argument;
            continue;
        }
        // valueCount words must follow the option: with 3 values at i = 5, indexes 6 to 8 are
        // needed, so a size of 8 or less fails. Following words that look like options are still
        // taken as values.
        if (i + option->valueCount >= arguments.size())
            throw UsageError(option->valueCount > 1 ? QStringLiteral("%1 için %2 değer bekleniyordu: %1 %3.")
                                                          .arg(dashed(name))
                                                          .arg(option->valueCount)
                                                          .arg(option->valueName)
                                                    : QStringLiteral("%1 için bir değer bekleniyordu.").arg(dashed(name)),
                             command);
        // The values are rewritten as "--name" followed by one argument joined with 0x1f, because
        // QCommandLineParser takes one value per use of an option.
        checked << dashed(name) << QStringList(arguments.mid(i + 1, option->valueCount)).join(kGroupSeparator);
        i += option->valueCount;
    }
    return checked;
}

QCommandLineOption qtOption(const OptionSpec &option)
{
    // The three-argument constructor is what makes QCommandLineOption expect a value.
    return option.valueName.isEmpty() ? QCommandLineOption(option.name, option.description)
                                      : QCommandLineOption(option.name, option.description, option.valueName);
}

QString optionLine(const OptionSpec &option)
{
    QString head = dashed(option.name);
    if (!option.valueName.isEmpty())
        head += QLatin1Char(' ') + option.valueName;
    return QStringLiteral("  %1\n        %2\n").arg(head, option.description);
}

QString indented(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Every line gets eight spaces, empty lines included.
    for (QString &line : lines)
        line = QStringLiteral("        ") + line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

const std::vector<OptionSpec> &globalOptions()
{
    static const std::vector<OptionSpec> options{
        {QStringLiteral("settings"), QStringLiteral("DOSYA"),
         QStringLiteral("Ayar dosyası (verilmezse programın kendi stokdepo.Ini dosyası); verilen dosya yoksa hata verilir.")},
        {QStringLiteral("help"), QString(), QStringLiteral("Komutun yardımını yazar.")},
        {QStringLiteral("version"), QString(), QStringLiteral("Sürümü yazar.")},
    };
    return options;
}

const std::vector<CommandSpec> &commands()
{
    // Built once, on the first call, in subject order, which is also the help order. Keeping it
    // static keeps the CommandSpec pointers held by ParsedLine and UsageError valid while the
    // program runs.
    static const std::vector<CommandSpec> all = [] {
        std::vector<CommandSpec> list;
        for (auto part : {companyCommands, stockCommands, reportCommands, bookCommands})
            for (CommandSpec &command : part())
                list.push_back(std::move(command));
        return list;
    }();
    return all;
}

ParsedLine parseLine(const QStringList &arguments)
{
    ParsedLine line;
    QStringList words = positionalWords(arguments);
    const bool helpCommand = words.value(0) == QLatin1String("help");
    // A leading "help" asks for help on the words that follow; it is removed so commandOf sees
    // only the command.
    if (helpCommand)
        words.removeFirst();
    const CommandSpec *command = commandOf(words);
    // A line with no words is not an error here; it falls through to the Usage action.
    if (!words.isEmpty() && !command)
        throw UsageError(QStringLiteral("Bilinmeyen komut: \"%1\".").arg(words.join(QLatin1Char(' '))));

    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionSpec &option : globalOptions())
        parser.addOption(qtOption(option));
    if (command)
        for (const OptionSpec &option : command->options)
            parser.addOption(qtOption(option));
    // QCommandLineParser::parse treats the first element as the program name, so one is prepended.
    if (!parser.parse(QStringList{QStringLiteral("stokdepo-admin")} + checkedArguments(arguments, command)))
        throw UsageError(parser.errorText(), command); // checkedArguments has caught what it can say in Turkish

    const QStringList positional = parser.positionalArguments();
    const QStringList expected =
        (helpCommand ? QStringList{QStringLiteral("help")} : QStringList()) + (command ? command->words : QStringList());
    // Any extra word is named by the first one past the expected words: "backup extra" expects
    // {"backup"} and reports "extra".
    if (positional != expected)
        throw UsageError(QStringLiteral("Beklenmeyen argüman: \"%1\".").arg(positional.value(expected.size())), command);

    line.command = command;
    // Help takes precedence over --version, and --version takes precedence over a missing command.
    if (helpCommand || parser.isSet(QStringLiteral("help"))) {
        line.action = ParsedLine::Action::Help;
        return line;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        line.action = ParsedLine::Action::Version;
        return line;
    }
    if (!command) {
        line.action = ParsedLine::Action::Usage;
        return line;
    }
    line.action = ParsedLine::Action::Run;
    Invocation &invocation = line.invocation;
    invocation.words = command->words;
    std::vector<OptionSpec> declared = globalOptions();
    declared.insert(declared.end(), command->options.begin(), command->options.end());
    for (const OptionSpec &option : declared) {
        if (!parser.isSet(option.name))
            continue;
        if (option.valueName.isEmpty()) {
            invocation.flags << dashed(option.name);
            continue;
        }
        const QStringList values = parser.values(option.name);
        // When an option is repeated, options keeps the last value, while given keeps every value
        // in order for Invocation::values.
        invocation.options.insert(dashed(option.name), values.last());
        for (const QString &value : values)
            invocation.given.append({dashed(option.name), value});
    }
    return line;
}

QString usage()
{
    QString text = QStringLiteral("Kullanım: stokdepo-admin [--settings DOSYA] KOMUT [SEÇENEKLER]\n"
                                  "          stokdepo-admin help KOMUT   (ya da KOMUT --help): komutun bütün seçenekleri\n"
                                  "          stokdepo-admin --version\n\n");
    for (const CommandSpec &command : commands()) {
        for (const QString &synopsis : command.synopsis)
            text += QStringLiteral("  %1 %2\n").arg(commandName(command), synopsis).replace(QStringLiteral(" \n"), QStringLiteral("\n"));
        text += indented(command.description) + QLatin1Char('\n');
    }
    text += QStringLiteral("\nAyar dosyası verilmezse programın kendi ayar dosyası (stokdepo.Ini) kullanılır; --settings ile verilen\n"
                           "dosya yoksa hata verilir. Çıkış kodları: 0 başarılı, 1 hata, 2 komut satırı hatası.\n");
    return text;
}

QString commandHelp(const CommandSpec &command)
{
    QString text;
    for (const QString &synopsis : command.synopsis)
        text += QStringLiteral("Kullanım: stokdepo-admin [--settings DOSYA] %1 %2\n").arg(commandName(command), synopsis);
    text += QLatin1Char('\n') + command.description + QStringLiteral("\n\nSeçenekler:\n");
    for (const OptionSpec &option : command.options)
        text += optionLine(option);
    // --version is left out of a command's help because it only prints the version and runs no
    // command.
    for (const OptionSpec &option : globalOptions())
        if (option.name != QLatin1String("version"))
            text += optionLine(option);
    return text;
}

QString versionText()
{
    return QStringLiteral("stokdepo-admin %1 (derleme %2)\n")
        .arg(programVersion(), programBuildDate().toString(QStringLiteral("dd.MM.yyyy")));
}

int run(const ParsedLine &line, QTextStream &in, QTextStream &out, QTextStream &err)
{
    // This is set before any handler runs, so a command without --settings resolves the desktop
    // program's settings file.
    AppPaths::setProgramName(QStringLiteral("stokdepo")); // the desktop program's settings file
    switch (line.action) {
    case ParsedLine::Action::Help: out << (line.command ? commandHelp(*line.command) : usage()); return 0;
    case ParsedLine::Action::Version: out << versionText(); return 0;
    // With no command given, the usage text is printed and the exit code is 2, the command-line
    // error code.
    case ParsedLine::Action::Usage: out << usage(); return 2;
    case ParsedLine::Action::Run: break;
    }
    CommandIo io{in, out, err};
    try {
        return line.command->handler(line.invocation, io);
    } catch (const UsageError &error) {
        // UsageError derives from std::invalid_argument, so it must be caught first. One that
        // already names a command is rethrown unchanged; otherwise the running command is
        // attached.
        if (error.command)
            throw;
        throw UsageError(QString::fromUtf8(error.what()), line.command);
    } catch (const std::invalid_argument &error) {
        // A plain invalid_argument from a handler becomes a UsageError for this command, which the
        // header says exits with 2.
        throw UsageError(QString::fromUtf8(error.what()), line.command);
    } catch (const std::exception &error) {
        err << QStringLiteral("Hata: ") << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
}

} // namespace stokdepo::admin
