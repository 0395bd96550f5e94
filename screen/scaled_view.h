// The game area in full screen: the client area drawn at the largest size
// that fits the screen with its shape kept, centred on black. The elements
// paint themselves at that size (text stays sharp, pictures are smoothed),
// and presses reach them at the point under the pointer as at size 1.
#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>

class QGraphicsProxyWidget;

namespace zantera {

class ScaledView : public QGraphicsView {
public:
    // Takes content (a window of its own until now, or a widget just taken
    // out of its window) into the view.
    ScaledView(QWidget* content, QWidget* parent);
    // Gives the content back, without a parent, before the view goes.
    QWidget* Release();
    // Drawn size over natural size.
    double Scale() const { return scale_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QGraphicsScene scene_;
    QGraphicsProxyWidget* proxy_ = nullptr;
    QWidget* content_ = nullptr;
    double scale_ = 1.0;
};

}  // namespace zantera
