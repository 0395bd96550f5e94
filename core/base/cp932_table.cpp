#include "base/cp932_table.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "base/utf8.h"

namespace zantera::cp932_table {

namespace {

#include "base/cp932_table.inc"

void AppendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character at bytes[i] and how many bytes it takes; 0 bytes when none
// starts there. The C library's converter, meeting such a byte, is skipped
// past that one byte and goes on, so callers do the same.
std::size_t DecodeAt(std::string_view bytes, std::size_t i, std::uint16_t& code) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (kSingle[lead] != kNone) {
        code = kSingle[lead];
        return 1;
    }
    if (kLeadIndex[lead] == 0xFF || i + 1 >= bytes.size()) return 0;
    const std::uint16_t c = kDouble[kLeadIndex[lead]][static_cast<unsigned char>(bytes[i + 1])];
    if (c == kNone) return 0;
    code = c;
    return 2;
}

}  // namespace

std::string Decode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    for (std::size_t i = 0; i < bytes.size();) {
        std::uint16_t code = 0;
        const std::size_t n = DecodeAt(bytes, i, code);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        AppendUtf8(code, out);
        i += n;
    }
    return out;
}

bool IsValid(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::uint16_t code = 0;
        const std::size_t n = DecodeAt(bytes, i, code);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool Encode(std::string_view utf8, std::string& out) {
    out.clear();
    bool clean = true;
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t code = 0;
        const std::size_t n = Utf8CharAt(utf8, i, code);
        if (n != 0 && std::any_of(std::begin(kDropped), std::end(kDropped),
                                  [&](const auto& range) { return code >= range[0] && code <= range[1]; })) {
            i += n;  // dropped without a word, as the C library's converter drops it
            continue;
        }
        const auto* found = std::lower_bound(std::begin(kEncodeFrom), std::end(kEncodeFrom), code);
        if (n == 0 || found == std::end(kEncodeFrom) || *found != code) {
            // Skipped as the C library's converter skips: one byte, then the
            // rest of the character byte by byte, none of which starts one.
            clean = false;
            ++i;
            continue;
        }
        const std::uint16_t to = kEncodeTo[found - std::begin(kEncodeFrom)];
        if (to > 0xFF) out += static_cast<char>(to >> 8);
        out += static_cast<char>(to & 0xFF);
        i += n;
    }
    return clean;
}

}  // namespace zantera::cp932_table
