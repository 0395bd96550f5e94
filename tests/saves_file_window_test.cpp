// The saves file in the window: the save and load screen's buttons write
// every save of the story as one file and load one, also one the browser
// page wrote (its own tar code, web/saves_file.js, run under node), into a
// story played from its folder; loading asks before it replaces filled slots
// and refuses another story's file whole. And saving over a filled slot asks
// first.
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "base/tar_file.h"
#include "progress/progress_file.h"
#include "progress/read_messages.h"
#include "progress/snapshot_file.h"
#include "progress/story_id.h"
#include "screen/access_key_label.h"
#include "screen/command_line.h"
#include "screen/notice_overlay.h"
#include "screen/picture_view.h"
#include "screen/slot_screen.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The page's own code under node: "write OUT FOLDER FILE..." or "read IN".
QString Page(const QStringList& arguments) {
    QProcess node;
    node.start(QStringLiteral("node"),
               QStringList{QStringLiteral("--no-warnings"),
                           QStringLiteral(ZANTERA_SOURCE_DIR "/tests/support/page_saves_file.mjs")} +
                   arguments);
    EXPECT_TRUE(node.waitForFinished(30000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    return QString::fromUtf8(node.readAllStandardOutput()).trimmed();
}

// Types path into the game's file dialog and accepts it, as its Open or
// Save button does. The dialog reads its folder in a thread of its own, so
// the path is typed again until the dialog holds it.
void Choose(QFileDialog* dialog, const QString& path) {
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(path);
    if (dialog->selectedFiles() == QStringList{path}) {
        static_cast<QDialog*>(dialog)->accept();
        return;
    }
    QTimer::singleShot(10, dialog, [dialog, path] { Choose(dialog, path); });
}

class SavesFileWindow : public WindowTest {
protected:
    SavesFileWindow() : oldDataHome_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        form_->SetStoryFolder(gameDir_.path().toStdString());
        Start({"@STE", "@TXT 0000002", "first", "@END", "@TXT 0000004", "second", "@END", "@TXT 0", "third", "@END"});
        EXPECT_TRUE(RunUntilWaiting());
        ownId = StoryId(gameDir_.path().toStdString());
        pageId = ContentStoryId("tale", ReadAll("Sinario00.txt"));  // the page served from "tale/"
    }
    ~SavesFileWindow() override {
        if (oldDataHome_.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", oldDataHome_);
    }

    std::string Message() const { return form_->Label1->text().toStdString(); }
    void Click() {
        PressAt(form_->Image1->geometry().center());
        ASSERT_TRUE(RunUntilWaiting());
    }
    std::string SlotBytes(int slot) const { return ReadAll(SlotPath(form_->SlotFolder(), slot)); }

    // A saves file as the page writes it: the slots (taken from this
    // story's own slots) under the page's id, in its tar.
    QString PageSavesFile(const std::map<int, std::string>& slotsUnder, const std::string& extra = {}) {
        const std::string folder = work_.path().toStdString() + "/page";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        QStringList arguments{QStringLiteral("write"), work_.filePath(QStringLiteral("saves.tar")),
                              QString::fromStdString(pageId)};
        for (const auto& [slot, id] : slotsUnder) {
            Snapshot snapshot = ReadSlot(form_->SlotFolder(), slot, ownId);
            snapshot.storyId = id;
            const std::string name = folder + "/slot-" + std::to_string(slot) + ".zsav";
            std::ofstream(name, std::ios::binary) << EncodeSnapshot(snapshot);
            arguments << QString::fromStdString(name);
        }
        std::ofstream(folder + "/Zantel.ini", std::ios::binary) << "[Game]\r\nNext=Sinario01.txt\r\n";
        std::ofstream(folder + "/read-messages", std::ios::binary) << "00000000000012ab 5\n" << extra;
        arguments << QString::fromStdString(folder + "/Zantel.ini")
                  << QString::fromStdString(folder + "/read-messages");
        Page(arguments);
        return work_.filePath(QStringLiteral("saves.tar"));
    }

    // Through the load screen's button and the file dialog: then answer
    // answers the boxes that follow (a question, an error), and the screen
    // shown again is closed, or pick is picked in it.
    void ThroughButton(bool writing, const QString& path, ModalWatcher::Answer answer, std::optional<int> pick = {}) {
        // A file that is not there would leave the file dialog's own box open.
        if (!writing) {
            ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        }
        int screens = 0;
        bool done = false;
        ModalWatcher watcher([&](QWidget* modal) {
            if (auto* screen = dynamic_cast<SlotScreen*>(modal)) {
                if (++screens == 1) {
                    QTest::mouseClick(writing ? screen->WriteSavesFileButton() : screen->LoadSavesFileButton(),
                                      Qt::LeftButton);
                } else {
                    if (pick) EXPECT_TRUE(screen->Pick(*pick));
                    else QTest::keyClick(screen, Qt::Key_Escape);
                    done = true;
                }
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                Choose(dialog, path);
            } else if (answer) {
                answer(modal);
            }
        });
        QTest::keyClick(form_.get(), writing ? Qt::Key_F5 : Qt::Key_F9);
        ASSERT_TRUE(RunUntil([&] { return done && !ModalWatcher::Current(); }));
        seen = watcher.Seen();
    }

    QTemporaryDir dataHome_;
    QTemporaryDir work_;
    QByteArray oldDataHome_;
    std::string ownId, pageId;
    std::vector<ModalSeen> seen;
};

TEST_F(SavesFileWindow, APagesFileLoadsIntoAStoryPlayedFromItsFolder) {
    Click();
    ASSERT_EQ(Message(), "\nsecond\n");
    ASSERT_TRUE(form_->SaveSlot(2));
    const QString file = PageSavesFile({{2, pageId}});
    std::filesystem::remove(SlotPath(form_->SlotFolder(), 2));
    Click();
    ASSERT_EQ(Message(), "\nthird\n");

    ThroughButton(false, file, {}, 2);
    EXPECT_EQ(Message(), "\nsecond\n") << "slot 2 of the page's file loaded";
    ASSERT_EQ(seen.size(), 3u) << "the screen, the file dialog, the screen again: nothing to ask";
    EXPECT_EQ(ReadSlot(form_->SlotFolder(), 2, ownId).storyId, ownId) << "kept under the story's own id";
    EXPECT_TRUE(ReadMessages(form_->SlotFolder()).Contains(0x12ab, 5)) << "the page's read messages joined";
    EXPECT_EQ(SavedNext(FixedProgressPlace(progressDir_.path().toStdString())), "Sinario01.txt");
}

TEST_F(SavesFileWindow, LoadingAsksBeforeReplacingAndRefusesAnotherStorysFile) {
    const std::string slot2 = SlotPath(form_->SlotFolder(), 2);
    const std::string slot3 = SlotPath(form_->SlotFolder(), 3);
    ASSERT_TRUE(form_->SaveSlot(2));  // at "first"
    Click();
    ASSERT_TRUE(form_->SaveSlot(3));  // at "second": the page's slot 2
    const std::string before = SlotBytes(2);
    std::filesystem::copy_file(slot3, slot2, std::filesystem::copy_options::overwrite_existing);
    const QString file = PageSavesFile({{2, pageId}});
    std::ofstream(slot2, std::ios::binary | std::ios::trunc) << before;
    std::filesystem::remove(slot3);
    WriteProgress(FixedProgressPlace(progressDir_.path().toStdString()), "Sinario00.txt");

    ThroughButton(false, file, [](QWidget* modal) { Press(modal, QMessageBox::No); });
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[2].text.contains(QStringLiteral("slot 2"))) << seen[2].text.toStdString();
    EXPECT_TRUE(seen[2].text.contains(QStringLiteral("Continue"))) << "the progress file is there too";
    EXPECT_EQ(seen[2].defaultButton, QMessageBox::No);
    EXPECT_EQ(SlotBytes(2), before) << "No keeps every save";
    EXPECT_FALSE(ReadMessages(form_->SlotFolder()).Contains(0x12ab, 5));
    EXPECT_EQ(SavedNext(FixedProgressPlace(progressDir_.path().toStdString())), "Sinario00.txt");

    ThroughButton(
        false, file, [](QWidget* modal) { Press(modal, QMessageBox::Yes); }, 2);
    EXPECT_EQ(Message(), "\nsecond\n") << "Yes replaced slot 2";

    // Another story's slot: the whole file is refused, naming the slot.
    const std::string now = SlotBytes(2);
    const QString stranger = PageSavesFile({{2, ContentStoryId("tale", "another story")}});
    ThroughButton(false, stranger, [](QWidget* modal) { Press(modal, QMessageBox::Ok); });
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].icon, QMessageBox::Critical);
    EXPECT_TRUE(seen[2].text.contains(QStringLiteral("'slot-2.zsav': it belongs to another story")))
        << seen[2].text.toStdString();
    EXPECT_EQ(SlotBytes(2), now);
}

TEST_F(SavesFileWindow, TheFileItWritesIsOneThePageTakes) {
    Click();
    ASSERT_TRUE(form_->SaveSlot(4));
    const QString file = work_.filePath(QStringLiteral("mine.tar"));
    ThroughButton(true, file, {});
    ASSERT_TRUE(QFile::exists(file));
    // The page's reader finds the slot and the read messages in it.
    EXPECT_EQ(Page({QStringLiteral("read"), file}).count(QStringLiteral("\"name\":\"slot-4.zsav\"")), 1);
    EXPECT_TRUE(Page({QStringLiteral("read"), file}).contains(QStringLiteral("\"name\":\"read-messages\"")));
    // Unpacked, it is one folder named as the page and an archive know the
    // story, and its slot is one the page (by its own check, whatever the
    // page's folder is called) loads.
    const std::string out = work_.path().toStdString() + "/unpacked";
    std::filesystem::create_directories(out);
    ASSERT_EQ(QProcess::execute(QStringLiteral("tar"),
                                {QStringLiteral("-xf"), file, QStringLiteral("-C"), QString::fromStdString(out)}),
              0);
    const std::string contentId = ContentStoryId(StoryIdName(ownId), ReadAll("Sinario00.txt"));
    const std::string slot = ReadAll(out + "/" + contentId + "/slot-4.zsav");
    ASSERT_FALSE(slot.empty()) << contentId;
    EXPECT_EQ(DecodeSnapshot(slot, pageId).CurrentLine, ReadSlot(form_->SlotFolder(), 4, ownId).CurrentLine);
}

TEST_F(SavesFileWindow, SavingOverAFilledSlotAsksAndNoKeepsTheOldSave) {
    ASSERT_TRUE(form_->SaveSlot(2));  // at "first"
    const std::string first = SlotBytes(2);
    Click();
    // F5, slot 2 by its key, No: the screen comes back on slot 2 and
    // Escape leaves it; the old save stays.
    int screens = 0;
    ModalWatcher watcher([&](QWidget* modal) {
        if (auto* screen = dynamic_cast<SlotScreen*>(modal)) {
            if (++screens == 1) {
                QTest::keyClick(screen, Qt::Key_2);
            } else {
                EXPECT_EQ(screen->CurrentSlot(), 2);
                QTest::keyClick(screen, Qt::Key_Escape);
            }
        } else {
            Press(modal, QMessageBox::No);
        }
    });
    QTest::keyClick(form_.get(), Qt::Key_F5);
    ASSERT_TRUE(RunUntil([&] { return screens == 2 && !ModalWatcher::Current(); }));
    ASSERT_EQ(watcher.Seen().size(), 3u);
    EXPECT_EQ(watcher.Seen()[1].text, QStringLiteral("Slot 2 holds a save. Save over it?"));
    EXPECT_EQ(watcher.Seen()[1].defaultButton, QMessageBox::No);
    EXPECT_EQ(SlotBytes(2), first);

    // A click on the tile, then Yes: saved over.
    screens = 0;
    watcher.SetAnswer([&](QWidget* modal) {
        if (auto* screen = dynamic_cast<SlotScreen*>(modal)) {
            ++screens;
            QTest::mouseClick(screen->Tile(2), Qt::LeftButton);
        } else {
            Press(modal, QMessageBox::Yes);
        }
    });
    QTest::keyClick(form_.get(), Qt::Key_F5);
    ASSERT_TRUE(RunUntil([&] { return screens == 1 && watcher.Seen().size() == 5u && !ModalWatcher::Current(); }));
    EXPECT_NE(SlotBytes(2), first);
    EXPECT_EQ(ReadSlot(form_->SlotFolder(), 2, ownId).CurrentLine, form_->story().State().CurrentLine);
    // An empty slot saves without a question.
    watcher.SetAnswer([&](QWidget* modal) {
        if (auto* screen = dynamic_cast<SlotScreen*>(modal)) QTest::keyClick(screen, Qt::Key_5);
    });
    QTest::keyClick(form_.get(), Qt::Key_F5);
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 6u && !ModalWatcher::Current(); }));
    RunFor(100);
    EXPECT_EQ(watcher.Seen().size(), 6u);
    EXPECT_TRUE(std::filesystem::exists(SlotPath(form_->SlotFolder(), 5)));
}

// A story named in Japanese takes three bytes a character: a path past the
// header's name field goes with its folder in the prefix field, which the
// desktop's reader and the tar program both take (the page once wrote the
// whole path into the name field, over the fields after it).
TEST(PageSavesFileName, ALongStoryNameGoesInTheHeadersPrefix) {
    QTemporaryDir work;
    std::string folder;
    for (int i = 0; i < 20; ++i) folder += "物語";
    folder += "-0123456789ab";  // 133 bytes
    const std::string slot = work.filePath(QStringLiteral("slot-1.zsav")).toStdString();
    std::ofstream(slot, std::ios::binary) << "x";
    const QString tar = work.filePath(QStringLiteral("saves.tar"));
    Page({QStringLiteral("write"), tar, QString::fromStdString(folder), QString::fromStdString(slot)});

    const std::vector<TarEntry> entries = ReadTar(ReadAll(tar.toStdString()));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "slot-1.zsav");
    EXPECT_EQ(entries[0].bytes, "x");
    const std::string out = work.filePath(QStringLiteral("out")).toStdString();
    std::filesystem::create_directories(out);
    ASSERT_EQ(std::system(("tar -xf '" + tar.toStdString() + "' -C '" + out + "'").c_str()), 0);
    EXPECT_EQ(ReadAll(out + "/" + folder + "/slot-1.zsav"), "x");
    EXPECT_EQ(Page({QStringLiteral("read"), tar}), QStringLiteral(R"([{"name":"slot-1.zsav","size":1}])"));
}

TEST(LoadSavesOption, NamesTheFileFromWhereTheGameWasStarted) {
    const auto parse = [](std::vector<std::string> args) {
        args.insert(args.begin(), "zantera");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return ParseGameOptions(static_cast<int>(argv.size()), argv.data());
    };
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(parse({"--load-saves", "saves.tar", "story"}).loadSaves, here + "/saves.tar")
        << "the game enters the story's folder before it reads the file";
    EXPECT_EQ(parse({"--load-saves=/tmp/a.tar"}).loadSaves, "/tmp/a.tar");
    EXPECT_EQ(parse({"story"}).loadSaves, "");
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--load-saves"}, {"--load-saves="}}) {
        try {
            parse(wrong);
            ADD_FAILURE() << wrong[0] << " was taken";
        } catch (const CommandLineError& e) {
            EXPECT_NE(e.message.find("--load-saves needs a saves file"), std::string::npos) << e.message;
        }
    }
}

}  // namespace
}  // namespace zantera::testing
