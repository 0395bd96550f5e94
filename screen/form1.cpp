/*
 * The game's main window. It builds the client area with its stacked pictures, labels, list and
 * overlays, the game menu, and two timers: Timer1 keeps the music playing, and Timer2 is the story
 * pump that runs one step at a time. Every press on the client area is sorted by RouteAt, which
 * uses the elements' stacking order, and what reaches the story ends in StoryMouseDown. Handlers
 * run through Guarded, which queues any error into a box shown later. Step stops Timer2 while it
 * runs and restarts it only when the story did not stop, so an error halts the story while the
 * window goes on; waits_ tracks closing, so no box or restart follows a close.
 */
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
#include <QPushButton>
#include <QScreen>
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
#include "screen/editor_command.h"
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
#include "screen/shown_text.h"
#include "screen/text_reveal.h"
#include "screen/window_placement.h"

namespace zantera {

namespace {

// The gap between story steps of the pump.
constexpr int kPumpMilliseconds = 50;
// The music loop checks once a second.
constexpr int kMusicLoopMilliseconds = 1000;
const QColor kNavy(0, 0, 128);

// Any other button (such as the side buttons) gives nothing, and Pressed ignores the press.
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

// The audio output is opened through the lambda handed to StoryMedia. Each time the lambda runs,
// it applies the player's chosen levels before returning the output.
TForm1::TForm1(AudioOpener openAudio, ProgressPlace progress)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint),
      StoryMedia([this]() -> AudioOutput& {
          // The level the player chose, before the first sound is made.
          AudioOutput& output = openAudio_();
          output.SetLevels(settings_.Level(), settings_.EffectLevel());
          return output;
      }),
      openAudio_(std::move(openAudio)),
      story_(*this, std::move(progress)),
      slots_(story_, waits_,
             {this, [this](const QString& text) { Notify(text); }, [this](const QString& text) { ShowErrorBox(text); },
              [this] {
                  // The game's menu and the pointer as the snapshot left them.
                  MENU01->menuAction()->setVisible(story_.Shown().menuShown);
                  // The click pointer is shown only when the story waits for a click.
                  ShowClickPointer(story_.Waits() == StoryWait::Click);
              },
              [this] { return read_ ? &*read_ : nullptr; }}) {
    setWindowTitle(QString::fromUtf16(kGameTitle));
    setFont(layout::FormFont());
    BuildElements();
    BuildMenu();
    // The client area keeps its size whatever the menu bar shows: the bar
    // keeps the height it has with its entry, even once the entry is hidden.
    menuBar()->setFixedHeight(menuBar()->sizeHint().height());
    // The window is the fixed client size plus the menu bar's fixed height.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->height());
    move(192, 108);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kMusicLoopMilliseconds);
    // Timer1 is connected here but not started, unlike Timer2.
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setInterval(kPumpMilliseconds);
    // The next step comes 50 ms after the previous one ended; a coarse timer
    // could stretch that by a few milliseconds.
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    Timer2->start();
    // The story folder is the working directory at the time the window is built.
    SetStoryFolder(QDir::currentPath().toStdString());
    StartControls();
    // An application-wide filter sees the events of every object, not only this window's.
    qApp->installEventFilter(this);
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::BuildElements() {
    client_ = new ClientArea(this);
    client_->setFixedSize(kClientWidth, kClientHeight);
    // Presses that no child takes come back here as a client-area point and a button.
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
    // The row index is ignored, because ListBox1Click reads SelectedRow itself.
    ListBox1->SetSelectionHandler([this](int) { ListBox1Click(); });

    // Presses on the pictures and labels reach the client area, which routes
    // them by the elements' order (RouteAt); the list takes its own.
    for (QWidget* element : std::initializer_list<QWidget*>{Image1, Label1, Label2, Label3, Image2, Label4, Image3}) {
        // Making these elements transparent to the mouse lets their presses fall through to the
        // client area, so RouteAt can sort them.
        element->setAttribute(Qt::WA_TransparentForMouseEvents);
        element->hide();
    }
    ListBox1->hide();
    // At the start, only the title picture is visible.
    Image3->show();
    reveal_ = new TextReveal(Label1);
    historyView_ = new HistoryView(client_, [this](int portrait) { return Pictures().PortraitPicture(portrait); });
    historyView_->SetLeaveHandler([this] { LeaveHistory(); });
    modes_ = new ModeIndicator(client_);
    // It is created last, so as the newest sibling it is drawn over the others.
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
    // GameMenu is given three callbacks: one that sends a menu pick on as a key action, one that
    // says whether a scenario is running, and one that says whether auto or skipping is on.
    gameMenu_ = new GameMenu(
        MENU01, MENU12, [this](KeyAction action) { KeyPressed({action}); },
        [this] { return story_.State().Scenario.has_value(); },
        [this](KeyAction action) { return action == KeyAction::ToggleAuto ? auto_.On() : Skipping(); });
}

// Stopping both timers here means no tick reaches a window that is being destroyed.
void TForm1::FormDestroy() {
    Timer1->stop();
    Timer2->stop();
    ShowClickPointer(false);
}

// StoryInterrupted is swallowed and any other std::exception is reported; an exception that does
// not derive from std::exception is not caught here.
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
    const std::optional<EditorPlace> place = ErrorPlace(error);
    // The box is queued, so it opens once control returns to the event loop, not inside the
    // handler or step that threw.
    QMetaObject::invokeMethod(
        this, [this, text, place] { ShowErrorBox(text, place); }, Qt::QueuedConnection);
}

void TForm1::ShowErrorBox(const QString& text, const std::optional<EditorPlace>& place) {
    // No box is shown once the window has begun closing.
    if (waits_.Closing()) return;
    // The unique_ptr frees the box after its modal run, as MakeErrorBox leaves that to the caller.
    std::unique_ptr<QMessageBox> box(MakeErrorBox(this, text));
    QPushButton* edit = place ? AddOpenInEditor(*box) : nullptr;
    waits_.Run(*box);
    // Closing is checked again, because the window may have begun closing while the box was open.
    if (edit && box->clickedButton() == edit && !waits_.Closing()) OpenEditorAt(place->file, place->line);
}

// ---- menu commands

void TForm1::N1Click() {
    // A new game always begins at the first scenario file.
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
    // Closing is checked again after the question, because the window may have begun closing while
    // it was open.
    if (waits_.Run(question) == QMessageBox::Yes && !waits_.Closing()) close();
}

bool TForm1::AskReturnToTitle() {
    // A staff-roll page holds the story only for its time: the title may
    // take its place once the page's wait has ended (WaitPage).
    const bool onPage = story_.Waits() == StoryWait::Page && !waits_.DialogOpen();
    // No question is asked without a running scenario, inside a step, under any wait other than an
    // undisturbed staff-roll page, while closing, or when the player has already said yes.
    if (!story_.State().Scenario || story_.InStep() || (waits_.Waiting() && !onPage) || waits_.Closing() ||
        titleAsked_) {
        return false;
    }
    QMessageBox question(
        QMessageBox::Question, QString::fromUtf16(kGameTitle),
        PlayerText(QT_TRANSLATE_NOOP("zantera", "Return to the title? What was not saved of this game is lost.")),
        QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::No);
    if (waits_.Run(question) != QMessageBox::Yes || waits_.Closing()) return false;
    // At a page wait, only the flag is set; the page's wait then goes back to the title itself,
    // and BackToTitle is not called here.
    if (story_.Waits() == StoryWait::Page) {
        // The page's wait ends now and returns to the title itself.
        titleAsked_ = true;
        return true;
    }
    BackToTitle();
    return true;
}

void TForm1::BackToTitle() {
    // Clears the flag set at a page wait, so the question can be asked again.
    titleAsked_ = false;
    LeaveHistory();
    skip_.EndToggled();
    auto_.SetOn(false);
    hiddenMessage_.reset();
    // The pump is restarted even when ReturnToTitle throws, because Guarded has already reported
    // the error.
    Guarded([this] { story_.ReturnToTitle(); });
    // A story an error had stopped left the pump off; the title needs it.
    StartPump();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // BeginClosing comes first, so waits, boxes and the pump all see that the window is closing.
    waits_.BeginClosing();
    // The position is saved only for a windowed game whose window the program places.
    if (!FullScreen() && ProgramPlacesWindows()) {
        settings_.windowPosition = pos();
        SettingsChanged();
    }
    Timer1->stop();
    Timer2->stop();
    StopMusic();
    event->accept();
}

// ---- presses and picks

TForm1::PressRoute TForm1::RouteAt(QPoint clientPoint) const {
    // The list runs from the top element to the bottom one, the reverse of the order they were
    // built in. The title picture and the staff roll absorb presses (None), Image2 and Label3 act
    // as Image1, and Label2 acts as Label1.
    const std::pair<const QWidget*, PressRoute> topToBottom[] = {
        {ListBox1, PressRoute::ListBox1}, {Image3, PressRoute::None},   {Label4, PressRoute::None},
        {Image2, PressRoute::Image1},     {Label3, PressRoute::Image1}, {Label2, PressRoute::Label1},
        {Label1, PressRoute::Label1},     {Image1, PressRoute::Image1},
    };
    for (const auto& [element, route] : topToBottom) {
        // A hit needs the element to be visible within the client area, enabled, and to contain
        // the point; a point on the title picture while it is shown gives None, and the press is
        // dropped.
        if (element->isVisibleTo(client_) && element->isEnabled() && element->geometry().contains(clientPoint)) {
            return route;
        }
    }
    // When no element is hit, the press belongs to the form itself.
    return PressRoute::Form;
}

void TForm1::Pressed(QPoint clientPoint, Qt::MouseButton qtButton) {
    const std::optional<MouseButton> button = ToMouseButton(qtButton);
    if (!button) return;
    const PressRoute route = RouteAt(clientPoint);
    // In the history view, a press anywhere except the list or an absorbing element only leaves
    // the history and does not reach the story.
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

// All three routes end in the same story handler.
void TForm1::FormMouseDown(MouseButton button) { StoryMouseDown(button); }

void TForm1::Label1MouseDown(MouseButton button) { StoryMouseDown(button); }

void TForm1::Image1MouseDown(MouseButton button) { StoryMouseDown(button); }

void TForm1::StoryMouseDown(MouseButton button) {
    // A right press empties the message area at a click wait; a second one
    // brings the message back, the wait unchanged.
    const bool clickWait = story_.State().Scenario && story_.State().ClickReceived == 0;
    if (reveal_->Revealing()) {
        // A running reveal is always finished first; a left press during a click wait is then used
        // up and goes no further.
        reveal_->Finish();
        // A left press (or Enter) while the message appears shows it whole.
        if (button == MouseButton::Left && clickWait) return;
    }
    // A second right press puts the hidden message back and does not reach the story.
    if (button == MouseButton::Right && clickWait && hiddenMessage_) {
        Label1->setText(*hiddenMessage_);
        hiddenMessage_.reset();
        return;
    }
    const QString shownBefore = Label1->text();
    // A left press at a click wait takes the story past this line. The digest and line are read
    // before MouseDown runs, so the read mark records the place as it was when the player pressed.
    const bool passes = button == MouseButton::Left && story_.State().Scenario && story_.State().ClickReceived == 0;
    const std::uint64_t digest = passes ? story_.ScenarioDigest() : 0;
    const std::int32_t line = story_.State().WaitLine;
    Guarded([&] { story_.MouseDown(button); });
    if (passes && read_) read_->Mark(digest, line);
    // When a right press at a click wait emptied a message that was showing, its text is kept so
    // the next right press can restore it.
    if (button == MouseButton::Right && clickWait && !shownBefore.isEmpty() && Label1->text().isEmpty()) {
        hiddenMessage_ = shownBefore;
    }
}

void TForm1::ListBox1Click() {
    // A pick in the list leaves the history view first.
    LeaveHistory();
    const int row = ListBox1->SelectedRow();
    Guarded([&] { story_.ListBox1Click(row); });
}

// ---- timers

// The music loop: a play request whenever the music is not playing.
void TForm1::Timer1Timer() {
    Guarded([this] {
        // Any error from PlayMusic is reported, and the music timer keeps running.
        if (!MusicIsPlaying()) PlayMusic();
    });
}

void TForm1::Timer2Timer() {
    // Skip and auto steps run before the story step on each tick.
    if (skip_.Armed()) SkipStep();
    AutoStep();
    // An error leaves Timer2 off: the story stops, the window goes on.
    Guarded([this] { Step(); });
    ShowStoryPlace();
    // The mode indicator shows the state after this tick's steps.
    modes_->Set(auto_.On(), Skipping());
}

void TForm1::AutoStep() {
    if (!auto_.On()) return;
    // Auto presses at the middle of Image1.
    const QPoint scene = Image1->geometry().center();
    // Auto may press only at a click wait with no dialog or other wait open, outside the history
    // view, with no message hidden, and where the point is not covered by an element that absorbs
    // presses.
    const bool clickWait = story_.State().Scenario && story_.State().ClickReceived == 0 && !waits_.Waiting() &&
                           !InHistory() && !hiddenMessage_ && RouteAt(scene) != PressRoute::None;
    if (auto_.Due(clickWait, story_.State().WaitLine, Label1->text(), settings_.autoDelayMilliseconds)) {
        // The press goes through Pressed, so it is routed exactly like the player's own left
        // press.
        Pressed(scene, Qt::LeftButton);
    }
}

void TForm1::Step() {
    // Stopping the timer first means a nested event loop run by a dialog inside the step cannot
    // start another step.
    Timer2->stop();
    // An error is thrown only when the story first stops; once stopped, later steps return without
    // a new error box.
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
    // The pump is restarted only here, after a step that did not stop the story.
    StartPump();
}

void TForm1::StartPump() {
    // The pump is never restarted once the window is closing.
    if (!waits_.Closing()) Timer2->start();
}

}  // namespace zantera
