// The command line, read into what it asks for.
#include <gtest/gtest.h>

#include "cli/CommandLine.h"

namespace {

using Asked = CommandLine::Asked;

// A program name is put first, as argv[0]. The line is split on spaces and empty parts are
// dropped, so "" reads as no arguments at all, and no value here can hold a space or be empty.
CommandLine read(const QString& line) {
    return readCommandLine(QStringList{"kestrova"} + line.split(' ', Qt::SkipEmptyParts));
}

// Gives an empty string when there is no mistake, so a case written with "" expects none; any
// mistake is compared in its British wording.
QString mistakeOf(const CommandLine& line) {
    return line.mistake ? line.mistake->in(Language::British) : QString();
}

// The table shows the precedence: help and version win over any mistake on the same line, and an
// unknown option is still read as the pupils' command or report it sits beside. `asked` is filled
// in even when there is a mistake.
TEST(CommandLine, EachArgumentListIsReadIntoWhatItAsks) {
    const struct {
        const char* arguments;
        Asked asked;
        const char* mistake;
    } cases[] = {
        {"", Asked::Window, ""},
        {"--pupil Vera --high-contrast", Asked::Window, ""},
        {"--help", Asked::Help, ""},
        {"-h --bogus", Asked::Help, ""},
        {"--help-all", Asked::HelpAll, ""},
        {"-v --list-pupils", Asked::Version, ""},
        {"--bogus", Asked::Window, "Unknown option 'bogus'."},
        {"stray", Asked::Window, "Unexpected argument 'stray'."},
        {"--data /tmp", Asked::Window, "--data and --language go with --report."},
        {"--language ru", Asked::Window, "--data and --language go with --report."},
        // Qt's own options reach the application; they are no mistakes.
        {"-platform offscreen --pupil Vera", Asked::Window, ""},
        {"--platform offscreen -style fusion -reverse", Asked::Window, ""},
        {"-style=fusion --list-pupils", Asked::PupilCommand, ""},
        {"--list-pupils", Asked::PupilCommand, ""},
        {"--list-pupils --language en-US", Asked::PupilCommand, ""},
        {"--list-pupils --language xx", Asked::PupilCommand,
         "Unknown language 'xx': give ru, en-GB or en-US."},
        {"--bogus --list-pupils", Asked::PupilCommand, "Unknown option 'bogus'."},
        {"--add-pupil", Asked::PupilCommand, "Missing value after '--add-pupil'."},
        {"--add-pupil A --remove-pupil B", Asked::PupilCommand,
         "Give one pupils' command at a time."},
        {"--add-pupil A --pupil B", Asked::PupilCommand, "Give one pupils' command at a time."},
        {"--rename-pupil Alone", Asked::PupilCommand,
         "--rename-pupil takes the old name and the new one."},
        {"--add-pupil A extra", Asked::PupilCommand, "Unexpected argument 'extra'."},
        {"--list-pupils --data a --data b", Asked::PupilCommand,
         "A pupils' command works on one data folder: give --data once."},
        {"--report a.pdf", Asked::Report, ""},
        {"--open-report --language ru", Asked::Report, ""},
        {"--report", Asked::Report, "Missing value after '--report'."},
        {"--report a.pdf --open-report", Asked::Report,
         "Give either --report FILE or --open-report."},
        {"--report a.pdf --report b.pdf", Asked::Report,
         "Give one --report FILE: a report is written to one file."},
        {"--report a.pdf --add-pupil X", Asked::Report,
         "A report goes without the pupils' commands."},
        {"--report a.pdf --language xx", Asked::Report,
         "Unknown language 'xx': give ru, en-GB or en-US."},
        {"--report a.pdf stray", Asked::Report, "Unexpected argument 'stray'."},
        {"--help --report a.pdf", Asked::Help, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Every case checks both what is asked and the exact mistake, so a wrong kind of request
        // and a wrong message fail separately.
        const CommandLine line = read(QString::fromUtf8(c.arguments));
        EXPECT_EQ(line.asked, c.asked);
        EXPECT_EQ(mistakeOf(line), QString::fromUtf8(c.mistake));
    }
}

TEST(CommandLine, WhatIsAskedCarriesItsValues) {
    // A rename takes two values, old name then new, and "en-US" reads as `Language::American`.
    const CommandLine rename = read("--rename-pupil Boris Borya --data /usb --language en-US");
    EXPECT_EQ(rename.command.kind, PupilCommand::Kind::Rename);
    EXPECT_EQ(rename.command.names, QStringList({"Boris", "Borya"}));
    EXPECT_EQ(rename.dataFolders, QStringList({"/usb"}));
    EXPECT_EQ(rename.language, Language::American);

    // `--pupil` and `--data` may repeat for a report; their values are kept in the order given.
    const CommandLine report =
        read("--report out.csv --pupil A --pupil B --data x --data y --high-contrast");
    EXPECT_EQ(report.reportFile, "out.csv");
    EXPECT_FALSE(report.openReport);
    EXPECT_EQ(report.pupils, QStringList({"A", "B"}));
    EXPECT_EQ(report.dataFolders, QStringList({"x", "y"}));
    EXPECT_TRUE(report.highContrast);
    // `language` is optional: with no `--language`, it stays unset and no default is filled in.
    EXPECT_FALSE(report.language);

    // An empty folder name comes with = only.
    EXPECT_EQ(mistakeOf(readCommandLine({"kestrova", "--report", "a.pdf", "--data="})),
              "--data needs a folder: an empty name is none.");
}

TEST(CommandLine, APupilsCommandsMistakeIsSaidInThePupilsLanguage) {
    const CommandLine line = read("--add-pupil A --remove-pupil B");
    // This is an ASSERT because the mistake is dereferenced just below.
    ASSERT_TRUE(line.mistake);
    // In American English the mistake says "students'", while the British text above says
    // "pupils'".
    EXPECT_EQ(line.mistake->in(Language::American), "Give one students' command at a time.");
    EXPECT_EQ(line.mistake->in(Language::Russian),
              QString::fromUtf8("Давайте по одной команде для учеников."));
    // Qt's own words are English whatever the language.
    EXPECT_EQ(read("--add-pupil").mistake->in(Language::Russian),
              "Missing value after '--add-pupil'.");
}

}  // namespace
