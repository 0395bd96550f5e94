// The zantera executable: the application, the one window, the event loop.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include <unistd.h>

#include "engine/host.h"
#include "media/media_player.h"
#include "progress/progress_place.h"
#include "screen/command_line.h"
#include "screen/error_box.h"
#include "screen/form1.h"
#include "screen/game_fonts.h"
#include "screen/player_language.h"
#include "screen/player_settings.h"
#include "screen/window_icon.h"
#include "screen/window_placement.h"

namespace {

// Whether a window could open: without a display the toolkit would end the
// program instead of showing anything.
bool DisplayReachable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Long enough to be read at the title on a first start.
constexpr int kFirstStartHintMilliseconds = 8000;

// The window's handlers catch their own errors; this is the last line for
// anything that escapes an event handler all the same: the error box, and
// the program goes on.
class GameApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const zantera::StoryInterrupted&) {
            return false;
        } catch (const std::exception& error) {
            std::unique_ptr<QMessageBox> box(zantera::MakeErrorBox(activeWindow(), zantera::ErrorText(error)));
            box->exec();
            return false;
        }
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    // The command line is read before the application object exists: --help
    // and a wrong folder answer without a display.
    zantera::PlayerSettings settings = zantera::PlayerSettings::Load();
    // The language the player chose, for every text of the program's own
    // from here on (--help and the command line's errors too).
    QLocale::setDefault(settings.Locale());
    zantera::GameOptions options;
    std::optional<zantera::ArchivedStory> archived;
    try {
        options = zantera::ParseGameOptions(argc, argv, std::getenv("ZANTERA_AUTHOR"));
        if (options.help) {
            std::fputs(zantera::GameUsage().toLocal8Bit().constData(), stdout);
            return 0;
        }
        if (options.version) {
            std::printf("zantera %s\n", ZANTERA_VERSION);
            return 0;
        }
        archived = zantera::EnterGameFolder(options);
        if (options.scale) {
            settings.scale = *options.scale;
            settings.Save();
        }
    } catch (const zantera::CommandLineError& error) {
        const QString message = zantera::PlayerCommandLineText(error.message);
        std::fprintf(stderr, "zantera: %s\n%s", message.toLocal8Bit().constData(),
                     zantera::GameUsage().toLocal8Bit().constData());
        // Started from the desktop (a menu entry, a file manager), nobody
        // reads standard error: the player sees the error in a box.
        if (!isatty(STDERR_FILENO) && DisplayReachable()) {
            GameApplication app(argc, argv);
            zantera::InstallPlayerLanguage(app);
            std::unique_ptr<QMessageBox> box(zantera::MakeErrorBox(nullptr, message));
            box->exec();
        }
        return 2;
    }

    // A scale at which the window would not fit the screen is lowered to
    // the largest that fits, and that one is remembered.
    std::optional<double> scaleAsked;
    if (settings.scale > 1.0 && !settings.fullScreen) {
        if (const std::optional<QSize> available = zantera::AvailableScreenSizeAhead(argc, argv)) {
            const double fitting = zantera::FittingScale(settings.scale, zantera::NaturalWindowSize(), *available);
            if (fitting < settings.scale) {
                scaleAsked = settings.scale;
                settings.scale = fitting;
                settings.Save();
            }
        }
    }
    // The toolkit draws every element, its text and its pictures at the
    // scale: sharp text, and presses land where they do at size 1.
    if (settings.scale != 1.0) {
        const double outer =
            qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
        qputenv("QT_SCALE_FACTOR", QByteArray::number((outer > 0 ? outer : 1.0) * settings.scale));
    }
    // After the last change to the environment: fontconfig reads it.
    zantera::FindGothicFamiliesAhead();
    GameApplication app(argc, argv);
    zantera::InstallPlayerLanguage(app);
    GameApplication::setApplicationName(QString::fromUtf16(zantera::kGameTitle));
    try {
        // Declared before the window, so it outlives the window's players.
        std::optional<zantera::AudioOutput> audio;
        auto openAudio = [&audio]() -> zantera::AudioOutput& {
            if (!audio) audio.emplace(zantera::AudioOutput::Kind::Speakers);
            return *audio;
        };
        // Scenario, picture and sound files are found from the story's
        // folder, now the current directory; the progress file lies there too,
        // or in the player's data folder when the story's folder is read-only.
        const std::string storyFolder = QDir::currentPath().toStdString();
        const zantera::ProgressPlace progress =
            archived ? archived->progress : zantera::ProgressPlaceForStory(storyFolder);
        // The notices over the title, each for as long as the longest needs.
        QStringList notices;
        int noticeMilliseconds = zantera::NoticeOverlay::kShowMilliseconds;
        // The first time a story's progress goes to the data folder (its own
        // folder is read-only, or it is an archive), the player is told where.
        const QString progressFolder = QString::fromStdString(progress.directory);
        if (progress.directory != storyFolder && !settings.dataFoldersTold.contains(progressFolder)) {
            const QString notice =
                zantera::PlayerText(QT_TRANSLATE_NOOP("zantera", "This story's progress is kept in %1"))
                    .arg(progressFolder);
            std::fprintf(stderr, "zantera: %s\n", notice.toLocal8Bit().constData());
            notices << notice;
            noticeMilliseconds = kFirstStartHintMilliseconds;
            settings.dataFoldersTold << progressFolder;
            settings.Save();
        }
        zantera::TForm1 form(openAudio, progress);
        if (archived) form.SetStoryData(archived->id, archived->dataDirectory);
        form.SetPlayerSettings(settings, true);
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && zantera::ProgramPlacesWindows()) {
            form.move(zantera::PlaceOnScreen(form.frameGeometry().size(), screen->availableGeometry(),
                                             settings.windowPosition));
        }
        form.show();
        // The first start points to the key list (and, through it, to the
        // menu and the comforts).
        if (settings.firstStart) {
            notices.prepend(zantera::PlayerText(QT_TRANSLATE_NOOP("zantera", "F1: the list of keys")));
            noticeMilliseconds = kFirstStartHintMilliseconds;
            settings.Save();
        }
        if (scaleAsked) {
            const QString notice =
                zantera::PlayerText(
                    QT_TRANSLATE_NOOP("zantera", "Scale %1 does not fit the screen: the window is at %2"))
                    .arg(*scaleAsked)
                    .arg(settings.scale);
            std::fprintf(stderr, "zantera: %s\n", notice.toLocal8Bit().constData());
            notices << notice;
        }
        if (!notices.isEmpty()) form.Notify(notices.join(QLatin1Char('\n')), noticeMilliseconds);
        zantera::SetIconAfterFirstPaint(form);
        if (settings.fullScreen) form.SetFullScreen(true);
        form.SetAuthorMode(options.author);
        if (!options.loadSaves.empty()) {
            // Once the window is up: the question and the boxes open over it.
            const QString saves = QFile::decodeName(QByteArray::fromStdString(options.loadSaves));
            QTimer::singleShot(0, &form, [&form, saves] { form.LoadSavesFile(saves); });
        }
        if (options.startAt)
            form.StartAt(options.startAt->file, options.startAt->label, options.startFlags, options.startItems);
        return GameApplication::exec();
    } catch (const std::exception& error) {
        // An error that escapes the event loop ends the program, after the box.
        zantera::SetIconNow();
        std::unique_ptr<QMessageBox> box(zantera::MakeErrorBox(nullptr, zantera::ErrorText(error)));
        box->exec();
        return 1;
    }
}
