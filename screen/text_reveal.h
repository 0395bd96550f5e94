// The text speed: a message appears a few characters at a time instead of
// whole. The story hands the message area its whole text at once; this
// shows its beginning in the label and lets the rest appear with the time.
// The player's press while it appears shows it whole and goes no further
// (the window asks Revealing() first). At speed 0, the default, the text is
// shown whole at once, as it always was.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTimer;

namespace zantera {

class AccessKeyLabel;

class TextReveal : public QObject {
public:
    explicit TextReveal(AccessKeyLabel* label);

    // Shows text in the label, charactersPerSecond at a time (0: at once).
    void Show(const QString& text, int charactersPerSecond);
    // Whether part of the text is still to appear.
    bool Revealing() const;
    // The whole text now.
    void Finish();
    // The whole text, shown or still appearing.
    const QString& Whole() const { return whole_; }

    static constexpr int kTickMilliseconds = 25;

private:
    void Tick();

    AccessKeyLabel* label_;
    QTimer* timer_;
    QString whole_;
    int speed_ = 0;
    QElapsedTimer since_;
};

}  // namespace zantera
