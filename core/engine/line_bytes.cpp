/*
 * Cuts scenario lines by 1-based byte positions, trims and lowercases bytes, and parses integers
 * into signed 32-bit values. Out-of-range positions give an empty view rather than an error.
 */
#include "engine/line_bytes.h"

namespace zantera {

std::string_view Bytes(std::string_view line, std::size_t p, std::size_t q) {
    // Byte p sits at index p - 1, and substr stops at the line's end: on a 5-byte line, p = 3 and
    // q = 9 give bytes 3 to 5.
    if (p < 1 || p > line.size() || q < p) return {};
    return line.substr(p - 1, q - p + 1);
}

std::string_view BytesFrom(std::string_view line, std::size_t p) {
    if (p < 1 || p > line.size()) return {};
    return line.substr(p - 1);
}

std::string_view Opcode(std::string_view line) { return line.substr(0, 4); }

bool IsPassedOver(std::string_view line) {
    const std::string_view op = Opcode(line);
    // A line shorter than four bytes gives a shorter opcode, so a line of two spaces is not passed
    // over.
    return op.empty() || op == "    ";
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string_view Trim(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
    return text.substr(b, e - b);
}

namespace {
int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}
}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // The hex marker comes after the sign, so "-$1F" gives -31.
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, or a sign or prefix with no digits after it, gives nothing.
    if (i >= text.size()) return std::nullopt;
    // Accumulate the magnitude in 64 bits and stop as soon as it cannot fit.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        if (d < 0) return std::nullopt;
        value = value * base + d;
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace zantera
