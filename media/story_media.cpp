/*
 * Carries each picture and sound request of the story to a PictureArea or to two players, then
 * tells the deriving class through its hooks. The area is built, with the built-in portraits, by
 * the first call that needs it. Both players share the one AudioOutput that the opener gives on
 * the first OpenMusic or PlaySoundEffect.
 */
#include "media/story_media.h"

#include <utility>

#include "media/built_in_portraits.h"

namespace zantera {

StoryMedia::StoryMedia(AudioOpener openAudio) : openAudio_(std::move(openAudio)) {}

StoryMedia::~StoryMedia() = default;

PictureArea& StoryMedia::Pictures() {
    if (!pictures_) pictures_.emplace(BuiltInPortraits());
    return *pictures_;
}

void StoryMedia::LoadBackground(const std::string& fileName) {
    Pictures().LoadBackground(fileName);
    BackgroundShown(fileName, *Pictures().Scene());
}

void StoryMedia::CreateSheet() { Pictures().CreateSheet(); }

void StoryMedia::LoadSheet(const std::string& fileName) {
    Pictures().LoadSheet(fileName);
    SheetLoaded(fileName);
}

void StoryMedia::ShowSheetCell(int cell) {
    Pictures().ShowSheetCell(cell);
    CellShown(cell, *Pictures().Scene());
}

void StoryMedia::ShowPortrait(int n) {
    const bool drew = Pictures().ShowPortrait(n);
    PortraitShown(n, drew ? Pictures().Portrait() : nullptr);
}

void StoryMedia::ClearPortrait() {
    // Clearing does not create the area, but the hook still fires.
    if (pictures_) pictures_->ClearPortrait();
    PortraitCleared();
}

std::optional<ScenePixels> StoryMedia::CaptureScene() {
    // Capturing does not create the area, so before any picture there is no scene to return.
    if (!pictures_) return std::nullopt;
    return pictures_->CaptureScene();
}

void StoryMedia::RestoreScene(const std::optional<ScenePixels>& scene) {
    Pictures().RestoreScene(scene);
    SceneRestored(Pictures().Scene());
}

void StoryMedia::OpenAudio() {
    // Both players are made together, so music_ alone shows whether the output is open.
    if (music_) return;
    AudioOutput& output = openAudio_();
    music_ = std::make_unique<MediaPlayer>(output);
    effects_ = std::make_unique<EffectPlayer>(output);
}

bool StoryMedia::MusicIsPlaying() { return music_ && music_->IsPlaying(); }

void StoryMedia::StopMusic() {
    if (music_) music_->Stop();
}

void StoryMedia::OpenMusic(const std::string& fileName) {
    OpenAudio();
    music_->Open(fileName);
    musicFile_ = fileName;
}

void StoryMedia::PlayMusic() {
    if (!music_) return;
    music_->Play();
    MusicPlayed(musicFile_);
}

void StoryMedia::PlaySoundEffect(const std::string& fileName) {
    OpenAudio();
    // The hook fires only when Play reports success.
    if (effects_->Play(fileName)) EffectPlayed(fileName);
}

}  // namespace zantera
