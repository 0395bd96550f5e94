// Arbitrary scenario bytes as message text on the game window: decoded from
// code page 932 at the screen's edge and laid out in the message area
// (Label1, wrapping at its right edge) and on the staff roll (Label4,
// centred), then painted.
//
// Every character the "&" rule leaves is drawn once, in order, and nothing
// else; a drawn line is no wider than its label unless it holds a single
// character (Unicode's grapheme cluster: a line never breaks inside one); laying out and painting the same text twice
// gives the same lines and the same pixels. A label holds the whole decoded
// text when it has no more lines than the label shows, each no longer than
// the label's limit; a longer text is cut to what the label can show. The
// core's line breaking (base/message_lines.h), which the linter and the page
// use, breaks the message area's text into the lines the window draws, at
// the same heights, whenever it says it knows the text's characters exactly.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/cp932.h"
#include "base/message_lines.h"
#include "base/shown_bytes.h"
#include "fuzz/fuzz_check.h"
#include "screen/access_key_label.h"
#include "screen/form1.h"
#include "screen/shown_text.h"

namespace {

zantera::TForm1& Window() {
    static zantera::TForm1* form = [] {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "message_layout_fuzzer";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
        // Setting text never plays anything.
        auto* f = new zantera::TForm1([]() -> zantera::AudioOutput& { std::abort(); }, "/nonexistent");
        f->show();
        f->Label1->show();
        f->Label4->show();
        return f;
    }();
    return *form;
}

// The characters a label draws for its text: each line by the "&" rule.
QString Drawable(const QString& text) {
    QStringList lines = text.split(u'\n');
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    QString all;
    for (const QString& line : lines) all += zantera::StripAccessKeys(line).shown;
    return all;
}

// Whether a line that overflows its label could not have been broken: what
// it draws is one character (one grapheme cluster, however many marks it
// carries, such as a run of half-width voiced sound marks), beside blanks and
// invisible control and format characters.
bool OneCharacter(const QString& text) {
    QString visible;
    for (QChar c : text) {
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Other_Format && !c.isSpace()) visible += c;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, visible);
    return finder.toNextBoundary() >= visible.size();
}

QImage Painted(zantera::AccessKeyLabel& label) {
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    label.render(&image);
    return image;
}

void CheckLabel(zantera::AccessKeyLabel& label, const QString& text, bool wraps) {
    const std::vector<zantera::AccessKeyLabel::DrawnLine> lines = label.DrawnLines();
    QString drawn;
    for (const auto& line : lines) {
        drawn += line.text;
        ZANTERA_FUZZ_CHECK(std::isfinite(line.rect.x()) && std::isfinite(line.rect.y()) &&
                               std::isfinite(line.rect.width()) && std::isfinite(line.rect.height()),
                           "a line is placed nowhere");
        if (wraps && line.rect.width() > label.width() + 0.5) {
            ZANTERA_FUZZ_CHECK(OneCharacter(line.text), "a wrapped line is wider than its label");
        }
    }
    ZANTERA_FUZZ_CHECK(drawn == Drawable(text), "the lines drawn are not the text's characters");

    const std::vector<zantera::AccessKeyLabel::DrawnLine> again = label.DrawnLines();
    ZANTERA_FUZZ_CHECK(again.size() == lines.size(), "laying out twice gives different lines");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ZANTERA_FUZZ_CHECK(again[i].text == lines[i].text && again[i].rect == lines[i].rect,
                           "laying out twice gives different lines");
    }
    ZANTERA_FUZZ_CHECK(Painted(label) == Painted(label), "painting twice gives different pixels");
}

// Whether the text fits the limits whole: fewer line feeds than lines shown,
// and no line longer than a line may be.
bool FitsWhole(const std::string& bytes, zantera::ShownLimits limits) {
    std::size_t feeds = 0;
    std::size_t lineBytes = 0;
    for (char c : bytes) {
        if (c == '\n') {
            ++feeds;
            lineBytes = 0;
        } else if (++lineBytes > limits.lineBytes) {
            return false;
        }
    }
    return feeds < limits.lines;
}

void CheckHeld(const zantera::AccessKeyLabel& label, const std::string& bytes, const QString& shown,
               zantera::ShownLimits limits) {
    if (FitsWhole(bytes, limits)) {
        ZANTERA_FUZZ_CHECK(label.text() == shown, "a label does not hold the whole decoded text");
    } else {
        ZANTERA_FUZZ_CHECK(label.text().size() <= shown.size(), "a label holds more than the decoded text");
    }
}

void CheckCoreLines(const zantera::AccessKeyLabel& label, const std::string& shownBytes) {
    const zantera::MessageLines core = zantera::BreakMessageLines(shownBytes);
    if (!core.exact) return;
    const std::vector<zantera::AccessKeyLabel::DrawnLine> lines = label.DrawnLines();
    ZANTERA_FUZZ_CHECK(lines.size() == core.lines.size(), "the core breaks a message into more or fewer lines");
    for (std::size_t i = 0; i < lines.size() && i < core.lines.size(); ++i) {
        const zantera::MessageLine& line = core.lines[i];
        const QString text = QString::fromStdString(
            zantera::Cp932ToUtf8(std::string_view(shownBytes).substr(line.begin, line.end - line.begin)));
        ZANTERA_FUZZ_CHECK(zantera::StripAccessKeys(text).shown == lines[i].text,
                           "the core breaks a message's line elsewhere");
        ZANTERA_FUZZ_CHECK(std::llround(lines[i].rect.top() * 64) == line.top,
                           "the core places a message's line at another height");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zantera::TForm1& form = Window();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString shown = QString::fromStdString(zantera::Cp932ToUtf8(bytes));

    form.SetMessageText(bytes);
    CheckHeld(*form.Label1, bytes, shown, zantera::kMessageAreaShows);
    CheckLabel(*form.Label1, form.Label1->text(), true);
    CheckCoreLines(*form.Label1, zantera::ShownBytes(bytes, zantera::kMessageAreaShows));

    form.SetStaffRollText(bytes);
    CheckHeld(*form.Label4, bytes, shown, zantera::kStaffRollShows);
    CheckLabel(*form.Label4, form.Label4->text(), true);
    return 0;
}
