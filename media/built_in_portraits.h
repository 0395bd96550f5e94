// The 24 portraits the program carries (resources/portraits.bmp), decoded
// by the picture layer's own bitmap reader: the strip a PictureArea is made
// with, in the window and in the headless runner alike.
#pragma once

#include <QImage>

namespace zantera {

// Throws ScenarioError when the built-in strip does not decode.
QImage BuiltInPortraits();

}  // namespace zantera
