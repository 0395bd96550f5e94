// The gamepad and self-voicing on the real window. The gamepad is SDL's
// virtual game controller, attached, pressed and detached by the test as a
// player would plug in and press a real one; the window must then do what
// the key or press the button stands for. Self-voicing is checked by what
// reaches the speech output: a recorder here, and once speech-dispatcher
// itself, started by the test on a socket of its own.
#include <SDL.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "screen/access_key_label.h"
#include "screen/gamepad.h"
#include "screen/history_view.h"
#include "screen/item_dialog.h"
#include "screen/list_box.h"
#include "screen/notice_overlay.h"
#include "screen/picture_view.h"
#include "screen/speech_output.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

// Three rows; each pick shows "picked N".
const std::vector<std::string> kChoice = {
    "@STE",     "@TXT 0000000", "first",     "@END",         "@CMD title", "row 1,s1",     "row 2,s2",
    "row 3,s3", "@END",         "@TAG wait", "@JMP wait",    "@SUB s1",    "@TXT 0000000", "picked 1",
    "@END",     "@ESB",         "@SUB s2",   "@TXT 0000000", "picked 2",   "@END",         "@ESB",
    "@SUB s3",  "@TXT 0000000", "picked 3",  "@END",         "@ESB"};

// Three held items offered by the item dialog; the pick is shown.
const std::vector<std::string> kItems = {"@STE",
                                         "@IIZ",
                                         "item1,Get,None,about 1",
                                         "item2,Get,None,about 2",
                                         "item3,Get,None,about 3",
                                         "@END",
                                         "@ITM",
                                         "@ISS 0000000",
                                         "@TXT 0000000",
                                         "after",
                                         "@END",
                                         "@TAG end",
                                         "@JMP end"};

const std::vector<std::string> kTwoMessages = {"@STE", "@TXT 0000000", "message",  "@END",    "@TXT 0000000",
                                               "next", "@END",         "@TAG end", "@JMP end"};

class Controls : public WindowTest {
protected:
    void MakeWindow(PlayerSettings settings = {}) {
        form_.reset();
        form_ = std::make_unique<TForm1>([]() -> AudioOutput& { return Audio(); }, progressDir_.path().toStdString());
        form_->SetPlayerSettings(settings, false);
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void Restart(const std::vector<std::string>& story, PlayerSettings settings = {}) {
        MakeWindow(settings);
        Start(story);
        ASSERT_TRUE(RunUntilWaiting());
    }
    std::string Message() const { return form_->Label1->text().toStdString(); }
};

// A virtual game controller plugged into the running game.
class Pad : public Controls {
protected:
    void SetUp() override {
        // SIGTERM (a test's time running out) must still end the test.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        Unplug();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Restart(const std::vector<std::string>& story, PlayerSettings settings = {}) {
        Unplug();
        MakeWindow(settings);
        ASSERT_TRUE(form_->Pad()->Start()) << form_->Pad()->Error().toStdString();
        PlugIn();
        Start(story);
        ASSERT_TRUE(RunUntilWaiting());
    }
    void PlugIn() {
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        ASSERT_TRUE(RunUntil([&] { return form_->Pad()->Connected() == 1; }, 3000)) << "the pad is found";
    }
    void Unplug() {
        if (joystick_ == nullptr) return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(device_);
        joystick_ = nullptr;
    }
    // A press and release, each seen by the window's poll.
    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick_, button, SDL_PRESSED);
        RunFor(4 * Gamepad::kPollMilliseconds);
        SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
        RunFor(4 * Gamepad::kPollMilliseconds);
    }
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(Pad, AGoesOnAndBHidesTheMessageAsTheRightButtonDoes) {
    Restart(kTwoMessages);
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(form_->story().State().ClickReceived, 0) << "still waiting";
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(Message(), "\nmessage\n");
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(RunUntil([&] { return Message() == "\nnext\n"; }, 2000));
}

// The d-pad moves a highlight and A picks it, at a choice and in the item
// dialog, with the arrows-and-Enter setting off: a pad has no number keys.
TEST_F(Pad, TheDpadMovesAHighlightThatAPicks) {
    Restart(kChoice);
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(RunUntil([&] { return form_->story().State().ChoiceMade == 0; }, 2000));
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(form_->ListBox1->HighlightedRow(), 1);
    EXPECT_EQ(form_->story().State().ChoiceMade, 0) << "a move picks nothing";
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(RunUntil([&] { return Message() == "\npicked 2\n"; }, 2000));

    for (const auto& [last, picked] : {std::pair{SDL_CONTROLLER_BUTTON_A, "item2"}, {SDL_CONTROLLER_BUTTON_B, ""}}) {
        int highlighted = -1;
        ModalWatcher watcher([&, last = last](QWidget* modal) {
            auto* dialog = dynamic_cast<TForm2*>(modal);
            ASSERT_NE(dialog, nullptr);
            Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            highlighted = dialog->ListBox21->HighlightedRow();
            EXPECT_TRUE(dialog->isVisible()) << "a move picks nothing";
            Press(last);
            EXPECT_FALSE(dialog->isVisible());
            if (dialog->isVisible()) dialog->reject();  // never left hanging
        });
        Restart(kItems);
        EXPECT_EQ(highlighted, 1);
        EXPECT_EQ(form_->story().State().SelectedItem.Name, picked);
    }
}

// The left stick pushed stands for the d-pad; held, it repeats.
TEST_F(Pad, TheLeftStickMovesTheHighlightAsTheDpadDoes) {
    Restart(kChoice);
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(RunUntil([&] { return form_->story().State().ChoiceMade == 0; }, 2000));
    auto push = [&](Sint16 value, int milliseconds) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, value);
        RunFor(milliseconds);
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, 0);
        RunFor(4 * Gamepad::kPollMilliseconds);
    };
    push(32767, 4 * Gamepad::kPollMilliseconds);
    EXPECT_EQ(form_->ListBox1->HighlightedRow(), 0);
    push(Gamepad::kStickRelease, 4 * Gamepad::kPollMilliseconds);
    EXPECT_EQ(form_->ListBox1->HighlightedRow(), 0) << "a stick barely pushed moves nothing";
    push(32767, Gamepad::kRepeatDelayMilliseconds + 3 * Gamepad::kRepeatMilliseconds);
    EXPECT_EQ(form_->ListBox1->HighlightedRow(), 2) << "held, it went on to the last row";
    push(-32768, 4 * Gamepad::kPollMilliseconds);
    EXPECT_EQ(form_->ListBox1->HighlightedRow(), 1);
    EXPECT_EQ(form_->story().State().ChoiceMade, 0) << "a move picks nothing";
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(RunUntil([&] { return Message() == "\npicked 2\n"; }, 2000));
}

TEST_F(Pad, ShouldersOpenHistoryAndSkipAndStartOpensTheMenu) {
    PlayerSettings settings;
    settings.skipUnread = true;  // so skipping lasts past the unread message
    Restart(kTwoMessages, settings);
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(RunUntil([&] { return Message() == "\nnext\n"; }, 2000));
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_TRUE(form_->InHistory());
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(form_->InHistory());
    EXPECT_EQ(Message(), "\nnext\n") << "B left the history, and hid nothing";

    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_TRUE(form_->Skipping());
    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_FALSE(form_->Skipping());

    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(QApplication::activePopupWidget(), form_->MENU01);
    ASSERT_NE(form_->MENU01->activeAction(), nullptr) << "an entry is highlighted";
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Plugged out and in again during play; a pad turned off in the settings is
// not heard.
TEST_F(Pad, IsFoundWhenPluggedInAgainAndNotHeardWhenTurnedOff) {
    Restart(kTwoMessages);
    Unplug();
    ASSERT_TRUE(RunUntil([&] { return form_->Pad()->Connected() == 0; }, 3000));
    PlugIn();
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(RunUntil([&] { return Message() == "\nnext\n"; }, 2000));

    PlayerSettings off;
    off.gamepad = false;
    Restart(kTwoMessages, off);  // started by hand here, as a pad found later would be
    PlayerSettings settings = form_->Settings();
    settings.gamepad = false;
    form_->SetPlayerSettings(settings, false);
    EXPECT_FALSE(form_->Pad()->Started());
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    RunFor(300);
    EXPECT_EQ(Message(), "\nmessage\n");
}

// SDL is loaded only once the system shows a joystick: the kernel's device
// nodes, here in a folder standing for /dev/input.
TEST_F(Pad, StartsOnlyOnceAJoystickIsPlugged) {
    MakeWindow();
    QTemporaryDir input;
    ASSERT_TRUE(QDir(input.path()).mkpath(QStringLiteral("by-id")));
    Gamepad pad([](GamepadButton) {});
    pad.StartWhenPlugged(input.path());
    RunFor(200);
    EXPECT_FALSE(pad.Started());
    QFile link(input.path() + QStringLiteral("/by-id/usb-Pad-event-joystick"));
    ASSERT_TRUE(link.open(QIODevice::WriteOnly));
    link.close();
    EXPECT_TRUE(RunUntil([&] { return pad.Started(); }, 3000)) << "plugged in during play";
    pad.Stop();
    EXPECT_FALSE(pad.Started());
    pad.StartWhenPlugged(input.path());
    EXPECT_TRUE(pad.Started()) << "one is there already";
}

// What self-voicing sends, kept for the test to read.
class Recorder : public SpeechOutput {
public:
    explicit Recorder(std::vector<QString>* said) : said_(said) {}
    void Say(const QString& text) override { said_->push_back(text); }
    void Silence() override {}

private:
    std::vector<QString>* said_;
};

// "こんにちは" in code page 932, as the story's file holds it.
const std::string kHello = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd";

std::vector<std::string> Utf8(const std::vector<QString>& texts) {
    std::vector<std::string> utf8;
    for (const QString& text : texts) utf8.push_back(text.toStdString());
    return utf8;
}

class Voicing : public Controls {
protected:
    void Restart(const std::vector<std::string>& story, bool on) {
        said_.clear();
        PlayerSettings settings;
        settings.selfVoicing = on;
        settings.arrowsHighlight = true;
        form_.reset();
        form_ = std::make_unique<TForm1>([]() -> AudioOutput& { return Audio(); }, progressDir_.path().toStdString());
        form_->SetSpeechOutput(std::make_unique<Recorder>(&said_));
        form_->SetPlayerSettings(settings, false);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        Start(story);
        ASSERT_TRUE(RunUntilWaiting());
        RunFor(50);
    }
    std::vector<QString> said_;
};

// A message, a choice shown with it, a highlighted row and the item dialog,
// with self-voicing off (nothing said) and on.
TEST_F(Voicing, ReadsMessagesChoicesAndHighlightedRowsOnlyWhenOn) {
    const std::vector<std::string> story = {"@STE",
                                            "@TXT 0000000",
                                            kHello,
                                            "@END",
                                            "@CMD title",
                                            "row 1,s1",
                                            "row 2,s2",
                                            "@END",
                                            "@TAG wait",
                                            "@JMP wait",
                                            "@SUB s1",
                                            "@IIZ",
                                            "item1,Get,None,about",
                                            "item2,Get,None,about",
                                            "@END",
                                            "@ITM",
                                            "@ISS 0000000",
                                            "@ESB",
                                            "@SUB s2",
                                            "@ESB"};
    for (const bool on : {false, true}) {
        QString dialogTitle;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TForm2*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialogTitle = dialog->Label21->text();
            RunFor(50);
            QTest::keyClick(dialog->ListBox21, Qt::Key_Down);
            QTest::keyClick(dialog->ListBox21, Qt::Key_Escape);
        });
        Restart(story, on);
        const std::vector<std::string> message = {"こんにちは"};
        EXPECT_EQ(Utf8(said_), on ? message : std::vector<std::string>{}) << on;
        said_.clear();
        QTest::keyClick(form_.get(), Qt::Key_Return);
        ASSERT_TRUE(RunUntil([&] { return form_->story().State().ChoiceMade == 0; }, 2000));
        RunFor(50);
        QTest::keyClick(form_.get(), Qt::Key_Down);
        QTest::keyClick(form_.get(), Qt::Key_Return);
        ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
        ASSERT_FALSE(dialogTitle.isEmpty());
        const std::vector<std::string> expected = {"title\n1 row 1\n2 row 2", "1 row 1",
                                                   dialogTitle.toStdString() + "\n1 item1\n2 item2", "1 item1"};
        EXPECT_EQ(Utf8(said_), on ? expected : std::vector<std::string>{}) << on;
    }
}

// The boxes the game shows, and the game menu's entries as the highlight
// reaches them.
TEST_F(Voicing, ReadsTheBoxesAndTheGameMenu) {
    Restart(kTwoMessages, true);
    said_.clear();
    ModalWatcher watcher([](QWidget* modal) { Press(modal, QMessageBox::Ok); });
    QTest::keyClick(form_.get(), Qt::Key_F1);
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    ASSERT_FALSE(said_.empty());
    EXPECT_EQ(said_.front().toStdString(), watcher.Seen().front().text.toStdString()) << "the key list, read";

    form_->menuBar()->setActiveAction(form_->MENU01->menuAction());
    ASSERT_TRUE(RunUntil([&] { return QApplication::activePopupWidget() == form_->MENU01; }, 2000));
    QTest::keyClick(form_->MENU01, Qt::Key_Down);
    RunFor(50);
    ASSERT_NE(form_->MENU01->activeAction(), nullptr);
    QString entry = form_->MENU01->activeAction()->text().section(QLatin1Char('\t'), 0, 0);
    entry.remove(QLatin1Char('&'));
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_TRUE(said_.back().startsWith(entry)) << said_.back().toStdString() << " / " << entry.toStdString();
    QTest::keyClick(form_->MENU01, Qt::Key_Escape);
}

TEST_F(Voicing, TheVKeyTurnsItOnAndSaysSo) {
    Restart(kTwoMessages, false);
    EXPECT_FALSE(form_->SelfVoicingOn());
    QTest::keyClick(form_.get(), Qt::Key_V);
    EXPECT_TRUE(form_->SelfVoicingOn());
    EXPECT_EQ(form_->Settings().selfVoicing, true);
    EXPECT_EQ(form_->Notice()->Text(), QStringLiteral("Self-voicing on"));
    QTest::keyClick(form_.get(), Qt::Key_Return);
    ASSERT_TRUE(RunUntil([&] { return Message() == "\nnext\n"; }, 2000));
    RunFor(50);
    EXPECT_EQ(Utf8(said_), (std::vector<std::string>{"Self-voicing on", "next"}));
    QTest::keyClick(form_.get(), Qt::Key_V);
    EXPECT_FALSE(form_->SelfVoicingOn());
    EXPECT_EQ(said_.size(), 2U) << "turned off, it says nothing";
}

// The game's own speech output against speech-dispatcher: the daemon runs on
// a socket of the test's own, with an output module that needs no sound
// card, and its log shows the text it was given.
TEST_F(Voicing, ReachesARunningSpeechDispatcher) {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
    if (daemon.isEmpty()) GTEST_SKIP() << "speech-dispatcher is not installed (tools/install-deps installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("conf/modules")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("log")));
    auto write = [&](const QString& name, const char* text) {
        QFile file(root + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // ALSA's null device: the module speaks into nothing.
    write(QStringLiteral("/conf/speechd.conf"),
          "LogLevel 5\nAudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\n"
          "AddModule \"silent\" \"sd_generic\" \"silent.conf\"\nDefaultModule silent\n");
    write(QStringLiteral("/conf/modules/silent.conf"),
          "GenericExecuteSynth \"true\"\nAddVoice \"ja\" \"FEMALE1\" \"ja\"\nAddVoice \"en\" \"FEMALE1\" \"en\"\n");
    const QString socket = root + QStringLiteral("/speechd.sock");
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(daemon,
                 {QStringLiteral("--run-single"), QStringLiteral("--log-level"), QStringLiteral("5"),
                  QStringLiteral("--log-dir"), root + QStringLiteral("/log"), QStringLiteral("--communication-method"),
                  QStringLiteral("unix_socket"), QStringLiteral("--socket-path"), socket, QStringLiteral("--timeout"),
                  QStringLiteral("0"), QStringLiteral("--config-dir"), root + QStringLiteral("/conf"),
                  QStringLiteral("--pid-file"), root + QStringLiteral("/speechd.pid")});
    ASSERT_TRUE(server.waitForStarted(5000));
    const bool up = RunUntil([&] { return QFile::exists(socket); }, 10000);
    if (!up) {
        server.kill();
        server.waitForFinished(5000);
        FAIL() << "speech-dispatcher did not come up: " << server.readAll().toStdString();
    }
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + socket).toUtf8());

    said_.clear();
    form_.reset();
    form_ = std::make_unique<TForm1>([]() -> AudioOutput& { return Audio(); }, progressDir_.path().toStdString());
    PlayerSettings settings;
    settings.selfVoicing = true;
    form_->SetPlayerSettings(settings, false);
    form_->show();
    Start({"@STE", "@TXT 0000000", kHello + " zantera", "@END", "@TAG end", "@JMP end"});
    ASSERT_TRUE(RunUntilWaiting());
    const QString queued = QStringLiteral("Queueing message |こんにちは zantera|");
    QString log;
    const bool heard = RunUntil(
        [&] {
            QFile file(root + QStringLiteral("/log/speech-dispatcher.log"));
            if (file.open(QIODevice::ReadOnly)) log = QString::fromUtf8(file.readAll());
            return log.contains(queued);
        },
        10000);
    form_.reset();  // the game's connection closed first
    qunsetenv("SPEECHD_ADDRESS");
    server.terminate();  // by its process id
    if (!server.waitForFinished(5000)) {
        server.kill();
        server.waitForFinished(5000);
    }
    EXPECT_TRUE(heard) << log.right(2000).toStdString();
}

// With no speech service to reach, the game plays on, and says once why
// nothing is heard.
TEST_F(Voicing, PlaysOnWithoutASpeechService) {
    QTemporaryDir dir;
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + dir.path() + "/none.sock").toUtf8());
    form_.reset();
    form_ = std::make_unique<TForm1>([]() -> AudioOutput& { return Audio(); }, progressDir_.path().toStdString());
    PlayerSettings settings;
    settings.selfVoicing = true;
    form_->SetPlayerSettings(settings, false);
    form_->show();
    Start(kTwoMessages);
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(Message(), "\nmessage\n");
    QTest::keyClick(form_.get(), Qt::Key_Return);
    ASSERT_TRUE(RunUntil([&] { return Message() == "\nnext\n"; }, 2000));
    // The problem is found on the speech thread, and told on the screen.
    EXPECT_TRUE(RunUntil([&] { return form_->Notice()->Text().startsWith(QStringLiteral("No speech: ")); }, 10000));
    form_.reset();
    qunsetenv("SPEECHD_ADDRESS");
}

}  // namespace
}  // namespace zantera::testing
