// The editor's text and the engine's: the editor sends UTF-8 and counts
// columns in UTF-16 code units (as the Language Server Protocol says), the
// engine reads code page 932 bytes (programs/lint/source_text.h converts).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zantera::lsp {

// The lines of a UTF-8 text (split at LF, CR LF or CR).
std::vector<std::string_view> SplitLines(std::string_view text);

// The UTF-16 column of the character that comes after `codePoints` code
// points of a UTF-8 line (past the end: counted on as single units).
std::size_t Utf16Column(std::string_view utf8Line, std::size_t codePoints);
// The UTF-16 length of a UTF-8 line.
std::size_t Utf16Length(std::string_view utf8Line);
// The code points before a UTF-16 column of a UTF-8 line.
std::size_t CodePointsBefore(std::string_view utf8Line, std::size_t utf16Column);

// file:// URIs and the paths they name (bytes, percent-decoded).
std::string PathFromUri(std::string_view uri);
std::string UriFromPath(std::string_view path);

}  // namespace zantera::lsp
