// The window on the player's screen: a scale at which the window would not
// fit the screen's available area is lowered to the largest that fits, and
// the window is placed whole on the screen, centred the first time and where
// the player left it afterwards.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace zantera {

// Scales are lowered in these steps.
inline constexpr double kScaleStep = 0.25;

// The window's whole size at scale 1: the client area, the menu bar and
// room for a window manager's frame and title bar.
QSize NaturalWindowSize();

// The largest scale, at most asked and a whole number of kScaleSteps, at which
// a window of natural size fits available; never below 1 (a scale asked
// below 1 is kept).
double FittingScale(double asked, QSize natural, QSize available);

// Where a window frame of that size goes: at remembered when it lies whole
// on the available area there, else moved onto it (its top left corner
// first, when it is larger); centred when nothing is remembered.
QPoint PlaceOnScreen(QSize frame, QRect available, std::optional<QPoint> remembered);

// Whether the program places its windows itself: not under Wayland, where
// the compositor does and a window's position means nothing.
bool ProgramPlacesWindows();

// The primary screen's available size, found before the game's application
// object exists (its scale is fixed when it is made); nothing without a
// display.
std::optional<QSize> AvailableScreenSizeAhead(int argc, char** argv);

}  // namespace zantera
