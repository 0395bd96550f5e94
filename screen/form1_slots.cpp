// The window's snapshot slots and the look back through the messages.
#include <QTimer>

#include "screen/form1.h"
#include "screen/history_view.h"

namespace zantera {

// ---- snapshots and the message history

void TForm1::SetStoryFolder(const std::string& storyDirectory) {
    SetStoryData(StoryId(storyDirectory), StoryDataDirectory(storyDirectory));
}

void TForm1::SetStoryData(const std::string& storyId, const std::string& dataDirectory) {
    slots_.SetStoryData(storyId, dataDirectory);
    read_.emplace(dataDirectory);
}

void TForm1::ShowSlotList(bool saving) {
    if (waits_.Closing() || waits_.DialogOpen()) return;
    if (saving && !story_.AtPlayerWait()) return;
    // The story holds still while the screen is open.
    const bool pumping = Timer2->isActive();
    Timer2->stop();
    slots_.ShowScreen(saving);
    if (pumping && !waits_.Closing()) Timer2->start();
}

bool TForm1::SaveSlot(int slot) {
    LeaveHistory();
    return slots_.Save(slot);
}

bool TForm1::LoadSlot(int slot) {
    LeaveHistory();
    skip_.EndToggled();
    return slots_.Load(slot);
}

bool TForm1::LoadSavesFile(const QString& path) {
    if (waits_.Closing() || waits_.DialogOpen()) return false;
    return slots_.LoadSavesFile(path);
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
