// F12: a PNG of the game area (the client area, as drawn now, at the size it
// is drawn) in the player's pictures folder (XDG_PICTURES_DIR, else
// ~/Pictures), named by the time, never over an earlier file.
#pragma once

#include <QString>

class QWidget;

namespace zantera {

struct ScreenshotResult {
    bool saved = false;
    QString path;   // the file written (or that could not be)
    QString error;  // why not, when not saved
};

// folder: where to write; empty for the player's pictures folder.
ScreenshotResult TakeScreenshot(QWidget& gameArea, const QString& folder = QString());

}  // namespace zantera
