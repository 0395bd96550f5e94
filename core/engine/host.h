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
#include <string>
#include <vector>

#include "engine/media_host.h"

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

// The story's half of the host: its screens, its text, the music's loop and
// the notices; the pictures, the music and the effects are the media half
// it extends (engine/media_host.h). The half is a virtual base, so one class
// can play the media (media/story_media.h) and another the rest, and a
// window derives from both.
class Host : public virtual MediaHost {
public:
    ~Host() override = default;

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

    // ---- the music's loop; the music itself is the media half's
    // Whether the music loops: while it does, the host makes a play request
    // about once a second whenever the music is not playing.
    virtual void LoopMusic(bool on) = 0;

    // ---- notices for hosts that report what happened (the runner)
    virtual void ProgressSaved(const std::string& /*next*/) {}
    // The message about to be set was cut to what the story keeps of one
    // (see ShowMessageText); `fullBytes`: the size of the whole text.
    virtual void MessageTextCut(std::uint64_t /*fullBytes*/) {}
};

}  // namespace zantera
