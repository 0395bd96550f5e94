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
    : message_(layout::MessageFont()), title_(layout::TitleFont()),
      list_(std::make_unique<ListBox>(layout::kCommandRowHeight)) {
    // The list as the window builds it, laid out without a screen.
    list_->setAttribute(Qt::WA_DontShowOnScreen);
    list_->setFont(layout::CommandRowFont());
    list_->setGeometry(layout::kListBox1);
    list_->show();
}

TextFit::~TextFit() = default;

MessageFit TextFit::Message(const QString& label1Text) const {
    const QRect area = layout::kLabel1;
    const TextLayout text(label1Text, message_, area.width(), Qt::AlignLeft, true);
    MessageFit fit;
    // A line is cut when its box is: the box holds the glyphs' descent too.
    for (const TextLayout::Line& line : text.Lines(text.Top(VerticalPlacement::Top, area.height()), false)) {
        ++fit.lines;
        const int below = WholePixels(line.rect.bottom() - area.height());
        if (below == 0) {
            ++fit.wholeLinesShown;
            continue;
        }
        if (fit.firstCutParagraph < 0) fit.firstCutParagraph = line.paragraph;
        fit.pixelsBelow = below;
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
