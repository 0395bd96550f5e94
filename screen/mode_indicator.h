// The marks of the modes that play by themselves, AUTO and SKIP, in the
// scene picture's top right corner while they are on. Like the notices it
// takes no press and moves nothing.
#pragma once

#include <QWidget>

namespace zantera {

class ModeIndicator : public QWidget {
public:
    explicit ModeIndicator(QWidget* client);
    void Set(bool autoOn, bool skipOn);
    // What it shows now ("AUTO", "SKIP", both or nothing).
    QString Text() const { return isVisible() ? text_ : QString(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace zantera
