// Cutting scenario lines: byte positions, trimming and the integer rule.
//
// A scenario line is the file's Shift_JIS bytes without the line break.
// Positions count bytes from 1, as an author counts them in an editor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zantera {

// Bytes p to q (1-based, inclusive); of a shorter line only those that exist.
std::string_view Bytes(std::string_view line, std::size_t p, std::size_t q);
// Bytes p to the end.
std::string_view BytesFrom(std::string_view line, std::size_t p);
// Bytes 1 to 4, or the whole line when it is shorter.
std::string_view Opcode(std::string_view line);
// A line that is no command and moves play on to the next line: an empty
// line, or one whose first four bytes are spaces. KEPT: any other line that
// is no command stops play on it for good, without an error.
bool IsPassedOver(std::string_view line);
// Drops every byte of value 0x20 or less at both ends. A Shift_JIS trail
// byte is never that low, so a double-byte character is never cut.
std::string_view Trim(std::string_view text);

// ASCII letters in lower case; every other byte as it is.
std::string AsciiLower(std::string_view text);

// The integer rule: leading spaces, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing after the
// digits; the value must fit a signed 32-bit integer. Nothing otherwise.
std::optional<std::int32_t> ParseInteger(std::string_view text);

}  // namespace zantera
