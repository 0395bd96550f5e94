#include "screen/picture_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace zantera {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::SetImage(const QImage& image) {
    image_ = image;
    // A picture that covers the whole element hides everything below it, so
    // nothing below needs painting first (the title picture's first paint).
    const bool covers =
        !image_.isNull() && !image_.hasAlphaChannel() && image_.width() >= width() && image_.height() >= height();
    setAttribute(Qt::WA_OpaquePaintEvent, covers);
    update();
}

void PictureView::SetSmooth(bool on) {
    if (on == smooth_) return;
    smooth_ = on;
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    if (image_.isNull()) return;
    QPainter painter(this);
    // Set either way: the full-screen view paints the element with smoothing
    // asked for everything else.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    painter.setClipRect(event->rect());
    painter.drawImage(QPoint(0, 0), image_);
}

}  // namespace zantera
