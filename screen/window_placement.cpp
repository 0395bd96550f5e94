/*
 * Sizes and places the game window. NaturalWindowSize adds allowances for a menu bar and a frame
 * to the client area. FittingScale lowers an asked scale to what the available area holds, and
 * PlaceOnScreen centres or clamps the frame. AvailableScreenSizeAhead makes a temporary
 * application only to read the primary screen.
 */
#include "screen/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "screen/game_layout.h"

namespace zantera {

namespace {
// A menu bar of the window's font and a window manager's usual frame.
constexpr int kMenuBarAllowance = 24;
constexpr QSize kFrameAllowance{8, 32};
}  // namespace

QSize NaturalWindowSize() {
    return QSize(layout::kClientWidth, layout::kClientHeight + kMenuBarAllowance) + kFrameAllowance;
}

double FittingScale(double asked, QSize natural, QSize available) {
    // Scales of 1 or less pass through unchanged, and so does an empty natural size, whose width
    // and height would be divided by below.
    if (asked <= 1.0 || natural.isEmpty()) return asked;
    const double room = std::min(static_cast<double>(available.width()) / natural.width(),
                                 static_cast<double>(available.height()) / natural.height());
    if (room >= asked) return asked;
    // Example: asking 2 where the tighter axis gives a room of 1.6 returns floor(6.4) × 0.25 =
    // 1.5; a room of 0.9 still returns 1.
    return std::max(1.0, std::floor(room / kScaleStep) * kScaleStep);
}

QPoint PlaceOnScreen(QSize frame, QRect available, std::optional<QPoint> remembered) {
    if (!remembered) {
        return available.topLeft() + QPoint(std::max(0, (available.width() - frame.width()) / 2),
                                            std::max(0, (available.height() - frame.height()) / 2));
    }
    // right() + 1 is the first column past the area, so the min keeps the frame's right edge
    // inside it. When the frame is wider than the area, the max is applied last and pins the left
    // edge instead.
    const int x = std::max(available.left(), std::min(remembered->x(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(remembered->y(), available.bottom() + 1 - frame.height()));
    return {x, y};
}

bool ProgramPlacesWindows() { return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

std::optional<QSize> AvailableScreenSizeAhead(int argc, char** argv) {
    // The application object may take its own options out of the list it
    // is given: it gets a copy.
    std::vector<char*> arguments(argv, argv + argc);
    // The array ends with a null pointer after the last argument, as argv does.
    arguments.push_back(nullptr);
    int count = argc;
    QGuiApplication probe(count, arguments.data());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return screen->availableGeometry().size();
}

}  // namespace zantera
