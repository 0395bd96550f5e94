// The save and load screen: the story's ten snapshot slots as a grid of
// tiles, each with a small picture of the scene, its caption, the chapter's
// scenario file and the time it was saved. F5 (Ctrl+S) opens it to save, F9
// (Ctrl+L) to load. The keyboard alone does it all: the arrows (and Home,
// End) move the current tile, Enter or Space picks it, 1 to 9 and 0 pick
// slots 1 to 10 at once, Escape closes the screen without a pick. A click on
// a tile picks it. To load, only a slot that would load can be picked.
//
// Below the grid, two buttons reach the saves file (progress/saves_file.h),
// every save of the story as one file: Alt+L loads one, Alt+W writes one.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <optional>
#include <vector>

#include "base/game_sizes.h"
#include "progress/snapshot_file.h"

namespace zantera {

// One slot of the grid; it takes no focus of its own (the screen moves the
// current tile), and a click on it picks it.
class SlotTile : public QAbstractButton {
public:
    SlotTile(int slot, const SlotSummary& summary, QWidget* parent);

    int Slot() const { return slot_; }
    // The texts shown, one a line (for the tests and the measurements).
    QString Text() const { return lines_.join(QLatin1Char('\n')); }
    bool HasPicture() const { return !picture_.isNull(); }
    void SetCurrent(bool on);
    bool Current() const { return current_; }

    QSize sizeHint() const override;

    static constexpr int kPictureWidth = kSceneWidth / 4;
    static constexpr int kPictureHeight = kSceneHeight / 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int slot_;
    QStringList lines_;
    QImage picture_;
    bool current_ = false;
};

class SlotScreen : public QDialog {
public:
    enum class Purpose { Save, Load };
    // summaries: slots 1 to 10, in order.
    SlotScreen(QWidget* owner, Purpose purpose, const std::vector<SlotSummary>& summaries);

    // The slot picked, 1 to 10.
    std::optional<int> Picked() const { return picked_; }
    // What a button below the grid asked for (the screen closed then).
    enum class FileAsked { None, LoadSavesFile, WriteSavesFile };
    FileAsked Asked() const { return asked_; }
    QAbstractButton* LoadSavesFileButton() const { return loadFile_; }
    QAbstractButton* WriteSavesFileButton() const { return writeFile_; }
    // As a click on the tile of slot (1 to 10); false when it cannot be
    // picked (an empty or unreadable slot, to load).
    bool Pick(int slot);
    // The tile of slot (1 to 10), or nullptr.
    SlotTile* Tile(int slot) const;
    // The slot of the current tile, 1 to 10.
    int CurrentSlot() const { return current_ + 1; }
    // Makes the tile of slot (1 to 10) the current one.
    void SetCurrentSlot(int slot) { SetCurrent(slot - 1); }

    static constexpr int kColumns = 2;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetCurrent(int index);

    std::vector<SlotTile*> tiles_;
    int current_ = 0;
    std::optional<int> picked_;
    FileAsked asked_ = FileAsked::None;
    QAbstractButton* loadFile_ = nullptr;
    QAbstractButton* writeFile_ = nullptr;
};

}  // namespace zantera
