#include "screen/text_fit.h"

#include <QScrollBar>
#include <cmath>

#include "screen/game_layout.h"
#include "screen/list_box.h"
#include "screen/text_layout.h"

namespace zantera {

namespace {

// Layout works in fractions of a pixel; the screen cuts whole pixels. What
// reaches past an edge by less than half a pixel is only the soft edge of a
// glyph, which drawing spreads over the last pixel inside.
constexpr qreal kTolerance = 0.5;

int WholePixels(qreal overflow) { return overflow > kTolerance ? static_cast<int>(std::lround(overflow)) : 0; }

}  // namespace

TextFit::TextFit()
    : message_(layout::MessageFont()),
      title_(layout::TitleFont()),
      list_(std::make_unique<ListBox>(layout::kCommandRowHeight)) {
    // The list as the window builds it, laid out without a screen.
    list_->setAttribute(Qt::WA_DontShowOnScreen);
    list_->setFont(layout::CommandRowFont());
    list_->setGeometry(layout::kListBox1);
    list_->show();
}

TextFit::~TextFit() = default;

const TextFit::Paragraph& TextFit::MessageParagraph(const QString& text) const {
    auto found = paragraphs_.find(text);
    if (found != paragraphs_.end()) return found->second;
    // The message area lays out each line between line feeds on its own; the
    // line feed after it makes an empty one take an empty line's height.
    const TextLayout laidOut(text + u'\n', message_, layout::kLabel1.width(), Qt::AlignLeft, true);
    Paragraph paragraph;
    for (const TextLayout::Line& line : laidOut.Lines(0, false)) paragraph.bottoms.push_back(line.rect.bottom());
    paragraph.height = laidOut.Height();
    return paragraphs_.emplace(text, std::move(paragraph)).first->second;
}

MessageFit TextFit::Message(const QString& label1Text) const {
    const QRect area = layout::kLabel1;
    MessageFit fit;
    if (label1Text.isEmpty()) return fit;
    QStringList paragraphs = label1Text.split(u'\n');
    // As the label splits its text: a final line feed ends the last line.
    if (paragraphs.size() > 1 && paragraphs.back().isEmpty()) paragraphs.removeLast();
    qreal top = 0;
    for (int index = 0; index < paragraphs.size(); ++index) {
        const Paragraph& paragraph = MessageParagraph(paragraphs[index]);
        // A line is cut when its box is: the box holds the glyphs' descent too.
        for (const qreal bottom : paragraph.bottoms) {
            ++fit.lines;
            const int below = WholePixels(top + bottom - area.height());
            if (below == 0) {
                ++fit.wholeLinesShown;
                continue;
            }
            if (fit.firstCutParagraph < 0) fit.firstCutParagraph = index;
            fit.pixelsBelow = below;
        }
        top += paragraph.height;
    }
    return fit;
}

MessageCapacity TextFit::Capacity() const {
    MessageCapacity capacity;
    // The game puts an empty line before every message.
    QString text = QStringLiteral("\n");
    while (Message(text + QStringLiteral("\u3042\n")).LinesCut() == 0) {
        text += QStringLiteral("\u3042\n");
        ++capacity.lines;
    }
    auto perLine = [this](const QString& character) {
        QString line;
        while (Message(QStringLiteral("\n") + line + character + QStringLiteral("\n")).lines == 2) line += character;
        return static_cast<int>(line.size() / character.size());
    };
    capacity.fullWidthPerLine = perLine(QStringLiteral("\u3042"));
    capacity.halfWidthPerLine = perLine(QStringLiteral("a"));
    return capacity;
}

TitleFit TextFit::Title(const QString& title) const {
    const QRect area = layout::kLabel2;
    const TextLayout text(title, title_, area.width(), Qt::AlignHCenter, false);
    TitleFit fit;
    for (const TextLayout::Line& line : text.Lines(text.Top(VerticalPlacement::Centre, area.height()), true)) {
        if (line.ink.isEmpty()) continue;
        fit.pixelsCutLeft = std::max(fit.pixelsCutLeft, WholePixels(-line.ink.left()));
        fit.pixelsCutRight = std::max(fit.pixelsCutRight, WholePixels(line.ink.right() - area.width()));
    }
    return fit;
}

RowsFit TextFit::Rows(const QStringList& rows) const {
    list_->SetRows(rows);
    list_->doItemsLayout();
    RowsFit fit;
    fit.scrollBar = list_->verticalScrollBar()->isVisible();
    for (int i = 0; i < rows.size(); ++i) {
        fit.overflow.push_back(list_->RowTextOverflow(i));
        fit.pixelsCut.push_back(WholePixels(fit.overflow.back()));
    }
    return fit;
}

}  // namespace zantera
