/*
 * Shows the AUTO and SKIP marks as a red rounded label, sized to its text and pinned inside the
 * top right of the scene picture. Set rebuilds the text and geometry only when something changed,
 * and hides the label when both modes are off.
 */
#include "screen/mode_indicator.h"

#include <QFontMetrics>
#include <QPainter>

#include "screen/game_layout.h"

namespace zantera {

namespace {
constexpr int kInset = 8;
constexpr int kPadding = 4;
}  // namespace

ModeIndicator::ModeIndicator(QWidget* client) : QWidget(client) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QFont bold = layout::FormFont();
    bold.setBold(true);
    setFont(bold);
    hide();
}

void ModeIndicator::Set(bool autoOn, bool skipOn) {
    QStringList marks;
    if (autoOn) marks << QStringLiteral("AUTO");
    if (skipOn) marks << QStringLiteral("SKIP");
    const QString text = marks.join(QLatin1Char(' '));
    // Skips the work when the text is unchanged and the visibility already matches it.
    if (text == text_ && isVisible() == !text.isEmpty()) return;
    text_ = text;
    if (text_.isEmpty()) {
        hide();
        return;
    }
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text_) + 2 * kPadding;
    // The right edge sits kInset pixels left of kImage1's right edge, so a longer label grows
    // leftward.
    setGeometry(layout::kImage1.right() + 1 - kInset - width, layout::kImage1.top() + kInset, width,
                metrics.height() + 2 * kPadding);
    raise();
    show();
    update();
}

void ModeIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 0, 0, 200));
    painter.drawRoundedRect(rect(), 3, 3);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace zantera
