// A text element of the game screen (Label1 to Label4, Label21), laid out by
// TextLayout: the "&" rule, line feeds and, when on, wrapping at the edge.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "screen/text_layout.h"

namespace zantera {

class AccessKeyLabel : public QWidget {
public:
    using Vertical = VerticalPlacement;

    explicit AccessKeyLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    void SetTextColour(QColor colour);
    // Nothing: the label is transparent and what lies below shows through.
    void SetBackground(std::optional<QColor> colour);
    void SetAlignment(Qt::AlignmentFlag horizontal, Vertical vertical);
    void SetWordWrap(bool on);

    // The lines as they are drawn, in label coordinates (for the tests and
    // for sizing a label to its text).
    using DrawnLine = TextLayout::Line;
    std::vector<DrawnLine> DrawnLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLayout Layout() const;

    QString text_;
    QColor colour_ = Qt::black;
    std::optional<QColor> background_;
    Qt::AlignmentFlag horizontal_ = Qt::AlignLeft;
    Vertical vertical_ = Vertical::Top;
    bool wrap_ = false;
};

}  // namespace zantera
