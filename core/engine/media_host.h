// The media half of the story's host: the pictures, the music and the
// effects. The story reaches it through its Host (engine/host.h), which
// extends it; one class plays it for the window and the native runner alike
// (media/story_media.h), so their hosts implement the story's half only.
#pragma once

#include <optional>
#include <string>

#include "progress/scene_pixels.h"

namespace zantera {

class MediaHost {
public:
    virtual ~MediaHost() = default;

    // ---- pictures. Loads throw on failure and leave what was shown before.
    virtual void LoadBackground(const std::string& fileName) = 0;
    virtual void CreateSheet() = 0;
    virtual void LoadSheet(const std::string& fileName) = 0;
    // Copies cell 0 to 8 of the sheet (three rows of three scene-sized
    // cells, base/game_sizes.h) to the scene picture, creating a blank one
    // when there is none.
    virtual void ShowSheetCell(int cell) = 0;
    // Numbers outside 0 to 23 draw nothing (the area is still repainted).
    virtual void ShowPortrait(int n) = 0;
    // The portrait area as at start-up: no picture.
    virtual void ClearPortrait() = 0;

    // ---- music and effects
    virtual bool MusicIsPlaying() = 0;
    virtual void StopMusic() = 0;
    // Closes what was open, opens the file; throws with the media layer's
    // text when the file cannot be opened.
    virtual void OpenMusic(const std::string& fileName) = 0;
    // A play request: from the start when the piece stands at its end.
    virtual void PlayMusic() = 0;
    // Starts an effect and returns at once; a missing or unplayable file is
    // silence, never an error.
    virtual void PlaySoundEffect(const std::string& fileName) = 0;

    // ---- snapshots: what only the host holds. A host without pictures
    // keeps none.
    // The scene picture as it stands (cells may have been copied onto it),
    // or nothing while the area holds no picture.
    virtual std::optional<ScenePixels> CaptureScene() { return std::nullopt; }
    // Puts a captured scene back; nothing empties the area.
    virtual void RestoreScene(const std::optional<ScenePixels>& /*scene*/) {}
};

}  // namespace zantera
