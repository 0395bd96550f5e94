// The keys the player may use besides the mouse. None of them is a story's:
// a key either stands for a press the player could make (advancing a message,
// picking a row) or changes only how the game is shown or heard. One more is
// the author's: Ctrl+R reloads the scenario file, in author mode only.
#pragma once

#include <Qt>

#include <array>
#include <span>

namespace zantera {

enum class KeyAction {
    None,
    Advance,           // Enter, keypad Enter, Space: a left press on the scene picture
    PickRow,           // 0 to 9: a digit of a row's number in the command list
    ToggleFullScreen,  // F11, Alt+Enter
    ToggleMute,        // M
    VolumeDown,        // minus
    VolumeUp,          // plus
    ShowKeys,          // F1
    SaveSlots,         // F5, Ctrl+S: the slot list, to save
    LoadSlots,         // F9, Ctrl+L: the slot list, to load
    HistoryBack,       // Page Up (and the wheel up): an earlier message
    HistoryForward,    // Page Down (and the wheel down): a later one, then the game
    HistoryLeave,      // Escape: back to the game from the history
    SkipWhileHeld,     // Ctrl, while held: skip messages
    ToggleSkip,        // Tab: skip messages until a choice, a dialog or an unread message
    Reload,            // Ctrl+R, in author mode: the scenario file again, in place
    QuickSave,         // F6: a snapshot into the quick slot
    QuickLoad,         // F7: the quick slot back
    ToggleAuto,        // A: auto mode, messages go on by themselves
    Screenshot,        // F12: a picture of the game area into the pictures folder
    ShowSettings,      // F2: the settings dialog
    ReturnToTitle,     // no key (the game menu's entry): back to the title, after asking
};

struct KeyCommand {
    KeyAction action = KeyAction::None;
    int row = -1;    // PickRow: the row the digit alone stands for, from 0 (-1 for 0)
    int digit = -1;  // PickRow: 0 to 9
};

KeyCommand KeyCommandFor(int key, Qt::KeyboardModifiers modifiers);

// One row of the key list the player reads (F1 and --help): keys and what
// they do, in English, for PlayerText to give in the player's language. It
// is the one written list of the keys: every action above has a row (the
// keys tests check it), and the manual page and the player's manual are
// checked against --help (ctest -L docs).
struct KeyListRow {
    std::array<KeyAction, 2> actions;  // the second None when the row has one
    const char* keys;
    const char* what;
};

std::span<const KeyListRow> KeyList();

}  // namespace zantera
