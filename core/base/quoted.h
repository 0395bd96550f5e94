// Names and lines quoted in messages, cut to a length a person can read.
//
// A label, a file name or a line comes from the scenario and may be of any
// length; an error box or a terminal line that quotes it whole can be taller
// than the screen or take minutes to lay out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zantera {

// At most this many characters of a quoted text are shown.
inline constexpr std::size_t kQuotedCharacters = 120;

// The first `characters` characters of code page 932 bytes: a double-byte
// character is never split. The whole text when it is that short.
std::string_view LeadingCharacters(std::string_view bytes, std::size_t characters);

// At most maxBytes bytes of code page 932 text, never splitting a
// double-byte character.
std::string_view LeadingBytes(std::string_view bytes, std::size_t maxBytes);

// The text itself when it is short, else its first kQuotedCharacters
// characters and an ellipsis: for a name that stands unquoted, such as the
// scenario file's name before the line number.
std::string Shortened(std::string_view bytes);

// 'text' in single quotes; a longer text is cut after kQuotedCharacters
// characters and followed by an ellipsis and its full length:
// 'abc…' (52428800 bytes). Control bytes are shown escaped ('a\x00b').
// Bytes in, bytes out (code page 932).
std::string Quoted(std::string_view bytes);

}  // namespace zantera
