// How a text element of the game screen breaks and places its lines.
//
// Text is laid out the way the stories were written for: a single "&" is not
// drawn and underlines the character after it, "&&" draws one "&" (stories
// write "&&" where they mean an ampersand). Line feeds break lines, and a
// final line feed ends the last line rather than beginning an empty one; with
// wrapping on, lines also break at the right edge by the Unicode
// line-breaking rules, which keep Japanese punctuation off the start of a
// line. The labels draw with this, and the linter measures titles and rows
// with it; messages are broken by core/base/message_lines.h, which
// tests/message_lines_test.cpp holds to this layout.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

namespace zantera {

struct AccessKeyText {
    struct Range {
        int start = 0;
        int length = 0;
        bool operator==(const Range&) const = default;
    };
    QString shown;                  // the characters drawn
    std::vector<Range> underlined;  // in shown
};

// Applies the "&" rule to one line of text (no line feeds).
AccessKeyText StripAccessKeys(const QString& line);

// What the glyphs of a laid-out line of text cover, in the layout's
// coordinates: narrower than the line's box by the glyphs' side bearings.
QRectF InkOf(const QTextLine& line, const QString& lineText, const QFont& font);

enum class VerticalPlacement { Top, Centre };

class TextLayout {
public:
    // The text as an element of that width shows it, from its top edge.
    TextLayout(const QString& text, const QFont& font, qreal width, Qt::AlignmentFlag horizontal, bool wrap);
    TextLayout(TextLayout&&) = default;
    TextLayout& operator=(TextLayout&&) = default;
    ~TextLayout();

    // The height of all lines together.
    qreal Height() const { return height_; }
    // Where the first line begins in an element of that height: at the top,
    // or centred (a block taller than the element overflows at both ends).
    qreal Top(VerticalPlacement placement, qreal elementHeight) const;

    struct Line {
        QString text;   // the characters drawn on it
        QRectF rect;    // the line's box, in element coordinates
        QRectF ink;     // what its glyphs cover (empty for a line without ink)
        int paragraph;  // which line of the text (between line feeds) it belongs to, from 0
    };
    // withInk: also find what each line's glyphs cover (it takes a second
    // pass over the glyphs).
    std::vector<Line> Lines(qreal top, bool withInk = true) const;
    void Draw(QPainter& painter, qreal top) const;

private:
    struct Paragraph {
        std::unique_ptr<QTextLayout> layout;
        qreal height = 0;
    };
    std::vector<Paragraph> paragraphs_;
    qreal height_ = 0;
};

}  // namespace zantera
