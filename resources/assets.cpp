#include "resources/assets.h"

#include "resources/cursor_file.h"

#include <QBitmap>
#include <QFile>
#include <stdexcept>

// The resources live in a static library: naming their registration function
// here makes the linker keep them in every program that uses this file.
static void RegisterAssetResources()
{
    Q_INIT_RESOURCE(assets);
}

namespace zantera::assets {
namespace {

QByteArray ReadBuiltIn(const char* name)
{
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

QCursor ClickCursor()
{
    const std::optional<MonochromePointer> pointer = ReadMonochromeCursor(ClickCursorFile());
    if (!pointer)
        throw std::runtime_error("the built-in pointer OSE01 is damaged");
    return QCursor(QBitmap::fromImage(pointer->ink), QBitmap::fromImage(pointer->opaque), pointer->hotSpot.x(),
                   pointer->hotSpot.y());
}

}  // namespace zantera::assets
