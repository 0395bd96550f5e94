/*
 * Stores the label's text, colour, background, alignment and wrapping; each setter calls update(),
 * and painting builds a fresh TextLayout from those fields every time.
 */
#include "screen/access_key_label.h"

#include <QPainter>

namespace zantera {

AccessKeyLabel::AccessKeyLabel(QWidget* parent) : QWidget(parent) {}

void AccessKeyLabel::setText(const QString& text) {
    // Setting the same text again returns early and schedules no repaint.
    if (text == text_) return;
    text_ = text;
    update();
}

void AccessKeyLabel::SetTextColour(QColor colour) {
    colour_ = colour;
    update();
}

void AccessKeyLabel::SetBackground(std::optional<QColor> colour) {
    background_ = colour;
    update();
}

void AccessKeyLabel::SetAlignment(Qt::AlignmentFlag horizontal, Vertical vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
    update();
}

void AccessKeyLabel::SetWordWrap(bool on) {
    wrap_ = on;
    update();
}

TextLayout AccessKeyLabel::Layout() const { return TextLayout(text_, font(), width(), horizontal_, wrap_); }

// Uses the same layout and top as paintEvent, so the reported lines match the painted ones.
std::vector<AccessKeyLabel::DrawnLine> AccessKeyLabel::DrawnLines() const {
    const TextLayout layout = Layout();
    return layout.Lines(layout.Top(vertical_, height()));
}

void AccessKeyLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_) painter.fillRect(rect(), *background_);
    // The background is filled before this check, so an empty label still shows it.
    if (text_.isEmpty()) return;
    const TextLayout layout = Layout();
    painter.setPen(colour_);
    layout.Draw(painter, layout.Top(vertical_, height()));
}

}  // namespace zantera
