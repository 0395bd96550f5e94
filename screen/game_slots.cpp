#include "screen/game_slots.h"

#include <QDateTime>
#include <QMessageBox>

#include "engine/slot_load.h"
#include "resources/assets.h"
#include "screen/error_box.h"
#include "screen/modal_waits.h"
#include "screen/player_language.h"
#include "screen/shown_text.h"
#include "screen/slot_screen.h"

namespace zantera {

GameSlots::GameSlots(Story& story, ModalWaits& waits, WindowPart window)
    : story_(story), waits_(waits), window_(std::move(window)) {}

void GameSlots::SetStoryData(const std::string& storyId, const std::string& dataDirectory) {
    storyId_ = storyId;
    folder_ = dataDirectory;
}

bool GameSlots::Save(int slot) {
    try {
        Snapshot snapshot = story_.CaptureSnapshot();
        snapshot.storyId = storyId_;
        snapshot.savedAt = QDateTime::currentSecsSinceEpoch();
        WriteSlot(folder_, slot, snapshot);
        window_.notify(slot == kQuickSlot ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Quick saved"))
                                          : PlayerText(QT_TRANSLATE_NOOP("zantera", "Saved in slot %1")).arg(slot));
        return true;
    } catch (const std::exception& error) {
        window_.showError(ErrorText(error));
        return false;
    }
}

bool GameSlots::Load(int slot) {
    std::vector<std::string> warnings;
    try {
        // Read and checked whole first: a refused file changes nothing.
        warnings = zantera::LoadSlot(story_, folder_, slot, storyId_);
        window_.loaded();
    } catch (const StoryInterrupted&) {
        return false;
    } catch (const std::exception& error) {
        window_.showError(ErrorText(error));
        return false;
    }
    for (const std::string& warning : warnings) {
        if (waits_.Closing()) break;
        QMessageBox box(QMessageBox::Warning, QString::fromUtf16(kGameTitle), DecodedText(warning), QMessageBox::Ok,
                        window_.owner);
        box.setTextFormat(Qt::PlainText);
        waits_.Run(box);
    }
    window_.notify(slot == kQuickSlot ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Quick loaded"))
                                      : PlayerText(QT_TRANSLATE_NOOP("zantera", "Loaded slot %1")).arg(slot));
    return true;
}

bool GameSlots::Present(int slot) const { return PeekSlot(folder_, slot, storyId_).present; }

std::vector<SlotSummary> GameSlots::Summaries() const {
    std::vector<SlotSummary> summaries;
    for (int slot = 1; slot <= kSlotCount; ++slot) summaries.push_back(PeekSlot(folder_, slot, storyId_));
    return summaries;
}

void GameSlots::ShowScreen(bool saving) {
    SlotScreen screen(window_.owner, saving ? SlotScreen::Purpose::Save : SlotScreen::Purpose::Load, Summaries());
    waits_.Run(screen);
    if (waits_.Closing() || !screen.Picked()) return;
    if (saving) {
        Save(*screen.Picked());
    } else {
        Load(*screen.Picked());
    }
}

}  // namespace zantera
