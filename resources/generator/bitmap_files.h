// Writers for the three built-in asset formats. Qt writes none of them in
// exactly the form the game keeps, so the generator writes the bytes itself.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

namespace zantera::art {

// An 8-bit bitmap file (BITMAPINFOHEADER, BI_RGB, bottom-up) whose palette is
// exactly the image's colour table; biClrUsed is the table's size.
QByteArray IndexedBmp(const QImage& indexed8);

// A 16-bit 5-5-5 bitmap file (BI_RGB, bottom-up, top bit clear). Each channel
// is rounded to the nearest of its 32 levels; alpha is ignored.
QByteArray Rgb555Bmp(const QImage& image);

// A Windows cursor file holding one 32 x 32 monochrome pointer. `ink` and
// `opaque` are 32 x 32 images in which non-zero pixels mean "black" and
// "drawn"; an opaque pixel that is not ink is white, the rest is transparent.
QByteArray MonochromeCursor(const QImage& ink, const QImage& opaque, QPoint hotSpot);

// Writes bytes to a file; throws std::runtime_error when it cannot.
void WriteFile(const QString& path, const QByteArray& bytes);

}  // namespace zantera::art
