/*
 * Turns the program's arguments into a CommandLine that says what was asked for and, when the
 * arguments are wrong, holds a Mistake. readCommandLine first drops Qt's own options with
 * withoutQtOptions, then parses the rest with a parser that describeCommandLine sets up. It then
 * picks one request in a fixed order: a report (unless --help or --version is also given), then
 * help, version, a pupils' command, and otherwise the window. readReport and readPupilCommand fill
 * in their request and stop at the first mistake they find. A Mistake holds either plain English
 * words or a session text with its arguments, and Mistake::in puts that text into a language
 * later.
 */
#include "cli/CommandLine.h"

#include <QCoreApplication>

#include "report/ReportTexts.h"

namespace {

// Row 2 of UiText is the English row, so the parser's description is always in English, whatever
// language is chosen.
constexpr int kEnglishRow = 2;
constexpr int kTitleLineEntry = 35;

// The pupils' commands, which end the program without a window.
const char* const kPupilCommands[] = {"add-pupil", "rename-pupil", "remove-pupil", "list-pupils"};

// Qt's own options, which QGuiApplication and QApplication take out of the arguments, with one
// dash or two; those of the first list are followed by a value.
const char* const kQtOptionsWithValue[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "geometry",
                                           "qwindowtitle",
                                           "title",
                                           "qwindowicon",
                                           "icon",
                                           "session",
                                           "display",
                                           "name",
                                           "visual",
                                           "ncols",
                                           "style",
                                           "stylesheet"};
// Qt options that stand alone and take no value, so only the option itself is dropped.
const char* const kQtFlags[] = {"reverse", "testability", "nograb",
                                "dograb",  "cmap",        "widgetcount"};
// Options that can carry their value after an equals sign, such as -platform=xcb; platform and
// style are also in the first list, so they are dropped in both forms.
const char* const kQtOptionsWithEquals[] = {"platform", "style", "stylesheet", "qmljsdebugger"};

// Whether an argument names an option as --name or --name=value: how the command line was
// told apart before it was read whole, which still decides which of its parts answers.
bool given(const QStringList& arguments, const char* name) {
    // Only the two-dash form counts, and the program name at index 0 is skipped. Every other
    // argument is looked at, so an argument that is the value of another option still counts.
    const QString option = QStringLiteral("--") + QLatin1String(name);
    for (const QString& argument : arguments.mid(1)) {
        if (argument == option || argument.startsWith(option + QLatin1Char('='))) {
            return true;
        }
    }
    return false;
}

// A mistake that is already worded, in English, and is shown as it stands in any language.
CommandLine::Mistake said(const QString& words) {
    return {words, std::nullopt, {}};
}

// A mistake worded later: the words stay empty, and Mistake::in looks the text up in the language
// it is given and fills in the arguments.
CommandLine::Mistake saidToPupils(SessionText text, const QStringList& arguments = {}) {
    return {QString(), text, arguments};
}

// Gives nullopt for any name that report::languageFromName does not take, so callers can tell an
// unknown name apart from one that was never given.
std::optional<Language> languageNamed(const QString& name) {
    report::Language language;
    if (!report::languageFromName(name, language)) {
        return std::nullopt;
    }
    return language;
}

void readReport(const QStringList& arguments, const QCommandLineParser& parser, bool parsed,
                CommandLine& line) {
    // The request is set before any check, so even a wrong report line is answered by the report
    // path. openReport is taken from the raw arguments, so it is known even when parsing failed.
    line.asked = CommandLine::Asked::Report;
    line.openReport = given(arguments, "open-report");
    if (!parsed) {
        line.mistake = said(parser.errorText());
        return;
    }
    if (!parser.positionalArguments().isEmpty()) {
        line.mistake = said(QStringLiteral("Unexpected argument '%1'.")
                                .arg(parser.positionalArguments().constFirst()));
        return;
    }
    // The two sides are equal when both options are set or neither is, and either case is a
    // mistake: exactly one of them has to be given.
    if (parser.isSet(QStringLiteral("open-report")) == parser.isSet(QStringLiteral("report"))) {
        line.mistake = said(QStringLiteral("Give either --report FILE or --open-report."));
        return;
    }
    // values() lists one entry for each time --report appears, so giving --report twice is caught
    // here and is not reduced to its last value.
    if (parser.values(QStringLiteral("report")).size() > 1) {
        line.mistake =
            said(QStringLiteral("Give one --report FILE: a report is written to one file."));
        return;
    }
    for (const char* name : kPupilCommands) {
        if (parser.isSet(QLatin1String(name))) {
            line.mistake = said(QStringLiteral("A report goes without the pupils' commands."));
            return;
        }
    }
    // A --data value that is an empty string is turned away, for example --data= with nothing
    // after the equals sign.
    for (const QString& folder : line.dataFolders) {
        if (folder.isEmpty()) {
            line.mistake = said(QStringLiteral("--data needs a folder: an empty name is none."));
            return;
        }
    }
    if (parser.isSet(QStringLiteral("language"))) {
        const QString name = parser.value(QStringLiteral("language"));
        // line.language is only set when --language was given; otherwise it keeps the default that
        // CommandLine gives it.
        line.language = languageNamed(name);
        if (!line.language) {
            line.mistake =
                said(QStringLiteral("Unknown language '%1': give ru, en-GB or en-US.").arg(name));
            return;
        }
    }
    // For --open-report the option is not set, so the parser returns an empty string and
    // reportFile stays empty.
    line.reportFile = parser.value(QStringLiteral("report"));
}

// A mistake in a pupils' command is told here too: these commands need no display, so a script
// on a server gets its answer.
void readPupilCommand(const QStringList& arguments, const QCommandLineParser& parser, bool parsed,
                      CommandLine& line) {
    // The command names are gathered from the raw arguments before the parse check, so the request
    // is known even when parsing failed.
    line.asked = CommandLine::Asked::PupilCommand;
    QStringList named;
    for (const char* name : kPupilCommands) {
        if (given(arguments, name)) {
            named << QLatin1String(name);
        }
    }
    if (!parsed) {
        line.mistake = said(parser.errorText());
        return;
    }
    // The language first: what is wrong after it is said in it.
    if (parser.isSet(QStringLiteral("language"))) {
        line.language = languageNamed(parser.value(QStringLiteral("language")));
    }
    // Two pupils' commands, or one together with --pupil, give the same mistake.
    if (named.size() > 1 || parser.isSet(QStringLiteral("pupil"))) {
        line.mistake = saidToPupils(kSessionOneCommandAtATime);
        return;
    }
    // named holds exactly one name here: the caller only comes here after given found one, and a
    // second one was turned away above.
    const QString name = named.constFirst();
    const QStringList extra = parser.positionalArguments();
    // The old name is the option's value and the new name is the only positional argument. For
    // example, --rename-pupil Ann Anna gives "Ann" as the value and ["Anna"] as the extra
    // arguments.
    if (name == QLatin1String("rename-pupil")) {
        if (extra.size() != 1) {
            line.mistake = saidToPupils(kSessionRenameTakesTwoNames);
            return;
        }
        line.command = {PupilCommand::Kind::Rename, {parser.value(name), extra.constFirst()}};
    } else {
        if (!extra.isEmpty()) {
            line.mistake = saidToPupils(kSessionUnexpectedArgument, {extra.constFirst()});
            return;
        }
        // --list-pupils takes no value, so parser.value returns an empty string and the List
        // command carries one empty name.
        const auto kind = name == QLatin1String("add-pupil")      ? PupilCommand::Kind::Add
                          : name == QLatin1String("remove-pupil") ? PupilCommand::Kind::Remove
                                                                  : PupilCommand::Kind::List;
        line.command = {kind, {parser.value(name)}};
    }
    // The unknown language is checked only after the command is filled in, so line.command is set
    // even when this mistake is returned.
    if (parser.isSet(QStringLiteral("language")) && !line.language) {
        line.mistake =
            saidToPupils(kSessionUnknownLanguage, {parser.value(QStringLiteral("language"))});
        return;
    }
    // Only one data folder is allowed here. This is the last check, so it needs no return.
    if (line.dataFolders.size() > 1) {
        line.mistake = saidToPupils(kSessionOneDataFolder);
    }
}

}  // namespace

// A text-less mistake gives back its English words in any language. Otherwise each argument
// replaces the lowest remaining %n in turn, so with {"x"} the %1 in the text becomes "x".
QString CommandLine::Mistake::in(Language language) const {
    if (!text) {
        return words;
    }
    QString message = sessionText(language, *text);
    for (const QString& argument : arguments) {
        message = message.arg(argument);
    }
    return message;
}

// Used both to parse and, in main, to print --help, so the help always lists the same options that
// readCommandLine accepts.
void describeCommandLine(QCommandLineParser& parser) {
    // The title line is spaced for the title page; a terminal wants it plain.
    parser.setApplicationDescription(
        QString::fromUtf8(UiText[kEnglishRow][kTitleLineEntry]).simplified());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("pupil"), QStringLiteral("Starts as the pupil <name>."),
         QStringLiteral("name")},
        {QStringLiteral("add-pupil"), QStringLiteral("Adds the pupil <name> and ends."),
         QStringLiteral("name")},
        {QStringLiteral("rename-pupil"),
         QStringLiteral("Gives the pupil <old> the name that follows (--rename-pupil OLD NEW) and "
                        "ends."),
         QStringLiteral("old")},
        {QStringLiteral("remove-pupil"),
         QStringLiteral("Moves the folder of the pupil <name> to the trash and ends."),
         QStringLiteral("name")},
        {QStringLiteral("list-pupils"), QStringLiteral("Prints the pupils' names and ends.")},
        {QStringLiteral("report"),
         QStringLiteral("Writes the progress report of the pupils to <file> (.pdf, .html or .csv) "
                        "and ends. With --pupil, of those pupils only."),
         QStringLiteral("file")},
        {QStringLiteral("open-report"),
         QStringLiteral("Writes the PDF report of all pupils into the documents folder under "
                        "today's date, opens it and ends.")},
        {QStringLiteral("data"),
         QStringLiteral("Reports on the data folder <folder> (repeatable) instead of this "
                        "account's; with a pupils' command, works on that one folder."),
         QStringLiteral("folder")},
        {QStringLiteral("language"),
         QStringLiteral("Writes the report's class page, or what a pupils' command says, in "
                        "<language>: ru, en-GB or en-US."),
         QStringLiteral("language")},
        {QStringLiteral("high-contrast"),
         QStringLiteral("Shows the window, or writes the report, in the high-contrast look, "
                        "whatever look the pupil chose.")},
    });
}

QStringList withoutQtOptions(const QStringList& arguments) {
    // The program name at index 0 is always kept; the parser expects it first.
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString bare = argument;
        if (bare.startsWith(QLatin1String("--"))) {
            // One leading dash is removed, so -platform and --platform both become -platform and
            // are then compared without their last dash.
            bare.remove(0, 1);
        }
        bool qtOwn = false;
        if (bare.startsWith(QLatin1Char('-'))) {
            const QString option = bare.mid(1);
            for (const char* name : kQtOptionsWithValue) {
                // A value-taking option that is the last argument has no value to drop, so it is
                // kept unless it also appears in another list. For example, [prog, --style,
                // fusion, --report, a.pdf] becomes [prog, --report, a.pdf].
                if (option == QLatin1String(name) && i + 1 < arguments.size()) {
                    ++i;  // its value
                    qtOwn = true;
                    break;
                }
            }
            for (const char* name : kQtFlags) {
                // Once qtOwn is true, it stays true through the remaining lists.
                qtOwn = qtOwn || option == QLatin1String(name);
            }
            for (const char* name : kQtOptionsWithEquals) {
                qtOwn = qtOwn || option.startsWith(QLatin1String(name) + QLatin1Char('='));
            }
        }
        if (!qtOwn) {
            kept << argument;
        }
    }
    return kept;
}

CommandLine readCommandLine(const QStringList& all) {
    const QStringList arguments = withoutQtOptions(all);
    QCommandLineParser parser;
    describeCommandLine(parser);
    const bool parsed = parser.parse(arguments);

    CommandLine line;
    // These three fields are read whatever is asked for, so readReport can check dataFolders and
    // the window can use pupils and highContrast.
    line.pupils = parser.values(QStringLiteral("pupil"));
    line.dataFolders = parser.values(QStringLiteral("data"));
    line.highContrast = parser.isSet(QStringLiteral("high-contrast"));

    // A report comes before a pupils' command but gives way to --help and --version: --report
    // a.pdf --help prints the help. given is used instead of isSet, so a failed parse still
    // reaches readReport and reports the parser's error.
    if ((given(arguments, "report") || given(arguments, "open-report")) &&
        !given(arguments, "help") && !given(arguments, "version")) {
        readReport(arguments, parser, parsed, line);
        return line;
    }
    // --help-all lists the options of the window system too, which only the full application
    // knows.
    if (parser.isSet(QStringLiteral("help")) && !parser.isSet(QStringLiteral("help-all"))) {
        line.asked = CommandLine::Asked::Help;
        return line;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        line.asked = CommandLine::Asked::Version;
        return line;
    }
    // Pupils' commands are only looked for after help and version, so --add-pupil Ann --version
    // prints the version.
    for (const char* name : kPupilCommands) {
        if (given(arguments, name)) {
            readPupilCommand(arguments, parser, parsed, line);
            return line;
        }
    }
    line.asked = CommandLine::Asked::Window;
    // A parse error wins over every other window mistake. --data or --language alone is a mistake,
    // and --help-all is only honoured when neither is present.
    if (!parsed) {
        line.mistake = said(parser.errorText());
    } else if (parser.isSet(QStringLiteral("data")) || parser.isSet(QStringLiteral("language"))) {
        line.mistake = said(QStringLiteral("--data and --language go with --report."));
    } else if (parser.isSet(QStringLiteral("help-all"))) {
        line.asked = CommandLine::Asked::HelpAll;
    } else if (!parser.positionalArguments().isEmpty()) {
        line.mistake = said(QStringLiteral("Unexpected argument '%1'.")
                                .arg(parser.positionalArguments().constFirst()));
    }
    return line;
}
