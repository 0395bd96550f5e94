// One character of UTF-8: what tells a folder entry's name from code page
// 932 bytes (base/cp932.h) and what the table converter encodes from
// (base/cp932_table.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zantera {

// The well-formed UTF-8 character at s[i] (shortest form, no surrogate,
// nothing past U+10FFFF) into `code`, and its length; 0 for none.
inline std::size_t Utf8CharAt(std::string_view s, std::size_t i, std::uint32_t& code) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    if (b < 0x80) {
        code = b;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        code = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        code = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        code = b & 0x07u;
    } else {
        return 0;
    }
    if (s.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (c & 0x3Fu);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace zantera
