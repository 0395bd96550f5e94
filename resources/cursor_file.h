// Reads the click pointer "OSE01" from the Windows cursor file kept among the
// built-in assets (one 32 x 32 image with 1-bit AND and XOR masks).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <optional>

namespace zantera::assets {

struct MonochromePointer {
    // Both 32 x 32, Format_Mono with colour 0 white and colour 1 black, the
    // way QBitmap wants them: in `ink` a black pixel is a black pointer pixel;
    // in `opaque` a black pixel is a drawn one (black or white on screen).
    QImage ink;
    QImage opaque;
    QPoint hotSpot;
};

// Empty when the bytes are not a cursor file holding a 32 x 32 monochrome
// image whose hot spot lies inside it.
std::optional<MonochromePointer> ReadMonochromeCursor(const QByteArray& bytes);

}  // namespace zantera::assets
