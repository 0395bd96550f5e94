#include "screen/game_keys.h"

namespace zantera {

KeyCommand KeyCommandFor(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad marks its keys; it changes nothing here.
    const Qt::KeyboardModifiers held = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && held == Qt::AltModifier) return {KeyAction::ToggleFullScreen};
    if (key == Qt::Key_Control) return {KeyAction::SkipWhileHeld};
    if (held == Qt::ControlModifier && key == Qt::Key_S) return {KeyAction::SaveSlots};
    if (held == Qt::ControlModifier && key == Qt::Key_L) return {KeyAction::LoadSlots};
    if (key == Qt::Key_R && held == Qt::ControlModifier) return {KeyAction::Reload};
    if (held != Qt::NoModifier) return {};  // Ctrl and Alt belong to the menu and the desktop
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
    case Qt::Key_F5: return {KeyAction::SaveSlots};
    case Qt::Key_F9: return {KeyAction::LoadSlots};
    case Qt::Key_PageUp: return {KeyAction::HistoryBack};
    case Qt::Key_PageDown: return {KeyAction::HistoryForward};
    case Qt::Key_Escape: return {KeyAction::HistoryLeave};
    case Qt::Key_Tab: return {KeyAction::ToggleSkip};
    default: break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return {KeyAction::PickRow, key - Qt::Key_1, key - Qt::Key_0};
    return {};
}

}  // namespace zantera
