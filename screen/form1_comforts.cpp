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
#include "screen/list_box.h"
#include "screen/picture_view.h"
#include "screen/player_language.h"
#include "screen/scaled_view.h"
#include "screen/shown_text.h"
#include "screen/slot_list.h"

namespace zantera {

// ---- the player's comforts

void TForm1::SetPlayerSettings(const PlayerSettings& settings, bool remember) {
    settings_ = settings;
    rememberSettings_ = remember;
    ApplySoundLevel();
}

void TForm1::SettingsChanged() {
    if (rememberSettings_) settings_.Save();
}

void TForm1::ApplySoundLevel() {
    if (AudioOpen()) openAudio_().SetLevel(settings_.Level());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        skip_.Release();
    } else if (event->type() == QEvent::WindowDeactivate && watched == this) {
        skip_.Release();  // a release the window will never hear
    } else if (event->type() == QEvent::Wheel) {
        // The wheel looks back through the messages, except over the command
        // list, which scrolls its rows.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && widget != ListBox1 && !ListBox1->isAncestorOf(widget)) {
            const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (dy != 0) KeyPressed({dy > 0 ? KeyAction::HistoryBack : KeyAction::HistoryForward});
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && skip_.Held() && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Control) {
        skip_.Release();  // Ctrl was held for a combination, not to skip
    }
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            const KeyCommand command = KeyCommandFor(key->key(), key->modifiers());
            // Held down, a key stands for one press, not a stream of them.
            const bool press = command.action == KeyAction::Advance || command.action == KeyAction::PickRow ||
                               command.action == KeyAction::Reload;
            if (command.action != KeyAction::None && !(press && key->isAutoRepeat())) {
                KeyPressed(command);
                return true;
            }
            if (command.action != KeyAction::None) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::KeyPressed(KeyCommand command) {
    switch (command.action) {
    case KeyAction::None: return false;
    case KeyAction::Advance: {
        // Only at a click wait, and only where a press on the scene
        // picture would reach the story: never over the title or a page.
        if (!story_.State().Scenario || story_.State().ClickReceived != 0 || waits_.Waiting()) return false;
        if (history_.Browsing()) {
            LeaveHistory();  // back to the game first, as a press does
            return true;
        }
        const QPoint scene = Image1->geometry().center();
        if (RouteAt(scene) == PressRoute::None) return false;
        Pressed(scene, Qt::LeftButton);
        return true;
    }
    case KeyAction::PickRow: {
        if (!story_.State().Scenario || story_.State().ChoiceMade != 0 || waits_.Waiting()) return false;
        if (!ListBox1->isVisibleTo(client_) || !ListBox1->isEnabled()) return false;
        if (command.row < 0 || command.row >= ListBox1->count()) return false;
        LeaveHistory();
        // As a click on the row: the list's own selection runs the pick.
        ListBox1->setCurrentRow(command.row);
        return true;
    }
    case KeyAction::ToggleFullScreen:
        SetFullScreen(!FullScreen());
        settings_.fullScreen = FullScreen();
        SettingsChanged();
        return true;
    case KeyAction::ToggleMute: settings_.muted = !settings_.muted; break;
    case KeyAction::VolumeDown:
        settings_.volume = std::max(0, settings_.volume - PlayerSettings::kVolumeStep);
        settings_.muted = false;
        break;
    case KeyAction::VolumeUp:
        settings_.volume = std::min(100, settings_.volume + PlayerSettings::kVolumeStep);
        settings_.muted = false;
        break;
    case KeyAction::ShowKeys:
        QMetaObject::invokeMethod(
            this, [this] { ShowKeysBox(); }, Qt::QueuedConnection);
        return true;
    case KeyAction::SaveSlots:
    case KeyAction::LoadSlots: {
        const bool saving = command.action == KeyAction::SaveSlots;
        if (waits_.Waiting() || waits_.Closing()) return false;
        if (saving && !story_.AtPlayerWait()) return false;
        LeaveHistory();
        QMetaObject::invokeMethod(
            this, [this, saving] { ShowSlotList(saving); }, Qt::QueuedConnection);
        return true;
    }
    case KeyAction::HistoryBack: return HistoryStep(true);
    case KeyAction::HistoryForward: return HistoryStep(false);
    case KeyAction::HistoryLeave:
        if (!history_.Browsing()) return false;
        LeaveHistory();
        return true;
    case KeyAction::SkipWhileHeld: skip_.Hold(); return true;
    case KeyAction::ToggleSkip: skip_.Toggle(); return true;
    case KeyAction::Reload:
        if (!authorMode_) return false;
        ReloadScenario();
        return true;
    }
    ApplySoundLevel();
    SettingsChanged();
    return true;
}

void TForm1::SetFullScreen(bool on) {
    if (on == FullScreen()) return;
    if (on) {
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
        QWidget* content = view_->Release();
        delete view_;
        view_ = nullptr;
        setCentralWidget(content);
        content->show();
        showNormal();
        setFixedSize(kClientWidth, kClientHeight + menuBar()->height());
    }
}

void TForm1::ShowKeysBox() {
    if (waits_.Closing() || waits_.DialogOpen()) return;
    QStringList lines;
    for (const KeyListRow& row : KeyList()) lines << PlayerText(row.keys) + QStringLiteral(": ") + PlayerText(row.what);
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(kGameTitle), lines.join(QLatin1Char('\n')), QMessageBox::Ok,
                    this);
    box.setTextFormat(Qt::PlainText);
    waits_.Run(box);
}

bool TForm1::Skipping() const { return skip_.Skipping(); }

void TForm1::SkipStep() {
    if (!Skipping()) return;
    if (!story_.State().Scenario || waits_.Waiting() || history_.Browsing()) return;
    if (story_.State().ChoiceMade == 0) {
        skip_.EndToggled();  // every choice is the player's
        return;
    }
    if (story_.State().ClickReceived != 0) return;
    const QPoint scene = Image1->geometry().center();
    if (RouteAt(scene) == PressRoute::None) return;  // where no press reaches the story
    if (!settings_.skipUnread && !(read_ && read_->Contains(story_.ScenarioDigest(), story_.State().WaitLine))) {
        skip_.EndToggled();  // a message not read before stops skipping
        return;
    }
    Pressed(scene, Qt::LeftButton);
}

}  // namespace zantera
