// The game window on the offscreen platform: its elements and screens, the
// menu, the presses and picks, the pictures, and the error box.
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "base/cp932.h"
#include "media/picture_area.h"
#include "resources/assets.h"
#include "screen/access_key_label.h"
#include "screen/client_area.h"
#include "screen/game_fonts.h"
#include "screen/list_box.h"
#include "screen/picture_view.h"
#include "screen/window_icon.h"
#include "tests/support/sjis.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

using Route = TForm1::PressRoute;

// The literals in this file are UTF-8; this turns them into QString.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Cuts cell n from the portrait strip of 160x170 cells, four to a row: n = 5 is column 1, row 1,
// copied from (160, 170). The strip is decoded only once.
QImage Portrait(int n) {
    static const QImage strip = DecodeBitmap(assets::PortraitStripBmp(), "strip");
    return strip.copy((n % 4) * 160, (n / 4) * 170, 160, 170).convertToFormat(QImage::Format_RGB32);
}

// The pixels of a rectangle of the client area.
QImage Area(const QImage& client, QRect rect) { return client.copy(rect); }

// Sizes are compared first; both sides are converted to RGB32, so a format difference alone never
// fails the comparison.
bool SameImage(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

QImage Filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The image is saved relative to the current directory, which is the game folder, so the scenario
// can name it directly.
void SaveBmp(const QImage& image, const QString& name) { ASSERT_TRUE(image.save(name, "BMP")); }

// The six elements the game screen shows and hides together; Label4 and Image3 are not among them.
std::vector<QWidget*> GameControls(TForm1& f) { return {f.Image1, f.Image2, f.Label1, f.Label2, f.Label3, f.ListBox1}; }

// ---------------------------------------------------------------- start-up

class StartUp : public WindowTest {};

TEST_F(StartUp, WindowIsFixedBlackAndPlaced) {
    TForm1& f = *form_;
    EXPECT_EQ(f.windowTitle(), U("ザンテラ"));
    EXPECT_EQ(f.Client()->size(), QSize(632, 426));
    // geometry().bottom() is the last row inside the bar, so +1 is the first row below it.
    EXPECT_EQ(f.Client()->geometry().top(), f.menuBar()->geometry().bottom() + 1) << "menu bar above the client area";
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "not resizable";
    EXPECT_EQ(f.pos(), QPoint(192, 108));
    const Qt::WindowFlags flags = f.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(f.Client()->palette().color(QPalette::Window), QColor(Qt::black));
    // Timer2 pumps at 50 ms from start-up, while Timer1, the one-second music loop, waits until a
    // piece plays.
    EXPECT_TRUE(f.Timer2->isActive());
    EXPECT_EQ(f.Timer2->interval(), 50);
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_EQ(f.Timer1->interval(), 1000);
}

// The icon is decoded after the window's first drawing, and then it is there.
TEST(WindowIcon, ComesOnceTheWindowHasBeenDrawn) {
    // The application icon is cleared first, so any icon found later was set by
    // SetIconAfterFirstPaint.
    QGuiApplication::setWindowIcon(QIcon());
    QWidget window;
    window.resize(100, 100);
    // winId creates the native window without showing it, so no paint can have happened yet.
    window.winId();  // a window on the platform, not shown yet
    SetIconAfterFirstPaint(window);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QGuiApplication::windowIcon().isNull()) << "decoded before the window was drawn";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // Once the window is exposed and events are run, the icon holds exactly one size, 256x256.
    EXPECT_EQ(QGuiApplication::windowIcon().availableSizes(), QList<QSize>{QSize(256, 256)});
}

TEST_F(StartUp, ElementsHaveTheirPlacesAndOnlyTheTitleShows) {
    TForm1& f = *form_;
    struct Case {
        const char* name;
        QWidget* element;
        QRect geometry;
        bool shown;
    };
    const Case cases[] = {
        {"Image1", f.Image1, {8, 6, 440, 280}, false},   {"Label1", f.Label1, {175, 280, 450, 139}, false},
        {"Label2", f.Label2, {456, 8, 169, 25}, false},  {"Label3", f.Label3, {16, 176, 425, 41}, false},
        {"Image2", f.Image2, {8, 256, 160, 170}, false}, {"Label4", f.Label4, {0, 0, 632, 426}, false},
        {"Image3", f.Image3, {0, 0, 632, 426}, true},    {"ListBox1", f.ListBox1, {456, 40, 169, 233}, false},
    };
    // Bottom to top: each element lies over the ones before it.
    const QObjectList order = f.Client()->children();
    // previous starts at -1, so the first element passes at any index of 0 or more; an element
    // that is not a child gives -1 and fails.
    int previous = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.element->geometry(), c.geometry);
        EXPECT_EQ(c.element->isVisible(), c.shown);
        const int at = static_cast<int>(order.indexOf(c.element));
        EXPECT_GT(at, previous);
        previous = at;
    }
}

TEST_F(StartUp, ElementsHaveTheirFontsAndColours) {
    TForm1& f = *form_;
    struct Case {
        const char* name;
        QWidget* element;
        Pitch pitch;
        int pixels;
        bool bold;
    };
    const Case cases[] = {
        {"Label1", f.Label1, Pitch::Fixed, 19, true},
        {"Label2", f.Label2, Pitch::Fixed, 16, true},
        {"Label3", f.Label3, Pitch::Fixed, 24, true},
        {"Label4", f.Label4, Pitch::Fixed, 24, true},
        {"ListBox1", f.ListBox1, Pitch::Proportional, 19, true},
        {"Form1", &f, Pitch::Proportional, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFontInfo info(c.element->font());
        EXPECT_EQ(info.family(), GothicFamily(c.pitch));
        EXPECT_EQ(info.pixelSize(), c.pixels);
        EXPECT_EQ(c.element->font().bold(), c.bold);
    }
    // The IPA faces stand in for the stories' faces wherever they are installed.
    if (QFontDatabase::families().contains(U("IPAGothic"))) {
        EXPECT_EQ(GothicFamily(Pitch::Fixed), U("IPAGothic"));
        EXPECT_EQ(GothicFamily(Pitch::Proportional), U("IPAPGothic"));
    }
    // A list row is exactly as tall as the list's 19-pixel font.
    EXPECT_EQ(f.ListBox1->RowHeight(), 19);

    // Colours, as drawn: Label1 black on white, Label2 navy on white, Label4
    // white on black; Label3 lets the picture below show through.
    f.Label1->setText(U("■"));
    f.Label2->setText(U("■"));
    f.Label4->setText(U("■"));
    for (QWidget* w :
         {static_cast<QWidget*>(f.Label1), static_cast<QWidget*>(f.Label2), static_cast<QWidget*>(f.Label4)}) {
        w->show();
    }
    const QImage label1 = f.Label1->grab().toImage();
    EXPECT_EQ(label1.pixel(440, 130), qRgb(255, 255, 255));
    EXPECT_EQ(label1.pixel(5, 10), qRgb(0, 0, 0));
    const QImage label2 = f.Label2->grab().toImage();
    EXPECT_EQ(label2.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(label2.pixel(84, 12), qRgb(0, 0, 128));
    const QImage label4 = f.Label4->grab().toImage();
    EXPECT_EQ(label4.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(label4.pixel(316, 213), qRgb(255, 255, 255));
}

TEST_F(StartUp, MenuOffersStartContinueAndExit) {
    TForm1& f = *form_;
    EXPECT_EQ(f.MENU01->title(), U("ゲーム(&G)"));
    EXPECT_EQ(f.N1->text(), U("スタート(&S)"));
    EXPECT_EQ(f.CONTI->text(), U("続きから"));
    EXPECT_EQ(f.MENU12->text(), U("終了(&X)"));
    // At the title the entries for play (screen/game_menu.h) are hidden.
    QList<QAction*> entries;
    // Only visible actions are counted; the play entries stay in the menu, hidden.
    for (QAction* entry : f.MENU01->actions()) {
        if (entry->isVisible()) entries.append(entry);
    }
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0], f.N1);
    EXPECT_EQ(entries[1], f.CONTI);
    EXPECT_EQ(entries[2], f.MENU12);
    for (QAction* a : {f.MENU01->menuAction(), f.N1, f.CONTI, f.MENU12}) EXPECT_TRUE(a->isVisible());
    // The bar carries just the one menu.
    EXPECT_EQ(f.menuBar()->actions().size(), 1);
}

TEST_F(StartUp, TitlePictureFillsTheClientArea) {
    const QImage title = DecodeBitmap(assets::TitlePictureBmp(), "title");
    ASSERT_EQ(title.size(), QSize(632, 426));
    EXPECT_TRUE(SameImage(Client(), title));
}

TEST_F(StartUp, PumpIdlesBeforeAGame) {
    RunFor(200);
    const Story& s = form_->story();
    EXPECT_FALSE(s.State().Scenario.has_value());
    EXPECT_EQ(s.State().CurrentLine, 0);
    EXPECT_TRUE(form_->Timer2->isActive());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ----------------------------------------------------------- game screens

class Screens : public WindowTest {};

TEST_F(Screens, ReturnToTitleShowsTheTitlePictureAndTheStartEntriesAgain) {
    TForm1& f = *form_;
    // The number after @TXT picks the portrait, here portrait 3.
    Start({"@STE", "@TXT 0000003", "hello", "@END", "@REM"});
    ASSERT_TRUE(RunUntilWaiting());
    ASSERT_FALSE(f.Image3->isVisible());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << "the click pointer at the wait";
    f.story().ReturnToTitle();
    // 100 ms, two pump periods, lets ReturnToTitle's effects be drawn.
    RunFor(100);
    const QImage title = DecodeBitmap(assets::TitlePictureBmp(), "title");
    EXPECT_TRUE(SameImage(Client(), title)) << "the title picture as at start-up";
    for (QAction* a : {f.MENU01->menuAction(), f.N1, f.CONTI, f.MENU12}) EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(f.Label1->text().isEmpty());
    EXPECT_FALSE(f.story().State().Scenario.has_value());
    // Start begins a game again.
    f.N1->trigger();
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_FALSE(f.Image3->isVisible());
}

TEST_F(Screens, StartHidesEverythingUntilSteThenStrShowsTheRoll) {
    TForm1& f = *form_;
    Start({"@TXT 0000001", Sj("はじまり"), "@END", "@STE", "@TXT 0000002", "second", "@END", "@STR", "@TXT 0000000",
           "under the roll", "@END"});
    // The first message comes before @STE, so it is written while the screen is still black.
    ASSERT_TRUE(RunUntilWaiting());
    // Opening: black, no menu entries, the first message already written.
    EXPECT_FALSE(f.Image3->isVisible());
    for (QWidget* w : GameControls(f)) EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    EXPECT_FALSE(f.Label4->isVisible());
    EXPECT_FALSE(f.MENU01->menuAction()->isVisible());
    EXPECT_FALSE(f.N1->isVisible());
    EXPECT_FALSE(f.CONTI->isVisible());
    EXPECT_TRUE(f.MENU12->isVisible());
    EXPECT_EQ(f.Label1->text(), U("\nはじまり\n"));
    // Hiding the menu entries must not shrink the bar, or the client area would move.
    EXPECT_EQ(f.menuBar()->height(), f.height() - 426) << "the client area keeps its place";

    PressAt({300, 200});  // on the black window: FormMouseDown
    ASSERT_TRUE(RunUntil([&] { return f.Label1->text() == U("\nsecond\n"); }));
    for (QWidget* w : GameControls(f)) EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
    EXPECT_FALSE(f.Label4->isVisible());
    EXPECT_TRUE(f.MENU01->menuAction()->isVisible());
    EXPECT_FALSE(f.N1->isVisible());
    EXPECT_FALSE(f.CONTI->isVisible());
    EXPECT_EQ(f.Client()->size(), QSize(632, 426));

    PressAt({100, 100});  // on Image1
    ASSERT_TRUE(RunUntil([&] { return f.Label1->text() == U("\nunder the roll\n"); }));
    for (QWidget* w : GameControls(f)) EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    EXPECT_TRUE(f.Label4->isVisible());
    const QImage client = Client();
    // (300, 350) lies inside Label1 on the game screen; here Label4 covers it and it is black.
    EXPECT_EQ(client.pixel(300, 350), qRgb(0, 0, 0)) << "the roll screen is black";

    // The staff-roll text takes no press: the click wait stays.
    PressAt({300, 350});
    // 150 ms is three pump periods, time enough for a press to be acted on.
    RunFor(150);
    EXPECT_EQ(f.story().State().ClickReceived, 0);
}

TEST_F(Screens, FailedStartLeavesTheTitleScreenAndReportsTheFile) {
    TForm1& f = *form_;
    // No scenario file exists yet, so Start fails with an error box, which the watcher answers
    // with OK.
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    f.N1->trigger();
    // Waits both for the box to be recorded and for it to be gone, so the window is checked as it
    // is after the box.
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    const ModalSeen& box = watcher.Seen()[0];
    EXPECT_EQ(box.title, U("ザンテラ"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Ok});
    EXPECT_TRUE(box.text.contains(U("Sinario00.txt"))) << box.text.toStdString();
    EXPECT_TRUE(f.Image3->isVisible());
    for (QAction* a : {f.MENU01->menuAction(), f.N1, f.CONTI, f.MENU12}) EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(f.Timer2->isActive());
    EXPECT_EQ(f.story().State().ClickReceived, 0);

    // The player may try again once the file is there.
    Start({"@STE", "@TXT 0000000", "ok", "@END"});
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_FALSE(f.Image3->isVisible());
    EXPECT_EQ(f.Label1->text(), U("\nok\n"));
}

TEST_F(Screens, ContinueShowsTheGameScreenAndBeginsAtLineOne) {
    TForm1& f = *form_;
    // The progress file is written in progressDir_, outside the game folder, with CR LF endings
    // and a CP932 file name.
    std::ofstream(std::filesystem::path(progressDir_.path().toStdString()) / "Zantel.ini", std::ios::binary)
        << "[Game]\r\nNext=" << Sj("第二章.txt") << "\r\n";
    // The first line, a @JMP to a missing label, would open an error box if run; starting at line
    // one skips it.
    Write(Sj("第二章.txt"), "@JMP nowhere\r\n@TXT 0000004\r\ncontinued\r\n@END\r\n");
    f.CONTI->trigger();
    // Checked straight after the trigger, with no pump, so the screen switch must happen inside
    // the trigger.
    EXPECT_FALSE(f.Image3->isVisible());
    for (QWidget* w : GameControls(f)) EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
    EXPECT_TRUE(f.MENU01->menuAction()->isVisible());
    EXPECT_FALSE(f.N1->isVisible());
    EXPECT_FALSE(f.CONTI->isVisible());
    EXPECT_TRUE(f.MENU12->isVisible());
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(f.Label1->text(), U("\ncontinued\n"));
    EXPECT_TRUE(SameImage(Area(Client(), {8, 256, 160, 170}), Portrait(4)));
}

TEST_F(Screens, ContinueWithAnUnreadableFileKeepsTheTitle) {
    TForm1& f = *form_;
    // A lower-case name and LF endings: the file is still read, as the box quotes its Next entry.
    std::ofstream(std::filesystem::path(progressDir_.path().toStdString()) / "zantel.ini") << "[Game]\nNext=gone.txt\n";
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    f.CONTI->trigger();
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    EXPECT_TRUE(watcher.Seen()[0].text.contains(U("gone.txt")));
    EXPECT_EQ(watcher.Seen()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(f.Image3->isVisible());
    for (QWidget* w : GameControls(f)) EXPECT_FALSE(w->isVisible());
    for (QAction* a : {f.MENU01->menuAction(), f.N1, f.CONTI, f.MENU12}) EXPECT_TRUE(a->isVisible());
}

TEST_F(Screens, ExitAsksAndNoChangesNothing) {
    TForm1& f = *form_;
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::No); });
    // trigger returns only after the box is answered, because the watcher's timer fires inside the
    // box's own loop, so Seen() is read with no pump.
    f.MENU12->trigger();
    ASSERT_EQ(watcher.Seen().size(), 1u);
    const ModalSeen& q = watcher.Seen()[0];
    EXPECT_EQ(q.title, U("ゲームの終了"));
    EXPECT_EQ(q.text, U("ゲームを終了してもよろしいですか？"));
    EXPECT_EQ(q.icon, QMessageBox::NoIcon);
    EXPECT_EQ(q.buttons, (std::vector<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}));
    EXPECT_EQ(q.defaultButton, QMessageBox::Yes);
    EXPECT_EQ(q.parent, &f);
    EXPECT_TRUE(f.isVisible());

    watcher.SetAnswer([](QWidget* box) { Press(box, QMessageBox::Yes); });
    f.MENU12->trigger();
    // Answering Yes hides the window before trigger returns.
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Screens, CloseBoxClosesAtOnceWithoutAsking) {
    ModalWatcher watcher;
    // Closing through the window handle stands for the title bar's close box.
    form_->windowHandle()->close();
    RunFor(50);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(watcher.Seen().empty());
    // Closing also stops the pump timer.
    EXPECT_FALSE(form_->Timer2->isActive());
}

TEST_F(Screens, FinishGameHidesStartAndGoesOnAfterItsBox) {
    TForm1& f = *form_;
    // Starts true, so the check fails if the answer never runs.
    bool startShownDuringBox = true;
    // The box stays open for longer than a pump period; the next line must
    // still come a full period after the step has ended, not at once.
    QElapsedTimer sinceClosed;
    qint64 nextLineAfter = -1;
    ModalWatcher watcher([&](QWidget* box) {
        startShownDuringBox = f.N1->isVisible();
        // The press is put off 300 ms, six pump periods, and timing starts just before it.
        QTimer::singleShot(300, box, [&, box] {
            sinceClosed.start();
            Press(box, QMessageBox::Ok);
        });
    });
    Start({"@STE", "@LST", "@TXT 0000000", "after", "@END"});
    ASSERT_TRUE(RunUntil([&] {
        // The elapsed time is caught on the first poll that sees the new message.
        if (nextLineAfter < 0 && f.Label1->text() == U("\nafter\n")) nextLineAfter = sinceClosed.elapsed();
        return nextLineAfter >= 0;
    }));
    ASSERT_EQ(watcher.Seen().size(), 1u);
    const ModalSeen& box = watcher.Seen()[0];
    EXPECT_EQ(box.title, U("ゲームオーバー"));
    EXPECT_EQ(box.text, U("最後までプレイしていただき、ありがとうございました\nメニューから終了させて下さい"));
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Ok});
    EXPECT_EQ(box.parent, &f);
    EXPECT_FALSE(startShownDuringBox);
    // At least 45 ms must pass between the box closing and the next line, close to one 50 ms
    // Timer2 period.
    EXPECT_GE(nextLineAfter, 45) << "Timer2 is re-armed when the step ends";
}

// ------------------------------------------------------- presses and picks

class Presses : public WindowTest {};

TEST_F(Presses, TopmostShownAndEnabledElementTakesThePress) {
    TForm1& f = *form_;
    struct Case {
        const char* where;
        QPoint point;
        Route route;
    };
    // The title screen: the title picture swallows every press.
    for (QPoint p : {QPoint(2, 2), QPoint(100, 100), QPoint(500, 100)}) EXPECT_EQ(f.RouteAt(p), Route::None);

    Start({"@STE", "@TXT 0000000", "wait", "@END"});
    ASSERT_TRUE(RunUntilWaiting());
    // Client coordinates; hidden or disabled elements let the press fall to what lies beneath, and
    // presses on Image2 and Label3 route as Image1.
    const Case gameScreen[] = {
        {"background", {2, 2}, Route::Form},
        {"between the portrait and the message", {171, 300}, Route::Form},
        {"Image1", {100, 100}, Route::Image1},
        {"Label3 over Image1", {200, 190}, Route::Image1},
        {"Image2 over Image1", {50, 270}, Route::Image1},
        {"Image2", {50, 400}, Route::Image1},
        {"Label1 over Image1", {200, 283}, Route::Label1},
        {"Label1", {400, 400}, Route::Label1},
        {"Label2, disabled", {500, 15}, Route::Form},
        {"ListBox1, disabled", {500, 100}, Route::Form},
    };
    for (const Case& c : gameScreen) EXPECT_EQ(f.RouteAt(c.point), c.route) << c.where;

    f.Label2->setEnabled(true);
    f.ListBox1->setEnabled(true);
    // Once enabled, Label2 routes as Label1 does, while ListBox1 takes its own route.
    EXPECT_EQ(f.RouteAt({500, 15}), Route::Label1) << "Label2, enabled";
    EXPECT_EQ(f.RouteAt({500, 100}), Route::ListBox1) << "ListBox1, enabled";

    // Label4 covers the whole 632x426 client area and takes no press anywhere.
    f.ShowStaffRollScreen();
    for (const Case& c : gameScreen) EXPECT_EQ(f.RouteAt(c.point), Route::None) << c.where << " under Label4";
}

TEST_F(Presses, PressesThroughDisabledElementsEndTheClickWait) {
    TForm1& f = *form_;
    Start({"@STE", "@TXT 0000000", "one", "@END", "@TXT 0000000", "two", "@END", "@TXT 0000000", "three", "@END"});
    ASSERT_TRUE(RunUntilWaiting());
    ASSERT_FALSE(f.ListBox1->isEnabled());
    // A press on the disabled list reaches the window beneath it.
    PressAt({500, 100});
    ASSERT_TRUE(RunUntil([&] { return f.Label1->text() == U("\ntwo\n"); }));
    // And one on the disabled title of the list.
    PressAt({500, 15});
    ASSERT_TRUE(RunUntil([&] { return f.Label1->text() == U("\nthree\n"); }));
}

TEST_F(Presses, ClickWaitShowsTheClickPointerAndOnlyALeftPressEndsIt) {
    TForm1& f = *form_;
    // && in the message is kept as written in Label1's text, unlike an access-key label.
    Start({"@STE", "@TXT 0000003", "Hello &&world", "  second line", "@END", "@CMD menu", "a,A", "@END"});
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(f.Label1->text(), U("\nHello &&world\n  second line\n"));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    // The click pointer is a bitmap cursor whose hot spot matches the asset's.
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), assets::ClickCursor().hotSpot());
    EXPECT_TRUE(SameImage(Area(Client(), {8, 256, 160, 170}), Portrait(3)));

    // A right press empties the message; the wait and its pointer stay.
    PressAt({100, 100}, Qt::RightButton);
    EXPECT_EQ(f.Label1->text(), QString());
    RunFor(150);
    EXPECT_EQ(f.story().State().ClickReceived, 0);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    // A key that stands for no press does not end it.
    QTest::keyClick(form_.get(), Qt::Key_A);
    RunFor(150);
    EXPECT_EQ(f.story().State().ClickReceived, 0);

    PressAt({400, 400});  // Label1
    // ChoiceMade at 0 means the story has moved on to the @CMD choice wait.
    ASSERT_TRUE(RunUntil([&] { return f.story().State().ChoiceMade == 0; }));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pump shows the arrow again";
    EXPECT_TRUE(SameImage(Area(Client(), {8, 256, 160, 170}), Portrait(3))) << "the portrait stays";
}

class CommandList : public WindowTest {
protected:
    // Builds a menu whose first row runs the LOOK sub and whose second runs secondTarget; the
    // spaces around @CMD and @END must be trimmed, as Label2 then shows just the bare title. After
    // a sub the story goes on past the command block to "back".
    void StartMenu(const std::string& secondTarget) {
        Start({"@STE",
               "@TAG top",
               Sj("@CMD  どうする？  "),
               Sj("見る,LOOK"),
               Sj("話す,") + secondTarget,
               "  @END  ",
               "@TXT 0000000",
               "back",
               "@END",
               "@JMP top",
               "@SUB LOOK",
               "@TXT 0000001",
               "looked",
               "@END",
               "@ESB",
               "@SUB TALK",
               "@TXT 0000002",
               "talked",
               "@END",
               "@ESB"});
        ASSERT_TRUE(RunUntilWaiting());
    }
    // Centre of a row, mapped from the list's viewport into client coordinates for PressAt.
    QPoint RowPoint(int row) {
        const QRect rect = form_->ListBox1->visualItemRect(form_->ListBox1->item(row));
        return form_->ListBox1->viewport()->mapTo(form_->Client(), rect.center());
    }
};

TEST_F(CommandList, ChoiceWaitOffersTheRowsAndAClickPicks) {
    TForm1& f = *form_;
    StartMenu("TALK");
    EXPECT_EQ(f.Label2->text(), U("どうする？"));
    EXPECT_TRUE(f.Label2->isEnabled());
    EXPECT_TRUE(f.ListBox1->isEnabled());
    EXPECT_EQ(f.ListBox1->Rows(), (QStringList{U("見る"), U("話す")}));
    EXPECT_EQ(f.ListBox1->visualItemRect(f.ListBox1->item(1)).height(), 19);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Checked with no further pump: processing the press itself sets ChoiceMade to 1, empties the
    // list and disables it.
    PressAt(RowPoint(1));
    EXPECT_EQ(f.story().State().ChoiceMade, 1);
    EXPECT_EQ(f.ListBox1->count(), 0);
    EXPECT_FALSE(f.ListBox1->isEnabled());
    EXPECT_EQ(f.Label2->text(), QString());
    EXPECT_FALSE(f.Label2->isEnabled());
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(f.Label1->text(), U("\ntalked\n"));
    // The sub returns after the command block.
    PressAt({100, 100});
    ASSERT_TRUE(RunUntil([&] { return f.Label1->text() == U("\nback\n"); }));
}

TEST_F(CommandList, KeyboardMoveOfTheSelectionPicksTheFirstRow) {
    TForm1& f = *form_;
    StartMenu("TALK");
    // The window is made active so key events reach the list; the result of the wait is discarded,
    // and the key press is what the test judges.
    f.activateWindow();
    (void)QTest::qWaitForWindowActive(&f);
    f.ListBox1->setFocus(Qt::TabFocusReason);
    // Down moves the selection from none to row 0, which counts as picking LOOK.
    QTest::keyClick(f.ListBox1, Qt::Key_Down);
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(f.Label1->text(), U("\nlooked\n"));
}

TEST_F(CommandList, TargetWithoutLabelIsReportedAndThePlayerMayPickAgain) {
    TForm1& f = *form_;
    StartMenu("NOWHERE");
    // The watcher is made after StartMenu, once the menu is up.
    ModalWatcher watcher([&](QWidget* box) { Press(box, QMessageBox::Ok); });
    PressAt(RowPoint(1));
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    EXPECT_TRUE(watcher.Seen()[0].text.contains(U("NOWHERE"))) << watcher.Seen()[0].text.toStdString();
    EXPECT_EQ(watcher.Seen()[0].icon, QMessageBox::Critical);
    // The pump runs on, the choice wait stays, the rows stay.
    EXPECT_TRUE(f.Timer2->isActive());
    EXPECT_EQ(f.story().State().ChoiceMade, 0);
    EXPECT_TRUE(f.ListBox1->isEnabled());
    EXPECT_EQ(f.ListBox1->count(), 2);
    PressAt(RowPoint(0));
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(f.Label1->text(), U("\nlooked\n"));
}

// --------------------------------------------------------------- pictures

class Pictures : public WindowTest {};

TEST_F(Pictures, SceneIsDrawnUnscaledClippedAndBlackBeyond) {
    TForm1& f = *form_;
    // The file name alone is enough for @BGS, since it is saved in the game folder.
    SaveBmp(Filled(100, 50, qRgb(200, 30, 40)), U("small.bmp"));
    QImage big = Filled(500, 300, qRgb(0, 0, 255));
    // Only the top-left 440x280, Image1's size, gets a pattern; the rest stays blue, so blue
    // anywhere in the client would mean the picture was not clipped.
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 440; ++x) big.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    SaveBmp(big, U("big.bmp"));
    Start({"@STE", "@BGS small.bmp", "@TXT 0000000", "", "@END", "@BGS big.bmp", "@TXT 0000000", "", "@END"});
    ASSERT_TRUE(RunUntilWaiting());
    QImage client = Client();
    // Image1's top left is client (8, 6), so the 100x50 picture spans x 8..107 and y 6..55.
    EXPECT_EQ(client.pixel(8, 6), qRgb(200, 30, 40));
    EXPECT_EQ(client.pixel(107, 55), qRgb(200, 30, 40));
    EXPECT_EQ(client.pixel(108, 55), qRgb(0, 0, 0)) << "right of the picture";
    EXPECT_EQ(client.pixel(50, 56), qRgb(0, 0, 0)) << "below the picture";
    EXPECT_EQ(client.pixel(400, 200), qRgb(0, 0, 0));

    PressAt({100, 100});
    // Waits for CurrentLine 9, one past the last of the nine script lines.
    ASSERT_TRUE(RunUntil([&] { return f.story().State().CurrentLine == 9; }));
    client = Client();
    // Rows above the message area and the portrait: the picture's own pixels.
    EXPECT_TRUE(SameImage(Area(client, {8, 6, 440, 250}), big.copy(0, 0, 440, 250)));
    // Client x 447 is Image1's last column, 8 + 439, and client y 100 is picture row 94.
    EXPECT_EQ(client.pixel(447, 100), big.pixel(439, 94));
    EXPECT_EQ(client.pixel(448, 100), qRgb(0, 0, 0)) << "cut off at the area's right edge";
    // Client y 285 is Image1's last row, 6 + 279; x 171 lies right of the portrait's columns
    // 8..167, so Image2 does not cover it.
    EXPECT_EQ(client.pixel(171, 285), big.pixel(163, 279));
    EXPECT_EQ(client.pixel(171, 286), qRgb(0, 0, 0)) << "cut off at the area's bottom edge";
}

TEST_F(Pictures, SheetCellIsCopiedPixelForPixel) {
    // A 3x3 grid of 440x280 cells; blue is the cell index (column + 3 x row) times 25, so a wrong
    // cell shows a different blue.
    QImage sheet(1320, 840, QImage::Format_RGB32);
    for (int y = 0; y < 840; ++y)
        for (int x = 0; x < 1320; ++x)
            sheet.setPixel(x, y, qRgb((x * 7) % 256, (y * 3) % 256, (x / 440 + 3 * (y / 280)) * 25));
    SaveBmp(sheet, U("sheet.bmp"));
    // @BG1 4 picks cell 4, column 1 row 1, at (440, 280); @BG1 0000008 picks cell 8, column 2 row
    // 2, at (880, 560), leading zeros and all.
    Start({"@STE", "@BL1 sheet.bmp", "@BG1 4", "@TXT 0000000", "", "@END", "@BG1 0000008", "@TXT 0000000", "", "@END"});
    ASSERT_TRUE(RunUntilWaiting());
    // Only the top 250 rows are compared, because the portrait covers Image1 from client row 256
    // down.
    EXPECT_TRUE(SameImage(Area(Client(), {8, 6, 440, 250}), sheet.copy(440, 280, 440, 250)));
    PressAt({100, 100});
    ASSERT_TRUE(RunUntil([&] { return form_->story().State().CurrentLine == 10; }));
    EXPECT_TRUE(SameImage(Area(Client(), {8, 6, 440, 250}), sheet.copy(880, 560, 440, 250)));
}

TEST_F(Pictures, PortraitOutOfRangeKeepsTheLastOneAndTheStoryGoesOn) {
    TForm1& f = *form_;
    // 24 lies past portrait 23 and -1 lies below 0; both must leave portrait 23 on screen without
    // an error box.
    Start({"@STE", "@TXT 0000023", "last", "@END", "@TXT 0000024", "over", "@END", "@TXT -000001", "under", "@END"});
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_TRUE(SameImage(Area(Client(), {8, 256, 160, 170}), Portrait(23)));
    PressAt({100, 100});
    ASSERT_TRUE(RunUntil([&] { return f.Label1->text() == U("\nover\n"); }));
    EXPECT_TRUE(SameImage(Area(Client(), {8, 256, 160, 170}), Portrait(23)));
    PressAt({100, 100});
    ASSERT_TRUE(RunUntil([&] { return f.Label1->text() == U("\nunder\n"); }));
    EXPECT_TRUE(SameImage(Area(Client(), {8, 256, 160, 170}), Portrait(23)));
}

TEST_F(Pictures, FailingLineShowsTheErrorBoxAndStopsTheStory) {
    TForm1& f = *form_;
    // The green picture is drawn first, so the screen left after the failure can be checked.
    SaveBmp(Filled(440, 280, qRgb(10, 200, 10)), U("green.bmp"));
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    Start({"@STE", "@BGS green.bmp", "@BGS missing.bmp", "@TXT 0000000", "never", "@END"});
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    EXPECT_TRUE(watcher.Seen()[0].text.contains(U("missing.bmp"))) << watcher.Seen()[0].text.toStdString();
    EXPECT_EQ(watcher.Seen()[0].title, U("ザンテラ"));
    EXPECT_FALSE(f.Timer2->isActive()) << "the story stops";
    // CurrentLine stays at 2, the failing @BGS line.
    EXPECT_EQ(f.story().State().CurrentLine, 2);
    EXPECT_EQ(Client().pixel(100, 100), qRgb(10, 200, 10)) << "the picture shown before stays";
    // A later press must not resume a stopped story.
    PressAt({100, 100});
    RunFor(200);
    EXPECT_EQ(f.story().State().CurrentLine, 2);
    EXPECT_TRUE(f.isVisible());
}

// ------------------------------------------------------------------ music

// A short 16-bit mono WAV file of a quiet tone.
std::string ToneWav(int milliseconds) {
    // A square wave at 8000 samples a second, changing sign every 8 samples; 300 ms gives 2400
    // samples, 4800 data bytes.
    const std::uint32_t rate = 8000;
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const auto v = static_cast<std::int16_t>((i / 8) % 2 ? 2000 : -2000);
        // Each sample is written low byte first, as WAV requires.
        data += static_cast<char>(v & 0xff);
        data += static_cast<char>((v >> 8) & 0xff);
    }
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // RIFF size is 36 plus the data size, the 44-byte header less its first 8 bytes; the 16-byte
    // fmt chunk gives PCM (1), one channel, the rate, rate x 2 bytes a second, 2-byte blocks and
    // 16 bits.
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}

class Music : public WindowTest {};

TEST_F(Music, BgmStartsTheLoopTimerAndAMissingFileStopsTheStory) {
    TForm1& f = *form_;
    Write("tone.wav", ToneWav(300));
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    // A missing effect comes first and a missing piece later, so the two failures are told apart.
    Start({"@STE", "@BGM tone.wav", "@SEM missing-effect.wav", "@TXT 0000000", "playing", "@END", "@BGM gone.wav",
           "@TXT 0000000", "never", "@END"});
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_TRUE(f.Timer1->isActive()) << "the music loop runs";
    EXPECT_EQ(f.Timer1->interval(), 1000);
    EXPECT_TRUE(watcher.Seen().empty()) << "a missing effect is silence, not an error";

    PressAt({100, 100});
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    EXPECT_TRUE(watcher.Seen()[0].text.contains(U("gone.wav"))) << watcher.Seen()[0].text.toStdString();
    EXPECT_FALSE(f.Timer1->isActive()) << "the failed piece leaves the game silent";
    EXPECT_FALSE(f.Timer2->isActive());
    EXPECT_FALSE(f.MusicIsPlaying());
    // CurrentLine 6 is the failing @BGM gone.wav line.
    EXPECT_EQ(f.story().State().CurrentLine, 6);
}

// ------------------------------------------------------------------- text

TEST(AccessKeys, AmpersandMarksTheNextCharacter) {
    struct Case {
        const char* text;
        const char* shown;
        std::vector<AccessKeyText::Range> underlined;
    };
    // Each range is a start and a length in UTF-16 units: the surrogate pair 𠀋 has length 2, &&
    // shows a single & with no underline, and a trailing or lone & is dropped.
    const Case cases[] = {
        {"A&BC", "ABC", {{1, 1}}}, {"A&&B", "A&B", {}},         {"&&&x", "&x", {{1, 1}}},    {"&", "", {}},
        {"ab&", "ab", {}},         {"&日本", "日本", {{0, 1}}}, {"x&𠀋y", "x𠀋y", {{1, 2}}}, {"plain", "plain", {}},
    };
    for (const Case& c : cases) {
        const AccessKeyText got = StripAccessKeys(QString::fromUtf8(c.text));
        EXPECT_EQ(got.shown, QString::fromUtf8(c.shown)) << c.text;
        EXPECT_EQ(got.underlined, c.underlined) << c.text;
    }
}

class MessageLayout : public WindowTest {};

TEST_F(MessageLayout, LineFeedsBreakAndLongLinesWrapTheJapaneseWay) {
    TForm1& f = *form_;
    // As many full-width characters as fill a line of Label1, then a full
    // stop: it never begins a line, so the break comes before the last one.
    const int perLine = static_cast<int>(450 / QFontMetricsF(f.Label1->font()).horizontalAdvance(U("あ")));
    QString longLine;
    for (int i = 0; i < perLine; ++i) longLine += U("あ");
    longLine += U("。いう");
    f.Label1->setText(U("\n") + longLine + U("\nA&&B &x\n"));
    const auto lines = f.Label1->DrawnLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, QString()) << "the leading line feed gives an empty first line";
    // lines[1] and lines[2] together must give longLine, with the break one character before the
    // full stop.
    EXPECT_TRUE(lines[2].text.startsWith(U("あ。"))) << lines[2].text.toStdString();
    EXPECT_EQ(lines[1].text + lines[2].text, longLine);
    // In Label1's drawing, && shows one & and a single & is dropped, giving A&B x.
    EXPECT_EQ(lines.back().text, U("A&B x"));
    qreal y = -1;
    // Every line must stay within Label1's width and lie below the one before it.
    for (const auto& line : lines) {
        EXPECT_LE(line.rect.right(), 450.0) << line.text.toStdString();
        EXPECT_GT(line.rect.top(), y);
        y = line.rect.top();
    }
}

// Text the message area cannot show is not laid out, and what it shows is
// what the whole text would show.
TEST_F(MessageLayout, OnlyTheTextTheAreaCanShowIsLaidOut) {
    TForm1& f = *form_;
    const std::string kana = Sj("あい");
    // Forty lines of 2000 kana each, far more than Label1 can show.
    std::string bytes = "\n";
    for (int line = 0; line < 40; ++line) {
        for (int i = 0; i < 1000; ++i) bytes += kana;
        bytes += "\n";
    }
    f.SetMessageText(bytes);
    const QString shown = f.Label1->text();
    // 32 lines of 1024 CP932 bytes are 512 two-byte kana each, plus a line feed: 513 UTF-16 units
    // a line.
    EXPECT_LE(shown.size(), 32 * 513) << "32 lines of at most 1024 bytes";
    // The whole text, converted and laid out, serves as the reference for the cut one.
    f.Label1->setText(QString::fromStdString(Cp932ToUtf8(bytes)));
    const auto whole = f.Label1->DrawnLines();
    f.Label1->setText(shown);
    const auto cut = f.Label1->DrawnLines();
    std::size_t visible = 0;
    while (visible < whole.size() && whole[visible].rect.top() < f.Label1->height()) ++visible;
    ASSERT_GE(visible, 6u);
    ASSERT_GE(cut.size(), visible);
    for (std::size_t i = 0; i < visible; ++i) {
        EXPECT_EQ(cut[i].text, whole[i].text) << "row " << i;
        EXPECT_EQ(cut[i].rect, whole[i].rect) << "row " << i;
    }

    // One line of 20 MB: a window of it, at once.
    f.SetMessageText("\n" + std::string(20 << 20, 'x') + "\n");
    EXPECT_EQ(f.Label1->text(), U("\n") + QString(1024, QChar('x')) + U("\n"));
}

TEST_F(MessageLayout, AnErrorQuotesALongNameCutShort) {
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    // A jump to a 10000-byte label that does not exist.
    Start({"@JMP " + std::string(10000, 'L')});
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    const QString text = watcher.Seen()[0].text;
    // The quote keeps 120 characters, then an ellipsis and the full length in bytes.
    EXPECT_TRUE(text.contains(QString(120, QChar('L')) + U("…' (10000 bytes)"))) << text.toStdString();
    EXPECT_LT(text.size(), 300);
}

TEST_F(MessageLayout, RowsOfTheCommandListDrawEveryCharacter) {
    TForm1& f = *form_;
    // Command rows take & literally, unlike access-key text.
    f.SetCommandRows({"A&B", "&&"});
    EXPECT_EQ(f.ListBox1->Rows(), (QStringList{U("A&B"), U("&&")}));
}

// ---------------------------------------------------------------- a folder made on Windows

using WindowsFolder = WindowTest;

// The names are written as on Windows; the files are stored as a Linux
// unpacker leaves them: other letter case, a subfolder, the first file in
// upper case.
TEST_F(WindowsFolder, StartPlaysItWithItsPicturesFound) {
    TForm1& f = *form_;
    // The folder is made as Pics while the script names it pics, and the picture files end in
    // upper-case .BMP.
    ASSERT_TRUE(QDir().mkdir(U("Pics")));
    SaveBmp(Filled(40, 30, qRgb(10, 200, 60)), U("Pics/GATE.BMP"));
    SaveBmp(Filled(30, 20, qRgb(250, 250, 0)), QString::fromUtf8("門.BMP"));  // a UTF-8 name
    // The script uses a backslash and lower case, and names the second picture in Sj bytes while
    // the file itself has a UTF-8 name.
    Write("SINARIO00.TXT", "@STE\r\n@BGS pics\\gate.bmp\r\n@TXT 0000002\r\nfound\r\n@END\r\n@BGS " + Sj("門.bmp") +
                               "\r\n@TXT 0000002\r\nagain\r\n@END\r\n");
    f.N1->trigger();
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(f.Label1->text(), U("\nfound\n"));
    // The 40x30 picture's last pixel is client (47, 35); the column right of it is black.
    EXPECT_EQ(Client().pixel(8 + 39, 6 + 29), qRgb(10, 200, 60));
    EXPECT_EQ(Client().pixel(8 + 40, 6 + 29), qRgb(0, 0, 0));
    PressAt({100, 100});
    ASSERT_TRUE(RunUntil([&] { return f.Label1->text() == U("\nagain\n"); }));
    EXPECT_EQ(Client().pixel(8 + 29, 6 + 19), qRgb(250, 250, 0));
}

}  // namespace
}  // namespace zantera::testing
