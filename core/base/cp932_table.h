// Code page 932 without the C library: tables written at build time from the
// native converter (base/make_cp932_table.py). base/cp932.cpp falls back on
// them where the C library has no code page 932, as in the browser.
#pragma once

#include <string>
#include <string_view>

namespace zantera::cp932_table {

// As Cp932ToUtf8, IsValidCp932 and Utf8ToCp932 (base/cp932.h), with the same
// results for every input, down to how a bad sequence is skipped.
std::string Decode(std::string_view bytes);
bool IsValid(std::string_view bytes);
bool Encode(std::string_view utf8, std::string& out);

}  // namespace zantera::cp932_table
