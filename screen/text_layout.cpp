/*
 * Lays out text for one game-screen element, one paragraph (text between line feeds) at a time.
 * Each paragraph has its "&" markers removed by StripAccessKeys, its marked characters underlined
 * through format ranges, and is broken at the element's width by a QTextLayout of its own. The
 * constructor stacks the paragraphs, keeping each one's height and their sum. Top places that
 * block in an element, and Lines and Draw walk the paragraphs in the same order, adding each
 * height to a running y, so listed boxes and drawn glyphs land in the same places.
 */
#include "screen/text_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextOption>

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
        // A "&&" pair appends one "&" with no underline. Any other marked character is recorded at
        // the position it is about to take in shown, so "&File" gives shown "File" and the range
        // {0, 1}.
        if (line[i] != u'&') out.underlined.push_back({static_cast<int>(out.shown.size()), static_cast<int>(length)});
        out.shown.append(line.mid(i, length));
        // The loop's own increment steps past the last unit, so after a surrogate pair i has moved
        // one extra here.
        i += length - 1;
    }
    return out;
}

QRectF InkOf(const QTextLine& line, const QString& lineText, const QFont& font) {
    // The tight box of the glyphs, from the start of the line's text on its
    // baseline.
    const QRectF tight = QFontMetricsF(font).tightBoundingRect(lineText);
    // A line with no ink, such as one holding only spaces, gives an empty rectangle, which Lines
    // keeps empty instead of moving it.
    if (tight.isEmpty()) return {};
    return tight.translated(line.naturalTextRect().left(), line.y() + line.ascent());
}

TextLayout::TextLayout(const QString& text, const QFont& font, qreal width, Qt::AlignmentFlag horizontal, bool wrap) {
    if (text.isEmpty()) return;
    QStringList lines = text.split(u'\n');
    // A final line feed ends the last line; it does not begin an empty one.
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();

    QTextOption option(horizontal);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    const qreal emptyLineHeight = QFontMetricsF(font).height();

    for (const QString& line : lines) {
        const AccessKeyText stripped = StripAccessKeys(line);
        auto layout = std::make_unique<QTextLayout>(stripped.shown, font);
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
            // Every line gets the element's whole width, and the alignment in the option places
            // the text within it; naturalTextRect later gives just the part the text takes.
            textLine.setLineWidth(width);
            textLine.setPosition(QPointF(0, y));
            y += textLine.height();
        }
        layout->endLayout();
        // When no line was made, y is still 0, and the paragraph takes one line of the font's
        // height, so a blank line between two line feeds keeps its room.
        const qreal height = y > 0 ? y : emptyLineHeight;
        height_ += height;
        paragraphs_.push_back({std::move(layout), height});
    }
}

TextLayout::~TextLayout() = default;

qreal TextLayout::Top(VerticalPlacement placement, qreal elementHeight) const {
    // Centring gives a negative top when the text is taller than the element: text 130 high in an
    // element 100 high starts at -15.
    return placement == VerticalPlacement::Centre ? (elementHeight - height_) / 2 : 0;
}

std::vector<TextLayout::Line> TextLayout::Lines(qreal top, bool withInk) const {
    std::vector<Line> out;
    qreal y = top;
    int index = 0;
    for (const Paragraph& p : paragraphs_) {
        const QString shown = p.layout->text();
        // A paragraph that made no line still gets one entry, empty and as tall as its recorded
        // height, so every paragraph index appears in the result.
        if (p.layout->lineCount() == 0) out.push_back({QString(), QRectF(0, y, 0, p.height), QRectF(), index});
        for (int i = 0; i < p.layout->lineCount(); ++i) {
            const QTextLine line = p.layout->lineAt(i);
            const QString text = shown.mid(line.textStart(), line.textLength());
            const QRectF ink = withInk ? InkOf(line, text, p.layout->font()) : QRectF();
            out.push_back({text, line.naturalTextRect().translated(0, y),
                           ink.isEmpty() ? QRectF() : ink.translated(0, y), index});
        }
        y += p.height;
        ++index;
    }
    return out;
}

void TextLayout::Draw(QPainter& painter, qreal top) const {
    qreal y = top;
    for (const Paragraph& p : paragraphs_) {
        p.layout->draw(&painter, QPointF(0, y));
        y += p.height;
    }
}

}  // namespace zantera
