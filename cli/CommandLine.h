#pragma once

#include <optional>

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include "app/Texts.h"
#include "session/PupilCommands.h"
#include "session/SessionTexts.h"

// What the command line asks for, read once, before any window: the window, a report, a pupils'
// command, the help or the version, with a mistake when it has one.
struct CommandLine {
    enum class Asked { Window, Help, HelpAll, Version, Report, PupilCommand };

    // A mistake: Qt's words or the program's English ones, or a pupils' command's own, which is
    // said in the language of the pupils.
    struct Mistake {
        QString words;
        std::optional<SessionText> text;
        QStringList arguments;

        QString in(Language language) const;
    };

    Asked asked = Asked::Window;
    std::optional<Mistake> mistake;

    QStringList pupils;       // --pupil: the window's one, or the report's pupils
    QStringList dataFolders;  // --data, as given
    std::optional<Language> language;
    bool highContrast = false;
    QString reportFile;  // --report
    bool openReport = false;
    PupilCommand command;  // its language is that of --language or else the pupils'
};

// The command line's options, for the help and for reading them.
void describeCommandLine(QCommandLineParser& parser);

// Reads the arguments (the program first), leaving aside those that belong to Qt (-platform X,
// --platform X, -style X ...), which reach the application as they are.
CommandLine readCommandLine(const QStringList& arguments);

// The arguments without those that are Qt's own, which readCommandLine leaves aside.
QStringList withoutQtOptions(const QStringList& arguments);
