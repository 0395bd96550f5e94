// Text that would show as garbage: the game decodes every scenario byte as
// code page 932, so a file saved as UTF-8, or with bytes that are no
// Shift_JIS character, cannot be read as written.
#include <algorithm>

#include "base/cp932.h"
#include "programs/lint/lint_rules.h"

namespace zantera::lint {

namespace {

bool HasHighByte(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const auto c = static_cast<unsigned char>(s[i + k]);
            const unsigned char l = k == 1 ? lo : 0x80;
            const unsigned char h = k == 1 ? hi : 0xBF;
            if (c < l || c > h) return false;
        }
        i += n + 1;
    }
    return true;
}

}  // namespace

void CheckEncoding(const ScenarioFile& file, Report& report) {
    const ScenarioLines& lines = file.lines;
    if (lines.Count() > 0 && lines.LineAt(0).substr(0, 3) == "\xEF\xBB\xBF") {
        const bool runs = file.startedFromFirstLine;
        Diagnostic d{file.name,
                     1,
                     Severity::Warning,
                     std::string("the file begins with a UTF-8 byte-order mark (bytes EF BB BF), which an editor "
                                 "writes before a file saved as UTF-8; the game reads it as part of the first line") +
                         (runs ? ", so that line is no command and the story stops on it" : "") +
                         ": save the file as Shift_JIS (code page 932) without it",
                     Rule::ByteOrderMark,
                     1,
                     Suggestion{1, 3, ""}};
        report.Add(std::move(d));
    }
    std::size_t firstHigh = lines.Count();
    bool allUtf8 = true;
    for (std::size_t i = 0; i < lines.Count() && allUtf8; ++i) {
        std::string_view line = lines.LineAt(i);
        // The mark is reported as such; the rest says what the file is.
        if (i == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (!HasHighByte(line)) continue;
        if (firstHigh == lines.Count()) firstHigh = i;
        // One line that is no UTF-8 settles it: the lines after it are not
        // looked at for this.
        if (!IsValidUtf8(line)) allUtf8 = false;
    }
    if (firstHigh == lines.Count()) return;  // plain ASCII reads the same either way
    if (allUtf8) {
        report.Warning(Rule::Utf8File, file.name, firstHigh + 1,
                       "the file looks like UTF-8, but the game reads code page 932 (Shift_JIS): its text would "
                       "show as garbage");
        return;
    }
    // The text from that line on, checked whole: a line break is never the
    // second byte of a character, so the text is valid exactly when each of
    // its lines is, and only a file with a bad line is looked at line by line.
    const std::string_view text = lines.Text();
    const std::size_t from = static_cast<std::size_t>(lines.LineAt(firstHigh).data() - text.data());
    if (IsValidCp932(text.substr(from))) return;
    for (std::size_t i = firstHigh; i < lines.Count(); ++i) {
        if (!IsValidCp932(lines.LineAt(i))) {
            report.Warning(Rule::Cp932Invalid, file.name, i + 1,
                           "this line is not valid code page 932 (Shift_JIS): the game would show garbage");
            return;  // once per file: the rest is most likely the same mistake
        }
    }
}

}  // namespace zantera::lint
