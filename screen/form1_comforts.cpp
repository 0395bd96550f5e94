// The window's comforts for the player: the keys, full screen, the sound
// level, the settings kept for the next start, and skipping read messages.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWheelEvent>
#include <initializer_list>

#include "progress/snapshot_file.h"
#include "resources/assets.h"
#include "screen/access_key_label.h"
#include "screen/client_area.h"
#include "screen/error_box.h"
#include "screen/form1.h"
#include "screen/history_view.h"
#include "screen/list_box.h"
#include "screen/mode_indicator.h"
#include "screen/notice_overlay.h"
#include "screen/picture_view.h"
#include "screen/player_language.h"
#include "screen/scaled_view.h"
#include "screen/screenshot.h"
#include "screen/settings_dialog.h"
#include "screen/shown_text.h"
#include "screen/text_reveal.h"

namespace zantera {

// ---- the player's comforts

void TForm1::SetPlayerSettings(const PlayerSettings& settings, bool remember) {
    // The settings are stored and then pushed to the command list's highlight, the three pictures'
    // smoothing and the sound level. Nothing is saved here; the remember flag only decides what
    // later calls to SettingsChanged do.
    settings_ = settings;
    rememberSettings_ = remember;
    ListBox1->SetHighlightMode(settings_.arrowsHighlight);
    for (PictureView* picture : {Image1, Image2, Image3}) picture->SetSmooth(settings_.smoothPictures);
    // This sets the levels only when the sound output is already open, so a window that has played
    // nothing never opens it here.
    ApplySoundLevel();
}

void TForm1::SettingsChanged() {
    // With remember false, as the tests pass it, every change lives only as long as the window.
    if (rememberSettings_) settings_.Save();
}

void TForm1::ApplySoundLevel() {
    // AudioOpen is checked first so that calling openAudio_ never becomes the first open; the
    // music level and the effect level are set together.
    if (AudioOpen()) openAudio_().SetLevels(settings_.Level(), settings_.EffectLevel());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Only a real release of Ctrl ends the held skip. Auto-repeat release events arrive while the
    // key is still down and would otherwise end it at once.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        skip_.Release();
    } else if (event->type() == QEvent::WindowDeactivate && watched == this) {
        skip_.Release();  // a release the window will never hear
    } else if (event->type() == QEvent::Wheel) {
        // The wheel looks back through the messages, except over the command
        // list, which scrolls its rows.
        auto* widget = qobject_cast<QWidget*>(watched);
        // The wheel counts only over widgets of this window that are neither the command list nor
        // inside it. The event is consumed even when dy is 0.
        if (widget && widget->window() == this && widget != ListBox1 && !ListBox1->isAncestorOf(widget)) {
            const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
            // A positive angle, such as 120 for one notch away from the player, steps back; a
            // negative one steps forward.
            if (dy != 0) KeyPressed({dy > 0 ? KeyAction::HistoryBack : KeyAction::HistoryForward});
            return true;
        }
    }
    // Any other key while Ctrl is held marks a combination such as Ctrl+S. Its press releases the
    // skip before the key itself is handled below.
    if (event->type() == QEvent::KeyPress && skip_.Held() && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Control) {
        skip_.Release();  // Ctrl was held for a combination, not to skip
    }
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The first key press in this window turns on the row numbers, and nothing here turns
            // them off again.
            if (!keyboardUsed_) {
                keyboardUsed_ = true;
                ListBox1->SetNumbered(true);
            }
            const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Home ||
                               key->key() == Qt::Key_End;
            // In the history, the arrows and Home or End scroll the history view and go no
            // further.
            if (arrow && InHistory()) {
                historyView_->ScrollKey(key->key());
                return true;
            }
            // The arrows move the list's highlight only with no modifier other than the keypad
            // one. Shift+Up, for example, falls through to KeyCommandFor.
            if (arrow && settings_.arrowsHighlight && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                CommandListTakesPick()) {
                ListBox1->MoveHighlight(key->key());
                return true;
            }
            const KeyCommand command = KeyCommandFor(key->key(), key->modifiers());
            // Held down, a key stands for one press, not a stream of them.
            const bool press = command.action == KeyAction::Advance || command.action == KeyAction::PickRow ||
                               command.action == KeyAction::Reload;
            // Auto-repeats of Advance, PickRow and Reload are swallowed by the next return without
            // acting. Other commands, such as the volume keys, act on every repeat.
            if (command.action != KeyAction::None && !(press && key->isAutoRepeat())) {
                KeyPressed(command);
                return true;
            }
            // A key that maps to a command is consumed even when it did nothing, so the focused
            // widget never sees it.
            if (command.action != KeyAction::None) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::KeyPressed(KeyCommand command) {
    switch (command.action) {
    case KeyAction::None: return false;
    // Advance tries, in order: finishing a typed row number, picking the highlighted row, and
    // finally a click on the scene.
    case KeyAction::Advance: {
        // Enter ends a row's number typed so far, or picks the highlighted
        // row, at a choice.
        if (commandNumberKeys_.Commit()) return true;
        if (settings_.arrowsHighlight && CommandListTakesPick() && ListBox1->HighlightedRow() >= 0) {
            PickCommandRow(ListBox1->HighlightedRow());
            return true;
        }
        // Only at a click wait, and only where a press on the scene
        // picture would reach the story: never over the title or a page.
        if (!story_.State().Scenario || story_.State().ClickReceived != 0 || waits_.Waiting()) return false;
        if (InHistory()) {
            LeaveHistory();  // back to the game first, as a press does
            return true;
        }
        // Enter is turned into a left press at the centre of Image1. RouteAt returning None means
        // no handler would take a press there.
        const QPoint scene = Image1->geometry().center();
        if (RouteAt(scene) == PressRoute::None) return false;
        Pressed(scene, Qt::LeftButton);
        return true;
    }
    case KeyAction::PickRow:
        if (!CommandListTakesPick()) return false;
        // Digit gets the digit and the row count, and calls back with the row once the number is
        // complete.
        return commandNumberKeys_.Digit(command.digit, ListBox1->count(), [this](int row) { PickCommandRow(row); });
    case KeyAction::ToggleFullScreen:
        // The stored setting follows the state SetFullScreen actually reached, and is then saved.
        SetFullScreen(!FullScreen());
        settings_.fullScreen = FullScreen();
        SettingsChanged();
        return true;
    // Mute and the two volume keys break out of the switch to the shared tail below; every other
    // case returns.
    case KeyAction::ToggleMute: settings_.muted = !settings_.muted; break;
    case KeyAction::VolumeDown:
        // The keys turn music and effects down and up together.
        settings_.volume = std::max(0, settings_.volume - PlayerSettings::kVolumeStep);
        settings_.effectVolume = std::max(0, settings_.effectVolume - PlayerSettings::kVolumeStep);
        settings_.muted = false;
        break;
    case KeyAction::VolumeUp:
        settings_.volume = std::min(100, settings_.volume + PlayerSettings::kVolumeStep);
        settings_.effectVolume = std::min(100, settings_.effectVolume + PlayerSettings::kVolumeStep);
        settings_.muted = false;
        break;
    case KeyAction::ShowKeys:
        // These calls are queued so that the box or dialog opens after the event filter has
        // returned, not inside the key's handling.
        QMetaObject::invokeMethod(
            this, [this] { ShowKeysBox(); }, Qt::QueuedConnection);
        return true;
    case KeyAction::ShowSettings:
        QMetaObject::invokeMethod(
            this, [this] { ShowSettings(); }, Qt::QueuedConnection);
        return true;
    case KeyAction::ReturnToTitle:
        if (!story_.State().Scenario) return false;
        QMetaObject::invokeMethod(
            this, [this] { AskReturnToTitle(); }, Qt::QueuedConnection);
        return true;
    case KeyAction::SaveSlots:
    case KeyAction::LoadSlots: {
        const bool saving = command.action == KeyAction::SaveSlots;
        // Slot lists are refused while a modal wait is open or the window is closing, and saving
        // also needs a player wait. The history is left before the list is queued.
        if (waits_.Waiting() || waits_.Closing()) return false;
        if (saving && !story_.AtPlayerWait()) return false;
        LeaveHistory();
        QMetaObject::invokeMethod(
            this, [this, saving] { ShowSlotList(saving); }, Qt::QueuedConnection);
        return true;
    }
    case KeyAction::QuickSave:
    case KeyAction::QuickLoad: {
        const bool saving = command.action == KeyAction::QuickSave;
        if (waits_.Waiting() || waits_.Closing() || (saving && !story_.AtPlayerWait())) return false;
        QMetaObject::invokeMethod(
            this,
            [this, saving] {
                // Everything is checked again when the queued call runs, since a wait, a close or
                // a story step may have begun since the key.
                if (waits_.Waiting() || waits_.Closing() || story_.InStep()) return;
                if (saving) {
                    if (story_.AtPlayerWait()) SaveSlot(kQuickSlot);
                } else if (!slots_.Present(kQuickSlot)) {
                    Notify(PlayerText(QT_TRANSLATE_NOOP("zantera", "No quick save yet")));
                } else {
                    LoadSlot(kQuickSlot);
                }
            },
            Qt::QueuedConnection);
        return true;
    }
    case KeyAction::HistoryBack: return HistoryStep(true);
    case KeyAction::HistoryForward: return HistoryStep(false);
    case KeyAction::HistoryLeave:
        if (!InHistory()) return false;
        LeaveHistory();
        return true;
    // Hold only starts the Ctrl hold; SkipControl decides when it counts as skipping.
    case KeyAction::SkipWhileHeld: skip_.Hold(); return true;
    case KeyAction::ToggleSkip:
        // Tab turns its skipping off through StopSkipping, which gives the notice; Ctrl-held
        // skipping is not touched here.
        if (skip_.Toggled()) {
            StopSkipping();
        } else {
            skip_.Toggle();
            Notify(PlayerText(QT_TRANSLATE_NOOP("zantera", "Skipping on")));
        }
        return true;
    case KeyAction::ToggleAuto:
        if (!story_.State().Scenario) return false;
        // Auto mode needs a running game; the mode indicator is refreshed with both auto and skip
        // states.
        auto_.SetOn(!auto_.On());
        Notify(auto_.On() ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Auto mode on"))
                          : PlayerText(QT_TRANSLATE_NOOP("zantera", "Auto mode off")));
        modes_->Set(auto_.On(), Skipping());
        return true;
    case KeyAction::Screenshot: {
        // The picture is of the game alone: the notice of the last one is
        // not in the next.
        notice_->hide();
        const ScreenshotResult shot = TakeScreenshot(*client_);
        Notify(shot.saved
                   ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Screenshot saved: %1")).arg(shot.path)
                   : PlayerText(QT_TRANSLATE_NOOP("zantera", "No screenshot (%1): %2")).arg(shot.path, shot.error));
        return true;
    }
    case KeyAction::Reload:
        // Reload means nothing outside author mode, so the key is reported as unused.
        if (!authorMode_) return false;
        ReloadScenario();
        return true;
    }
    // This tail is reached only by the mute and volume keys. It applies the levels, saves, and
    // shows the music volume, such as "Volume 60%".
    ApplySoundLevel();
    SettingsChanged();
    Notify(settings_.muted ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Sound off"))
                           : PlayerText(QT_TRANSLATE_NOOP("zantera", "Volume %1%")).arg(settings_.volume));
    return true;
}

void TForm1::Notify(const QString& text, int milliseconds) { notice_->Notify(text, milliseconds); }

void TForm1::SetFullScreen(bool on) {
    // Asking for the state already in place does nothing, so no second view is made and no missing
    // one is deleted.
    if (on == FullScreen()) return;
    if (on) {
        // The client area is taken out of the window and handed to the scaled view. The size
        // limits are lifted because the fixed size set on leaving would keep the window small.
        takeCentralWidget();
        view_ = new ScaledView(client_, this);
        setCentralWidget(view_);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showFullScreen();
        // Without a window manager nothing else makes the window fill the
        // screen; with one, this is what it does anyway.
        if (QScreen* where = screen()) setGeometry(where->geometry());
        view_->setFocus();
    } else {
        takeCentralWidget();
        // The content is taken back out of the view before the view is deleted, then put back as
        // the central widget.
        QWidget* content = view_->Release();
        delete view_;
        view_ = nullptr;
        setCentralWidget(content);
        content->show();
        showNormal();
        // The windowed size is fixed to the client area plus the menu bar's height.
        setFixedSize(kClientWidth, kClientHeight + menuBar()->height());
    }
}

void TForm1::ShowKeysBox() {
    // The box is not opened while closing or while a dialog is open; waits_.Run shows it modally.
    if (waits_.Closing() || waits_.DialogOpen()) return;
    QStringList lines;
    for (const KeyListRow& row : KeyList()) lines << PlayerText(row.keys) + QStringLiteral(": ") + PlayerText(row.what);
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(kGameTitle), lines.join(QLatin1Char('\n')), QMessageBox::Ok,
                    this);
    // Plain text keeps key names and descriptions from being read as markup.
    box.setTextFormat(Qt::PlainText);
    waits_.Run(box);
}

void TForm1::ShowSettings() {
    if (waits_.Closing() || waits_.DialogOpen()) return;
    SettingsDialog dialog(this, settings_);
    // A cancelled dialog, or a close that began while it was open, changes nothing.
    if (waits_.Run(dialog) != QDialog::Accepted || waits_.Closing()) return;
    const PlayerSettings edited = dialog.Edited();
    // Full screen is applied first, then the rest with the current remember flag, then everything
    // is saved once.
    SetFullScreen(edited.fullScreen);
    SetPlayerSettings(edited, rememberSettings_);
    SettingsChanged();
}

bool TForm1::Skipping() const { return skip_.Skipping(); }

bool TForm1::CommandListTakesPick() const {
    // The list takes a pick only at a choice wait (ChoiceMade 0) in a running game, with no modal
    // wait open and the list shown within the client area and enabled.
    return story_.State().Scenario && story_.State().ChoiceMade == 0 && !waits_.Waiting() &&
           ListBox1->isVisibleTo(client_) && ListBox1->isEnabled();
}

void TForm1::PickCommandRow(int row) {
    // Rows outside 0..count-1 and picks at the wrong moment are ignored.
    if (!CommandListTakesPick() || row < 0 || row >= ListBox1->count()) return;
    LeaveHistory();
    // As a click on the row: the list's own selection runs the pick.
    ListBox1->setCurrentRow(row);
}

void TForm1::StopSkipping() {
    // Only Tab's skipping ends here; Ctrl-held skipping ends when the key is released.
    if (!skip_.Toggled()) return;
    skip_.EndToggled();
    Notify(PlayerText(QT_TRANSLATE_NOOP("zantera", "Skipping off")));
}

void TForm1::SkipStep() {
    if (!Skipping()) return;
    // Skipping passes nothing over the title, during a modal wait or while the history is shown.
    if (!story_.State().Scenario || waits_.Waiting() || InHistory()) return;
    if (story_.State().ChoiceMade == 0) {
        StopSkipping();  // every choice is the player's
        return;
    }
    // A nonzero ClickReceived means the story is not waiting for a click, so nothing is pressed
    // yet.
    if (story_.State().ClickReceived != 0) return;
    const QPoint scene = Image1->geometry().center();
    if (RouteAt(scene) == PressRoute::None) return;  // where no press reaches the story
    // With skipUnread off, a message counts as read only when read_ exists and holds the scenario
    // digest with the wait line. If read_ is absent, every message counts as unread.
    if (!settings_.skipUnread && !(read_ && read_->Contains(story_.ScenarioDigest(), story_.State().WaitLine))) {
        StopSkipping();  // a message not read before stops skipping
        return;
    }
    // The message is shown in full before the press that ends its wait.
    reveal_->Finish();
    Pressed(scene, Qt::LeftButton);
}

}  // namespace zantera
