// Auto mode (A) with its mark over the scene, and the screenshot key (F12).
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>

#include "screen/access_key_label.h"
#include "screen/client_area.h"
#include "screen/mode_indicator.h"
#include "screen/notice_overlay.h"
#include "screen/scaled_view.h"
#include "screen/screenshot.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

// Key clicks go to the form itself, and Message reads the message label as it stands.
class Modes : public WindowTest {
protected:
    void Key(int key) { QTest::keyClick(form_.get(), static_cast<Qt::Key>(key)); }
    std::string Message() const { return form_->Label1->text().toStdString(); }
};

TEST_F(Modes, AutoModeGoesOnAfterADelayThatGrowsWithTheMessage) {
    PlayerSettings settings;
    // A base delay of 100 ms: the short first message is let through quickly, and the 40-character
    // one waits longer by DelayFor.
    settings.autoDelayMilliseconds = 100;
    form_->SetPlayerSettings(settings, false);
    const std::string longer(40, 'x');
    Start({"@STE", "@TXT 0000000", "one", "@END", "@TXT 0000000", longer, "@END", "@CMD pick", "a,a", "@END",
           "@TAG end", "@JMP end", "@SUB a", "@TXT 0000000", "picked", "@END", "@ESB"});
    ASSERT_TRUE(RunUntilWaiting());
    // The mode mark stays blank until auto mode is switched on.
    EXPECT_EQ(form_->Modes()->Text(), QString());
    Key(Qt::Key_A);
    EXPECT_TRUE(form_->AutoMode());
    EXPECT_EQ(form_->Notice()->Text(), QStringLiteral("Auto mode on"));
    // Once 100 ms have passed the mark shows, but "one" still stands, because its delay has not
    // yet run out.
    RunFor(100);
    EXPECT_EQ(form_->Modes()->Text(), QStringLiteral("AUTO"));
    EXPECT_EQ(Message(), "\none\n") << "not before its delay";
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(RunUntil([&] { return Message() == "\n" + longer + "\n"; }, 3000));
    // Timing restarts once the long message is up, so only its own wait is measured, with 60 ms of
    // slack below DelayFor.
    took.restart();
    ASSERT_TRUE(RunUntil([&] { return form_->story().State().ChoiceMade == 0; }, 6000));
    EXPECT_GE(took.elapsed(), AutoAdvance::DelayFor(QString::fromStdString(longer), 100) - 60)
        << "a longer message waits longer";
    // Another half second with auto on must leave the choice unmade.
    RunFor(500);
    EXPECT_EQ(form_->story().State().ChoiceMade, 0) << "a choice is the player's";
    // Key 1 picks the first choice, which runs sub a and shows "picked".
    Key(Qt::Key_1);
    ASSERT_TRUE(RunUntil([&] { return Message() == "\npicked\n"; }));
    Key(Qt::Key_A);
    EXPECT_FALSE(form_->AutoMode());
    EXPECT_EQ(form_->Notice()->Text(), QStringLiteral("Auto mode off"));
    // 900 ms is well past the 100 ms base delay, so with auto off a message that has not moved
    // shows that it waits for the player.
    RunFor(900);
    EXPECT_EQ(Message(), "\npicked\n") << "off: the message waits for the player";
    EXPECT_EQ(form_->Modes()->Text(), QString());
}

TEST_F(Modes, F12SavesAPictureOfTheGameIntoThePicturesFolder) {
    QTemporaryDir config;
    QTemporaryDir pictures;
    // Saved so it can be put back at the end; isNull tells an unset variable apart from an empty
    // one.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // user-dirs.dirs names a pictures folder whose "shots" subfolder does not yet exist, so the
    // screenshot must create it.
    dirs.write("XDG_PICTURES_DIR=\"" + pictures.path().toUtf8() + "/shots\"\n");
    dirs.close();

    Start({"@STE", "@TXT 0000000", "to keep", "@END", "@TAG end", "@JMP end"});
    ASSERT_TRUE(RunUntilWaiting());
    const QImage game = Client();
    Key(Qt::Key_F12);
    // Two presses in a row must make two files with different names.
    Key(Qt::Key_F12);
    const QStringList shots = QDir(pictures.filePath(QStringLiteral("shots"))).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(shots.size(), 2) << "never over an earlier one";
    EXPECT_TRUE(shots[0].startsWith(QStringLiteral("zantera-")) && shots[0].endsWith(QStringLiteral(".png")));
    const QString first = pictures.filePath(QStringLiteral("shots/") + shots[0]);
    EXPECT_EQ(QImageReader(first).format(), QByteArray("png"));
    // The saved picture is compared with the client area drawn before the key, converted to RGB32
    // so the format it loads in does not matter.
    EXPECT_EQ(QImage(first).convertToFormat(QImage::Format_RGB32), game) << "the game area as drawn, no notice";
    EXPECT_TRUE(form_->Notice()->Text().startsWith(QStringLiteral("Screenshot saved: ") + pictures.path()));

    // A folder that cannot be made: said so, nothing else happens.
    const ScreenshotResult refused = TakeScreenshot(*form_->Client(), QStringLiteral("/proc/no/such"));
    EXPECT_FALSE(refused.saved);
    EXPECT_FALSE(refused.error.isEmpty());
    if (oldConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", oldConfig);
}

// Scaled up (here the full-screen view), a picture's pixels stay sharp
// blocks by default; the setting smooths them.
TEST_F(Modes, ScaledPicturesAreSharpUnlessSmoothingIsChosen) {
    // One-pixel columns of black and white: scaled up without smoothing every pixel stays black or
    // white, while smoothing blends neighbours into grey.
    QImage stripes(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    ASSERT_TRUE(stripes.save(QStringLiteral("stripes.bmp"), "BMP"));
    Start({"@STE", "@BGS stripes.bmp", "@TXT 0000000", "look", "@END", "@TAG end", "@JMP end"});
    ASSERT_TRUE(RunUntilWaiting());
    // F11 switches to the full-screen view, and the wait lasts until its scale is above 1.
    QTest::keyClick(form_.get(), Qt::Key_F11);
    ASSERT_TRUE(RunUntil([&] { return form_->View() && form_->View()->Scale() > 1.0; }));
    auto greys = [&] {
        RunFor(100);
        ScaledView* view = form_->View();
        const QImage shot = view->grab().toImage();
        // The scene corners (8,6) and (47,35) enclose exactly 40 by 30 pixels, the picture's own
        // size.
        const QRect picture(view->mapFromScene(QPointF(8, 6)), view->mapFromScene(QPointF(47, 35)));
        int count = 0;
        // The outer row and column are skipped, since at the edges the picture may blend with what
        // surrounds it.
        for (int y = picture.top() + 1; y < picture.bottom(); ++y) {
            for (int x = picture.left() + 1; x < picture.right(); ++x) {
                const int v = qGray(shot.pixel(x, y));
                // Only values strictly between 40 and 255 minus 40 count as blends; the stripes
                // themselves give 0 or 255.
                if (v > 40 && v < 215) ++count;
            }
        }
        return count;
    };
    EXPECT_EQ(greys(), 0) << "sharp: only the picture's own black and white";
    PlayerSettings settings = form_->Settings();
    settings.smoothPictures = true;
    // The picture is checked again with smoothing on; greys waits 100 ms before grabbing so the
    // view can repaint.
    form_->SetPlayerSettings(settings, false);
    EXPECT_GT(greys(), 100) << "smoothed: blends between the stripes";
}

}  // namespace
}  // namespace zantera::testing
