// Decoding scenario bytes for the screen and for reports.
#pragma once

#include <string>
#include <string_view>

namespace zantera {

// Code page 932 (the Windows form of Shift_JIS, with the NEC and IBM
// extension characters) to UTF-8. A byte sequence that does not decode
// becomes U+FFFD and decoding goes on after it.
std::string Cp932ToUtf8(std::string_view bytes);

// Well-formed UTF-8: shortest forms only, no surrogates, nothing past
// U+10FFFF (how a folder entry's name is told from code page 932 bytes).
bool IsValidUtf8(std::string_view bytes);

// Whether every byte decodes as code page 932.
bool IsValidCp932(std::string_view bytes);

// UTF-8 to code page 932, for texts typed by a player or a test (the
// runner's input). Characters without a code page 932 form fail: nothing.
bool Utf8ToCp932(std::string_view utf8, std::string& out);

}  // namespace zantera
