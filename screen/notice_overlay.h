// A short notice over the scene picture (saved, loaded, muted, the volume,
// skipping on or off, ...): drawn above every element for a moment, then
// gone. It takes no press and moves nothing, so the story's screen lies
// exactly as it does without it.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

namespace zantera {

class NoticeOverlay : public QWidget {
public:
    static constexpr int kShowMilliseconds = 2000;

    // client: the window's client area, which the notice lies over.
    explicit NoticeOverlay(QWidget* client);

    // Shows text for milliseconds, in place of any notice shown now.
    void Notify(const QString& text, int milliseconds = kShowMilliseconds);
    // The notice shown now, or empty.
    QString Text() const { return isVisible() ? text_ : QString(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QTimer hide_;
};

}  // namespace zantera
