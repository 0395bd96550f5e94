/*
 * Reads and writes the player's choices as an INI file in the user's scope, under the organisation
 * and application name "zantera", with keys grouped as window, sound, play, access and progress.
 * Load checks or clamps each stored value and keeps the struct's default where a value is absent
 * or out of range. Save writes the fields back, and Locale turns the stored language into the
 * locale the program's own texts follow.
 */
#include "screen/player_settings.h"

#include <QSettings>
#include <algorithm>

namespace zantera {

PlayerSettings PlayerSettings::Load() {
    // Save opens the store with the same format, scope and names; if the two differed, they would
    // read and write different files.
    QSettings store(QSettings::IniFormat, QSettings::UserScope, "zantera", "zantera");
    PlayerSettings s;
    bool ok = false;
    const double scale = store.value("window/scale", 1.0).toDouble(&ok);
    // A scale that is not a number, or lies outside 0.5 to 8 (the dialog's range), keeps 1.0: a
    // stored 10 gives 1.0, not 8.
    if (ok && scale >= 0.5 && scale <= 8.0) s.scale = scale;
    s.fullScreen = store.value("window/fullScreen", false).toBool();
    bool xOk = false;
    bool yOk = false;
    const int x = store.value("window/x").toInt(&xOk);
    const int y = store.value("window/y").toInt(&yOk);
    // Only a pair of whole numbers becomes a position; with x alone stored, windowPosition stays
    // empty.
    if (xOk && yOk) s.windowPosition = QPoint(x, y);
    s.volume = std::clamp(store.value("sound/volume", 100).toInt(), 0, 100);
    // Before effects had a volume of their own, the one volume was theirs too.
    s.effectVolume = std::clamp(store.value("sound/effectVolume", s.volume).toInt(), 0, 100);
    s.muted = store.value("sound/muted", false).toBool();
    s.skipUnread = store.value("play/skipUnread", false).toBool();
    s.arrowsHighlight = store.value("play/arrowsHighlight", false).toBool();
    s.autoDelayMilliseconds = std::clamp(store.value("play/autoDelay", 1500).toInt(), 0, 60000);
    s.smoothPictures = store.value("window/smoothPictures", false).toBool();
    const int speed = store.value("play/textSpeed", 0).toInt();
    // Zero or less means the whole message at once; anything else is clamped, so 5 becomes 10 and
    // 500 becomes 200.
    s.textSpeed = speed <= 0 ? 0 : std::clamp(speed, kTextSpeedSlowest, kTextSpeedFastest);
    const QString language = store.value("window/language").toString();
    // Any other value, such as "fr", leaves the language empty, so the system's locale is
    // followed.
    if (language == QLatin1String("ja") || language == QLatin1String("en")) s.language = language;
    s.selfVoicing = store.value("access/selfVoicing", false).toBool();
    s.gamepad = store.value("play/gamepad", true).toBool();
    s.dataFoldersTold = store.value("progress/dataFoldersTold").toStringList();
    // Reading with a default writes nothing, so an empty store still means nothing was ever saved.
    s.firstStart = store.allKeys().isEmpty();
    return s;
}

void PlayerSettings::Save() const {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, "zantera", "zantera");
    store.setValue("window/scale", scale);
    store.setValue("window/fullScreen", fullScreen);
    // Without a known position these keys are left alone, keeping any written before.
    if (windowPosition) {
        store.setValue("window/x", windowPosition->x());
        store.setValue("window/y", windowPosition->y());
    }
    store.setValue("sound/volume", volume);
    store.setValue("sound/effectVolume", effectVolume);
    store.setValue("sound/muted", muted);
    store.setValue("play/skipUnread", skipUnread);
    store.setValue("play/arrowsHighlight", arrowsHighlight);
    store.setValue("play/autoDelay", autoDelayMilliseconds);
    store.setValue("window/smoothPictures", smoothPictures);
    store.setValue("play/textSpeed", textSpeed);
    store.setValue("window/language", language);
    store.setValue("access/selfVoicing", selfVoicing);
    store.setValue("play/gamepad", gamepad);
    store.setValue("progress/dataFoldersTold", dataFoldersTold);
}

QLocale PlayerSettings::Locale() const {
    if (language == QLatin1String("ja")) return QLocale(QLocale::Japanese, QLocale::Japan);
    if (language == QLatin1String("en")) return QLocale(QLocale::English, QLocale::UnitedStates);
    return QLocale::system();
}

}  // namespace zantera
