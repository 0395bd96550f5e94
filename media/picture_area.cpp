#include "media/picture_area.h"

#include <algorithm>
#include <utility>

#include "base/game_sizes.h"

namespace zantera {

namespace {

constexpr int kCellWidth = kSceneWidth;  // a sheet cell, and the picture area
constexpr int kCellHeight = kSceneHeight;
constexpr int kPortraitsPerRow = 4;

QImage BlankPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

// Copies the width x height block at (sourceX, sourceY) of source to the top
// left of target, pixel for pixel. Only the part that falls inside target
// changes; where the block lies outside source's pixels it copies black.
void CopyBlock(const QImage& source, int sourceX, int sourceY, int width, int height, QImage& target) {
    const int rows = std::min(height, target.height());
    const int columns = std::min(width, target.width());
    for (int y = 0; y < rows; ++y) {
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        const int fromY = sourceY + y;
        const bool rowInside = fromY >= 0 && fromY < source.height();
        const auto* in = rowInside ? reinterpret_cast<const QRgb*>(source.constScanLine(fromY)) : nullptr;
        for (int x = 0; x < columns; ++x) {
            const int fromX = sourceX + x;
            out[x] = in && fromX >= 0 && fromX < source.width() ? in[fromX] : qRgb(0, 0, 0);
        }
    }
}

// The loaders already give opaque RGB32; anything else handed in (the
// portrait strip from a caller) is brought to the same form.
QImage AsRgb32(QImage image) {
    if (image.isNull() || image.format() == QImage::Format_RGB32) return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

PictureArea::PictureArea(QImage portraitStrip) : strip_(AsRgb32(std::move(portraitStrip))) {}

void PictureArea::LoadBackground(const std::string& fileName) {
    // Loaded in full before it is put in place: a failure leaves the old one.
    QImage picture = LoadPictureFile(fileName);
    scene_ = std::move(picture);
}

void PictureArea::CreateSheet() { sheet_ = QImage(); }

void PictureArea::LoadSheet(const std::string& fileName) {
    QImage sheet = LoadBitmapFile(fileName);
    sheet_ = std::move(sheet);
}

void PictureArea::ShowSheetCell(int cell) {
    CopySheetCell(cell % kSheetColumns * kCellWidth, cell / kSheetColumns * kCellHeight);
}

void PictureArea::CopySheetCell(int x, int y) {
    if (!scene_) scene_ = BlankPicture(kCellWidth, kCellHeight);
    // The scene keeps its own size: a larger one changes only its top-left
    // 440 x 280 pixels, a smaller one takes the part of the cell that fits.
    CopyBlock(sheet_, x, y, kCellWidth, kCellHeight, *scene_);
}

bool PictureArea::ShowPortrait(int n) {
    // The portrait area gets its blank picture on first use, even when the
    // number then draws nothing.
    if (!portrait_) portrait_ = BlankPicture(kPortraitWidth, kPortraitHeight);
    if (n < 0 || n >= kPortraitCount) return false;
    CopyBlock(strip_, n % kPortraitsPerRow * kPortraitWidth, n / kPortraitsPerRow * kPortraitHeight, kPortraitWidth,
              kPortraitHeight, *portrait_);
    return true;
}

std::optional<ScenePixels> PictureArea::CaptureScene() const {
    if (!scene_) return std::nullopt;
    ScenePixels out;
    out.width = std::min(scene_->width(), kCellWidth);
    out.height = std::min(scene_->height(), kCellHeight);
    out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
    std::uint8_t* to = out.rgb.data();
    for (int y = 0; y < out.height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(scene_->constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            *to++ = static_cast<std::uint8_t>(qRed(in[x]));
            *to++ = static_cast<std::uint8_t>(qGreen(in[x]));
            *to++ = static_cast<std::uint8_t>(qBlue(in[x]));
        }
    }
    return out;
}

void PictureArea::RestoreScene(const std::optional<ScenePixels>& scene) {
    const bool whole =
        scene && scene->width > 0 && scene->height > 0 &&
        scene->rgb.size() == static_cast<std::size_t>(scene->width) * static_cast<std::size_t>(scene->height) * 3;
    if (!whole) {
        scene_.reset();
        return;
    }
    QImage image(scene->width, scene->height, QImage::Format_RGB32);
    const std::uint8_t* from = scene->rgb.data();
    for (int y = 0; y < scene->height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < scene->width; ++x, from += 3) out[x] = qRgb(from[0], from[1], from[2]);
    }
    scene_ = std::move(image);
}

QImage PictureArea::PortraitPicture(int n) const {
    QImage portrait = BlankPicture(kPortraitWidth, kPortraitHeight);
    if (n >= 0 && n < kPortraitCount) {
        CopyBlock(strip_, n % kPortraitsPerRow * kPortraitWidth, n / kPortraitsPerRow * kPortraitHeight, kPortraitWidth,
                  kPortraitHeight, portrait);
    }
    return portrait;
}

}  // namespace zantera
