/*
 * Builds the settings dialog. Each control starts at a value of the PlayerSettings it was given,
 * and the controls sit in a form with OK and Cancel wired to accept and reject. Each visible text
 * goes through PlayerText, so it shows in the player's language. Choices that are not plain
 * numbers or ticks keep their value in the combo box item's data. Edited reads every control back
 * into a copy of the starting settings.
 */
#include "screen/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "screen/game_fonts.h"
#include "screen/player_language.h"

namespace zantera {

namespace {

// The text speeds offered, characters a second (0: the whole message at once).
struct SpeedChoice {
    int charactersPerSecond;
    const char* name;
};
// Shown in this order; QT_TRANSLATE_NOOP only marks the names, which PlayerText translates when
// the box is filled.
constexpr SpeedChoice kSpeeds[] = {
    {0, QT_TRANSLATE_NOOP("zantera", "Instant")},
    {80, QT_TRANSLATE_NOOP("zantera", "Fast")},
    {40, QT_TRANSLATE_NOOP("zantera", "Normal")},
    {20, QT_TRANSLATE_NOOP("zantera", "Slow")},
};

// Arrow and page keys both move by kVolumeStep, and a tick marks each step.
QSlider* VolumeSlider(int value, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 100);
    slider->setSingleStep(PlayerSettings::kVolumeStep);
    slider->setPageStep(PlayerSettings::kVolumeStep);
    slider->setTickInterval(PlayerSettings::kVolumeStep);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(value);
    return slider;
}

// A slider with its value beside it, in per cent.
QWidget* WithPercent(QSlider* slider, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* shown = new QLabel(row);
    // Wide enough for "100%" from the start, so the slider keeps its width as the number grows.
    shown->setMinimumWidth(shown->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    auto show = [shown](int value) { shown->setText(QStringLiteral("%1%").arg(value)); };
    show(slider->value());
    // shown is the connection's context, so the updates stop when the label goes.
    QObject::connect(slider, &QSlider::valueChanged, shown, show);
    layout->addWidget(slider);
    layout->addWidget(shown);
    return row;
}

// A field with a note after it: what takes effect only at the next start.
QWidget* WithNote(QWidget* field, const QString& note, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
    layout->addWidget(new QLabel(note, row));
    // The stretch keeps the field and its note together at the left.
    layout->addStretch();
    return row;
}

}  // namespace

// The frame shows only a title and a close button; start_ keeps the given settings for Edited.
SettingsDialog::SettingsDialog(QWidget* owner, const PlayerSettings& settings)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      start_(settings) {
    setWindowTitle(PlayerText(QT_TRANSLATE_NOOP("zantera", "Settings")));
    setFont(GothicFont(Pitch::Proportional, 14, false));
    // Scale and language take effect only from the next start, so both carry this note.
    const QString nextStart = PlayerText(QT_TRANSLATE_NOOP("zantera", "(from the next start)"));

    musicVolume = VolumeSlider(settings.volume, this);
    effectVolume = VolumeSlider(settings.effectVolume, this);
    mute = new QCheckBox(PlayerText(QT_TRANSLATE_NOOP("zantera", "Sound off")), this);
    mute->setChecked(settings.muted);

    textSpeed = new QComboBox(this);
    for (const SpeedChoice& speed : kSpeeds) textSpeed->addItem(PlayerText(speed.name), speed.charactersPerSecond);
    // A stored 40 finds the "Normal" item; a speed that is not offered gives -1.
    int speedAt = textSpeed->findData(settings.textSpeed);
    if (speedAt < 0) {
        // A speed written into the file by hand is kept as it is.
        textSpeed->addItem(PlayerText(QT_TRANSLATE_NOOP("zantera", "%1 characters a second")).arg(settings.textSpeed),
                           settings.textSpeed);
        // A stored 60 becomes a fifth item, "60 characters a second", and is chosen.
        speedAt = textSpeed->count() - 1;
    }
    textSpeed->setCurrentIndex(speedAt);
    autoDelay = new QDoubleSpinBox(this);
    autoDelay->setRange(0.0, 60.0);
    autoDelay->setSingleStep(0.5);
    autoDelay->setDecimals(1);
    autoDelay->setSuffix(PlayerText(QT_TRANSLATE_NOOP("zantera", " s")));
    // Milliseconds are shown as seconds: 1500 becomes 1.5 s.
    autoDelay->setValue(settings.autoDelayMilliseconds / 1000.0);
    skipUnread = new QCheckBox(PlayerText(QT_TRANSLATE_NOOP("zantera", "Skip unread messages too")), this);
    skipUnread->setChecked(settings.skipUnread);
    arrowsHighlight =
        new QCheckBox(PlayerText(QT_TRANSLATE_NOOP("zantera", "The arrows move a highlight, Enter picks")), this);
    arrowsHighlight->setChecked(settings.arrowsHighlight);

    fullScreen = new QCheckBox(PlayerText(QT_TRANSLATE_NOOP("zantera", "Full screen")), this);
    fullScreen->setChecked(settings.fullScreen);
    scale = new QDoubleSpinBox(this);
    // This is the range Load accepts, so any stored scale can be shown.
    scale->setRange(0.5, 8.0);
    scale->setSingleStep(0.5);
    scale->setDecimals(2);
    scale->setValue(settings.scale);
    pictures = new QComboBox(this);
    pictures->addItem(PlayerText(QT_TRANSLATE_NOOP("zantera", "Sharp")), false);
    pictures->addItem(PlayerText(QT_TRANSLATE_NOOP("zantera", "Smooth")), true);
    pictures->setCurrentIndex(settings.smoothPictures ? 1 : 0);
    language = new QComboBox(this);
    // Empty data stands for following the system, as an empty language does in PlayerSettings.
    language->addItem(PlayerText(QT_TRANSLATE_NOOP("zantera", "Follow the system")), QString());
    // Each language named in itself, so a player who cannot read the
    // other finds their own.
    language->addItem(QStringLiteral("日本語"), QStringLiteral("ja"));
    language->addItem(QStringLiteral("English"), QStringLiteral("en"));
    // A language not in the list finds -1, which falls back to the first item.
    language->setCurrentIndex(std::max(0, language->findData(settings.language)));

    selfVoicing = new QCheckBox(PlayerText(QT_TRANSLATE_NOOP("zantera", "Self-voicing")), this);
    selfVoicing->setChecked(settings.selfVoicing);
    gamepad = new QCheckBox(PlayerText(QT_TRANSLATE_NOOP("zantera", "Use a gamepad")), this);
    gamepad->setChecked(settings.gamepad);

    auto* form = new QFormLayout;
    form->addRow(PlayerText(QT_TRANSLATE_NOOP("zantera", "Music volume")), WithPercent(musicVolume, this));
    form->addRow(PlayerText(QT_TRANSLATE_NOOP("zantera", "Effect volume")), WithPercent(effectVolume, this));
    // An empty label puts the check box in the field column, under the other fields.
    form->addRow(QString(), mute);
    form->addRow(PlayerText(QT_TRANSLATE_NOOP("zantera", "Text speed")), textSpeed);
    form->addRow(PlayerText(QT_TRANSLATE_NOOP("zantera", "Auto mode waits")), autoDelay);
    form->addRow(QString(), skipUnread);
    form->addRow(QString(), arrowsHighlight);
    form->addRow(QString(), fullScreen);
    form->addRow(PlayerText(QT_TRANSLATE_NOOP("zantera", "Scale")), WithNote(scale, nextStart, this));
    form->addRow(PlayerText(QT_TRANSLATE_NOOP("zantera", "Pictures")), pictures);
    form->addRow(PlayerText(QT_TRANSLATE_NOOP("zantera", "Language")), WithNote(language, nextStart, this));
    form->addRow(QString(), selfVoicing);
    form->addRow(QString(), gamepad);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    musicVolume->setFocus();
}

PlayerSettings SettingsDialog::Edited() const {
    // Starts from the settings the dialog opened with, so fields it has no control for, such as
    // the window position, pass through.
    PlayerSettings s = start_;
    s.volume = musicVolume->value();
    s.effectVolume = effectVolume->value();
    s.muted = mute->isChecked();
    // The item's data is characters a second, including an added hand-written speed.
    s.textSpeed = textSpeed->currentData().toInt();
    // Rounded rather than cut, so a product that lands a hair under a whole millisecond is not one
    // short: 1.5 s gives 1500.
    s.autoDelayMilliseconds = static_cast<int>(std::lround(autoDelay->value() * 1000.0));
    s.skipUnread = skipUnread->isChecked();
    s.arrowsHighlight = arrowsHighlight->isChecked();
    s.fullScreen = fullScreen->isChecked();
    s.scale = scale->value();
    // Sharp's data is false and Smooth's is true.
    s.smoothPictures = pictures->currentData().toBool();
    s.language = language->currentData().toString();
    s.selfVoicing = selfVoicing->isChecked();
    s.gamepad = gamepad->isChecked();
    return s;
}

}  // namespace zantera
