// The linter's word on cut-off text, checked against the game window: a
// story of messages, titles and rows on both sides of each limit is linted,
// then played in the real window, and the screenshot decides what was cut.
// Every text ends in "■", whose ink is solid: it is whole on the screen
// exactly when the text is not cut at that end.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <QFontMetricsF>
#include <QImage>
#include <QScrollBar>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "screen/client_area.h"
#include "screen/game_layout.h"
#include "screen/list_box.h"
#include "screen/text_fit.h"
#include "tests/support/sjis.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

bool Dark(QRgb pixel) { return qGray(pixel) < 128; }

// Runs of dark pixels along a line of the screenshot: (start, length).
std::vector<std::pair<int, int>> DarkRuns(const QImage& image, QPoint from, QPoint step, int count) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int i = 0; i <= count; ++i) {
        const QPoint p = from + step * i;
        const bool dark = i < count && Dark(image.pixel(p));
        if (dark && start < 0) start = i;
        if (!dark && start >= 0) {
            runs.emplace_back(start, i - start);
            start = -1;
        }
    }
    return runs;
}

// The linter's warnings about cut-off text, by line as an editor counts it.
std::map<int, std::string> LintCuts(const std::string& folder) {
    const std::string command = "cd '" + folder + "' && '" ZANTERA_LINT_EXE "' 2>/dev/null";
    std::map<int, std::string> cuts;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return cuts;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        const std::string line = buffer;
        if (line.find(" cuts this message off") == std::string::npos &&
            line.find(" is wider than ") == std::string::npos) {
            continue;
        }
        const std::size_t colon = line.find(':');
        cuts[std::stoi(line.substr(colon + 1))] = line;
    }
    ::pclose(pipe);
    return cuts;
}

class ClippingOnScreen : public WindowTest {};

TEST_F(ClippingOnScreen, WhatTheLinterCallsCutOffIsCutOffInTheWindowAndNothingElse) {
    const std::string block = Sj("■");
    const TextFit measure;
    const MessageCapacity capacity = measure.Capacity();
    ASSERT_GE(capacity.lines, 3);
    ASSERT_GE(capacity.fullWidthPerLine, 10);

    // The longest title "■あ…あi…i■" that still fits by the layout, to the
    // width of a narrow "i"; the story shows it, and it with one "i" more.
    // (The title's face has fixed pitch: it can end at no place between.)
    auto titleFits = [&](const QString& t) {
        const TitleFit fit = measure.Title(t);
        return fit.pixelsCutLeft == 0 && fit.pixelsCutRight == 0;
    };
    QString titleFit = U("■");
    for (const QString& step : {U("あ"), U("i")}) {
        while (titleFits(titleFit + step + U("■"))) titleFit += step;
    }
    ASSERT_FALSE(titleFits(titleFit + U("i■")));

    // Rows, in a proportional face, can end anywhere: twelve rows "あ…あ"
    // and a few narrow letters and "■", whose ink ends from 1 to 6 pixels
    // inside the list's edge or outside it. Closer than a pixel, the soft
    // edge of the glyph decides, which no one can see.
    QString rowBase;
    while (measure.Rows({rowBase + U("あ■")}).pixelsCut[0] == 0) rowBase += U("あ");
    std::map<double, QString> inside, outside;  // by how far the ink reaches past the edge
    const QString narrow = U("il.,:;!|1frtIj");
    for (int a = -1; a < narrow.size(); ++a) {
        for (const QChar b : narrow) {
            const QString row = rowBase + (a < 0 ? QString() : QString(narrow[a])) + b + U("■");
            const double overflow = measure.Rows({row}).overflow[0];
            if (overflow <= -1 && overflow >= -6) inside.emplace(overflow, row);
            if (overflow >= 1 && overflow <= 6) outside.emplace(overflow, row);
        }
    }
    QStringList sweep;
    for (auto it = inside.rbegin(); it != inside.rend() && sweep.size() < 6; ++it) sweep.append(it->second);
    for (auto it = outside.begin(); it != outside.end() && sweep.size() < 12; ++it) sweep.append(it->second);
    ASSERT_EQ(sweep.size(), 12);
    ASSERT_FALSE(measure.Rows(sweep).scrollBar);
    // And one that fits alone, by at least a pixel, but not beside a scroll bar.
    const QString scrolled = inside.begin()->second;
    QStringList many = {scrolled};
    for (int i = 0; i < 13; ++i) many.append(U("x"));
    ASSERT_GE(measure.Rows(many).overflow[0], 1) << "the scroll bar takes no room";
    auto sj = [](const QString& s) { return Sj(s.toStdString()); };

    struct Shown {
        const char* what;
        int line;  // as an editor counts it, where the linter reports it
        bool cut;  // what the layout makes of it; the screen and the linter must agree
        std::function<bool(const QImage&)> cutOnScreen;
    };
    std::vector<Shown> shown;
    std::vector<std::string> story = {"@STE"};

    // ---- messages: as many lines as fit, one more, and as many with one
    // line long enough to wrap.
    const QRect area = layout::kLabel1;
    const int column =
        area.left() + static_cast<int>(QFontMetricsF(layout::MessageFont()).horizontalAdvance(U("■"))) / 2;
    auto messageCutOnScreen = [=](int textLines) {
        return [=](const QImage& screen) {
            const auto runs = DarkRuns(screen, {column, area.top()}, {0, 1}, area.height());
            if (runs.empty()) return true;
            int whole = 0;
            for (const auto& run : runs) whole += run.second == runs.front().second ? 1 : 0;
            return whole < textLines;
        };
    };
    auto addMessage = [&](const char* what, const std::vector<std::string>& lines, int visualLines, int cutAt) {
        const int opener = static_cast<int>(story.size()) + 1;
        story.push_back("@TXT 0000000");
        story.insert(story.end(), lines.begin(), lines.end());
        story.push_back("@END");
        const bool cut = visualLines > capacity.lines;
        shown.push_back({what, opener + cutAt, cut, messageCutOnScreen(visualLines)});
    };
    addMessage("a message that fills the area", std::vector<std::string>(capacity.lines, block), capacity.lines, 0);
    addMessage("one line more", std::vector<std::string>(capacity.lines + 1, block), capacity.lines + 1,
               capacity.lines + 1);
    std::vector<std::string> wrapping(capacity.lines, block);
    wrapping[1] = Repeat(block, capacity.fullWidthPerLine + 1);  // takes two lines
    // The wrapped line pushes the last text line (file line capacity.lines) out.
    addMessage("a line that wraps", wrapping, capacity.lines + 1, capacity.lines);

    // ---- command lists: a title "■" and a row "■" for reference widths,
    // then titles and rows on both sides of their limits.
    const QRect title = layout::kLabel2;
    auto runsAcross = [](const QImage& screen, QPoint left, int width) {
        return DarkRuns(screen, left, {1, 0}, width);
    };
    int blockWidth = 0;  // of "■" in the title, measured on the screen
    auto rowMiddle = [this](int row) {
        const QRect rect = form_->ListBox1->visualItemRect(form_->ListBox1->item(row));
        return form_->ListBox1->viewport()->mapTo(form_->Client(), QPoint(0, rect.center().y()));
    };
    auto viewportWidth = [this] { return form_->ListBox1->viewport()->width(); };
    auto titleCutOnScreen = [&](const QImage& screen) {
        const auto runs = runsAcross(screen, {title.left(), title.top() + title.height() / 2}, title.width());
        return runs.empty() || runs.front().second != blockWidth || runs.back().second != blockWidth;
    };
    // A row ending in "■" is cut exactly when its solid ink reaches the
    // last column of the list's viewport.
    auto rowCutOnScreen = [&](int row) {
        return [&, row](const QImage& screen) {
            const auto runs = runsAcross(screen, rowMiddle(row), viewportWidth());
            return !runs.empty() && runs.back().first + runs.back().second == viewportWidth();
        };
    };
    // rowsChecked: how many of the rows, from the first, are checked, and
    // whether the layout cuts each.
    auto addMenu = [&](const char* what, const std::string& titleText, const std::vector<std::string>& rows,
                       std::optional<bool> titleCut, const std::vector<bool>& rowsCut) {
        const int opener = static_cast<int>(story.size()) + 1;
        story.push_back("@CMD " + titleText);
        for (const std::string& row : rows) story.push_back(row + ",s");
        story.push_back("@END");
        if (titleCut) shown.push_back({what, opener, *titleCut, titleCutOnScreen});
        for (std::size_t i = 0; i < rowsCut.size(); ++i) {
            shown.push_back({what, opener + 1 + static_cast<int>(i), rowsCut[i], rowCutOnScreen(static_cast<int>(i))});
        }
    };
    const int referenceMenu = static_cast<int>(shown.size());
    addMenu("the reference title", block, {block, block}, std::nullopt, {});
    addMenu("the longest title that fits", sj(titleFit) + block, {"a", "b"}, false, {});
    addMenu("one narrow letter more", sj(titleFit) + "i" + block, {"a", "b"}, true, {});
    std::vector<std::string> sweepRows;
    std::vector<bool> sweepCut;
    for (const QString& row : sweep) {
        sweepRows.push_back(sj(row));
        sweepCut.push_back(measure.Rows({row}).pixelsCut[0] > 0);
    }
    addMenu("rows ending on both sides of the list's edge", block, sweepRows, std::nullopt, sweepCut);
    std::vector<std::string> manyRows = {sj(scrolled)};
    for (int i = 0; i < 13; ++i) manyRows.push_back("x");
    addMenu("a row that fits only without a scroll bar", block, manyRows, std::nullopt, {true});
    for (const char* l : {"@TAG fin", "@JMP fin", "@SUB s", "@ESB"}) story.push_back(l);

    std::string text;
    for (const std::string& line : story) text += line + "\r\n";
    Write("Sinario00.txt", text);
    const std::map<int, std::string> lint = LintCuts(gameDir_.path().toStdString());

    Start(story);
    std::size_t next = 0;
    int menu = 0;
    // Each pass ends one wait: a message or a menu (the second row is picked).
    for (int wait = 0; next < shown.size() || menu <= 4; ++wait) {
        ASSERT_LT(wait, 20) << "the story did not wait where it should";
        ASSERT_TRUE(RunUntilWaiting());
        RunFor(100);  // the list lays its rows out, and shows its scroll bar, once events are handled
        const QImage screen = Client();
        const Story& s = form_->story();
        if (s.State().ChoiceMade == 0) {
            if (menu == 0) {
                // The reference widths, from the screen.
                const auto titleRuns =
                    runsAcross(screen, {title.left(), title.top() + title.height() / 2}, title.width());
                ASSERT_EQ(titleRuns.size(), 1u);
                blockWidth = titleRuns.front().second;
                ASSERT_GT(blockWidth, 8);
                EXPECT_EQ(next, static_cast<std::size_t>(referenceMenu));
            } else {
                EXPECT_EQ(form_->ListBox1->verticalScrollBar()->isVisible(), menu == 4);
                // The menu's entries in shown: its title and rows.
                while (next < shown.size() &&
                       shown[next].line <= s.State().Choices.ChoiceBlockLine() + 1 + form_->ListBox1->count()) {
                    const Shown& item = shown[next++];
                    SCOPED_TRACE(item.what);
                    EXPECT_EQ(item.cutOnScreen(screen), item.cut) << "the screen";
                    EXPECT_EQ(lint.count(item.line) == 1, item.cut) << "the linter, at line " << item.line;
                }
            }
            ++menu;
            form_->ListBox1->setCurrentRow(1);
            continue;
        }
        ASSERT_EQ(s.State().ClickReceived, 0);
        const Shown& item = shown[next++];
        SCOPED_TRACE(item.what);
        EXPECT_EQ(item.cutOnScreen(screen), item.cut) << "the screen";
        EXPECT_EQ(lint.count(item.line) == 1, item.cut) << "the linter, at line " << item.line;
        PressAt({100, 100});
    }
    // Nothing else was called cut off.
    std::size_t called = 0;
    for (const Shown& item : shown) called += item.cut ? 1 : 0;
    EXPECT_EQ(lint.size(), called);
}

}  // namespace
}  // namespace zantera::testing
