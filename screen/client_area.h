// The window's client area: the black surface the elements lie on. Presses
// that no element takes itself land here, with the button and the position,
// and the window decides which element's handler they belong to.
#pragma once

#include <QWidget>
#include <functional>

namespace zantera {

class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* parent = nullptr);
    void SetPressHandler(std::function<void(QPoint, Qt::MouseButton)> handler) { handler_ = std::move(handler); }

protected:
    // A double click arrives as a second press: two presses, as the player
    // made them.
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void(QPoint, Qt::MouseButton)> handler_;
};

}  // namespace zantera
