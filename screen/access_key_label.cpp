#include "screen/access_key_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextOption>
#include <memory>

namespace zantera {

AccessKeyText StripAccessKeys(const QString& line) {
    AccessKeyText out;
    out.shown.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u'&') {
            out.shown.append(line[i]);
            continue;
        }
        if (i + 1 >= line.size()) break;  // a lone "&" at the end draws nothing
        ++i;
        // The character after the marker, two units when outside the basic
        // plane.
        const qsizetype length = line[i].isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        if (line[i] != u'&') out.underlined.push_back({static_cast<int>(out.shown.size()), static_cast<int>(length)});
        out.shown.append(line.mid(i, length));
        i += length - 1;
    }
    return out;
}

AccessKeyLabel::AccessKeyLabel(QWidget* parent) : QWidget(parent) {}

void AccessKeyLabel::setText(const QString& text) {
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

std::vector<AccessKeyLabel::Paragraph> AccessKeyLabel::Layout() const {
    std::vector<Paragraph> paragraphs;
    if (text_.isEmpty()) return paragraphs;
    QStringList lines = text_.split(u'\n');
    // A final line feed ends the last line; it does not begin an empty one.
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();

    QTextOption option(horizontal_);
    option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    const qreal width = this->width();
    const qreal emptyLineHeight = QFontMetricsF(font()).height();

    for (const QString& line : lines) {
        const AccessKeyText stripped = StripAccessKeys(line);
        auto layout = std::make_unique<QTextLayout>(stripped.shown, font());
        layout->setTextOption(option);
        QList<QTextLayout::FormatRange> formats;
        for (const AccessKeyText::Range& underline : stripped.underlined) {
            QTextLayout::FormatRange range;
            range.start = underline.start;
            range.length = underline.length;
            range.format.setFontUnderline(true);
            formats.append(range);
        }
        layout->setFormats(formats);
        qreal y = 0;
        layout->beginLayout();
        for (QTextLine textLine = layout->createLine(); textLine.isValid(); textLine = layout->createLine()) {
            textLine.setLineWidth(width);
            textLine.setPosition(QPointF(0, y));
            y += textLine.height();
        }
        layout->endLayout();
        paragraphs.push_back({std::move(layout), y > 0 ? y : emptyLineHeight});
    }
    return paragraphs;
}

std::vector<AccessKeyLabel::DrawnLine> AccessKeyLabel::DrawnLines() const {
    const std::vector<Paragraph> paragraphs = Layout();
    qreal total = 0;
    for (const Paragraph& p : paragraphs) total += p.height;
    qreal y = vertical_ == Vertical::Centre ? (height() - total) / 2 : 0;
    std::vector<DrawnLine> out;
    for (const Paragraph& p : paragraphs) {
        const QString shown = p.layout->text();
        if (p.layout->lineCount() == 0) out.push_back({QString(), QRectF(0, y, 0, p.height)});
        for (int i = 0; i < p.layout->lineCount(); ++i) {
            const QTextLine line = p.layout->lineAt(i);
            QRectF rect = line.naturalTextRect();
            rect.translate(0, y);
            out.push_back({shown.mid(line.textStart(), line.textLength()), rect});
        }
        y += p.height;
    }
    return out;
}

void AccessKeyLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_) painter.fillRect(rect(), *background_);
    const std::vector<Paragraph> paragraphs = Layout();
    if (paragraphs.empty()) return;
    qreal total = 0;
    for (const Paragraph& p : paragraphs) total += p.height;
    // A centred block taller than the label overflows at both ends.
    qreal y = vertical_ == Vertical::Centre ? (height() - total) / 2 : 0;
    painter.setPen(colour_);
    for (const Paragraph& p : paragraphs) {
        p.layout->draw(&painter, QPointF(0, y));
        y += p.height;
    }
}

}  // namespace zantera
