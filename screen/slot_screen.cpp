/*
 * Builds the save and load screen as a grid of custom-painted tiles, kColumns wide, filled row by
 * row from the summaries. The screen holds a single current index and tells every tile whether it
 * is the current one. Because tiles take no focus, keyPressEvent moves that index and makes picks.
 * A click and a key both go through Pick, which refuses disabled tiles, records the slot and
 * accepts. The two file buttons instead record what they asked for in asked_ and accept, leaving
 * Picked empty.
 */
#include "screen/slot_screen.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/game_sizes.h"
#include "screen/game_fonts.h"
#include "screen/player_language.h"
#include "screen/shown_text.h"

namespace zantera {

namespace {

constexpr int kTileWidth = 330;
constexpr int kPadding = 4;

// The scene area as the window showed it, a quarter of its size: a smaller
// picture lies at its top left, as the picture area draws it.
QImage Thumbnail(const std::optional<ScenePixels>& scene) {
    // A missing scene, or one with no width or height, gives a null image, which HasPicture and
    // paintEvent treat as "no picture".
    if (!scene || scene->width <= 0 || scene->height <= 0) return {};
    // The image wraps the scene's bytes in place, three per pixel with rows width*3 bytes apart.
    // It is used only within this call.
    const QImage pixels(scene->rgb.data(), scene->width, scene->height, scene->width * 3, QImage::Format_RGB888);
    // The picture is drawn onto a black area the size of the full scene before scaling, so every
    // snapshot shrinks by the same factor and a small picture keeps its top-left place.
    QImage area(kSceneWidth, kSceneHeight, QImage::Format_RGB32);
    area.fill(Qt::black);
    QPainter(&area).drawImage(QPoint(0, 0), pixels);
    return area.scaled(SlotTile::kPictureWidth, SlotTile::kPictureHeight, Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
}

// An empty or unreadable slot gives two lines: its number and a marker. A readable slot gives
// three lines: its number with the save time, the caption, and the scenario name.
QStringList TileLines(int slot, const SlotSummary& s) {
    const QString number = QString::number(slot);
    if (!s.present) return {number, PlayerText(QT_TRANSLATE_NOOP("zantera", "(empty)"))};
    if (!s.readable) return {number, PlayerText(QT_TRANSLATE_NOOP("zantera", "(unreadable)"))};
    const QString when = QDateTime::fromSecsSinceEpoch(s.savedAt).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return {number + QStringLiteral("   ") + when, DecodedText(s.caption), DecodedText(s.scenarioName)};
}

}  // namespace

SlotTile::SlotTile(int slot, const SlotSummary& summary, QWidget* parent)
    : QAbstractButton(parent), slot_(slot), lines_(TileLines(slot, summary)), picture_(Thumbnail(summary.scene)) {
    setFocusPolicy(Qt::NoFocus);
    // The tooltip explains why a slot that exists cannot be read.
    if (summary.present && !summary.readable) setToolTip(DecodedText(summary.problem));
    // The accessible name is the same text that is painted, one line per entry.
    setAccessibleName(Text());
}

void SlotTile::SetCurrent(bool on) {
    current_ = on;
    update();
}

// The tile is 330 wide and as tall as the thumbnail plus the padding above and below it.
QSize SlotTile::sizeHint() const { return {kTileWidth, kPictureHeight + 2 * kPadding}; }

void SlotTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    // The box is inset by one pixel so the border pen, up to 2 wide when current, is not clipped
    // at the widget's edge.
    const QRect box = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(box, current_ ? colours.color(QPalette::Highlight).lighter(170) : colours.color(QPalette::Base));
    painter.setPen(
        QPen(current_ ? colours.color(QPalette::Highlight) : colours.color(QPalette::Mid), current_ ? 2 : 1));
    painter.drawRect(box);
    const QRect pictureBox(kPadding, kPadding, kPictureWidth, kPictureHeight);
    painter.fillRect(pictureBox, Qt::black);
    if (!picture_.isNull()) {
        const QRect drawn(QPoint(0, 0), picture_.size());
        // The thumbnail is centred in the black picture box.
        painter.drawImage(drawn.translated(pictureBox.center() - drawn.center()), picture_);
    }
    // Disabled tiles, such as unloadable slots when loading, draw their text in the palette's
    // disabled colour.
    painter.setPen(colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QFontMetrics metrics(font());
    const int left = pictureBox.right() + 2 * kPadding;
    const int width = box.right() - left - kPadding;
    int top = kPadding;
    for (const QString& line : lines_) {
        painter.drawText(QRect(left, top, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(line, Qt::ElideRight, width));
        top += metrics.height() + 2;
    }
}

SlotScreen::SlotScreen(QWidget* owner, Purpose purpose, const std::vector<SlotSummary>& summaries)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    const bool saving = purpose == Purpose::Save;
    setWindowTitle(saving ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Save"))
                          : PlayerText(QT_TRANSLATE_NOOP("zantera", "Load")));
    setFont(GothicFont(Pitch::Proportional, 14, false));
    // The screen itself takes the keys: the tiles take no focus.
    setFocusPolicy(Qt::StrongFocus);
    auto* prompt = new QLabel(saving ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Save into which slot?"))
                                     : PlayerText(QT_TRANSLATE_NOOP("zantera", "Load which slot?")),
                              this);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    // These hold zero-based indexes for choosing the starting tile.
    std::optional<int> newest;
    std::optional<int> firstEmpty;
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const int index = static_cast<int>(i);
        const SlotSummary& summary = summaries[i];
        auto* tile = new SlotTile(index + 1, summary, this);
        // Only a slot that holds a snapshot this story can go on from loads.
        tile->setEnabled(saving || (summary.present && summary.readable));
        // Capturing the index means each tile picks its own slot, for example index 4 picks slot
        // 5.
        connect(tile, &QAbstractButton::clicked, this, [this, index] { Pick(index + 1); });
        // With two columns, index 4 goes in row 2, column 0.
        grid->addWidget(tile, index / kColumns, index % kColumns);
        tiles_.push_back(tile);
        // The newest tile is the readable one with the largest save time. On a tie the earlier
        // slot stays, because the comparison is strict.
        if (summary.readable && (!newest || summary.savedAt > summaries[static_cast<std::size_t>(*newest)].savedAt)) {
            newest = index;
        }
        // This keeps the lowest-numbered slot that holds no snapshot.
        if (!summary.present && !firstEmpty) firstEmpty = index;
    }
    // The buttons take no focus, so the keys stay the grid's; their access
    // keys reach them.
    const auto fileButton = [this](const QString& text, FileAsked asked) {
        auto* button = new QPushButton(text, this);
        button->setFocusPolicy(Qt::NoFocus);
        // The button is not auto-default, so Enter stays with the grid's pick instead of pressing
        // this button.
        button->setAutoDefault(false);
        connect(button, &QAbstractButton::clicked, this, [this, asked] {
            // asked_ is set before accept. picked_ stays empty, which is how a caller tells a file
            // request from a slot pick.
            asked_ = asked;
            accept();
        });
        return button;
    };
    // The ampersand makes L this button's access key, and W the next one's.
    loadFile_ = fileButton(PlayerText(QT_TRANSLATE_NOOP("zantera", "&Load a saves file...")), FileAsked::LoadSavesFile);
    writeFile_ =
        fileButton(PlayerText(QT_TRANSLATE_NOOP("zantera", "&Write a saves file...")), FileAsked::WriteSavesFile);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(loadFile_);
    buttons->addWidget(writeFile_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Loading starts at the newest snapshot; saving at the first empty slot.
    SetCurrent(saving ? firstEmpty.value_or(0) : newest.value_or(0));
}

SlotTile* SlotScreen::Tile(int slot) const {
    return slot >= 1 && slot <= static_cast<int>(tiles_.size()) ? tiles_[static_cast<std::size_t>(slot - 1)] : nullptr;
}

bool SlotScreen::Pick(int slot) {
    SlotTile* tile = Tile(slot);
    // Out-of-range or disabled tiles are refused without closing the screen.
    if (!tile || !tile->isEnabled()) return false;
    // The current tile moves to the picked one before the screen closes.
    SetCurrent(slot - 1);
    picked_ = slot;
    accept();
    return true;
}

void SlotScreen::SetCurrent(int index) {
    // With no tiles there is nothing to mark, and current_ keeps its value.
    if (tiles_.empty()) return;
    // Clamping keeps moves at the edges in place. From the last tile, index 9, Right asks for 10
    // and stays at 9.
    current_ = std::clamp(index, 0, static_cast<int>(tiles_.size()) - 1);
    for (std::size_t i = 0; i < tiles_.size(); ++i) tiles_[i]->SetCurrent(static_cast<int>(i) == current_);
}

void SlotScreen::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(tiles_.size());
    const int key = event->key();
    // Keys with Ctrl or Alt go to QDialog's own handling. Shift and keypad keys are still handled
    // here.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (key) {
    // Left and Right step through the indexes in order, so Right from the end of one row goes to
    // the start of the next.
    case Qt::Key_Left: SetCurrent(current_ - 1); return;
    case Qt::Key_Right: SetCurrent(current_ + 1); return;
    case Qt::Key_Up:
        // Up and Down move only when a tile exists there. With ten tiles, Down from index 8 would
        // reach 10, so nothing happens.
        if (current_ >= kColumns) SetCurrent(current_ - kColumns);
        return;
    case Qt::Key_Down:
        if (current_ + kColumns < count) SetCurrent(current_ + kColumns);
        return;
    case Qt::Key_Home: SetCurrent(0); return;
    case Qt::Key_End: SetCurrent(count - 1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Picking a disabled tile is refused and the screen stays open.
    case Qt::Key_Space: Pick(current_ + 1); return;
    default: break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // 1 to 9, and 0 for the tenth.
        const int slot = key == Qt::Key_0 ? 10 : key - Qt::Key_0;
        // A digit beyond the number of tiles does nothing.
        if (slot <= count) {
            // The current tile moves first, so even a refused pick leaves it on the slot that was
            // typed.
            SetCurrent(slot - 1);
            Pick(slot);
        }
        return;
    }
    QDialog::keyPressEvent(event);  // Escape closes without a pick
}

}  // namespace zantera
