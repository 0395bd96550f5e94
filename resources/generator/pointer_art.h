// The click pointer "OSE01": the word Push! above a push button.
#pragma once

#include <QImage>

namespace zantera::art {

struct PointerArt {
    QImage ink;     // 32 x 32; set pixels are black
    QImage opaque;  // 32 x 32; set pixels are drawn (black or white)
};

PointerArt DrawPointer();

}  // namespace zantera::art
