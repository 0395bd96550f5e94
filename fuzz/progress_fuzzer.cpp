// Arbitrary bytes as the progress file "Zantel.ini": its value is read, then
// a value is written as @SAV writes it and read back. The value must come back
// byte for byte, writing it twice must change nothing more, and every byte of
// the file outside the one line that holds the value must be kept.
//
// Input: the file's bytes, then the value's bytes, then one byte giving the
// value's length.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "progress/progress_file.h"

namespace {

// What IniWithValue writes for the value: quoted when it has blanks at an
// end or begins with a quote, as the reader expects.
std::string KeyLine(std::string_view value) {
    const bool quoted = !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                                           value.back() == '\t' || value.front() == '"');
    return "Next=" + (quoted ? "\"" + std::string(value) + "\"" : std::string(value));
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the line of `ini` that holds byte `at` sets the key Next.
bool OnNextLine(std::string_view ini, std::size_t at) {
    const std::size_t lastBreak = at == 0 ? std::string_view::npos : ini.rfind('\n', at - 1);
    std::size_t i = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    while (i < ini.size() && IsBlank(ini[i])) ++i;
    const std::string_view key = "next";
    for (char k : key) {
        if (i >= ini.size()) return false;
        const char c = ini[i] >= 'A' && ini[i] <= 'Z' ? static_cast<char>(ini[i] - 'A' + 'a') : ini[i];
        if (c != k) return false;
        ++i;
    }
    while (i < ini.size() && IsBlank(ini[i])) ++i;
    return i < ini.size() && ini[i] == '=';
}

// `after` is `before` with at most one line's text replaced, or lines
// added, and what was added is only the section header, the key line and
// line breaks.
void CheckOnlyTheKeyLineChanged(std::string_view before, std::string_view after, std::string_view value) {
    std::size_t prefix = 0;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
    const std::string_view added = after.substr(prefix, after.size() - prefix - suffix);

    ZANTERA_FUZZ_CHECK(removed.find('\n') == std::string_view::npos, "bytes of more than one line were dropped");
    if (!removed.empty()) {
        ZANTERA_FUZZ_CHECK(OnNextLine(before, prefix), "bytes of a line other than the key line were dropped");
    }
    const std::string keyLine = KeyLine(value);
    bool fits = false;
    for (std::string_view lineBreak : std::array<std::string_view, 3>{"\r\n", "\n", "\r"}) {
        const std::string most =
            std::string(lineBreak) + "[Game]" + std::string(lineBreak) + keyLine + std::string(lineBreak);
        if (most.find(added) != std::string::npos) fits = true;
    }
    ZANTERA_FUZZ_CHECK(fits, "bytes other than the section header, the key line and line breaks were added");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t valueSize = std::min<std::size_t>(data[size - 1], size - 1);
    const std::string_view ini(reinterpret_cast<const char*>(data), size - 1 - valueSize);
    // A scenario line holds no line break, so neither does what @SAV writes.
    std::string value(reinterpret_cast<const char*>(data) + ini.size(), valueSize);
    std::replace(value.begin(), value.end(), '\r', '_');
    std::replace(value.begin(), value.end(), '\n', '_');

    // Reading any bytes gives a value or none, and the same one every time.
    const std::optional<std::string> old = zantera::IniValue(ini, "Game", "Next");
    ZANTERA_FUZZ_CHECK(old == zantera::IniValue(ini, "Game", "Next"), "reading twice differs");

    const std::string written = zantera::IniWithValue(ini, "Game", "Next", value);
    ZANTERA_FUZZ_CHECK(zantera::IniValue(written, "Game", "Next") == value, "the value does not read back");
    CheckOnlyTheKeyLineChanged(ini, written, value);
    ZANTERA_FUZZ_CHECK(zantera::IniWithValue(written, "Game", "Next", value) == written,
                       "writing the same value again changes the file");
    // The value the file held before can be written back over the new one,
    // when @SAV could have written it (a scenario line holds no line break).
    if (old && old->find_first_of("\r\n") == std::string::npos) {
        const std::string again = zantera::IniWithValue(written, "Game", "Next", *old);
        ZANTERA_FUZZ_CHECK(zantera::IniValue(again, "Game", "Next") == *old, "the earlier value does not read back");
    }
    return 0;
}
