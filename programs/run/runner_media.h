// What the headless runner shows and plays, behind one interface: the native
// runner decodes with the media library (Qt's image readers, SDL's mixer);
// the browser build's runner, under node, has neither and reads the files
// itself (wasm/node_media.cpp).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "progress/scene_pixels.h"

namespace zantera::run {

class RunnerMedia {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    virtual ~RunnerMedia() = default;

    // Pictures, as the Host's calls of the same names; the loads throw
    // ScenarioError and leave what was shown before.
    virtual Size LoadBackground(const std::string& fileName) = 0;
    virtual void CreateSheet() = 0;
    virtual void LoadSheet(const std::string& fileName) = 0;
    virtual void ShowSheetCell(int cell) = 0;
    virtual void ShowPortrait(int n) = 0;
    virtual std::optional<ScenePixels> CaptureScene() const = 0;
    virtual void RestoreScene(const std::optional<ScenePixels>& scene) = 0;
    virtual void ClearPortrait() = 0;

    // Music and effects, silent, with the checks and the timing of play.
    virtual bool MusicIsPlaying() = 0;
    virtual void StopMusic() = 0;
    virtual void OpenMusic(const std::string& fileName) = 0;
    // A play request; whether it reached a piece (none before the first
    // piece was opened).
    virtual bool PlayMusic() = 0;
    // Whether the effect plays: false for a missing or unplayable file.
    virtual bool PlayEffect(const std::string& fileName) = 0;
};

// Whatever the process needs set up before the options are read, kept
// until the run ends.
class RunnerProcess {
public:
    virtual ~RunnerProcess() = default;
};
std::unique_ptr<RunnerProcess> StartRunnerProcess(int& argc, char** argv);

// The media of this build, made once the options have been read.
std::unique_ptr<RunnerMedia> MakeRunnerMedia();

}  // namespace zantera::run
