#include "screen/scaled_view.h"

#include <QGraphicsProxyWidget>
#include <QResizeEvent>
#include <algorithm>

namespace zantera {

ScaledView::ScaledView(QWidget* content, QWidget* parent) : QGraphicsView(parent), content_(content) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(Qt::black);
    setAlignment(Qt::AlignCenter);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setScene(&scene_);
    // Taken out of its window, the content still has its place there (below
    // the menu bar); in the scene it begins at the origin.
    content->move(0, 0);
    proxy_ = scene_.addWidget(content);
    proxy_->setPos(0, 0);
    scene_.setSceneRect(QRectF(QPointF(0, 0), content->size()));
}

QWidget* ScaledView::Release() {
    QWidget* content = content_;
    proxy_->setWidget(nullptr);
    content->setParent(nullptr);
    content_ = nullptr;
    return content;
}

void ScaledView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    const QSizeF natural = scene_.sceneRect().size();
    scale_ = std::min(event->size().width() / natural.width(), event->size().height() / natural.height());
    setTransform(QTransform::fromScale(scale_, scale_));
    centerOn(scene_.sceneRect().center());
}

}  // namespace zantera
