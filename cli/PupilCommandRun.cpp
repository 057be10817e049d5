#include "cli/PupilCommandRun.h"

#include <QCoreApplication>
#include <QDir>

#include "cli/CommandLine.h"
#include "cli/Output.h"
#include "session/PupilCommands.h"
#include "session/SessionTexts.h"

int answerPupilCommand(const CommandLine& line) {
    // The folder named with --data, which must be there (a mistyped one is not made), or this
    // account's.
    const bool named = line.dataFolders.size() == 1;
    const QString dataFolder =
        named ? QDir::cleanPath(line.dataFolders.constFirst()) + QLatin1Char('/')
              : dataFolderPath();
    // Where no pupil has chosen a language yet, the commands say what they always said.
    const Language language = line.language.value_or(
        dataFolder.isEmpty() ? Language::British
                             : storedLanguage(dataFolder).value_or(Language::British));
    if (line.mistake) {
        endWithError(line.mistake->in(language));
    }
    if (named) {
        if (const auto problem = namedDataFolderProblem(line.dataFolders.constFirst(), language)) {
            endWithError(*problem);
        }
    }
    if (dataFolder.isEmpty()) {
        endWithError(fileMessage(language, kMessageNoDataLocation));
    }
    PupilCommand command = line.command;
    command.language = language;
    const CommandOutcome outcome = runPupilCommand(command, dataFolder);
    print(stdout, outcome.out);
    if (!outcome.err.isEmpty()) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + outcome.err);
    }
    return outcome.status;
}
