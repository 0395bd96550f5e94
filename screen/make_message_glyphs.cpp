// Writes core/base/message_glyphs.inc: each character of code page 932 as the
// message area lays it out, read off the toolkit that draws the window.
//
//   QT_QPA_PLATFORM=offscreen build/dev/screen/make_message_glyphs
//       /usr/share/unicode/LineBreak.txt core/base/message_glyphs.inc
//
// (LineBreak.txt is Debian's unicode-data.) Run it again when the message
// face, its size, or the toolkit's version changes; tests/message_lines_test
// compares the result with the window's own layout and fails when they part.
//
// Each character is laid out alone in the message face for its advance and
// its line's ascent and descent (another face's, for the one sign the face
// lacks), and its script; a control character is marked inexact. Its
// line-breaking class comes from LineBreak.txt; whether a line may break between two classes is asked of
// the toolkit's own line breaker with one character of each class, so that
// the table holds what the window does rather than what the rules say (Qt
// 6.4 follows Unicode 14.0 where Debian 12's LineBreak.txt is 15.0: the
// file's classes only group the characters, and a class whose characters
// break unlike each other is split).
#include <QChar>
#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/cp932.h"
#include "base/message_glyphs.h"
#include "screen/game_layout.h"

namespace {

using zantera::message_glyphs::NumberPart;

struct Character {
    std::uint16_t code = 0;
    char32_t unicode = 0;
    int advance = 0;
    std::string breakClass;
    NumberPart number = NumberPart::None;
    std::uint8_t flags = 0;
    int script = 0;    // as the table writes it: 0 for a character that joins the run it stands in
    int lineKind = 0;  // its line's ascent and descent, in lineKinds
};

int In64ths(qreal pixels) { return static_cast<int>(std::lround(pixels * 64)); }

std::map<char32_t, std::string> ReadLineBreakClasses(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_message_glyphs: cannot read %s\n", path);
        std::exit(1);
    }
    std::map<char32_t, std::string> classes;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (const qsizetype hash = line.indexOf('#'); hash >= 0) line.truncate(hash);
        const QList<QByteArray> fields = line.trimmed().split(';');
        if (fields.size() != 2) continue;
        const QList<QByteArray> range = fields[0].trimmed().split('.');
        const char32_t first = range.front().toUInt(nullptr, 16);
        const char32_t last = range.back().toUInt(nullptr, 16);
        for (char32_t c = first; c <= last; ++c) classes[c] = fields[1].trimmed().toStdString();
    }
    return classes;
}

// The class that decides how a character takes part in a number-like run,
// as the toolkit's line breaker sorts them: ambiguous characters count as
// letters there, and letters that are mathematical symbols as separators.
NumberPart NumberPartOf(const std::string& breakClass, char32_t c) {
    if (breakClass == "SP") return NumberPart::Passes;
    if (breakClass == "PR" || breakClass == "PO") return NumberPart::Prefix;
    if (breakClass == "OP" || breakClass == "HY") return NumberPart::Opening;
    if (breakClass == "NU") return NumberPart::Digit;
    if (breakClass == "SY" || breakClass == "IS") return NumberPart::Separator;
    if (breakClass == "CL" || breakClass == "CP") return NumberPart::Closing;
    if ((breakClass == "AL" || breakClass == "AI") && QChar::category(c) == QChar::Symbol_Math) {
        return NumberPart::Separator;
    }
    return NumberPart::None;
}

bool BreakOpportunityAt(const QString& text, qsizetype at) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    finder.setPosition(at);
    return finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity);
}

QString Of(char32_t c) { return QString::fromUcs4(&c, 1); }

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_message_glyphs LineBreak.txt OUTPUT.inc\n");
        return 2;
    }
    const std::map<char32_t, std::string> classes = ReadLineBreakClasses(argv[1]);
    const QFont font = zantera::layout::MessageFont();
    const QString family = QFontInfo(font).family();

    auto lineOf = [&](const QString& text) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(100000);
        layout.endLayout();
        struct Measured {
            qreal width;
            qreal box;     // of the line's box: its glyphs' ascent and descent
            qreal ascent;  // from the line's top to its baseline
        } measured{line.naturalTextWidth(), line.naturalTextRect().height(), line.ascent()};
        return measured;
    };
    // The ascent and descent of a line of the message face come first; a
    // character the face lacks is drawn by another face, and the run of text
    // it stands in takes that face's ascent and descent too.
    std::vector<std::pair<int, int>> lineKinds;
    auto kindOf = [&](const auto& measured) {
        const std::pair<int, int> kind{In64ths(measured.ascent), In64ths(measured.box) - In64ths(measured.ascent)};
        for (std::size_t k = 0; k < lineKinds.size(); ++k) {
            if (lineKinds[k] == kind) return static_cast<int>(k);
        }
        lineKinds.push_back(kind);
        return static_cast<int>(lineKinds.size() - 1);
    };
    kindOf(lineOf(QStringLiteral("\u3042")));
    // Runs of text are cut where the script changes; characters common to
    // all scripts join the run they stand in.
    std::map<int, int> scripts;

    std::vector<Character> characters;
    for (int code = 0; code <= 0xFFFF; ++code) {
        const bool pair = code > 0xFF;
        std::string bytes;
        if (pair) bytes = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        else bytes = {static_cast<char>(code)};
        if (!zantera::IsValidCp932(bytes)) continue;
        const QString text = QString::fromStdString(zantera::Cp932ToUtf8(bytes));
        const QList<uint> unicode = text.toUcs4();
        if (unicode.size() != 1) continue;
        // A valid lead byte with a valid trail byte may also decode as two
        // characters; only the pairs that are one character are the code's own.
        if (pair && zantera::IsValidCp932(bytes.substr(0, 1))) continue;
        Character c;
        c.code = static_cast<std::uint16_t>(code);
        c.unicode = unicode.front();
        const auto found = classes.find(c.unicode);
        c.breakClass = found != classes.end() ? found->second : "XX";
        // The line feed ends a text line before layout; the other breaking
        // controls are left to the toolkit.
        if (c.unicode == U'\n') continue;
        const bool hardBreak = c.breakClass == "BK" || c.breakClass == "CR" || c.breakClass == "NL";
        c.number = NumberPartOf(c.breakClass, c.unicode);
        if (QChar::isSpace(c.unicode)) c.flags |= zantera::message_glyphs::kSpace;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, QStringLiteral("a") + text);
        graphemes.setPosition(1);
        if (!graphemes.isAtBoundary()) c.flags |= zantera::message_glyphs::kExtends;
        const auto measured = lineOf(text);
        c.advance = In64ths(measured.width);
        const bool control = QChar::category(c.unicode) == QChar::Other_Control;
        if (control || hardBreak) c.flags |= zantera::message_glyphs::kInexact;
        c.lineKind = kindOf(measured);
        const QChar::Script script = QChar::script(c.unicode);
        if (script > QChar::Script_Common) {
            c.script = scripts.emplace(static_cast<int>(script), static_cast<int>(scripts.size()) + 1).first->second;
        }
        characters.push_back(c);
    }

    // One character of each class asks the line breaker; a character the
    // layout handles only inexactly speaks for its class only when no other does.
    std::vector<std::string> classNames;
    std::map<std::string, char32_t> sample;
    auto takeSamples = [&] {
        classNames.clear();
        sample.clear();
        std::map<std::string, bool> sampleExact;
        for (const Character& c : characters) {
            const bool exact = !(c.flags & zantera::message_glyphs::kInexact);
            if (!sample.count(c.breakClass)) classNames.push_back(c.breakClass);
            if (!sample.count(c.breakClass) || (exact && !sampleExact[c.breakClass])) {
                sample[c.breakClass] = c.unicode;
                sampleExact[c.breakClass] = exact;
            }
        }
    };
    // The toolkit's line breaker does not go by LineBreak.txt's classes
    // alone (opening and closing brackets of East Asian width break unlike
    // others, for one): a class whose characters break unlike each other
    // beside the samples of all classes is split, until none is.
    for (bool split = true; split;) {
        split = false;
        takeSamples();
        std::map<std::string, std::map<std::string, std::string>> renamed;  // class, then breaks, to new class
        for (Character& c : characters) {
            if (c.flags & zantera::message_glyphs::kInexact) continue;
            std::string breaks;
            for (const std::string& other : classNames) {
                breaks += BreakOpportunityAt(Of(c.unicode) + Of(sample[other]), 1) ? '1' : '0';
                breaks += BreakOpportunityAt(Of(sample[other]) + Of(c.unicode), 1) ? '1' : '0';
            }
            auto& ofClass = renamed[c.breakClass];
            if (!ofClass.count(breaks)) {
                const std::string name =
                    ofClass.empty() ? c.breakClass : c.breakClass + "'" + std::to_string(ofClass.size());
                ofClass[breaks] = name;
                split |= !ofClass.empty() && ofClass.size() > 1;
            }
            c.breakClass = ofClass[breaks];
        }
    }
    takeSamples();
    std::map<std::string, int> classIndex;
    for (std::size_t i = 0; i < classNames.size(); ++i) classIndex[classNames[i]] = static_cast<int>(i);
    if (classNames.size() > 64) {
        std::fprintf(stderr, "make_message_glyphs: more than 64 classes\n");
        return 1;
    }

    FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "make_message_glyphs: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out,
                 "// Written by screen/make_message_glyphs.cpp from the toolkit (Qt %s), the face \"%s\" at %d px%s\n"
                 "// and LineBreak.txt: do not edit.\n",
                 qVersion(), qPrintable(family), font.pixelSize(), font.bold() ? ", bold," : ",");
    std::fprintf(out, "constexpr LineKind kLineKinds[] = {");
    for (std::size_t k = 0; k < lineKinds.size(); ++k) {
        std::fprintf(out, "%s{%d, %d}", k ? ", " : "", lineKinds[k].first, lineKinds[k].second);
    }
    std::fprintf(out, "};\n");
    std::fprintf(out, "constexpr int kClassCount = %zu;\n", classNames.size());
    std::fprintf(out, "// Classes:");
    for (const std::string& name : classNames) std::fprintf(out, " %s", name.c_str());
    std::fprintf(out, "\n// Bit b of row a: a line may break between a character of class a and one of class b.\n");
    std::fprintf(out, "constexpr std::uint64_t kBreaks[kClassCount] = {\n");
    for (const std::string& before : classNames) {
        std::uint64_t row = 0;
        for (std::size_t b = 0; b < classNames.size(); ++b) {
            if (BreakOpportunityAt(Of(sample[before]) + Of(sample[classNames[b]]), 1)) row |= std::uint64_t{1} << b;
        }
        std::fprintf(out, "    0x%016llxULL,  // %s\n", static_cast<unsigned long long>(row), before.c_str());
    }
    std::fprintf(out, "};\n");
    std::fprintf(out, "constexpr GlyphRange kRanges[] = {\n");
    auto same = [](const Character& a, const Character& b) {
        return a.advance == b.advance && a.breakClass == b.breakClass && a.number == b.number && a.flags == b.flags &&
               a.script == b.script && a.lineKind == b.lineKind;
    };
    for (std::size_t i = 0; i < characters.size();) {
        std::size_t j = i;
        while (j + 1 < characters.size() && characters[j + 1].code == characters[j].code + 1 &&
               same(characters[j + 1], characters[i])) {
            ++j;
        }
        const Character& c = characters[i];
        std::fprintf(out, "    {0x%04x, 0x%04x, %d, %d, NumberPart(%d), %d, %d, %d},\n", c.code, characters[j].code,
                     c.advance, classIndex[c.breakClass], static_cast<int>(c.number), c.flags, c.script, c.lineKind);
        i = j + 1;
    }
    std::fprintf(out, "};\n");
    std::fclose(out);
    return 0;
}
