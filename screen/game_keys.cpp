/*
 * Turns a key press into one of the game's commands, and holds the written list of keys the player
 * reads. KeyCommandFor checks a few modifier chords first, then turns away any other chord that
 * still holds Ctrl or Alt, then maps plain keys. A key it does not know gives a KeyCommand whose
 * action is None. Each row of KeyList names, in English marked for translation, the keys behind
 * one or two actions.
 */
#include "screen/game_keys.h"

#include <QtGlobal>

namespace zantera {

KeyCommand KeyCommandFor(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad marks its keys; it changes nothing here.
    const Qt::KeyboardModifiers held = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    // Shift is dropped as well, so a shifted key counts as plain: Shift+Alt+Enter still toggles
    // full screen, and a plus typed with Shift still reaches VolumeUp.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && held == Qt::AltModifier) return {KeyAction::ToggleFullScreen};
    // Ctrl on its own is matched before the modifier check below, whatever modifiers its own event
    // carries, so holding it can drive skipping.
    if (key == Qt::Key_Control) return {KeyAction::SkipWhileHeld};
    // These chords need Ctrl alone once Shift and keypad are dropped; Ctrl+Alt+S falls through to
    // the check below and gives None.
    if (held == Qt::ControlModifier && key == Qt::Key_S) return {KeyAction::SaveSlots};
    if (held == Qt::ControlModifier && key == Qt::Key_L) return {KeyAction::LoadSlots};
    // This is returned in every mode, because this function does not look at author mode.
    if (key == Qt::Key_R && held == Qt::ControlModifier) return {KeyAction::Reload};
    if (held != Qt::NoModifier) return {};  // Ctrl and Alt belong to the menu and the desktop
    // Enter and Space share Advance, and each symbol pair covers one key both with and without its
    // shifted character.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return {KeyAction::Advance};
    case Qt::Key_F11: return {KeyAction::ToggleFullScreen};
    case Qt::Key_M: return {KeyAction::ToggleMute};
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return {KeyAction::VolumeDown};
    case Qt::Key_Plus:
    case Qt::Key_Equal: return {KeyAction::VolumeUp};
    case Qt::Key_F1: return {KeyAction::ShowKeys};
    case Qt::Key_F2: return {KeyAction::ShowSettings};
    case Qt::Key_F5: return {KeyAction::SaveSlots};
    case Qt::Key_F9: return {KeyAction::LoadSlots};
    case Qt::Key_F6: return {KeyAction::QuickSave};
    case Qt::Key_F7: return {KeyAction::QuickLoad};
    case Qt::Key_A: return {KeyAction::ToggleAuto};
    case Qt::Key_F12: return {KeyAction::Screenshot};
    case Qt::Key_PageUp: return {KeyAction::HistoryBack};
    case Qt::Key_PageDown: return {KeyAction::HistoryForward};
    case Qt::Key_Escape: return {KeyAction::HistoryLeave};
    case Qt::Key_Tab: return {KeyAction::ToggleSkip};
    default: break;
    }
    // Digits fall past the switch. row counts from the 1 key, so 1 gives row 0, 3 gives row 2 and
    // 0 gives row -1. digit keeps the face value from 0 to 9, so a row number from 10 up can be
    // typed as two digits.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return {KeyAction::PickRow, key - Qt::Key_1, key - Qt::Key_0};
    return {};
}

// The array is static, so the returned span stays valid for the whole run. The strings stay
// English here, and a row whose second action is None stands for one action only.
std::span<const KeyListRow> KeyList() {
    // The order the player reads them in: the story's keys, the window's,
    // then the comforts and the author's.
    static constexpr KeyListRow kRows[] = {
        {{KeyAction::Advance},
         QT_TRANSLATE_NOOP("zantera", "Enter, Space"),
         QT_TRANSLATE_NOOP("zantera", "go on after a message")},
        {{KeyAction::PickRow},
         QT_TRANSLATE_NOOP("zantera", "1 to 9 (two digits from 10)"),
         QT_TRANSLATE_NOOP("zantera", "pick that row of the command list or the item dialog")},
        {{KeyAction::ToggleFullScreen},
         QT_TRANSLATE_NOOP("zantera", "F11, Alt+Enter"),
         QT_TRANSLATE_NOOP("zantera", "full screen on and off")},
        {{KeyAction::ToggleMute}, QT_TRANSLATE_NOOP("zantera", "M"), QT_TRANSLATE_NOOP("zantera", "sound off and on")},
        {{KeyAction::VolumeDown, KeyAction::VolumeUp},
         QT_TRANSLATE_NOOP("zantera", "- and +"),
         QT_TRANSLATE_NOOP("zantera", "sound softer and louder")},
        {{KeyAction::SaveSlots},
         QT_TRANSLATE_NOOP("zantera", "F5, Ctrl+S"),
         QT_TRANSLATE_NOOP("zantera", "save into a slot")},
        {{KeyAction::LoadSlots},
         QT_TRANSLATE_NOOP("zantera", "F9, Ctrl+L"),
         QT_TRANSLATE_NOOP("zantera", "load a slot")},
        {{KeyAction::QuickSave, KeyAction::QuickLoad},
         QT_TRANSLATE_NOOP("zantera", "F6, F7"),
         QT_TRANSLATE_NOOP("zantera", "quick save and quick load")},
        {{KeyAction::HistoryBack, KeyAction::HistoryForward},
         QT_TRANSLATE_NOOP("zantera", "Page Up, Page Down, the mouse wheel"),
         QT_TRANSLATE_NOOP("zantera", "earlier messages")},
        {{KeyAction::HistoryLeave},
         QT_TRANSLATE_NOOP("zantera", "Escape"),
         QT_TRANSLATE_NOOP("zantera", "back to the game from the earlier messages")},
        {{KeyAction::SkipWhileHeld, KeyAction::ToggleSkip},
         QT_TRANSLATE_NOOP("zantera", "Ctrl (held), Tab"),
         QT_TRANSLATE_NOOP("zantera", "skip messages already read")},
        {{KeyAction::ToggleAuto},
         QT_TRANSLATE_NOOP("zantera", "A"),
         QT_TRANSLATE_NOOP("zantera", "auto mode on and off: messages go on by themselves")},
        {{KeyAction::Screenshot},
         QT_TRANSLATE_NOOP("zantera", "F12"),
         QT_TRANSLATE_NOOP("zantera", "a picture of the game into the pictures folder")},
        {{KeyAction::ShowSettings},
         QT_TRANSLATE_NOOP("zantera", "F2"),
         QT_TRANSLATE_NOOP("zantera", "the settings: volumes, text speed, skipping, the screen, the language")},
        {{KeyAction::ShowKeys}, QT_TRANSLATE_NOOP("zantera", "F1"), QT_TRANSLATE_NOOP("zantera", "this list")},
        {{KeyAction::Reload},
         QT_TRANSLATE_NOOP("zantera", "Ctrl+R (with --author)"),
         QT_TRANSLATE_NOOP("zantera", "the scenario file again, at the same line")},
    };
    return kRows;
}

}  // namespace zantera
