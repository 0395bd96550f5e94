// Arbitrary bytes through the code page 932 decoder the screen and the
// reports use, and through the encoder of the runner's typed input.
//
// Decoding always gives well-formed UTF-8; bytes that are all valid code
// page 932 decode without a replacement character and encode back to bytes
// that decode the same; encoding settles after one round (code page 932 has
// several codes for some characters, so bytes may change once, never twice).
#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp932.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // As scenario bytes.
    const std::string shown = zantera::Cp932ToUtf8(bytes);
    ZANTERA_FUZZ_CHECK(zantera::IsValidUtf8(shown), "decoding gives malformed UTF-8");
    ZANTERA_FUZZ_CHECK(shown == zantera::Cp932ToUtf8(bytes), "decoding twice differs");
    // No byte vanishes: a byte below 0x80 is one character of one byte, any
    // other byte or pair at least one character of two bytes or more.
    ZANTERA_FUZZ_CHECK(shown.size() >= size, "decoding lost bytes");
    const bool valid = zantera::IsValidCp932(bytes);
    if (valid) {
        ZANTERA_FUZZ_CHECK(shown.find(kReplacement) == std::string::npos, "valid bytes decode to a replacement");
        std::string again;
        ZANTERA_FUZZ_CHECK(zantera::Utf8ToCp932(shown, again), "decoded text does not encode");
        ZANTERA_FUZZ_CHECK(zantera::IsValidCp932(again), "encoding gives invalid bytes");
        ZANTERA_FUZZ_CHECK(zantera::Cp932ToUtf8(again) == shown, "encoding changes the text");
    } else {
        ZANTERA_FUZZ_CHECK(shown.find(kReplacement) != std::string::npos, "invalid bytes decode without a mark");
    }

    // As text typed for the runner (UTF-8).
    std::string encoded;
    if (zantera::Utf8ToCp932(bytes, encoded)) {
        ZANTERA_FUZZ_CHECK(zantera::IsValidUtf8(bytes), "malformed UTF-8 encodes");
        ZANTERA_FUZZ_CHECK(zantera::IsValidCp932(encoded), "encoding gives invalid bytes");
        const std::string decoded = zantera::Cp932ToUtf8(encoded);
        std::string twice;
        ZANTERA_FUZZ_CHECK(zantera::Utf8ToCp932(decoded, twice), "decoded text does not encode");
        ZANTERA_FUZZ_CHECK(twice == encoded, "encoding does not settle after one round");
    }
    return 0;
}
