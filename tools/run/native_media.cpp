// The native runner's media: the media library's pictures and silent sound.
#include <QCoreApplication>

#include "media/built_in_portraits.h"
#include "media/media_player.h"
#include "media/picture_area.h"
#include "tools/run/runner_media.h"

namespace zantera::run {

namespace {

// Holds the application object for as long as the runner process exists.
class QtProcess final : public RunnerProcess {
public:
    // argc is taken by reference because QCoreApplication keeps it, so it must outlive this
    // object.
    QtProcess(int& argc, char** argv) : app_(argc, argv) {}

private:
    // Plugins for picture formats are found through the application object.
    QCoreApplication app_;
};

class NativeMedia final : public RunnerMedia {
public:
    // audio_ is declared before music_ and effects_, so it is built before they are given it;
    // reordering the fields would hand them an unbuilt output.
    NativeMedia()
        : audio_(AudioOutput::Kind::Silent), music_(audio_), effects_(audio_), pictures_(BuiltInPortraits()) {}

    // Returns the size of the whole loaded picture, read from the scene just set by
    // LoadBackground.
    Size LoadBackground(const std::string& fileName) override {
        pictures_.LoadBackground(fileName);
        const QImage* scene = pictures_.Scene();
        return {scene->width(), scene->height()};
    }
    void CreateSheet() override { pictures_.CreateSheet(); }
    void LoadSheet(const std::string& fileName) override { pictures_.LoadSheet(fileName); }
    void ShowSheetCell(int cell) override { pictures_.ShowSheetCell(cell); }
    void ShowPortrait(int n) override { pictures_.ShowPortrait(n); }
    std::optional<ScenePixels> CaptureScene() const override { return pictures_.CaptureScene(); }
    void RestoreScene(const std::optional<ScenePixels>& scene) override { pictures_.RestoreScene(scene); }
    void ClearPortrait() override { pictures_.ClearPortrait(); }

    // The music and effect calls forward to players on the silent output, so files are still
    // opened and checked.
    bool MusicIsPlaying() override { return music_.IsPlaying(); }
    void StopMusic() override { music_.Stop(); }
    void OpenMusic(const std::string& fileName) override { music_.Open(fileName); }
    void PlayMusic() override { music_.Play(); }
    bool PlayEffect(const std::string& fileName) override { return effects_.Play(fileName); }

private:
    AudioOutput audio_;
    MediaPlayer music_;
    EffectPlayer effects_;
    PictureArea pictures_;
};

}  // namespace

// Each runner build defines these two factories; this one backs them with Qt.
std::unique_ptr<RunnerProcess> StartRunnerProcess(int& argc, char** argv) {
    return std::make_unique<QtProcess>(argc, argv);
}

std::unique_ptr<RunnerMedia> MakeRunnerMedia() { return std::make_unique<NativeMedia>(); }

}  // namespace zantera::run
