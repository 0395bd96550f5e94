// The title screen and the application icon: a tower on a hill under a dusk
// sky, with the game's name.
#pragma once

#include <QImage>

namespace zantera::art {

// 632 x 426, full colour.
QImage PaintTitle();
// size x size with transparent corners.
QImage PaintIcon(int size);

}  // namespace zantera::art
