#include "screen/form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "base/cp932.h"
#include "base/scenario_error.h"
#include "engine/game_texts.h"
#include "progress/snapshot_file.h"
#include "resources/assets.h"
#include "screen/access_key_label.h"
#include "screen/client_area.h"
#include "screen/error_box.h"
#include "screen/game_layout.h"
#include "screen/game_menu.h"
#include "screen/history_view.h"
#include "screen/item_dialog.h"
#include "screen/list_box.h"
#include "screen/mode_indicator.h"
#include "screen/notice_overlay.h"
#include "screen/picture_view.h"
#include "screen/player_language.h"
#include "screen/scaled_view.h"
#include "screen/screenshot.h"
#include "screen/shown_text.h"
#include "screen/slot_list.h"
#include "screen/window_placement.h"

namespace zantera {

namespace {

constexpr int kPumpMilliseconds = 50;
constexpr int kMusicLoopMilliseconds = 1000;
const QColor kNavy(0, 0, 128);

QString Shown(const std::string& bytes) { return QString::fromStdString(Cp932ToUtf8(bytes)); }

std::optional<MouseButton> ToMouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

AccessKeyLabel* MakeLabel(QWidget* parent, QRect geometry, QFont font, QColor colour, std::optional<QColor> background,
                          Qt::AlignmentFlag horizontal, AccessKeyLabel::Vertical vertical, bool wrap) {
    auto* label = new AccessKeyLabel(parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->SetTextColour(colour);
    label->SetBackground(background);
    label->SetAlignment(horizontal, vertical);
    label->SetWordWrap(wrap);
    return label;
}

}  // namespace

TForm1::TForm1(AudioOpener openAudio, ProgressPlace progress)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint),
      StoryMedia([this]() -> AudioOutput& {
          // The level the player chose, before the first sound is made.
          AudioOutput& output = openAudio_();
          output.SetLevel(settings_.Level());
          return output;
      }),
      openAudio_(std::move(openAudio)),
      story_(*this, std::move(progress)) {
    setWindowTitle(QString::fromUtf16(kGameTitle));
    setFont(layout::FormFont());
    BuildElements();
    BuildMenu();
    // The client area keeps its size whatever the menu bar shows: the bar
    // keeps the height it has with its entry, even once the entry is hidden.
    menuBar()->setFixedHeight(menuBar()->sizeHint().height());
    setFixedSize(kClientWidth, kClientHeight + menuBar()->height());
    move(192, 108);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kMusicLoopMilliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setInterval(kPumpMilliseconds);
    // The next step comes 50 ms after the previous one ended; a coarse timer
    // could stretch that by a few milliseconds.
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    Timer2->start();
    SetStoryFolder(QDir::currentPath().toStdString());
    qApp->installEventFilter(this);
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::BuildElements() {
    client_ = new ClientArea(this);
    client_->setFixedSize(kClientWidth, kClientHeight);
    client_->SetPressHandler([this](QPoint p, Qt::MouseButton b) { Pressed(p, b); });
    setCentralWidget(client_);

    // From the bottom to the top: a later element lies over an earlier one.
    Image1 = new PictureView(client_);
    Image1->setGeometry(layout::kImage1);
    Label1 = MakeLabel(client_, layout::kLabel1, layout::MessageFont(),
                       QGuiApplication::palette().color(QPalette::WindowText), QColor(Qt::white), Qt::AlignLeft,
                       AccessKeyLabel::Vertical::Top, true);
    Label2 = MakeLabel(client_, layout::kLabel2, layout::TitleFont(), kNavy, QColor(Qt::white), Qt::AlignHCenter,
                       AccessKeyLabel::Vertical::Centre, false);
    Label3 = MakeLabel(client_, layout::kLabel3, layout::Label3Font(), Qt::white, std::nullopt, Qt::AlignHCenter,
                       AccessKeyLabel::Vertical::Top, false);
    Image2 = new PictureView(client_);
    Image2->setGeometry(layout::kImage2);
    Label4 = MakeLabel(client_, layout::kLabel4, layout::StaffRollFont(), Qt::white, QColor(Qt::black),
                       Qt::AlignHCenter, AccessKeyLabel::Vertical::Centre, true);
    Image3 = new PictureView(client_);
    Image3->setGeometry(layout::kImage3);
    Image3->SetImage(DecodeBitmap(assets::TitlePictureBmp(), "the built-in title picture"));
    ListBox1 = new ListBox(layout::kCommandRowHeight, client_);
    ListBox1->setGeometry(layout::kListBox1);
    ListBox1->setFont(layout::CommandRowFont());
    ListBox1->SetSelectionHandler([this](int) { ListBox1Click(); });

    // Presses on the pictures and labels reach the client area, which routes
    // them by the elements' order (RouteAt); the list takes its own.
    for (QWidget* element : std::initializer_list<QWidget*>{Image1, Label1, Label2, Label3, Image2, Label4, Image3}) {
        element->setAttribute(Qt::WA_TransparentForMouseEvents);
        element->hide();
    }
    ListBox1->hide();
    Image3->show();
    historyView_ = new HistoryView(client_, [this](int portrait) { return Pictures().PortraitPicture(portrait); });
    historyView_->SetLeaveHandler([this] { LeaveHistory(); });
    modes_ = new ModeIndicator(client_);
    notice_ = new NoticeOverlay(client_);  // over every element
}

void TForm1::BuildMenu() {
    MENU01 = menuBar()->addMenu(QStringLiteral("ゲーム(&G)"));
    N1 = MENU01->addAction(QStringLiteral("スタート(&S)"));
    CONTI = MENU01->addAction(QStringLiteral("続きから"));
    MENU12 = MENU01->addAction(QStringLiteral("終了(&X)"));
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(CONTI, &QAction::triggered, this, [this] { CONTIClick(); });
    connect(MENU12, &QAction::triggered, this, [this] { MENU12Click(); });
    gameMenu_ = new GameMenu(
        MENU01, MENU12, [this](KeyAction action) { KeyPressed({action}); },
        [this] { return story_.State().Scenario.has_value(); },
        [this](KeyAction action) { return action == KeyAction::ToggleAuto ? auto_.On() : Skipping(); });
}

void TForm1::FormDestroy() {
    Timer1->stop();
    Timer2->stop();
    ShowClickPointer(false);
}

template <typename Handler>
void TForm1::Guarded(Handler&& handler) {
    try {
        handler();
    } catch (const StoryInterrupted&) {
        // The window is closing under a wait: nothing to tell the player.
    } catch (const std::exception& error) {
        ReportError(error);
    }
}

void TForm1::ReportError(const std::exception& error) {
    const QString text = ErrorText(error);
    QMetaObject::invokeMethod(
        this, [this, text] { ShowErrorBox(text); }, Qt::QueuedConnection);
}

void TForm1::ShowErrorBox(const QString& text) {
    if (waits_.Closing()) return;
    std::unique_ptr<QMessageBox> box(MakeErrorBox(this, text));
    waits_.Run(*box);
}

// ---- menu commands

void TForm1::N1Click() {
    Guarded([this] { story_.BeginGame(std::string(kFirstScenario)); });
}

void TForm1::CONTIClick() {
    Guarded([this] { story_.ContinueGame(); });
}

void TForm1::MENU12Click() {
    QMessageBox question(QMessageBox::NoIcon, QStringLiteral("ゲームの終了"),
                         QStringLiteral("ゲームを終了してもよろしいですか？"), QMessageBox::Yes | QMessageBox::No,
                         this);
    question.setDefaultButton(QMessageBox::Yes);
    if (waits_.Run(question) == QMessageBox::Yes && !waits_.Closing()) close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    waits_.BeginClosing();
    if (!FullScreen() && ProgramPlacesWindows()) {
        settings_.windowPosition = pos();
        SettingsChanged();
    }
    Timer1->stop();
    Timer2->stop();
    StopMusic();
    event->accept();
}

// ---- the player's comforts

void TForm1::SetPlayerSettings(const PlayerSettings& settings, bool remember) {
    settings_ = settings;
    rememberSettings_ = remember;
    ListBox1->SetHighlightMode(settings_.arrowsHighlight);
    for (PictureView* picture : {Image1, Image2, Image3}) picture->SetSmooth(settings_.smoothPictures);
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
        skipHeld_ = false;
    } else if (event->type() == QEvent::WindowDeactivate && watched == this) {
        skipHeld_ = false;  // a release the window will never hear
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
    if (event->type() == QEvent::KeyPress && skipHeld_ && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Control) {
        skipHeld_ = false;  // Ctrl was held for a combination, not to skip
    }
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!keyboardUsed_) {
                keyboardUsed_ = true;
                ListBox1->SetNumbered(true);
            }
            const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Home ||
                               key->key() == Qt::Key_End;
            if (arrow && InHistory()) {
                historyView_->ScrollKey(key->key());
                return true;
            }
            if (arrow && settings_.arrowsHighlight && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                CommandListTakesPick()) {
                ListBox1->MoveHighlight(key->key());
                return true;
            }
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
        const QPoint scene = Image1->geometry().center();
        if (RouteAt(scene) == PressRoute::None) return false;
        Pressed(scene, Qt::LeftButton);
        return true;
    }
    case KeyAction::PickRow:
        if (!CommandListTakesPick()) return false;
        return commandNumberKeys_.Digit(command.digit, ListBox1->count(), [this](int row) { PickCommandRow(row); });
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
    case KeyAction::QuickSave:
    case KeyAction::QuickLoad: {
        const bool saving = command.action == KeyAction::QuickSave;
        if (waits_.Waiting() || waits_.Closing() || (saving && !story_.AtPlayerWait())) return false;
        QMetaObject::invokeMethod(
            this,
            [this, saving] {
                if (waits_.Waiting() || waits_.Closing() || story_.InStep()) return;
                if (saving) {
                    if (story_.AtPlayerWait()) SaveSlot(kQuickSlot);
                } else if (!PeekSlot(slotFolder_, kQuickSlot).present) {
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
    case KeyAction::SkipWhileHeld:
        if (!skipHeld_) skipHeldFor_.start();
        skipHeld_ = true;
        return true;
    case KeyAction::ToggleSkip:
        if (skipToggled_) {
            StopSkipping();
        } else {
            skipToggled_ = true;
            Notify(PlayerText(QT_TRANSLATE_NOOP("zantera", "Skipping on")));
        }
        return true;
    case KeyAction::ToggleAuto:
        if (!story_.State().Scenario) return false;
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
        if (!authorMode_) return false;
        ReloadScenario();
        return true;
    }
    ApplySoundLevel();
    SettingsChanged();
    Notify(settings_.muted ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Sound off"))
                           : PlayerText(QT_TRANSLATE_NOOP("zantera", "Volume %1%")).arg(settings_.volume));
    return true;
}

void TForm1::Notify(const QString& text, int milliseconds) { notice_->Notify(text, milliseconds); }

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

// ---- presses and picks

TForm1::PressRoute TForm1::RouteAt(QPoint clientPoint) const {
    const std::pair<const QWidget*, PressRoute> topToBottom[] = {
        {ListBox1, PressRoute::ListBox1}, {Image3, PressRoute::None},   {Label4, PressRoute::None},
        {Image2, PressRoute::Image1},     {Label3, PressRoute::Image1}, {Label2, PressRoute::Label1},
        {Label1, PressRoute::Label1},     {Image1, PressRoute::Image1},
    };
    for (const auto& [element, route] : topToBottom) {
        if (element->isVisibleTo(client_) && element->isEnabled() && element->geometry().contains(clientPoint)) {
            return route;
        }
    }
    return PressRoute::Form;
}

void TForm1::Pressed(QPoint clientPoint, Qt::MouseButton qtButton) {
    const std::optional<MouseButton> button = ToMouseButton(qtButton);
    if (!button) return;
    const PressRoute route = RouteAt(clientPoint);
    if (InHistory() && route != PressRoute::None && route != PressRoute::ListBox1) {
        LeaveHistory();  // the press only returns to the game
        return;
    }
    switch (route) {
    case PressRoute::Form: FormMouseDown(*button); break;
    case PressRoute::Label1: Label1MouseDown(*button); break;
    case PressRoute::Image1: Image1MouseDown(*button); break;
    case PressRoute::None:
    case PressRoute::ListBox1: break;
    }
}

void TForm1::FormMouseDown(MouseButton button) { StoryMouseDown(button); }

void TForm1::Label1MouseDown(MouseButton button) { StoryMouseDown(button); }

void TForm1::Image1MouseDown(MouseButton button) { StoryMouseDown(button); }

void TForm1::StoryMouseDown(MouseButton button) {
    // A right press empties the message area at a click wait; a second one
    // brings the message back, the wait unchanged.
    const bool clickWait = story_.State().Scenario && story_.State().ClickReceived == 0;
    if (button == MouseButton::Right && clickWait && hiddenMessage_) {
        Label1->setText(*hiddenMessage_);
        hiddenMessage_.reset();
        return;
    }
    const QString shownBefore = Label1->text();
    const bool passes = button == MouseButton::Left && story_.State().Scenario && story_.State().ClickReceived == 0;
    const std::uint64_t digest = passes ? story_.ScenarioDigest() : 0;
    const std::int32_t line = story_.State().WaitLine;
    Guarded([&] { story_.MouseDown(button); });
    if (passes && read_) read_->Mark(digest, line);
    if (button == MouseButton::Right && clickWait && !shownBefore.isEmpty() && Label1->text().isEmpty()) {
        hiddenMessage_ = shownBefore;
    }
}

void TForm1::ListBox1Click() {
    LeaveHistory();
    const int row = ListBox1->SelectedRow();
    Guarded([&] { story_.ListBox1Click(row); });
}

// ---- timers

// The music loop: a play request whenever the music is not playing.
void TForm1::Timer1Timer() {
    Guarded([this] {
        if (!MusicIsPlaying()) PlayMusic();
    });
}

void TForm1::Timer2Timer() {
    if (skipToggled_ || skipHeld_) SkipStep();
    AutoStep();
    // An error leaves Timer2 off: the story stops, the window goes on.
    Guarded([this] { Step(); });
    if (authorMode_) ShowAuthorTitle();
    modes_->Set(auto_.On(), Skipping());
}

void TForm1::AutoStep() {
    if (!auto_.On()) return;
    const QPoint scene = Image1->geometry().center();
    const bool clickWait = story_.State().Scenario && story_.State().ClickReceived == 0 && !waits_.Waiting() &&
                           !InHistory() && !hiddenMessage_ && RouteAt(scene) != PressRoute::None;
    if (auto_.Due(clickWait, story_.State().WaitLine, Label1->text(), settings_.autoDelayMilliseconds)) {
        Pressed(scene, Qt::LeftButton);
    }
}

void TForm1::Step() {
    Timer2->stop();
    const bool stoppedBefore = story_.NextStep() == StepKind::Stopped;
    if (story_.NextStep() == StepKind::RanLine) ShowClickPointer(false);
    StepResult result = story_.Step();
    while (result.kind == StepKind::Waits && HeldByLine(result.wait)) result = AnswerLineWait(result.wait);
    if (story_.Waits() == StoryWait::Click) ShowClickPointer(true);
    if (result.kind == StepKind::Stopped) {
        // Timer2 stays off: the story stops, the window goes on.
        if (!stoppedBefore) throw ScenarioError(*result.error);
        return;
    }
    StartPump();
}

void TForm1::StartPump() {
    if (!waits_.Closing()) Timer2->start();
}

StepResult TForm1::AnswerLineWait(StoryWait wait) {
    switch (wait) {
    case StoryWait::Page:
        // The window's events go on meanwhile; closing ends the wait with
        // StoryInterrupted, leaving the page unanswered.
        WaitPage();
        return story_.PageShown();
    case StoryWait::FinishBox:
        ShowFinishBox();
        story_.FinishClosed();
        break;
    case StoryWait::ItemDialog: story_.ItemChosen(RunItemDialog(story_.ItemRows())); break;
    case StoryWait::Nothing:
    case StoryWait::Click:
    case StoryWait::Pick: break;
    }
    return {StepKind::RanLine, StoryWait::Nothing, story_.State().CurrentLine, nullptr};
}

bool TForm1::Skipping() const {
    return skipToggled_ || (skipHeld_ && skipHeldFor_.isValid() && skipHeldFor_.elapsed() >= kSkipHoldMilliseconds);
}

bool TForm1::CommandListTakesPick() const {
    return story_.State().Scenario && story_.State().ChoiceMade == 0 && !waits_.Waiting() &&
           ListBox1->isVisibleTo(client_) && ListBox1->isEnabled();
}

void TForm1::PickCommandRow(int row) {
    if (!CommandListTakesPick() || row < 0 || row >= ListBox1->count()) return;
    LeaveHistory();
    // As a click on the row: the list's own selection runs the pick.
    ListBox1->setCurrentRow(row);
}

void TForm1::StopSkipping() {
    if (!skipToggled_) return;
    skipToggled_ = false;
    Notify(PlayerText(QT_TRANSLATE_NOOP("zantera", "Skipping off")));
}

void TForm1::SkipStep() {
    if (!Skipping()) return;
    if (!story_.State().Scenario || waits_.Waiting() || InHistory()) return;
    if (story_.State().ChoiceMade == 0) {
        StopSkipping();  // every choice is the player's
        return;
    }
    if (story_.State().ClickReceived != 0) return;
    const QPoint scene = Image1->geometry().center();
    if (RouteAt(scene) == PressRoute::None) return;  // where no press reaches the story
    if (!settings_.skipUnread && !(read_ && read_->Contains(story_.ScenarioDigest(), story_.State().WaitLine))) {
        StopSkipping();  // a message not read before stops skipping
        return;
    }
    Pressed(scene, Qt::LeftButton);
}

// ---- snapshots and the message history

void TForm1::SetStoryFolder(const std::string& storyDirectory) {
    storyId_ = StoryId(storyDirectory);
    slotFolder_ = StoryDataDirectory(storyDirectory);
    read_.emplace(slotFolder_);
}

void TForm1::ShowSlotList(bool saving) {
    if (waits_.Closing() || waits_.DialogOpen()) return;
    if (saving && !story_.AtPlayerWait()) return;
    std::vector<SlotSummary> summaries;
    for (int slot = 1; slot <= kSlotCount; ++slot) summaries.push_back(PeekSlot(slotFolder_, slot));
    SlotList list(this, saving ? SlotList::Purpose::Save : SlotList::Purpose::Load, summaries);
    // The story holds still while the list is open.
    const bool pumping = Timer2->isActive();
    Timer2->stop();
    waits_.Run(list);
    if (waits_.Closing()) return;
    if (pumping) Timer2->start();
    if (!list.Picked()) return;
    if (saving) {
        SaveSlot(*list.Picked());
    } else {
        LoadSlot(*list.Picked());
    }
}

bool TForm1::SaveSlot(int slot) {
    LeaveHistory();
    try {
        Snapshot snapshot = story_.CaptureSnapshot();
        snapshot.storyId = storyId_;
        snapshot.savedAt = QDateTime::currentSecsSinceEpoch();
        WriteSlot(slotFolder_, slot, snapshot);
        Notify(slot == kQuickSlot ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Quick saved"))
                                  : PlayerText(QT_TRANSLATE_NOOP("zantera", "Saved in slot %1")).arg(slot));
        return true;
    } catch (const std::exception& error) {
        ShowErrorBox(ErrorText(error));
        return false;
    }
}

bool TForm1::LoadSlot(int slot) {
    LeaveHistory();
    skipToggled_ = false;
    std::vector<std::string> warnings;
    try {
        // Read and checked whole first: a refused file changes nothing.
        const Snapshot snapshot = ReadSlot(slotFolder_, slot, storyId_);
        warnings = story_.RestoreSnapshot(snapshot);
        // The game's menu and the pointer as the snapshot left them.
        MENU01->menuAction()->setVisible(story_.Shown().menuShown);
        ShowClickPointer(story_.Waits() == StoryWait::Click);
    } catch (const StoryInterrupted&) {
        return false;
    } catch (const std::exception& error) {
        ShowErrorBox(ErrorText(error));
        return false;
    }
    for (const std::string& warning : warnings) {
        if (waits_.Closing()) break;
        QMessageBox box(QMessageBox::Warning, QString::fromUtf16(kGameTitle), Shown(warning), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        waits_.Run(box);
    }
    Notify(slot == kQuickSlot ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Quick loaded"))
                              : PlayerText(QT_TRANSLATE_NOOP("zantera", "Loaded slot %1")).arg(slot));
    return true;
}

bool TForm1::InHistory() const { return historyView_->IsOpen(); }

bool TForm1::HistoryStep(bool back) {
    if (!InHistory()) {
        if (!back || !story_.AtPlayerWait() || waits_.Waiting() || story_.Shown().history.empty()) return false;
        historyView_->Open(story_.Shown().history);
        return true;
    }
    // Past the newest: the game as it was.
    if (!historyView_->Step(back)) LeaveHistory();
    return true;
}

void TForm1::LeaveHistory() { historyView_->Close(); }

// ---- the pointer

void TForm1::ShowClickPointer(bool on) {
    const bool click = on && clickCursor_.has_value();
    if (click == clickPointerShown_) return;
    // One pointer for the whole application, as over every window of it.
    if (click) {
        QGuiApplication::setOverrideCursor(*clickCursor_);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    clickPointerShown_ = click;
}

// ---- Host: the screens

void TForm1::GameBegun() {
    Image3->hide();
    clickCursor_ = assets::ClickCursor();
    StartPump();
    MENU01->menuAction()->setVisible(false);
    N1->setVisible(false);
    CONTI->setVisible(false);
}

void TForm1::ShowStaffRollScreen() {
    for (QWidget* control : std::initializer_list<QWidget*>{Image1, Image2, Label1, Label2, Label3, ListBox1}) {
        control->hide();
    }
    Label4->show();
    show();
    raise();
    activateWindow();
}

void TForm1::ShowGameScreen() {
    for (QWidget* control : std::initializer_list<QWidget*>{Image1, Image2, Label1, Label2, Label3, ListBox1}) {
        control->show();
    }
    Label4->hide();
    Label4->setText(QString());
    MENU01->menuAction()->setVisible(true);
}

// ---- Host: message text and the command list

void TForm1::SetMessageText(const std::string& text) {
    hiddenMessage_.reset();
    Label1->setText(ShownText(text, kMessageAreaShows));
}

void TForm1::SetCommandTitle(const std::string& text, bool enabled) {
    Label2->setText(ShownText(text, kOneLineShows));
    Label2->setEnabled(enabled);
}

void TForm1::EnableCommandList(bool enabled) { ListBox1->setEnabled(enabled); }

void TForm1::SetCommandRows(const std::vector<std::string>& rows) {
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(rows.size()));
    for (const std::string& row : rows) shown.append(ShownText(row, kOneLineShows));
    ListBox1->SetRows(shown);
}

// ---- what the media half did (media/story_media.h), on screen

void TForm1::BackgroundShown(const std::string&, const QImage& scene) {
    Image1->SetImage(scene);
    Image1->repaint();
}

void TForm1::CellShown(int, const QImage& scene) {
    Image1->SetImage(scene);
    Image1->repaint();
}

void TForm1::PortraitShown(int, const QImage* drawn) {
    if (drawn) Image2->SetImage(*drawn);
    Image2->repaint();
}

void TForm1::PortraitCleared() {
    Image2->SetImage(QImage());
    Image2->repaint();
}

void TForm1::SceneRestored(const QImage* scene) {
    Image1->SetImage(scene ? *scene : QImage());
    Image1->repaint();
}

// ---- Host: the music loop

void TForm1::LoopMusic(bool on) {
    if (on && !waits_.Closing()) {
        Timer1->start();  // a fresh period from now
    } else {
        Timer1->stop();
    }
}

// ---- Host: the staff roll and the modal waits

void TForm1::SetStaffRollText(const std::string& text) { Label4->setText(ShownText(text, kStaffRollShows)); }

void TForm1::WaitPage() { waits_.Wait(kPageMilliseconds); }

void TForm1::ShowFinishBox() {
    waits_.ThrowIfClosing();
    skipToggled_ = false;
    QMessageBox box(QMessageBox::NoIcon, Shown(std::string(texts::kFinishCaption)),
                    Shown(std::string(texts::kFinishText)), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    waits_.Run(box);
    waits_.ThrowIfClosing();
}

std::optional<std::string> TForm1::RunItemDialog(const std::vector<std::string>& rows) {
    waits_.ThrowIfClosing();
    skipToggled_ = false;
    TForm2 Form2(this);
    Form2.move(frameGeometry().topLeft() + QPoint(20, 20));
    Form2.SetRows(rows);
    Form2.ListBox21->SetNumbered(keyboardUsed_);
    Form2.ListBox21->SetHighlightMode(settings_.arrowsHighlight);
    waits_.Run(Form2);
    waits_.ThrowIfClosing();
    return Form2.Picked();
}

void TForm1::ShowOpeningScreen() {
    for (QWidget* control : std::initializer_list<QWidget*>{Image1, Image2, Label1, Label2, Label3, ListBox1}) {
        control->hide();
    }
    Label4->hide();
    Label4->setText(QString());
}

}  // namespace zantera
