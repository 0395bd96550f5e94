#include "resources/assets.h"

#include "resources/cursor_file.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <stdexcept>

// The resources live in a static library: naming their registration function
// here makes the linker keep them in every program that uses this file.
static void RegisterAssetResources() { Q_INIT_RESOURCE(assets); }

namespace zantera::assets {
namespace {

QByteArray ReadBuiltIn(const char* name) {
    static const bool registered = (RegisterAssetResources(), true);
    (void)registered;
    QFile file(QStringLiteral(":/zantera/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("the built-in asset ") + name + " is missing from the program");
    return file.readAll();
}

}  // namespace

QByteArray TitlePictureBmp() { return ReadBuiltIn("title.bmp"); }

QByteArray PortraitStripBmp() { return ReadBuiltIn("portraits.bmp"); }

QByteArray IconPng() { return ReadBuiltIn("icon.png"); }

QByteArray ClickCursorFile() { return ReadBuiltIn("ose01.cur"); }

QCursor ClickCursor() {
    const std::optional<MonochromePointer> pointer = ReadMonochromeCursor(ClickCursorFile());
    if (!pointer) throw std::runtime_error("the built-in pointer OSE01 is damaged");
    // Given as a picture with transparency rather than as bitmap and mask:
    // Qt's Wayland platform (Qt 6.4) shows only picture pointers, and every
    // other platform shows them the same.
    QImage picture(pointer->ink.size(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // In the monochrome images colour 1 is black: ink, or a drawn pixel.
            const bool drawn = pointer->opaque.pixelIndex(x, y) == 1;
            const bool ink = pointer->ink.pixelIndex(x, y) == 1;
            picture.setPixel(x, y, !drawn ? qRgba(0, 0, 0, 0) : ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return QCursor(QPixmap::fromImage(picture), pointer->hotSpot.x(), pointer->hotSpot.y());
}

}  // namespace zantera::assets
