// The native runner's media: the media half the window plays with
// (media/story_media.h), on a silent output.
#include <QCoreApplication>

#include "media/media_player.h"
#include "media/story_media.h"
#include "programs/run/runner_media.h"

namespace zantera::run {

namespace {

class QtProcess final : public RunnerProcess {
public:
    QtProcess(int& argc, char** argv) : app_(argc, argv) {}

private:
    // Plugins for picture formats are found through the application object.
    QCoreApplication app_;
};

// The media half alone, noting whether a play request reached a piece: the
// rest of the host is the runner's (programs/run/headless_host.h).
class MediaHalf final : public StoryMedia {
public:
    explicit MediaHalf(AudioOutput& audio) : StoryMedia([&audio]() -> AudioOutput& { return audio; }) {}

    bool musicPlayed = false;
    bool effectPlayed = false;

private:
    void MusicPlayed(const std::string&) override { musicPlayed = true; }
    void EffectPlayed(const std::string&) override { effectPlayed = true; }
};

class NativeMedia final : public RunnerMedia {
public:
    NativeMedia() : audio_(AudioOutput::Kind::Silent), half_(audio_) {}

    Size LoadBackground(const std::string& fileName) override {
        half_.LoadBackground(fileName);
        const QImage* scene = half_.Pictures().Scene();
        return {scene->width(), scene->height()};
    }
    void CreateSheet() override { half_.CreateSheet(); }
    void LoadSheet(const std::string& fileName) override { half_.LoadSheet(fileName); }
    void ShowSheetCell(int cell) override { half_.ShowSheetCell(cell); }
    void ShowPortrait(int n) override { half_.ShowPortrait(n); }
    std::optional<ScenePixels> CaptureScene() const override { return half_.CaptureScene(); }
    void RestoreScene(const std::optional<ScenePixels>& scene) override { half_.RestoreScene(scene); }
    void ClearPortrait() override { half_.ClearPortrait(); }

    bool MusicIsPlaying() override { return half_.MusicIsPlaying(); }
    void StopMusic() override { half_.StopMusic(); }
    void OpenMusic(const std::string& fileName) override { half_.OpenMusic(fileName); }
    bool PlayMusic() override {
        half_.musicPlayed = false;
        half_.PlayMusic();
        return half_.musicPlayed;
    }
    bool PlayEffect(const std::string& fileName) override {
        half_.effectPlayed = false;
        half_.PlaySoundEffect(fileName);
        return half_.effectPlayed;
    }

private:
    AudioOutput audio_;
    mutable MediaHalf half_;
};

}  // namespace

std::unique_ptr<RunnerProcess> StartRunnerProcess(int& argc, char** argv) {
    return std::make_unique<QtProcess>(argc, argv);
}

std::unique_ptr<RunnerMedia> MakeRunnerMedia() { return std::make_unique<NativeMedia>(); }

}  // namespace zantera::run
