#include "base/quoted.h"

namespace zantera {

namespace {
// "…" in code page 932.
constexpr std::string_view kEllipsis = "\x81\x63";

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
}  // namespace

std::string_view LeadingCharacters(std::string_view bytes, std::size_t characters) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < characters && at < bytes.size(); ++n) {
        at += IsLeadByte(static_cast<unsigned char>(bytes[at])) && at + 1 < bytes.size() ? 2 : 1;
    }
    return bytes.substr(0, at);
}

std::string_view LeadingBytes(std::string_view bytes, std::size_t maxBytes) {
    if (bytes.size() <= maxBytes) return bytes;
    std::size_t at = 0;
    for (;;) {
        const std::size_t width = IsLeadByte(static_cast<unsigned char>(bytes[at])) ? 2 : 1;
        if (at + width > maxBytes) break;
        at += width;
    }
    return bytes.substr(0, at);
}

std::string Shortened(std::string_view bytes) {
    const std::string_view shown = LeadingCharacters(bytes, kQuotedCharacters);
    std::string out(shown);
    if (shown.size() != bytes.size()) out.append(kEllipsis);
    return out;
}

std::string Quoted(std::string_view bytes) {
    const std::string_view shown = LeadingCharacters(bytes, kQuotedCharacters);
    std::string out = "'";
    // A zero byte would end the message wherever it is shown as a C string,
    // and a line feed or another control byte would hide what follows it; no
    // control byte is ever the second byte of a double-byte character.
    for (const char c : shown) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            constexpr const char* kHex = "0123456789abcdef";
            out += "\\x";
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    if (shown.size() == bytes.size()) return out + "'";
    out.append(kEllipsis);
    return out + "' (" + std::to_string(bytes.size()) + " bytes)";
}

}  // namespace zantera
