// Form1: the game's one window. It owns the story and everything the story
// shows or plays through, and passes the player's presses, picks and menu
// commands to the story. The story's rules live in the story; the window only
// draws, plays and waits.
#pragma once

#include <QCursor>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/story.h"
#include "media/media_player.h"
#include "media/picture_area.h"
#include "media/story_media.h"
#include "progress/progress_place.h"
#include "progress/read_messages.h"
#include "screen/author_state_panel.h"
#include "screen/auto_advance.h"
#include "screen/game_keys.h"
#include "screen/game_layout.h"
#include "screen/game_slots.h"
#include "screen/gamepad.h"
#include "screen/modal_waits.h"
#include "screen/notice_overlay.h"
#include "screen/player_settings.h"
#include "screen/row_number_keys.h"
#include "screen/self_voicing.h"
#include "screen/skip_control.h"

class QAction;
class QMenu;
class QTimer;

namespace zantera {

class AccessKeyLabel;
class ClientArea;
class GameMenu;
class ModeIndicator;
class HistoryView;
class NoticeOverlay;
class ListBox;
class PictureView;
class ScaledView;
class TextReveal;
class TForm2;

class TForm1 : public QMainWindow, public Host, public StoryMedia {
public:
    static constexpr int kClientWidth = layout::kClientWidth;
    static constexpr int kClientHeight = layout::kClientHeight;
    static constexpr int kPageMilliseconds = Story::kPageMilliseconds;

    // Opens the sound output, the first time it is asked; the window asks
    // only when the story first plays something.
    using AudioOpener = std::function<AudioOutput&()>;

    // progress: where the progress file lies (the story's folder, or the
    // player's data folder when the story's folder cannot be written).
    TForm1(AudioOpener openAudio, ProgressPlace progress);
    // One fixed folder for the progress file.
    TForm1(AudioOpener openAudio, std::string progressDirectory)
        : TForm1(std::move(openAudio), FixedProgressPlace(progressDirectory)) {}
    ~TForm1() override;

    Story& story() { return story_; }

    // ---- menu commands
    void N1Click();      // Start
    void CONTIClick();   // Continue
    void MENU12Click();  // Exit, after asking
    // The game menu's Return to title: asks, then ends the game and shows
    // the title screen (Story::ReturnToTitle). False when not asked (no
    // game, a dialog holds the story) or not confirmed. Asked during a
    // staff-roll page, the page ends at once and the title follows.
    bool AskReturnToTitle();

    // ---- the player's presses and picks
    void FormMouseDown(MouseButton button);
    void Label1MouseDown(MouseButton button);
    void Image1MouseDown(MouseButton button);
    void ListBox1Click();

    // ---- the timers
    void Timer1Timer();
    void Timer2Timer();
    // A page of the staff roll: its time passes with the window's events
    // going on; skipping cuts short a page seen before. Throws
    // StoryInterrupted when the window began closing.
    void WaitPage();

    // Which handler a press at a client-area point belongs to: the topmost
    // shown element there takes it; hidden and disabled ones let it through.
    enum class PressRoute { Form, Label1, Image1, None, ListBox1 };
    PressRoute RouteAt(QPoint clientPoint) const;

    // The client area (for the tests and the measurements).
    ClientArea* Client() const { return client_; }

    // ---- the player's comforts: keys, full screen and sound
    // Takes the player's settings; remember: save every change for the next
    // start (the game does, the tests do not).
    void SetPlayerSettings(const PlayerSettings& settings, bool remember);
    const PlayerSettings& Settings() const { return settings_; }
    // Does what the key stands for; false when it stands for nothing now.
    bool KeyPressed(KeyCommand command);
    void SetFullScreen(bool on);
    // F2, the menu's Settings: the settings dialog; OK applies and keeps
    // what it holds.
    void ShowSettings();
    // A short notice over the scene (screen/notice_overlay.h).
    void Notify(const QString& text, int milliseconds = NoticeOverlay::kShowMilliseconds);
    NoticeOverlay* Notice() const { return notice_; }
    bool FullScreen() const { return view_ != nullptr; }
    // The full-screen view, while full screen is on.
    ScaledView* View() const { return view_; }

    // ---- the gamepad and self-voicing (screen/form1_controls.cpp)
    // A button of a gamepad: the key or press it stands for, to the menu or
    // dialog open now or to the game. The first one turns the lists'
    // highlight on, as the arrows-and-Enter setting does.
    void GamepadPressed(GamepadButton button);
    Gamepad* Pad() const { return gamepad_; }
    // Self-voicing speaks through this from now on (the tests' recorder).
    void SetSpeechOutput(std::unique_ptr<SpeechOutput> output);
    bool SelfVoicingOn() const;

    // ---- the author's loop (screen/author_mode.cpp)
    // In author mode Ctrl+R reloads the running scenario file in place, and
    // the title bar shows the file and the line the story is at.
    void SetAuthorMode(bool on);
    bool AuthorMode() const { return authorMode_; }
    // Ctrl+R: the story's own reload; a file that no longer loads is shown
    // in the error box and the story goes on as it was. A story that an
    // error had stopped goes on from the line it stopped at. Nothing happens
    // during a staff-roll page or while a box or dialog is open, or before a
    // game.
    void ReloadScenario();
    // --start-at: a game begun at a file and a @TAG label, with the scene,
    // portrait, music and item table the lines before the label leave (as
    // the linter follows the story), then the flags (--flag) and items
    // (--item) given; a file, label, flag or item that is not there is
    // shown in the error box over the title screen. All are scenario bytes.
    void StartAt(const std::string& fileName, const std::string& label, const std::vector<std::string>& flags = {},
                 const std::vector<std::string>& items = {});
    bool ClickPointerShown() const { return clickPointerShown_; }
    static constexpr int kAuthorNoteMilliseconds = 4000;
    // The story stays on a line that is no command (it may end there on
    // purpose): the title says so, and in author mode a box (not modal)
    // names the file, the line and the reason, with Open in editor and
    // Reload. Closed (null once deleted) when the story moves on; never
    // made outside author mode.
    QMessageBox* StuckBox() const { return stuckBox_; }
    // In author mode, the state panel beside the window, following the
    // story after each step; null outside author mode.
    AuthorStatePanel* StatePanel() const { return statePanel_; }

    // ---- snapshots, the message history and skipping
    // The story's folder: its snapshot slots and the messages read in it
    // lie in its data folder (StoryDataDirectory). By default the current
    // folder when the window was made.
    void SetStoryFolder(const std::string& storyDirectory);
    // The same for a story known by its id and data folder (one played from
    // an archive).
    void SetStoryData(const std::string& storyId, const std::string& dataDirectory);
    const std::string& SlotFolder() const { return slots_.Folder(); }
    const GameSlots& Slots() const { return slots_; }
    // Saves a snapshot into slot 1 to 10 at a click or choice wait; loads
    // one (also from the title screen). Errors and warnings are shown in a
    // box; false when nothing was saved or loaded.
    bool SaveSlot(int slot);
    bool LoadSlot(int slot);
    // A saves file into the story's slots (GameSlots::LoadSavesFile); the
    // game's command line (--load-saves) and the slot screens' button.
    bool LoadSavesFile(const QString& path);
    bool InHistory() const;
    HistoryView* History() const { return historyView_; }
    // Skipping now: Ctrl held on its own for a moment (not as part of
    // Ctrl+S or Ctrl+L), or switched on by Tab.
    bool Skipping() const;
    static constexpr int kSkipHoldMilliseconds = SkipControl::kHoldMilliseconds;

    // ---- the elements, by the names the stories' authors know them by
    PictureView* Image1 = nullptr;
    AccessKeyLabel* Label1 = nullptr;
    AccessKeyLabel* Label2 = nullptr;
    AccessKeyLabel* Label3 = nullptr;
    PictureView* Image2 = nullptr;
    AccessKeyLabel* Label4 = nullptr;
    PictureView* Image3 = nullptr;
    ListBox* ListBox1 = nullptr;
    QMenu* MENU01 = nullptr;
    QAction* N1 = nullptr;
    QAction* CONTI = nullptr;
    QAction* MENU12 = nullptr;
    // The entries besides these during play (screen/game_menu.h).
    GameMenu* PlayMenu() const { return gameMenu_; }
    ModeIndicator* Modes() const { return modes_; }
    // The message appearing at the text speed (screen/text_reveal.h).
    TextReveal* Reveal() const { return reveal_; }
    bool AutoMode() const { return auto_.On(); }
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // ---- Host
    void GameBegun() override;
    void ShowStaffRollScreen() override;
    void ShowGameScreen() override;
    void SetMessageText(const std::string& text) override;
    void SetCommandTitle(const std::string& text, bool enabled) override;
    void EnableCommandList(bool enabled) override;
    void SetCommandRows(const std::vector<std::string>& rows) override;
    void LoopMusic(bool on) override;
    void SetStaffRollText(const std::string& text) override;
    void ShowOpeningScreen() override;
    void ShowTitleScreen() override;

protected:
    // ---- what the media half did, shown
    void BackgroundShown(const std::string& fileName, const QImage& scene) override;
    void CellShown(int cell, const QImage& scene) override;
    void PortraitShown(int n, const QImage* drawn) override;
    void PortraitCleared() override;
    void SceneRestored(const QImage* scene) override;

    // The close box ends the program at once, without the question; a wait
    // under way ends first.
    void closeEvent(QCloseEvent* event) override;
    // The player's keys, seen before the element with the focus takes them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pump: one story step with Timer2 off around it, the page or dialog
    // the line holds the story at answered here. An error that stops the
    // story leaves Timer2 off and is thrown with the file and the line.
    void Step();
    StepResult AnswerLineWait(StoryWait wait);
    // Timer2 on, a fresh period from now, unless the window is closing.
    void StartPump();
    // The click pointer while the story waits for a click (once a game has
    // begun), the system's arrow otherwise.
    void ShowClickPointer(bool on);
    void ShowFinishBox();
    std::optional<std::string> RunItemDialog(const std::vector<std::string>& rows);
    void BuildElements();
    void BuildMenu();
    void FormDestroy();
    void Pressed(QPoint clientPoint, Qt::MouseButton button);
    // Errors that escape a handler are shown in the error box once the
    // handler has returned.
    void ReportError(const std::exception& error);
    // In author mode a story's error that names a line of the file in play
    // ("FILE, line N: ...") gets Open in editor beside OK (author_mode.cpp).
    struct EditorPlace {
        std::string file;
        std::int32_t line = 0;  // from 0
    };
    void ShowErrorBox(const QString& text, const std::optional<EditorPlace>& place = std::nullopt);
    std::optional<EditorPlace> ErrorPlace(const std::exception& error) const;
    void ApplySoundLevel();
    void SettingsChanged();
    void ShowKeysBox();
    void ShowAuthorTitle();
    // After each pump step: whether the story is stuck, shown (author_mode.cpp).
    void ShowStoryPlace();
    void ShowStuckBox();
    // $VISUAL, $EDITOR or ZANTERA_EDITOR at the line (0-based) of a story's
    // file; a box says so when no editor starts.
    void OpenEditorAt(const std::string& fileName, std::int32_t line);
    // What a reload did, said in the title bar for a few seconds (it blocks
    // nothing, and the author's eyes are on the window after Ctrl+R).
    QString ReloadNote(const ReloadPlace& place) const;
    void ShowAuthorNote(const QString& note);
    template <typename Handler>
    void Guarded(Handler&& handler);
    void ShowSlotList(bool saving);
    // Page Up / Page Down: one message back or on; false when nothing changed.
    bool HistoryStep(bool back);
    void LeaveHistory();
    // Ends the game and shows the title, the window's modes off.
    void BackToTitle();
    // A press that reaches the story; a left press that ends a click wait
    // marks the message read.
    void StoryMouseDown(MouseButton button);
    // Before a pump step in auto mode: ends a click wait whose message has
    // been shown long enough.
    void AutoStep();
    // Before a pump step while skipping: ends a click wait as a press on
    // the scene would, where skipping may pass it.
    void SkipStep();
    // Tab's skipping ends, with a notice.
    void StopSkipping();
    // The gamepad and self-voicing made, and started as the settings say.
    void StartControls();
    void ApplyAccessSettings();
    void ToggleSelfVoicing();
    // The item dialog about to run: its rows read aloud, its highlight on
    // for a gamepad player.
    void ItemDialogShown(TForm2& dialog);
    // Start on the gamepad: the game menu open, its first entry highlighted.
    void OpenGameMenu();
    // The command list takes a pick now (a choice wait, nothing open).
    bool CommandListTakesPick() const;
    void PickCommandRow(int row);

    ClientArea* client_ = nullptr;
    NoticeOverlay* notice_ = nullptr;
    TextReveal* reveal_ = nullptr;
    HistoryView* historyView_ = nullptr;
    GameMenu* gameMenu_ = nullptr;
    ModeIndicator* modes_ = nullptr;
    AutoAdvance auto_;
    // The program's sound output; the media half opens it on first use.
    AudioOpener openAudio_;
    ModalWaits waits_{this};
    std::optional<QCursor> clickCursor_;
    bool clickPointerShown_ = false;
    PlayerSettings settings_;
    bool rememberSettings_ = false;
    ScaledView* view_ = nullptr;
    std::optional<ReadMessages> read_;
    // The message a right press emptied, until a second one brings it back.
    std::optional<QString> hiddenMessage_;
    // Return to title was chosen while a staff-roll page waited.
    bool titleAsked_ = false;
    SkipControl skip_;
    bool authorMode_ = false;
    // Where the story stuck, once told: the file, the line and its bytes (a
    // reload that leaves another text there tells again).
    struct StuckPlace {
        std::string file;
        std::int32_t line = 0;
        std::string text;
        bool operator==(const StuckPlace&) const = default;
    };
    std::optional<StuckPlace> stuckAt_;
    QPointer<QMessageBox> stuckBox_;
    QPointer<AuthorStatePanel> statePanel_;
    QString authorNote_;
    QTimer* authorNoteTimer_ = nullptr;
    // The rows show their numbers once the player has used the keyboard.
    bool keyboardUsed_ = false;
    RowNumberKeys commandNumberKeys_{this};
    Gamepad* gamepad_ = nullptr;
    QTimer* gamepadStart_ = nullptr;
    bool gamepadUsed_ = false;
    std::unique_ptr<SelfVoicing> voicing_;
    // The last box self-voicing read.
    QPointer<QMessageBox> spokenBox_;
    Story story_;
    GameSlots slots_;
};

}  // namespace zantera
