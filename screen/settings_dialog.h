// The settings dialog: how the game is heard, read, shown and played, edited
// as one PlayerSettings and stored for the next start when the player says
// OK. F2 and the game menu's Settings entry open it; Tab moves between its
// fields, Enter is OK and Escape Cancel. The scale and the language take
// effect at the next start (the window is built at its scale, and the
// program's texts in its language); the dialog says so beside them.
#pragma once

#include <QDialog>

#include "screen/player_settings.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSlider;

namespace zantera {

class SettingsDialog : public QDialog {
public:
    SettingsDialog(QWidget* owner, const PlayerSettings& settings);

    // The settings as the dialog's fields have them now.
    PlayerSettings Edited() const;

    // The fields, by what they set (for the tests).
    QSlider* musicVolume = nullptr;
    QSlider* effectVolume = nullptr;
    QCheckBox* mute = nullptr;
    QComboBox* textSpeed = nullptr;
    QDoubleSpinBox* autoDelay = nullptr;
    QCheckBox* skipUnread = nullptr;
    QCheckBox* arrowsHighlight = nullptr;
    QCheckBox* fullScreen = nullptr;
    QDoubleSpinBox* scale = nullptr;
    QComboBox* pictures = nullptr;
    QComboBox* language = nullptr;
    QCheckBox* selfVoicing = nullptr;
    QCheckBox* gamepad = nullptr;

private:
    PlayerSettings start_;
};

}  // namespace zantera
