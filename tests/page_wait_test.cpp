// The staff-roll page wait in a real event loop: each page stays at least
// 4000 ms, the window goes on handling its events (paint, timers, the menu),
// and the wait sleeps in the event loop rather than keeping a processor busy.
#include <time.h>
#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>

#include "screen/access_key_label.h"
#include "screen/game_menu.h"
#include "screen/picture_view.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

double ProcessCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Counts the paint events an element receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class PageWait : public WindowTest {};

TEST_F(PageWait, LastsAFullPageWhileEventsGoOnAndTheProcessorRests) {
    TForm1& f = *form_;
    f.GameBegun();
    f.ShowStaffRollScreen();
    // As when a step has shown a page: the pump is off, the music loop is on.
    f.Timer2->stop();
    f.LoopMusic(true);
    int loopTicks = 0;
    QObject::connect(f.Timer1, &QTimer::timeout, [&] { ++loopTicks; });
    int otherTicks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++otherTicks; });
    other.start(100);
    PaintCounter counter;
    f.Label4->installEventFilter(&counter);
    f.SetStaffRollText("page\n");

    QElapsedTimer wall;
    const double cpuBefore = ProcessCpuMilliseconds();
    wall.start();
    f.WaitPage();
    const qint64 waited = wall.elapsed();
    const double cpu = ProcessCpuMilliseconds() - cpuBefore;

    EXPECT_GE(waited, 4000);
    EXPECT_LT(waited, 7000) << "one page, not two";
    EXPECT_GE(counter.paints, 1) << "the page is drawn during its wait";
    EXPECT_GE(loopTicks, 3) << "the music loop goes on";
    EXPECT_GE(otherTicks, 35);
    EXPECT_LT(cpu, 0.05 * static_cast<double>(waited)) << cpu << " ms of processor time in " << waited << " ms";
    f.LoopMusic(false);
}

TEST_F(PageWait, EveryPageOfARollStaysItsTimeEvenWhenTheMenuIsUsed) {
    TForm1& f = *form_;
    // Exit asked during the first page and answered No: the page goes on.
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::No); });
    Start({"@STR", "@STX", "one", "@END", "@STX", "two", "@END", "@STE", "@TXT 0000000", "done", "@END"});
    QElapsedTimer clock;
    qint64 pageOne = -1;
    qint64 pageTwo = -1;
    qint64 end = -1;
    clock.start();
    ASSERT_TRUE(RunUntil(
        [&] {
            const QString text = f.Label4->text();
            if (pageOne < 0 && text == U("one\n")) {
                pageOne = clock.elapsed();
                QTimer::singleShot(500, &f, [&f] { f.MENU12->trigger(); });
            }
            if (pageTwo < 0 && text == U("two\n")) pageTwo = clock.elapsed();
            if (end < 0 && f.Label1->text() == U("\ndone\n")) end = clock.elapsed();
            return end >= 0;
        },
        15000));
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_TRUE(f.isVisible());
    // Seen by a 5 ms poll, so each moment lags its page by a few
    // milliseconds; the wait itself is measured exactly above.
    EXPECT_GE(pageTwo - pageOne, 3950);
    EXPECT_GE(end - pageTwo, 3950);
}

// Return to title chosen from the game menu while a page is shown: the page
// ends and the title follows; no later page of the roll is shown.
TEST_F(PageWait, ReturnToTitleDuringAPageEndsTheRollAtTheTitle) {
    TForm1& f = *form_;
    Start({"@STR", "@STX", "one", "@END", "@STX", "two", "@END", "@STE", "@TXT 0000000", "done", "@END"});
    QAction* entry = f.PlayMenu()->Entry(KeyAction::ReturnToTitle);
    ASSERT_NE(entry, nullptr);
    emit f.MENU01->aboutToShow();
    EXPECT_TRUE(entry->isVisible()) << "the entry is offered during the roll";

    // Chosen during page one and answered No, the roll goes on to page two;
    // chosen there and answered Yes, the title follows at once.
    int asked = 0;
    ModalWatcher watcher([&](QWidget* box) { Press(box, ++asked == 1 ? QMessageBox::No : QMessageBox::Yes); });
    bool onOne = false;
    bool onTwo = false;
    bool laterPage = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const QString text = f.Label4->text();
            if (!onOne && text == U("one\n")) {
                onOne = true;
                QTimer::singleShot(300, &f, [entry] { entry->trigger(); });
            }
            if (!onTwo && text == U("two\n")) {
                onTwo = true;
                QTimer::singleShot(300, &f, [entry] { entry->trigger(); });
            }
            laterPage = laterPage || f.Label1->text() == U("\ndone\n");
            return onTwo && asked == 2 && !f.story().State().Scenario.has_value();
        },
        15000));
    EXPECT_FALSE(laterPage) << "the roll ended where Return to title was chosen";
    EXPECT_TRUE(f.Image3->isVisible()) << "the title picture";
    EXPECT_TRUE(f.N1->isVisible());
    EXPECT_EQ(f.story().Waits(), StoryWait::Nothing);
    RunFor(300);
    EXPECT_FALSE(f.story().State().Scenario.has_value()) << "the title stays";
    // Start plays the story afresh.
    f.N1->trigger();
    EXPECT_TRUE(f.story().State().Scenario.has_value());
    EXPECT_EQ(f.story().State().CurrentLine, 0);
}

}  // namespace
}  // namespace zantera::testing
