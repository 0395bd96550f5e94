// The window's other ways in and out for the player: the gamepad, whose
// buttons stand for the keys and presses the window already knows, and
// self-voicing, which reads aloud what the window shows.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>

#include "screen/access_key_label.h"
#include "screen/form1.h"
#include "screen/gamepad.h"
#include "screen/item_dialog.h"
#include "screen/list_box.h"
#include "screen/picture_view.h"
#include "screen/player_language.h"
#include "screen/self_voicing.h"
#include "screen/speech_dispatcher.h"

namespace zantera {

namespace {

// The gamepad is looked for a moment after the window is made: the title
// screen comes up first, and nobody presses a button within this time.
constexpr int kGamepadStartMilliseconds = 500;

// A key pressed and released on a widget, through the application's event
// filters as a key of the keyboard goes.
void SendKey(QWidget* to, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &release);
}

// A menu entry as said: no access-key mark, its key after a pause.
QString SpokenEntry(const QAction& action) {
    QString text = action.text();
    text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    text.replace(QLatin1Char('\t'), QStringLiteral(", "));
    const QString key = action.shortcut().toString(QKeySequence::NativeText);
    if (!key.isEmpty() && !text.contains(key)) text += QStringLiteral(", ") + key;
    return text;
}

QWidget* KeyTarget(QWidget* window) {
    QWidget* focus = window->focusWidget();
    return focus != nullptr ? focus : window;
}

}  // namespace

void TForm1::StartControls() {
    gamepad_ = new Gamepad([this](GamepadButton button) { GamepadPressed(button); }, this);
    gamepadStart_ = new QTimer(this);
    gamepadStart_->setSingleShot(true);
    gamepadStart_->setInterval(kGamepadStartMilliseconds);
    connect(gamepadStart_, &QTimer::timeout, this, [this] {
        if (settings_.gamepad) gamepad_->StartWhenPlugged();
    });
    voicing_ = std::make_unique<SelfVoicing>(OpenSpeechDispatcher, [this](const QString& problem) {
        Notify(PlayerText(QT_TRANSLATE_NOOP("zantera", "No speech: %1")).arg(problem));
    });
    ListBox1->SetHighlightHandler([this](int row) { voicing_->RowFocused(row, ListBox1->item(row)->text()); });
    // The game menu's entries as the highlight reaches them, and each box
    // the game shows (the keys, the end of the game, an error, a question)
    // once, as it takes the focus.
    connect(MENU01, &QMenu::hovered, this, [this](QAction* action) { voicing_->Say(SpokenEntry(*action)); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        auto* box = now != nullptr ? qobject_cast<QMessageBox*>(now->window()) : nullptr;
        if (box == nullptr || box == spokenBox_) return;
        spokenBox_ = box;
        voicing_->Say(box->text());
    });
}

void TForm1::ApplyAccessSettings() {
    voicing_->SetOn(settings_.selfVoicing);
    if (!settings_.gamepad) {
        gamepadStart_->stop();
        gamepad_->Stop();
    } else if (!gamepad_->Started() && !gamepadStart_->isActive()) {
        gamepadStart_->start();
    }
}

void TForm1::SetSpeechOutput(std::unique_ptr<SpeechOutput> output) { voicing_->SetOutput(std::move(output)); }

bool TForm1::SelfVoicingOn() const { return voicing_->On(); }

void TForm1::ToggleSelfVoicing() {
    settings_.selfVoicing = !settings_.selfVoicing;
    SettingsChanged();
    const QString said = settings_.selfVoicing ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Self-voicing on"))
                                               : PlayerText(QT_TRANSLATE_NOOP("zantera", "Self-voicing off"));
    voicing_->SetOn(settings_.selfVoicing);
    voicing_->Say(said);
    Notify(said);
}

void TForm1::ItemDialogShown(TForm2& dialog) {
    ListBox* rows = dialog.ListBox21;
    if (gamepadUsed_) rows->SetHighlightMode(true);
    rows->SetHighlightHandler([this, rows](int row) { voicing_->RowFocused(row, rows->item(row)->text()); });
    voicing_->Choice(dialog.Label21->text(), rows->Rows());
}

void TForm1::GamepadPressed(GamepadButton button) {
    // Only for the player at this game: a window of another program may
    // have the keyboard.
    QWidget* popup = QApplication::activePopupWidget();
    QDialog* dialog = ModalWaits::Innermost();
    if (popup == nullptr && QApplication::activeWindow() == nullptr) return;
    if (!gamepadUsed_) {
        // A pad has no number keys: its player moves a highlight and picks
        // it with A, in the command list and in the item dialog.
        gamepadUsed_ = true;
        ListBox1->SetHighlightMode(true);
        if (auto* form2 = dynamic_cast<TForm2*>(dialog)) form2->ListBox21->SetHighlightMode(true);
    }
    if (popup != nullptr || dialog != nullptr) {
        // A menu or a dialog is open: the pad is its keyboard.
        QWidget* to = popup != nullptr ? KeyTarget(popup) : KeyTarget(dialog);
        switch (button) {
        case GamepadButton::A: SendKey(to, Qt::Key_Return); break;
        case GamepadButton::B: SendKey(to, Qt::Key_Escape); break;
        case GamepadButton::Start:
            if (popup != nullptr) SendKey(to, Qt::Key_Escape);
            break;
        case GamepadButton::Up: SendKey(to, Qt::Key_Up); break;
        case GamepadButton::Down: SendKey(to, Qt::Key_Down); break;
        case GamepadButton::Left: SendKey(to, Qt::Key_Left); break;
        case GamepadButton::Right: SendKey(to, Qt::Key_Right); break;
        case GamepadButton::LeftShoulder:
        case GamepadButton::RightShoulder: break;
        }
        return;
    }
    QWidget* to = KeyTarget(this);
    switch (button) {
    case GamepadButton::A: SendKey(to, Qt::Key_Return); break;
    case GamepadButton::B:
        if (InHistory()) {
            SendKey(to, Qt::Key_Escape);
        } else {
            // As the right button on the scene: the message hidden, or back.
            Pressed(Image1->geometry().center(), Qt::RightButton);
        }
        break;
    case GamepadButton::Up: SendKey(to, Qt::Key_Up); break;
    case GamepadButton::Down: SendKey(to, Qt::Key_Down); break;
    case GamepadButton::Left: SendKey(to, Qt::Key_Left); break;
    case GamepadButton::Right: SendKey(to, Qt::Key_Right); break;
    case GamepadButton::LeftShoulder: SendKey(to, Qt::Key_PageUp); break;
    case GamepadButton::RightShoulder: SendKey(to, Qt::Key_Tab); break;
    case GamepadButton::Start: OpenGameMenu(); break;
    }
}

void TForm1::OpenGameMenu() {
    if (!MENU01->menuAction()->isVisible() || !MENU01->isEnabled()) return;
    if (menuBar()->isVisible()) {
        menuBar()->setActiveAction(MENU01->menuAction());
    } else {
        MENU01->popup(mapToGlobal(QPoint(0, 0)));  // full screen shows no menu bar
    }
    // The first entry highlighted, as when the menu is opened by its key.
    if (!MENU01->actions().isEmpty() && MENU01->activeAction() == nullptr) {
        for (QAction* action : MENU01->actions()) {
            if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
                MENU01->setActiveAction(action);
                break;
            }
        }
    }
}

}  // namespace zantera
