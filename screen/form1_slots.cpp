// The window's snapshot slots and the look back through the messages.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <initializer_list>

#include "engine/slot_load.h"
#include "progress/snapshot_file.h"
#include "resources/assets.h"
#include "screen/access_key_label.h"
#include "screen/client_area.h"
#include "screen/error_box.h"
#include "screen/form1.h"
#include "screen/history_view.h"
#include "screen/list_box.h"
#include "screen/picture_view.h"
#include "screen/player_language.h"
#include "screen/scaled_view.h"
#include "screen/shown_text.h"
#include "screen/slot_list.h"

namespace zantera {

// ---- snapshots and the message history

void TForm1::SetStoryFolder(const std::string& storyDirectory) {
    SetStoryData(StoryId(storyDirectory), StoryDataDirectory(storyDirectory));
}

void TForm1::SetStoryData(const std::string& storyId, const std::string& dataDirectory) {
    storyId_ = storyId;
    slotFolder_ = dataDirectory;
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
    skip_.EndToggled();
    std::vector<std::string> warnings;
    try {
        // Read and checked whole first: a refused file changes nothing.
        warnings = zantera::LoadSlot(story_, slotFolder_, slot, storyId_);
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
        QMessageBox box(QMessageBox::Warning, QString::fromUtf16(kGameTitle), DecodedText(warning), QMessageBox::Ok,
                        this);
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

}  // namespace zantera
