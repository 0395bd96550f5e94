// The message area's line breaking without the toolkit (base/message_lines.h)
// held against the window's own layout (screen/text_layout.h, TextFit): the
// same lines, with the same bytes, widths and text lines, and the same fit,
// for every character of code page 932, each next to every class of line
// breaking at the area's edge, random messages, and the demo's messages.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <random>
#include <string>
#include <vector>

#include "base/cp932.h"
#include "base/message_glyphs.h"
#include "base/message_lines.h"
#include "screen/game_layout.h"
#include "screen/text_fit.h"
#include "screen/text_layout.h"

namespace zantera {
namespace {

QString Decoded(std::string_view bytes) { return QString::fromStdString(Cp932ToUtf8(bytes)); }

std::string Printable(const std::string& bytes) {
    std::string out;
    for (const char c : Cp932ToUtf8(bytes)) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

class MessageLinesTest : public ::testing::Test {
protected:
    // Every difference between the two layouts of bytes, empty when they agree.
    std::string Differences(const std::string& bytes) {
        const MessageLines core = BreakMessageLines(bytes);
        std::string found;
        if (!core.exact) return "inexact";
        const QString text = Decoded(bytes);
        const TextLayout window(text, font_, layout::kLabel1.width(), Qt::AlignLeft, true);
        const std::vector<TextLayout::Line> lines = window.Lines(0, false);
        if (lines.size() != core.lines.size()) {
            found +=
                "lines: window " + std::to_string(lines.size()) + ", core " + std::to_string(core.lines.size()) + "\n";
        }
        for (std::size_t i = 0; i < std::min(lines.size(), core.lines.size()); ++i) {
            const MessageLine& line = core.lines[i];
            const std::string lineBytes = bytes.substr(line.begin, line.end - line.begin);
            const QString shown = StripAccessKeys(Decoded(lineBytes)).shown;
            const int windowWidth = qRound(lines[i].rect.width() * 64);
            const long long windowTop = qRound64(lines[i].rect.top() * 64);
            if (shown != lines[i].text || line.paragraph != lines[i].paragraph || line.width != windowWidth ||
                line.top != windowTop) {
                found += "line " + std::to_string(i) + ": window [" + lines[i].text.toStdString() + "] paragraph " +
                         std::to_string(lines[i].paragraph) + " width " + std::to_string(windowWidth) + " top " +
                         std::to_string(windowTop) + ", core [" + shown.toStdString() + "] paragraph " +
                         std::to_string(line.paragraph) + " width " + std::to_string(line.width) + " top " +
                         std::to_string(line.top) + "\n";
            }
        }
        const MessageFit expected = fit_.Message(text);
        if (!(expected == core.fit)) {
            found += "fit: window " + Fit(expected) + ", core " + Fit(core.fit) + "\n";
        }
        return found;
    }

    // Checks each text, reporting the first few that differ.
    void ExpectAgreement(const std::vector<std::string>& texts) {
        int reported = 0;
        int differing = 0;
        for (const std::string& bytes : texts) {
            const std::string differences = Differences(bytes);
            if (differences.empty()) continue;
            ++differing;
            if (reported++ < 8) ADD_FAILURE() << "[" << Printable(bytes) << "]\n" << differences;
        }
        EXPECT_EQ(differing, 0) << "of " << texts.size() << " texts";
    }

    static std::string Fit(const MessageFit& fit) {
        return std::to_string(fit.lines) + " lines, " + std::to_string(fit.wholeLinesShown) + " whole, " +
               std::to_string(fit.pixelsBelow) + " px below, first cut " + std::to_string(fit.firstCutParagraph);
    }

    QFont font_ = layout::MessageFont();
    TextFit fit_;
};

struct Character {
    std::string bytes;
    message_glyphs::Glyph glyph;
};

// Every character of code page 932 that the table knows exactly.
std::vector<Character> ExactCharacters() {
    std::vector<Character> out;
    for (int code = 0; code <= 0xFFFF; ++code) {
        message_glyphs::Glyph glyph;
        if (!message_glyphs::Find(static_cast<std::uint16_t>(code), glyph)) continue;
        if (glyph.flags & message_glyphs::kInexact) continue;
        std::string bytes;
        if (code > 0xFF) bytes = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        else bytes = {static_cast<char>(code)};
        out.push_back({bytes, glyph});
    }
    return out;
}

std::string Repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const std::string kA = "\x82\xa0";      // あ
const std::string kHalfA = "\xb1";      // ｱ
const std::string kSpace = "\x81\x40";  // the ideographic space

// Every character of the code page is in the table, but the line ends.
TEST(MessageGlyphs, TheTableHoldsEveryCharacterOfTheCodePage) {
    for (int code = 0; code <= 0xFFFF; ++code) {
        std::string bytes;
        if (code > 0xFF) bytes = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        else bytes = {static_cast<char>(code)};
        if (!IsValidCp932(bytes) || (code > 0xFF && IsValidCp932(bytes.substr(0, 1)))) continue;
        if (bytes == "\n" || bytes == "\r") continue;
        message_glyphs::Glyph glyph;
        EXPECT_TRUE(message_glyphs::Find(static_cast<std::uint16_t>(code), glyph)) << std::hex << code;
    }
    message_glyphs::Glyph glyph;
    EXPECT_FALSE(message_glyphs::Find(0x8100, glyph));
}

TEST_F(MessageLinesTest, EveryCharacterAloneAndInRunsThatWrap) {
    std::vector<std::string> texts;
    for (const Character& c : ExactCharacters()) {
        texts.push_back(c.bytes);
        texts.push_back("\n" + Repeated(c.bytes, 60) + "\n");
    }
    ExpectAgreement(texts);
}

// Each character just after and just before a character of each class of
// line breaking, the two placed so that the second one crosses the area's
// right edge: the line ends between them only where a break is allowed.
TEST_F(MessageLinesTest, EveryCharacterBesideEachClassAtTheEdge) {
    const std::vector<Character> characters = ExactCharacters();
    std::vector<const Character*> classes;
    std::vector<bool> seen;
    for (const Character& c : characters) {
        const auto index = static_cast<std::size_t>(c.glyph.breakClass);
        if (seen.size() <= index) seen.resize(index + 1);
        if (seen[index]) continue;
        seen[index] = true;
        classes.push_back(&c);
    }
    message_glyphs::Glyph a;
    ASSERT_TRUE(message_glyphs::Find(0x82a0, a));
    const int fullWidth = a.advance;
    std::vector<std::string> texts;
    auto atTheEdge = [&](const Character& first, const Character& second) {
        // Ends where first still fits and second does not.
        const std::string before = first.glyph.advance == fullWidth ? Repeated(kA, 22) + kHalfA : Repeated(kA, 23);
        texts.push_back(before + first.bytes + second.bytes + kA);
    };
    for (const Character& c : characters) {
        if (c.glyph.advance != fullWidth && c.glyph.advance != fullWidth / 2) continue;
        for (const Character* other : classes) {
            atTheEdge(*other, c);
            atTheEdge(c, *other);
        }
    }
    ExpectAgreement(texts);
}

// Messages as stories write them: words, spaces, kana, kanji, punctuation,
// half-width katakana, numbers, "&" markers and line feeds, at random.
TEST_F(MessageLinesTest, RandomMessages) {
    const std::vector<std::string> pieces = {
        "the ",
        "word",
        "a",
        " ",
        "  ",
        "quick-brown",
        "(12.5)%",
        "$3,000",
        "1,000",
        "10:30",
        "x/y",
        "-5",
        "1.",
        "&",
        "&&",
        "&a",
        "\n",
        "\n\n",
        kA,
        kSpace,
        Repeated(kA, 5),
        "\x8a\xbf\x8e\x9a",  // 漢字
        "\x81\x42",
        "\x81\x41",  // 。、
        "\x81\x75",
        "\x81\x76",  // 「」
        "\x81\x69",
        "\x81\x6a",  // （）
        "\x81\x49",
        "\x81\x48",  // ！？
        "\x81\x5b",
        "\x81\x63",  // ー…
        "\x81\x5c",  // ―
        "\x82\x9f",
        "\x83\x62",  // ぁッ
        "\xb6\xde",
        "\xca\xdf\xb0",      // half-width katakana with sound marks
        "\x82\x4f\x82\x50",  // full-width digits
        "\x81\x93",
        "\x81\x8f",  // ％￥
        "\x81\x7e",
        "\x81\x7b",  // ×＋
        "\x81\x66",
        "\x81\x68",  // ’”
        "\x81\x65",
        "\x81\x67",  // ‘“
        "\x81\x8b",
        "\x81\x4c",  // ° ´
        "\x81\x5e",
        "\x81\x4b",  // ／ ゛
        "\x81\x64",
        "\x81\x45",  // ‥ ・
        "\x87\x94",
        "&\x87\x94",  // a sign another face draws, taller: its run of text with it
        "\x83\x41\x83\x43",
        "\x83\xbf",  // katakana and Greek: runs of other scripts
        "#1",
        "\\100",
        "50%",
        "+1",
        "(a)",
        "[1]",
        "!?",
        "'q'",
        "\"q\"",
        "supercalifragilisticexpialidociousandmoreandmoreandmore",
        Repeated(kSpace, 30),
        std::string(60, ' '),
    };
    std::mt19937 random(20261218);
    std::vector<std::string> texts;
    for (int n = 0; n < 20000; ++n) {
        std::string text = "\n";
        const int count = std::uniform_int_distribution<int>(1, 60)(random);
        for (int i = 0; i < count; ++i) {
            text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        }
        texts.push_back(text);
    }
    ExpectAgreement(texts);
}

// Any characters of the code page at random, with spaces and line feeds.
TEST_F(MessageLinesTest, RandomCharacters) {
    const std::vector<Character> characters = ExactCharacters();
    const std::vector<std::string> blanks = {" ", kSpace, "\n", "&"};
    std::mt19937 random(1218);
    std::vector<std::string> texts;
    for (int n = 0; n < 5000; ++n) {
        std::string text = "\n";
        const int count = std::uniform_int_distribution<int>(1, 150)(random);
        for (int i = 0; i < count; ++i) {
            const int pick = std::uniform_int_distribution<int>(0, 19)(random);
            if (pick == 0) text += blanks[std::uniform_int_distribution<std::size_t>(0, blanks.size() - 1)(random)];
            else text += characters[std::uniform_int_distribution<std::size_t>(0, characters.size() - 1)(random)].bytes;
        }
        texts.push_back(text);
    }
    ExpectAgreement(texts);
}

// A character the table knows only roughly, or bytes that are no
// character, make the lines a guess, and say so.
TEST(MessageLines, ATextTheTableKnowsOnlyRoughlySaysSo) {
    const struct {
        const char* bytes;
        bool exact;
    } cases[] = {
        {"\n\x82\xa0"
         "a&&b\n",
         true},
        {"\na\tb\n", false},       // a tab
        {"\na\x01\n", false},      // a control character
        {"\na\x85\x40\n", false},  // a lead byte with a trail byte the code page does not hold
        {"\na\x82\n", false},      // a lead byte alone
    };
    for (const auto& c : cases) EXPECT_EQ(BreakMessageLines(c.bytes).exact, c.exact) << c.bytes;
}

// A line of one long word, as the linter meets it (the window cuts a line
// at 1024 bytes first): broken anywhere into lines of 47 half-width
// characters, its length read through once rather than once a line.
TEST(MessageLines, AVeryLongWordBreaksEveryAreaWidth) {
    const std::size_t length = 2'000'000;
    const MessageLines laidOut = BreakMessageLines("\n" + std::string(length, 'a') + "\n");
    ASSERT_EQ(laidOut.lines.size(), 1 + (length + 46) / 47);
    EXPECT_EQ(laidOut.lines[1].end - laidOut.lines[1].begin, 47u);
    EXPECT_EQ(laidOut.lines.back().end, length + 1);
    EXPECT_EQ(laidOut.fit.wholeLinesShown, 6);
}

// The demo's messages, as the game puts each block into the area.
TEST_F(MessageLinesTest, TheDemosMessages) {
    std::vector<std::string> texts;
    for (const char* name : {"Sinario00.txt", "Sinario01.txt", "Sinario02.txt"}) {
        QFile file(QStringLiteral(ZANTERA_DEMO_DIR "/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QList<QByteArray> lines = file.readAll().replace("\r", "").split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].startsWith("@TXT") && !lines[i].startsWith("@STX")) continue;
            std::string message = "\n";
            for (++i; i < lines.size() && !lines[i].startsWith("@END"); ++i) message += lines[i].toStdString() + "\n";
            texts.push_back(message);
        }
    }
    EXPECT_GT(texts.size(), 20u);
    ExpectAgreement(texts);
}

}  // namespace
}  // namespace zantera
