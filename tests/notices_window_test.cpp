// The short notices over the scene, and the window kept on the screen: a
// scale that does not fit lowered, the window placed whole on the screen.
#include <QTest>

#include "screen/access_key_label.h"
#include "screen/client_area.h"
#include "screen/list_box.h"
#include "screen/notice_overlay.h"
#include "screen/picture_view.h"
#include "screen/window_placement.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

class Notices : public WindowTest {
protected:
    Notices() : oldDataHome_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        form_->SetStoryFolder(gameDir_.path().toStdString());
    }
    ~Notices() override {
        if (oldDataHome_.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", oldDataHome_);
    }
    QTemporaryDir dataHome_;
    QByteArray oldDataHome_;
};

// Each comfort says what it did, over the scene and for a moment only; the
// elements stay where they are and the screen is as before once it is gone.
TEST_F(Notices, SayWhatWasDoneOverTheSceneForAMoment) {
    Start({"@STE", "@TXT 0000000", "message", "@END", "@TAG end", "@JMP end"});
    ASSERT_TRUE(RunUntilWaiting());
    std::vector<QRect> places;
    for (QWidget* element : {static_cast<QWidget*>(form_->Image1), static_cast<QWidget*>(form_->Label1),
                             static_cast<QWidget*>(form_->ListBox1), static_cast<QWidget*>(form_->Image2)}) {
        places.push_back(element->geometry());
    }
    const QImage before = Client();
    struct Case {
        std::function<void()> act;
        const char* said;
    } cases[] = {
        {[&] { QTest::keyClick(form_.get(), Qt::Key_M); }, "Sound off"},
        {[&] { QTest::keyClick(form_.get(), Qt::Key_Minus); }, "Volume 90%"},
        {[&] { QTest::keyClick(form_.get(), Qt::Key_Tab); }, "Skipping on"},
        {[] {}, "Skipping off"},  // by itself, at a message not read before
        {[&] { ASSERT_TRUE(form_->SaveSlot(4)); }, "Saved in slot 4"},
        {[&] { ASSERT_TRUE(form_->LoadSlot(4)); }, "Loaded slot 4"},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_TRUE(RunUntil([&] { return form_->Notice()->Text().toStdString() == c.said; }, 1000))
            << c.said << ", not " << form_->Notice()->Text().toStdString();
        EXPECT_NE(Client(), before) << c.said << ": the notice is drawn";
    }
    const NoticeOverlay* overlay = form_->Notice();
    EXPECT_TRUE(form_->Image1->geometry().contains(overlay->geometry())) << "over the scene";
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_TRUE(RunUntil([&] { return form_->Notice()->Text().isEmpty(); }, NoticeOverlay::kShowMilliseconds + 1000));
    EXPECT_EQ(Client(), before);
    std::vector<QRect> after;
    for (QWidget* element : {static_cast<QWidget*>(form_->Image1), static_cast<QWidget*>(form_->Label1),
                             static_cast<QWidget*>(form_->ListBox1), static_cast<QWidget*>(form_->Image2)}) {
        after.push_back(element->geometry());
    }
    EXPECT_EQ(after, places);
}

TEST(WindowPlacement, AScaleThatDoesNotFitIsLoweredToTheLargestThatFits) {
    const QSize natural = NaturalWindowSize();
    struct Case {
        double asked;
        QSize available;
        double used;
    } cases[] = {
        {2.0, {1280, 1024}, 2.0}, {2.0, {1280, 800}, 1.5},  // 2 and 1.75 would need more height than there is
        {2.0, {1920, 1080}, 2.0}, {1.5, {1024, 768}, 1.5},
        {2.0, {1024, 768}, 1.5},  {3.0, {640, 480}, 1.0},  // never below 1
        {0.75, {320, 200}, 0.75}, {1.0, {320, 200}, 1.0},
    };
    for (const Case& c : cases) {
        const double used = FittingScale(c.asked, natural, c.available);
        EXPECT_EQ(used, c.used) << c.asked << " on " << c.available.width() << "x" << c.available.height();
        if (used > 1.0) {
            EXPECT_LE(natural.width() * used, c.available.width());
            EXPECT_LE(natural.height() * used, c.available.height());
        }
    }
}

TEST(WindowPlacement, TheWindowLiesWholeOnTheScreenCentredTheFirstTime) {
    const QRect available(0, 30, 1280, 994);  // below a panel
    struct Case {
        QSize frame;
        std::optional<QPoint> remembered;
        QPoint placed;
    } cases[] = {
        {{640, 480}, std::nullopt, {320, 287}},
        {{640, 480}, QPoint(100, 200), {100, 200}},
        {{640, 480}, QPoint(1000, 900), {640, 544}},  // pulled back onto the screen
        {{640, 480}, QPoint(-300, 0), {0, 30}},
        {{1400, 1100}, std::nullopt, {0, 30}},  // larger than the screen: its corner shows
        {{1400, 1100}, QPoint(50, 50), {0, 30}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceOnScreen(c.frame, available, c.remembered), c.placed)
            << c.frame.width() << " at " << (c.remembered ? c.remembered->x() : -1);
    }
}

}  // namespace
}  // namespace zantera::testing
