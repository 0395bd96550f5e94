/*
 * Converts UTF-8 story text into the code-page-932 bytes the engine reads, one source line at a
 * time, ending each with CR LF. A line that converts as a whole is appended as it is. Otherwise
 * each UTF-8 sequence is converted on its own, and one that cannot be converted becomes '?' and is
 * recorded with its line, code-point column and UTF-16 position.
 */
#include "programs/lint/source_text.h"

#include <algorithm>

#include "base/cp932.h"

namespace zantera::lint {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

// Lead bytes decide the length; continuation bytes and invalid leads give 1, so 0xE3 gives 3 and
// 0x80 gives 1.
std::size_t Utf8SequenceLength(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    return 1;
}

SourceText FromUtf8Source(std::string_view utf8) {
    SourceText out;
    if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        utf8.remove_prefix(kByteOrderMark.size());
        out.byteOrderMark = true;
    }
    out.cp932.reserve(utf8.size());
    std::size_t start = 0;
    std::size_t lineNumber = 0;
    // The condition includes equality so that empty input still passes once and yields empty
    // output.
    while (start <= utf8.size()) {
        std::size_t end = utf8.find_first_of("\r\n", start);
        const bool last = end == std::string_view::npos;
        if (last) end = utf8.size();
        const std::string_view line = utf8.substr(start, end - start);
        std::string converted;
        if (Utf8ToCp932(line, converted)) {
            out.cp932 += converted;
        } else {
            std::size_t column = 0;
            std::size_t units = 0;
            // column counts characters, and units counts UTF-16 code units, where a 4-byte
            // sequence is a surrogate pair of width 2. After a 4-byte character, 'b' stands at
            // column 1 and unit 2. min clips a sequence cut off by the line's end.
            for (std::size_t i = 0; i < line.size(); ++column) {
                const std::size_t length =
                    std::min(Utf8SequenceLength(static_cast<unsigned char>(line[i])), line.size() - i);
                const std::string_view character = line.substr(i, length);
                const std::size_t width = length == 4 ? 2 : 1;
                std::string one;
                if (Utf8ToCp932(character, one)) {
                    out.cp932 += one;
                } else {
                    // One '?' per refused character keeps the code-point columns of the output in
                    // step with the source.
                    out.cp932 += '?';
                    out.unholdable.push_back({lineNumber, column, units, width, std::string(character)});
                }
                units += width;
                i += length;
            }
        }
        if (last) break;
        // A final line break adds no empty line.
        out.cp932 += "\r\n";
        // CR LF counts as one break, and a lone CR or LF counts as one break too.
        start = end + (utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n' ? 2 : 1);
        if (start == utf8.size()) break;
        ++lineNumber;
    }
    return out;
}

bool LooksLikeUtf8Source(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) return true;
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Text that is all ASCII reads the same as code page 932, so it counts as a UTF-8 source only
    // when it has a byte-order mark.
    return !ascii && IsValidUtf8(bytes);
}

}  // namespace zantera::lint
