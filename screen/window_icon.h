// The program's icon, given to the application once its window has been
// drawn for the first time.
//
// Decoding the 256 x 256 icon costs as much as a tenth of the start-up's
// work, and nothing on the screen waits for it: a window manager takes an
// icon set after the window is up as readily as one set before.
#pragma once

class QWidget;

namespace zantera {

// Sets the application's icon from the built-in picture right after the
// first time `window` (shown already) has been drawn.
void SetIconAfterFirstPaint(QWidget& window);
// The same at once: for a box shown without the window.
void SetIconNow();

}  // namespace zantera
