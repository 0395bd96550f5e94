/*
 * A black-filled area that accepts every mouse press and passes the press position, in widget
 * coordinates, and its button to the handler when one is set.
 */
#include "screen/client_area.h"

#include <QMouseEvent>
#include <QPalette>

namespace zantera {

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (handler_) handler_(event->position().toPoint(), event->button());
}

}  // namespace zantera
