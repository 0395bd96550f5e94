// The zantera executable: the application, the one window, the event loop.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QMessageBox>
#include <exception>
#include <memory>
#include <optional>

#include "engine/host.h"
#include "resources/assets.h"
#include "screen/error_box.h"
#include "screen/form1.h"
#include "screen/media_player.h"

namespace {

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
    GameApplication app(argc, argv);
    GameApplication::setApplicationName(QString::fromUtf16(zantera::kGameTitle));
    QPixmap icon;
    icon.loadFromData(zantera::assets::IconPng(), "PNG");
    GameApplication::setWindowIcon(QIcon(icon));
    try {
        // Declared before the window, so it outlives the window's players.
        std::optional<zantera::AudioOutput> audio;
        auto openAudio = [&audio]() -> zantera::AudioOutput& {
            if (!audio) audio.emplace(zantera::AudioOutput::Kind::Speakers);
            return *audio;
        };
        // The progress file lies beside the executable, wherever the game is
        // started from; scenario, picture and sound files are found from the
        // current directory.
        zantera::TForm1 form(openAudio, QFile::encodeName(GameApplication::applicationDirPath()).toStdString());
        form.show();
        return GameApplication::exec();
    } catch (const std::exception& error) {
        // An error that escapes the event loop ends the program, after the box.
        std::unique_ptr<QMessageBox> box(zantera::MakeErrorBox(nullptr, zantera::ErrorText(error)));
        box->exec();
        return 1;
    }
}
