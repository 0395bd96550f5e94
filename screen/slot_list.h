// The slot list: ten snapshot slots of the story, each with the time it was
// saved and the first line of the message then shown. F5 (Ctrl+S) opens it
// to save, F9 (Ctrl+L) to load; a click or Enter on a row picks it, Escape
// or the close box closes it without a pick.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "progress/snapshot_file.h"

class QListWidget;

namespace zantera {

class SlotList : public QDialog {
public:
    enum class Purpose { Save, Load };
    // summaries: slots 1 to 10, in order.
    SlotList(QWidget* owner, Purpose purpose, const std::vector<SlotSummary>& summaries);

    // The slot picked, 1 to 10.
    std::optional<int> Picked() const { return picked_; }
    // As a click on the row of slot (1 to 10); false when it cannot be
    // picked (an empty or unreadable slot, to load).
    bool Pick(int slot);
    // The text of a row, as shown.
    QString RowText(int slot) const;

private:
    QListWidget* list_;
    std::optional<int> picked_;
};

}  // namespace zantera
