// The one way the story reaches the outside world, in the story's terms.
//
// The scenario core never draws, plays or asks anything itself: every effect a
// command has on the screen or the speakers goes through this interface, and
// what the story waits for (a click, a pick, a page of the staff roll, a
// dialog) is what a step returns (engine/story.h), answered by the host
// through the story's own calls. Timers, pointers, cursors and menu entries
// are the host's business: it derives them from the story's state. The Qt
// window implements it for play; the headless runner and the tests implement
// it without a window. All text crossing it is scenario bytes (code page
// 932), exactly as the scenario file holds them.
//
// The window's elements (Label1, ListBox1, Image1, ...) are listed with their
// roles and files in docs/developing.md ("The window's elements").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress/scene_pixels.h"

namespace zantera {

// What the story waits for before its next line runs.
enum class StoryWait : std::uint8_t {
    Nothing,     // a step runs the next line (or no game is running)
    Click,       // a press of the player: Story::MouseDown
    Pick,        // a row of the command list: Story::ListBox1Click
    Page,        // a page of the staff roll is on screen for its time: Story::PageShown
    ItemDialog,  // the item dialog offers Story::ItemRows(): Story::ItemChosen
    FinishBox,   // the end-of-game box: Story::FinishClosed
};

// A page or a dialog: a line holds the story there until the host answers.
inline bool HeldByLine(StoryWait wait) {
    return wait == StoryWait::Page || wait == StoryWait::ItemDialog || wait == StoryWait::FinishBox;
}

// Thrown by a host from inside a wait of its own (a dialog it runs) when the
// program is going away under it. It is not an error for the player: it only
// unwinds to the window so it can close cleanly. Deliberately not a
// std::exception.
struct StoryInterrupted {};

class Host {
public:
    virtual ~Host() = default;

    // ---- the screens
    // A game has begun (Start, Continue, a loaded snapshot): the title
    // picture goes, and with it Start and Continue; the game's menu hides
    // until the game screen shows.
    virtual void GameBegun() = 0;
    // The screen right after Start: the six game controls and the staff
    // roll hidden, black.
    virtual void ShowOpeningScreen() = 0;
    // Back to the title (Story::ReturnToTitle): the title picture over
    // everything, the six game controls and the staff roll hidden, the
    // game's menu with Start and Continue as at start-up.
    virtual void ShowTitleScreen() = 0;
    // @STE: the six game controls and the game's menu shown, the staff roll
    // hidden and emptied.
    virtual void ShowGameScreen() = 0;
    // @STR: the staff roll alone over black, the window to the front.
    virtual void ShowStaffRollScreen() = 0;

    // ---- text: the message, the command list and the staff roll
    virtual void SetMessageText(const std::string& text) = 0;
    virtual void SetCommandTitle(const std::string& text, bool enabled) = 0;
    virtual void EnableCommandList(bool enabled) = 0;
    // Replaces every row of the command list.
    virtual void SetCommandRows(const std::vector<std::string>& rows) = 0;
    virtual void SetStaffRollText(const std::string& text) = 0;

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
    // Whether the music loops: while it does, the host makes a play request
    // about once a second whenever the music is not playing.
    virtual void LoopMusic(bool on) = 0;
    // Starts an effect and returns at once; a missing or unplayable file is
    // silence, never an error.
    virtual void PlaySoundEffect(const std::string& fileName) = 0;

    // ---- notices for hosts that report what happened (the runner)
    virtual void ProgressSaved(const std::string& /*next*/) {}
    // The message about to be set was cut to what the story keeps of one
    // (see ShowMessageText); `fullBytes`: the size of the whole text.
    virtual void MessageTextCut(std::uint64_t /*fullBytes*/) {}

    // ---- snapshots: what only the host holds. A host without pictures
    // keeps none.
    // The scene picture as it stands (cells may have been copied onto it),
    // or nothing while the area holds no picture.
    virtual std::optional<ScenePixels> CaptureScene() { return std::nullopt; }
    // Puts a captured scene back; nothing empties the area.
    virtual void RestoreScene(const std::optional<ScenePixels>& /*scene*/) {}
};

}  // namespace zantera
