// The program entry: the command line read once, and what it asks for run.
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include "cli/CommandLine.h"
#include "cli/PupilCommandRun.h"
#include "cli/ReportRun.h"
#include "cli/WindowRun.h"

namespace {

constexpr char kLicenceNotice[] =
    "Licence GPL-3.0-or-later: the GNU General Public License, version 3 or later.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("Kestrova"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTROVA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTROVA_APP_ID));
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandLine line = readCommandLine(arguments);
    switch (line.asked) {
        case CommandLine::Asked::Report:
            return answerReport(argc, argv, line);
        case CommandLine::Asked::Help: {
            // Answered before the window system is reached, so that it works without a display.
            const QCoreApplication core(argc, argv);
            QCommandLineParser parser;
            describeCommandLine(parser);
            parser.showHelp();
        }
        case CommandLine::Asked::Version:
            std::printf("%s %s\n%s", qPrintable(QCoreApplication::applicationName()),
                        qPrintable(QCoreApplication::applicationVersion()), kLicenceNotice);
            return 0;
        case CommandLine::Asked::PupilCommand:
            return answerPupilCommand(line);
        case CommandLine::Asked::Window:
        case CommandLine::Asked::HelpAll:
            break;
    }
    return runWindow(argc, argv, line);
}
