#include "screen/player_settings.h"

#include <QSettings>
#include <algorithm>

namespace zantera {

PlayerSettings PlayerSettings::Load() {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, "zantera", "zantera");
    PlayerSettings s;
    bool ok = false;
    const double scale = store.value("window/scale", 1.0).toDouble(&ok);
    if (ok && scale >= 0.5 && scale <= 8.0) s.scale = scale;
    s.fullScreen = store.value("window/fullScreen", false).toBool();
    bool xOk = false;
    bool yOk = false;
    const int x = store.value("window/x").toInt(&xOk);
    const int y = store.value("window/y").toInt(&yOk);
    if (xOk && yOk) s.windowPosition = QPoint(x, y);
    s.volume = std::clamp(store.value("sound/volume", 100).toInt(), 0, 100);
    s.muted = store.value("sound/muted", false).toBool();
    s.skipUnread = store.value("play/skipUnread", false).toBool();
    s.arrowsHighlight = store.value("play/arrowsHighlight", false).toBool();
    s.autoDelayMilliseconds = std::clamp(store.value("play/autoDelay", 1500).toInt(), 0, 60000);
    s.smoothPictures = store.value("window/smoothPictures", false).toBool();
    s.selfVoicing = store.value("access/selfVoicing", false).toBool();
    s.gamepad = store.value("play/gamepad", true).toBool();
    s.firstStart = store.allKeys().isEmpty();
    return s;
}

void PlayerSettings::Save() const {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, "zantera", "zantera");
    store.setValue("window/scale", scale);
    store.setValue("window/fullScreen", fullScreen);
    if (windowPosition) {
        store.setValue("window/x", windowPosition->x());
        store.setValue("window/y", windowPosition->y());
    }
    store.setValue("sound/volume", volume);
    store.setValue("sound/muted", muted);
    store.setValue("play/skipUnread", skipUnread);
    store.setValue("play/arrowsHighlight", arrowsHighlight);
    store.setValue("play/autoDelay", autoDelayMilliseconds);
    store.setValue("window/smoothPictures", smoothPictures);
    store.setValue("access/selfVoicing", selfVoicing);
    store.setValue("play/gamepad", gamepad);
}

}  // namespace zantera
