// The game's built-in pictures, compiled into the program: the title picture,
// the strip of 24 portraits, the click pointer "OSE01" and the application
// icon. Nothing here opens a file.
#pragma once

#include <QByteArray>
#include <QCursor>

namespace zantera::assets {

// The bitmap files exactly as stored, for the picture layer's own decoder
// (which widens 5-bit channels to the full 0..255 range).
// Title: 632 x 426, 8 bits per pixel, a palette of 255 colours.
QByteArray TitlePictureBmp();
// Portraits: 640 x 1020, 16-bit 5-5-5; portrait n (0 to 23) is the 160 x 170
// block at column n mod 4, row n div 4.
QByteArray PortraitStripBmp();

// The pointer "OSE01": 32 x 32, black and white with a transparent surround,
// hot spot at the top-left corner. Needs a QGuiApplication.
QCursor ClickCursor();
// The same pointer as stored: a Windows cursor file (see cursor_file.h).
QByteArray ClickCursorFile();

// The application icon, a 256 x 256 PNG.
QByteArray IconPng();

}  // namespace zantera::assets
