#include "programs/lsp/editor_text.h"

#include <cstdio>

#include "programs/lint/source_text.h"

namespace zantera::lsp {

namespace {

// Uses the source-text reader's rule for how many bytes a UTF-8 sequence takes, judged from its
// lead byte.
std::size_t SequenceLength(unsigned char b) { return lint::Utf8SequenceLength(b); }

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // A CR directly followed by LF counts as one break, so "a\r\nb" gives "a" and "b" with no
        // empty line between them.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The text after the last break is always a line: an empty text gives one empty line, and a
    // trailing newline gives an empty last line.
    lines.push_back(text.substr(start));
    return lines;
}

std::size_t Utf16Column(std::string_view utf8Line, std::size_t codePoints) {
    std::size_t units = 0;
    std::size_t i = 0;
    for (std::size_t k = 0; k < codePoints; ++k) {
        // Code points past the end of the line count one unit each, so a column beyond the text
        // still moves right.
        if (i >= utf8Line.size()) {
            ++units;
            continue;
        }
        const std::size_t length = SequenceLength(static_cast<unsigned char>(utf8Line[i]));
        // For example, a 4-byte character followed by "ab", taken to 2 code points, gives 2 + 1 =
        // 3 units.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

std::size_t Utf16Length(std::string_view utf8Line) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8Line.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(utf8Line[i]));
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

std::size_t CodePointsBefore(std::string_view utf8Line, std::size_t utf16Column) {
    std::size_t units = 0;
    std::size_t points = 0;
    // Stops once the units reach the column. A column that falls inside a surrogate pair still
    // counts that character.
    for (std::size_t i = 0; i < utf8Line.size() && units < utf16Column;) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(utf8Line[i]));
        units += length == 4 ? 2 : 1;
        i += length;
        ++points;
    }
    return points;
}

std::string PathFromUri(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    // Any other scheme gives an empty path, which Opened treats as not a file.
    if (uri.substr(0, kScheme.size()) != kScheme) return {};
    uri.remove_prefix(kScheme.size());
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // A % that is not followed by two hex digits is kept as written.
        if (uri[i] == '%' && i + 2 < uri.size()) {
            unsigned value = 0;
            if (std::sscanf(std::string(uri.substr(i + 1, 2)).c_str(), "%2x", &value) == 1) {
                path += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        path += uri[i];
    }
    return path;
}

std::string UriFromPath(std::string_view path) {
    // Unreserved URI characters and '/' pass through. Every other byte, including each byte of a
    // multi-byte name, is written as %XX; a space, for example, becomes %20.
    static constexpr std::string_view kPlain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/";
    std::string uri = "file://";
    for (const char c : path) {
        if (kPlain.find(c) != std::string_view::npos) {
            uri += c;
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        }
    }
    return uri;
}

}  // namespace zantera::lsp
