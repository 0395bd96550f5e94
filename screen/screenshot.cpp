/*
 * Writes a PNG of a widget as it is drawn now, names it by the local time to the second, and
 * reports the path and, on failure, why.
 */
#include "screen/screenshot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <QStandardPaths>
#include <QWidget>

namespace zantera {

ScreenshotResult TakeScreenshot(QWidget& gameArea, const QString& folder) {
    ScreenshotResult result;
    const QString where =
        folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) : folder;
    // mkpath also succeeds for a folder that already exists; on failure the folder itself is
    // reported as the path.
    if (where.isEmpty() || !QDir().mkpath(where)) {
        result.path = where;
        result.error = QStringLiteral("no pictures folder");
        return result;
    }
    const QString stem = QDir(where).filePath(QStringLiteral("zantera-") +
                                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    result.path = stem + QStringLiteral(".png");
    // Two shots in one second give ...-153012.png, then ...-153012-2.png, then -3 and so on.
    for (int n = 2; QFileInfo::exists(result.path); ++n) result.path = stem + QStringLiteral("-%1.png").arg(n);
    QImageWriter writer(result.path, "png");
    result.saved = writer.write(gameArea.grab().toImage());
    if (!result.saved) result.error = writer.errorString();
    return result;
}

}  // namespace zantera
