/*
 * Shows one word-wrapped notice in a dark rounded box at the scene picture's top left. Each Notify
 * replaces the text, resizes the box and restarts the single-shot timer that hides it.
 */
#include "screen/notice_overlay.h"

#include <QFontMetrics>
#include <QPainter>

#include "screen/game_layout.h"

namespace zantera {

namespace {
// Inside the scene picture's top left corner, clear of its edge.
constexpr int kInset = 8;
constexpr int kPadding = 6;
}  // namespace

NoticeOverlay::NoticeOverlay(QWidget* client) : QWidget(client) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(layout::FormFont());
    hide_.setSingleShot(true);
    hide_.setInterval(kShowMilliseconds);
    connect(&hide_, &QTimer::timeout, this, [this] { hide(); });
    hide();
}

void NoticeOverlay::Notify(const QString& text, int milliseconds) {
    text_ = text;
    const QFontMetrics metrics(font());
    const int widest = layout::kImage1.width() - 2 * kInset;
    // Measures the wrapped text within the widest width less padding, so a long notice grows
    // taller rather than wider.
    const QRect needed = metrics.boundingRect(QRect(0, 0, widest - 2 * kPadding, 1000), Qt::TextWordWrap, text);
    setGeometry(layout::kImage1.left() + kInset, layout::kImage1.top() + kInset,
                std::min(widest, needed.width() + 2 * kPadding), needed.height() + 2 * kPadding);
    raise();
    show();
    update();
    // Starting with this call's milliseconds overrides the kShowMilliseconds interval set in the
    // constructor, so each new notice gets its full time.
    hide_.start(milliseconds);
}

void NoticeOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 180));
    painter.drawRoundedRect(rect(), 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::TextWordWrap, text_);
}

}  // namespace zantera
