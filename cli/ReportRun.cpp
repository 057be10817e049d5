#include "cli/ReportRun.h"

#include <chrono>
#include <thread>
#include <vector>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>

#include "cli/CommandLine.h"
#include "cli/Output.h"
#include "report/Report.h"
#include "ui/Clock.h"
#include "ui/Fonts.h"

namespace {

// The arguments without Qt's -platform option: a report is drawn off the screen whatever the
// command line asks, so that it needs no display.
std::vector<char*> withoutPlatform(int argc, char** argv) {
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (i > 0 && (argument == "-platform" || argument == "--platform") && i + 1 < argc) {
            ++i;
            continue;
        }
        if (i > 0 && (argument.startsWith("-platform=") || argument.startsWith("--platform="))) {
            continue;
        }
        kept.push_back(argv[i]);
    }
    kept.push_back(nullptr);
    return kept;
}

bool displayGiven() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Hands a file to xdg-open. It ends with a failing status when no viewer can be started, and
// mostly at once with success when one is; where it waits for the viewer to be closed, a
// while without an answer counts as opened, and it is left running.
bool openedInViewer(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    char program[] = "xdg-open";
    char* const arguments[] = {program, const_cast<char*>(file.constData()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) {
        return false;
    }
    constexpr int kPatienceMilliseconds = 10000;
    constexpr int kStepMilliseconds = 50;
    for (int waited = 0; waited < kPatienceMilliseconds; waited += kStepMilliseconds) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (ended < 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMilliseconds));
    }
    return true;
}

}  // namespace

// The progress report: written without a window and without the data folder's lock, so that it
// can run beside an open program; it only reads there. Started from the menu (--open-report) on
// a desktop, a failure is also shown in a window, as nobody reads the standard error there.
int answerReport(int argc, char** argv, const CommandLine& line) {
    // The HTML's pictures and the PDF's pages pass through buffers of megabytes, one after
    // another: kept in the heap rather than mapped and unmapped each time, their pages are not
    // faulted in again and again (a fifth of the PDF's processor time).
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    const bool fromMenu = line.openReport && displayGiven();
    std::vector<char*> arguments = withoutPlatform(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    if (!fromMenu) {
        // Nothing is shown: the pictures are drawn off the screen, also with no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QApplication app(count, arguments.data());
    const auto fail = [fromMenu](const QString& message) {
        if (fromMenu) {
            QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
        }
        endWithError(message);
    };
    if (line.mistake) {
        fail(line.mistake->words);
    }
    report::Request request;
    request.moment = ui::SystemClock().now();
    request.pupils = line.pupils;
    request.highContrast = line.highContrast;
    for (const QString& folder : line.dataFolders) {
        request.dataFolders << QDir::cleanPath(folder) + QLatin1Char('/');
    }
    request.foldersOfOthers = !request.dataFolders.isEmpty();
    const QString dataFolder = dataFolderPath();
    if (request.dataFolders.isEmpty()) {
        if (dataFolder.isEmpty()) {
            fail(fileMessage(2, kMessageNoDataLocation));
        }
        request.dataFolders << dataFolder;
    } else if (!dataFolder.isEmpty()) {
        // Reporting on other folders, the report still never lands among this account's files.
        request.keptFolders << dataFolder;
    }
    request.language = line.language;
    if (line.openReport) {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty() || !QDir().mkpath(documents)) {
            fail(QStringLiteral("There is no documents folder to write the report to."));
        }
        request.target = report::datedReportName(
            documents,
            request.language.value_or(QLocale::system().language() == QLocale::Russian
                                          ? report::Language::Russian
                                          : report::Language::British),
            request.moment);
    } else {
        request.target = line.reportFile;
    }
    ui::loadBundledFonts();
    const report::Outcome outcome = report::writeReport(request);
    for (const QString& skipped : outcome.skipped) {
        printError(skipped);
    }
    if (outcome.status != 0) {
        fail(outcome.error);
    }
    if (line.openReport) {
        if (!openedInViewer(request.target)) {
            fail(QStringLiteral("The report was written to %1 but could not be opened.")
                     .arg(request.target));
        }
    }
    print(stdout, request.target + '\n');
    return 0;
}
