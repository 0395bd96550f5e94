// The media half of a story's host (engine/media_host.h): the pictures, the
// music and the effects, played the one way the window and the headless
// runner both play them.
//
// The window derives from it and from Host, whose media half this is; the
// runner plays through it alone. What the media half did reaches the class
// deriving from it through the hooks below,
// where the window repaints and the runner reports. The picture area and the
// sound output are made on first use: neither is needed before a game
// begins, and leaving them out of start-up puts the title on screen sooner.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/media_host.h"
#include "media/media_player.h"
#include "media/picture_area.h"

namespace zantera {

class StoryMedia : public virtual MediaHost {
public:
    // Opens the sound output, the first time a piece or an effect needs it.
    using AudioOpener = std::function<AudioOutput&()>;
    explicit StoryMedia(AudioOpener openAudio);
    ~StoryMedia() override;

    // ---- pictures
    void LoadBackground(const std::string& fileName) override;
    void CreateSheet() override;
    void LoadSheet(const std::string& fileName) override;
    void ShowSheetCell(int cell) override;
    void ShowPortrait(int n) override;
    void ClearPortrait() override;
    std::optional<ScenePixels> CaptureScene() override;
    void RestoreScene(const std::optional<ScenePixels>& scene) override;

    // ---- music and effects. Before the first piece is opened nothing
    // plays, and there is nothing to stop or to play again.
    bool MusicIsPlaying() override;
    void StopMusic() override;
    void OpenMusic(const std::string& fileName) override;
    void PlayMusic() override;
    void PlaySoundEffect(const std::string& fileName) override;

    PictureArea& Pictures();
    // Whether the sound output has been opened.
    bool AudioOpen() const { return music_ != nullptr; }

protected:
    // What the media half did, for the host to show or report. The scene is
    // the area's scene picture afterwards.
    virtual void BackgroundShown(const std::string& /*fileName*/, const QImage& /*scene*/) {}
    virtual void SheetLoaded(const std::string& /*fileName*/) {}
    virtual void CellShown(int /*cell*/, const QImage& /*scene*/) {}
    // drawn: the portrait, or null when n named none (the area keeps what it
    // had and is still repainted).
    virtual void PortraitShown(int /*n*/, const QImage* /*drawn*/) {}
    virtual void PortraitCleared() {}
    // scene: null when the area holds no picture now.
    virtual void SceneRestored(const QImage* /*scene*/) {}
    // A play request reached the open piece.
    virtual void MusicPlayed(const std::string& /*fileName*/) {}
    virtual void EffectPlayed(const std::string& /*fileName*/) {}

private:
    void OpenAudio();

    AudioOpener openAudio_;
    std::optional<PictureArea> pictures_;
    std::unique_ptr<MediaPlayer> music_;
    std::unique_ptr<EffectPlayer> effects_;
    std::string musicFile_;
};

}  // namespace zantera
