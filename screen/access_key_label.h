// A text element of the game screen (Label1 to Label4, Label21).
//
// Text is drawn the way the stories were written for: a single "&" is not
// drawn and underlines the character after it, "&&" draws one "&" (stories
// write "&&" where they mean an ampersand). Line feeds break lines; with
// wrapping on, lines also break at the right edge by the Unicode line-breaking
// rules, which keep Japanese punctuation off the start of a line.
#pragma once

#include <QColor>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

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

class AccessKeyLabel : public QWidget {
public:
    enum class Vertical { Top, Centre };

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
    struct DrawnLine {
        QString text;
        QRectF rect;
    };
    std::vector<DrawnLine> DrawnLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Paragraph {
        std::unique_ptr<QTextLayout> layout;
        qreal height = 0;
    };
    std::vector<Paragraph> Layout() const;

    QString text_;
    QColor colour_ = Qt::black;
    std::optional<QColor> background_;
    Qt::AlignmentFlag horizontal_ = Qt::AlignLeft;
    Vertical vertical_ = Vertical::Top;
    bool wrap_ = false;
};

}  // namespace zantera
