// What the player chose for how the game is shown and heard: remembered per
// user (in the XDG config folder), never in a story's folder.
#pragma once

#include <QLocale>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

namespace zantera {

struct PlayerSettings {
    double scale = 1.0;  // the window's size over its natural size
    bool fullScreen = false;
    // Where the player left the window (its frame's top left corner);
    // nothing until the game has once been closed.
    std::optional<QPoint> windowPosition;
    int volume = 100;        // the music's, per cent
    int effectVolume = 100;  // the sound effects', per cent
    bool muted = false;
    // Skipping passes messages never read before, too (by default it stops
    // at the first one).
    bool skipUnread = false;
    // The arrows move a highlight in the command list and the item dialog,
    // and Enter picks it (by default a move picks at once, as it always has).
    bool arrowsHighlight = false;
    // Auto mode waits this long at every message, and a little more for
    // each of its characters (screen/auto_advance.h).
    int autoDelayMilliseconds = 1500;
    // Pictures drawn larger than their size are smoothed (by default each
    // pixel stays a sharp block).
    bool smoothPictures = false;
    // Messages appear this many characters a second; 0: whole at once.
    int textSpeed = 0;
    // The language of the program's own texts: empty to follow the system's
    // locale, "ja" or "en". The story's texts are never changed.
    QString language;
    // Each new message, choice and focused row is read aloud.
    bool selfVoicing = false;
    // A connected gamepad plays the game.
    bool gamepad = true;
    // The data folders the player was told their story's progress goes to
    // (its own folder being read-only, or an archive): told once each.
    QStringList dataFoldersTold;
    // Nothing was stored yet: the game's first start for this player.
    bool firstStart = false;

    static constexpr int kVolumeStep = 10;

    // Needs no application object: the game reads it before creating one.
    static PlayerSettings Load();
    void Save() const;
    // The mixer's levels for these settings, 0 to 128.
    int Level() const { return muted ? 0 : volume * 128 / 100; }
    int EffectLevel() const { return muted ? 0 : effectVolume * 128 / 100; }
    // The locale the program's own texts follow.
    QLocale Locale() const;

    static constexpr int kTextSpeedSlowest = 10;
    static constexpr int kTextSpeedFastest = 200;
};

}  // namespace zantera
