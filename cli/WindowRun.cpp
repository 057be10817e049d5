#include "cli/WindowRun.h"

#include <algorithm>
#include <optional>
#include <thread>

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

#include "app/Form.h"
#include "app/KeyboardRoles.h"
#include "app/Texts.h"
#include "cli/CommandLine.h"
#include "cli/Output.h"
#include "session/CopyCall.h"
#include "session/EndOfSession.h"
#include "session/SingleInstance.h"
#include "ui/Bitmap.h"
#include "ui/Clock.h"
#include "ui/Fonts.h"
#include "ui/Random.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/FirstPaintProbe.h"
#include "ui/widgets/FormView.h"
#include "ui/widgets/KeyboardNavigation.h"
#include "ui/widgets/MessageBoxReporter.h"
#include "ui/widgets/NameDialog.h"

namespace {

// The window's reporter, which tells on the standard error instead once the session ends: nobody
// is left to confirm a message box then, and it would keep the program from ending.
class SessionReporter : public ui::ErrorReporter {
  public:
    explicit SessionReporter(ui::ErrorReporter& window) : window_(window) {}
    void report(const QString& message) override {
        if (ending_) {
            printError(message);
            failedAtTheEnd_ = true;
        } else {
            window_.report(message);
        }
    }
    void sessionEnds() { ending_ = true; }
    bool failedAtTheEnd() const { return failedAtTheEnd_; }

  private:
    ui::ErrorReporter& window_;
    bool ending_ = false;
    bool failedAtTheEnd_ = false;
};

}  // namespace

int runWindow(int argc, char** argv, const CommandLine& line) {
    // An unknown option ends the program with a message and status 1, and so does an argument:
    // the program opens no files.
    if (line.mistake) {
        printError(line.mistake->words);
        return 1;
    }
    // Started from the menu, fontconfig reads its configuration beside the connection to the
    // display. Not with options: --help-all ends the program at once, and fontconfig's first
    // start then belongs where Qt puts it, in the application's font database, which tears it
    // down when it goes.
    std::jthread fontConfiguration;
    if (argc < 2) {
        fontConfiguration = ui::prepareFontConfiguration();
    }
    QApplication app(argc, argv);
    if (fontConfiguration.joinable()) {
        fontConfiguration.join();
    }
    if (line.asked == CommandLine::Asked::HelpAll) {
        // With the options of the window system, which only the full application knows.
        QCommandLineParser parser;
        describeCommandLine(parser);
        parser.process(app);
        return 0;
    }
    ui::loadBundledFonts();

    widgets::MessageBoxReporter boxes;
    SessionReporter reporter(boxes);
    const QString dataFolder = dataFolderPath();
    if (dataFolder.isEmpty()) {
        reporter.report(fileMessage(1, kMessageNoDataLocation));
        return 1;
    }
    // A second copy for the same pupil's folder says so and ends, leaving the folder alone.
    const SingleInstance instance(dataFolder);
    if (instance.anotherCopyRuns()) {
        // The running copy shows the message over its window, where it cannot be missed.
        if (!CopyCall::callRunningCopy(dataFolder)) {
            reporter.report(instance.refusalMessage());
        }
        return 0;
    }
    if (instance.lockOfAnotherUser()) {
        reporter.report(instance.refusalMessage());
        return 1;
    }

    // The form paints its pictures with as many pixels as the screen shows per design unit.
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenArea = screen->geometry();
    const double designScale =
        std::min(screenArea.width() / static_cast<double>(TForm3::kDesignWidth),
                 screenArea.height() / static_cast<double>(TForm3::kDesignHeight));
    const double pixelRatio = ui::pictureRatio(designScale * screen->devicePixelRatio());

    // The pupil chosen last, or the one asked for, whose choice is then kept for the next start.
    pupils::Roster roster(dataFolder);
    const std::vector<pupils::Pupil> known = roster.pupils();
    pupils::Pupil pupil = roster.lastChosen(known);
    std::optional<persistence::FileFailure> choiceNotKept;
    if (!line.pupils.isEmpty()) {
        const QString& pupilAsked = line.pupils.constLast();
        const auto asked = pupils::findPupil(known, pupilAsked);
        if (!asked) {
            printError(pupils::unknownPupilMessage(pupilAsked, known));
            return 1;
        }
        if (*asked != pupil) {
            pupil = *asked;
            choiceNotKept = roster.setLastChosen(pupil);
        }
    }

    ui::SystemClock clock;
    ui::SystemRandom random;
    widgets::NameDialogPrompt namePrompt;
    TForm3 form(roster.folderOf(pupil), clock, random, reporter, pixelRatio);
    if (line.highContrast) {
        form.forceHighContrast();
    }
    // An error during start-up ends the program: it cannot go on without its data.
    if (!form.dispatch([&] { form.startWithPupils(roster, pupil, namePrompt); })) {
        return 1;
    }
    // The program starts as the pupil asked for all the same; the next start will not.
    if (choiceNotKept) {
        const QString message =
            pupilText(pupilLanguage(form.LanguageRow, form.AmericanEnglish), kPupilChoiceNotKept)
                .arg(choiceNotKept->path, choiceNotKept->reason);
        printError(message);
        reporter.report(message);
    }

    widgets::installAccessibility();
    widgets::FormView window(
        form.controls(), form.Timer1,
        [&form](const std::function<void()>& handler) { return form.dispatch(handler); },
        widgets::FormView::FirstFrame::PaintedBeforeWidgetsShow);
    boxes.setWindow(&window);
    namePrompt.setWindow(&window);
    window.setWindowTitle(QStringLiteral("Form3"));
    window.onClose = [&form] { form.FormClose(); };
    form.onCloseRequested = [&window] { window.close(); };
    const EndOfSession endOfSession(
        app, {.saveRequested = [&form] { form.dispatch([&form] { form.FormClose(); }); },
              .signalled =
                  [&window, &reporter] {
                      // As the close button, with a failure told on the standard error; a
                      // message box still open ends too.
                      reporter.sessionEnds();
                      window.close();
                      QCoreApplication::exit(reporter.failedAtTheEnd() ? 1 : 0);
                  },
              .atExit = [&form] { form.saveAtExit(); }});
    // Both owned by the window. A screen reader reads and works the window as the keyboard does.
    auto* keys = new widgets::KeyboardNavigation(window, keyboardRoles(form));
    new widgets::FormAccessibility(window, *keys, keyboardRoles(form), accessibleRoles(form));

    // Without a window manager a full-screen request alone leaves a small window.
    window.setGeometry(screenArea);
    window.showFullScreen();
    widgets::FirstPaintProbe::installOn(window.viewport());
    // A copy started again for this folder: the window comes forward and says it is open.
    bool telling = false;
    const CopyCall calls(dataFolder, [&] {
        if (telling) {
            return;
        }
        telling = true;
        window.raise();
        // In the language of the pupil on the screen.
        reporter.report(
            SingleInstance::alreadyOpenMessage(languageOf(form.LanguageRow, form.AmericanEnglish)));
        telling = false;
    });
    return app.exec();
}
