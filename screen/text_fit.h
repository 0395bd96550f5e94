// Whether a story's text fits the element of the game screen that shows it,
// decided by the window's own layout: the same fonts, areas and line breaking
// (for the command list, the list widget itself). Needs a QApplication; the
// linter runs one on Qt's offscreen platform.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/message_lines.h"

namespace zantera {

class ListBox;

// How many text lines the message area shows under the empty first line,
// and how many full-width and half-width characters fit on one of them.
struct MessageCapacity {
    int lines = 0;
    int fullWidthPerLine = 0;
    int halfWidthPerLine = 0;
};

// The command list's title, Label2: one line, centred, cut at both ends.
struct TitleFit {
    int pixelsCutLeft = 0;
    int pixelsCutRight = 0;
};

// The command list's rows, all of them in the list at once: for each, the
// pixels of ink cut off at its right end, 0 when it fits. Once the rows
// overflow the list, its scroll bar takes room from every row.
struct RowsFit {
    std::vector<int> pixelsCut;
    std::vector<double> overflow;  // unrounded: how far the ink reaches past the edge, negative when inside
    bool scrollBar = false;
};

// Holds the fonts and a command list built like the window's, so that many
// texts are measured without building them again, and remembers how each
// line of message text broke, since stories repeat their lines.
class TextFit {
public:
    TextFit();
    ~TextFit();
    TextFit(const TextFit&) = delete;
    TextFit& operator=(const TextFit&) = delete;

    MessageFit Message(const QString& label1Text) const;
    MessageCapacity Capacity() const;
    TitleFit Title(const QString& title) const;
    RowsFit Rows(const QStringList& rows) const;

private:
    // A line of message text (between line feeds) as the message area lays
    // it out: the bottom of each line it takes, from the top of the first,
    // and the height the whole takes before the next.
    struct Paragraph {
        std::vector<qreal> bottoms;
        qreal height = 0;
    };
    const Paragraph& MessageParagraph(const QString& text) const;

    QFont message_;
    mutable std::unordered_map<QString, Paragraph> paragraphs_;
    QFont title_;
    std::unique_ptr<ListBox> list_;
};

}  // namespace zantera
