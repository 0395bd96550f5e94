// The one way the story reaches the outside world.
//
// The scenario core never draws, plays or asks anything itself: every effect a
// command has on the screen, the speakers or the player goes through this
// interface. The Qt window implements it for play; the headless runner and the
// tests implement it without a window. All text crossing it is scenario bytes
// (code page 932), exactly as the scenario file holds them.
//
// The window's elements named below (Label1, ListBox1, Timer2, MENU01, ...)
// are listed with their roles and files in docs/developing.md ("The window's
// elements").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress/scene_pixels.h"

namespace zantera {

// Thrown by a host from inside a modal wait (a staff-roll page, the item
// dialog, the end-of-game box) when the program is going away under it. It is
// not an error for the player: it only unwinds the step so the window can
// close cleanly. Deliberately not a std::exception.
struct StoryInterrupted {};

// Menu entries the story hides. Exit ("MENU12") is never hidden.
enum class MenuEntry { MENU01, N1, CONTI };

class Host {
public:
    virtual ~Host() = default;

    // ---- the pump, the pointer, the screens and the menu
    virtual void SetTimer2Enabled(bool on) = 0;
    // 0: the system's default arrow; 1: the ClickCursor.
    virtual void SetPointer(int number) = 0;
    // Loads the pointer "OSE01" and registers it as pointer number 1.
    virtual void RegisterClickCursor() = 0;
    virtual void HideTitlePicture() = 0;
    // @STR: the six game controls hidden, Label4 shown, black, to the front.
    virtual void ShowStaffRollScreen() = 0;
    // @STE: black, the six game controls shown, Label4 hidden and emptied,
    // MENU01 shown.
    virtual void ShowGameScreen() = 0;
    virtual void SetMenuEntryVisible(MenuEntry entry, bool visible) = 0;

    // ---- message text (Label1) and the command list (Label2, ListBox1)
    virtual void SetMessageText(const std::string& text) = 0;
    virtual void SetCommandTitle(const std::string& text, bool enabled) = 0;
    virtual void EnableCommandList(bool enabled) = 0;
    // Replaces every row of the command list.
    virtual void SetCommandRows(const std::vector<std::string>& rows) = 0;

    // ---- pictures (Image1, Sheet, Image2). Loads throw on failure and
    // leave what was shown before.
    virtual void LoadBackground(const std::string& fileName) = 0;
    virtual void CreateSheet() = 0;
    virtual void LoadSheet(const std::string& fileName) = 0;
    // Copies the 440 x 280 block at (x, y) of the sheet to the top left of
    // the scene picture, creating a blank 440 x 280 picture when there is none.
    virtual void CopySheetCell(int x, int y) = 0;
    // Numbers outside 0 to 23 draw nothing (the area is still repainted).
    virtual void ShowPortrait(int n) = 0;

    // ---- music (MediaPlayer1 and Timer1) and effects
    virtual bool MusicIsPlaying() = 0;
    virtual void StopMusic() = 0;
    // Closes what was open, opens the file; throws with the media layer's
    // text when the file cannot be opened.
    virtual void OpenMusic(const std::string& fileName) = 0;
    // A play request: from the start when the piece stands at its end.
    virtual void PlayMusic() = 0;
    virtual void SetTimer1Enabled(bool on) = 0;
    // Starts an effect and returns at once; a missing or unplayable file is
    // silence, never an error.
    virtual void PlaySoundEffect(const std::string& fileName) = 0;

    // ---- the staff roll (Label4) and the modal waits
    virtual void SetStaffRollText(const std::string& text) = 0;
    // Keeps the window's events going for at least the page time.
    virtual void WaitPage() = 0;
    // The end-of-game box: OK only, no icon; returns once it is closed.
    virtual void ShowFinishMessage(const std::string& caption, const std::string& text) = 0;
    // The item dialog: the rows to offer; the text of the row picked, or
    // nothing when the player closed the dialog without a pick.
    virtual std::optional<std::string> ChooseItem(const std::vector<std::string>& rows) = 0;

    // ---- notices for hosts that report what happened (the runner)
    virtual void ProgressSaved(const std::string& /*next*/) {}

    // ---- snapshots: what only the host holds, and the screens a loaded
    // snapshot may come back to. A host without pictures keeps none.
    // The scene picture as it stands (cells may have been copied onto it),
    // or nothing while the area holds no picture.
    virtual std::optional<ScenePixels> CaptureScene() { return std::nullopt; }
    // Puts a captured scene back; nothing empties the area.
    virtual void RestoreScene(const std::optional<ScenePixels>& /*scene*/) {}
    // The portrait area as at start-up: no picture.
    virtual void ClearPortrait() {}
    // The screen right after Start: the six game controls and Label4
    // hidden, black.
    virtual void ShowOpeningScreen() {}
};

}  // namespace zantera
