// The tables that stand in for the C library's code page 932 converter where
// it has none, held against that converter itself (glibc's, on the machine
// that runs the tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "base/cp932.h"
#include "base/cp932_table.h"

namespace zantera {
namespace {

void ExpectSameDecoding(const std::string& bytes) {
    EXPECT_EQ(cp932_table::Decode(bytes), Cp932ToUtf8(bytes)) << "bytes " << ::testing::PrintToString(bytes);
    EXPECT_EQ(cp932_table::IsValid(bytes), IsValidCp932(bytes)) << "bytes " << ::testing::PrintToString(bytes);
}

void ExpectSameEncoding(const std::string& utf8) {
    std::string table;
    std::string native;
    const bool tableClean = cp932_table::Encode(utf8, table);
    const bool nativeClean = Utf8ToCp932(utf8, native);
    EXPECT_EQ(tableClean, nativeClean) << "text " << ::testing::PrintToString(utf8);
    EXPECT_EQ(table, native) << "text " << ::testing::PrintToString(utf8);
}

std::string Utf8Of(std::uint32_t code) {
    std::string s;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | (code >> 6));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        s += static_cast<char>(0xE0 | (code >> 12));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (code >> 18));
        s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
    return s;
}

TEST(Cp932Table, DecodesEveryOneAndTwoByteStringAsTheCLibrary) {
    for (int a = 0; a < 256; ++a) {
        ExpectSameDecoding(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) {
            ExpectSameDecoding(std::string{static_cast<char>(a), static_cast<char>(b)});
        }
        if (HasFailure()) return;  // one lead byte's failures are enough to read
    }
}

TEST(Cp932Table, EncodesEveryCharacterAsTheCLibrary) {
    // Including the characters with two forms (the NEC and IBM rows), those
    // with none, and everything past U+FFFF, which code page 932 lacks.
    for (std::uint32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        ExpectSameEncoding(Utf8Of(code));
        if (HasFailure()) return;
    }
}

TEST(Cp932Table, SkipsBadSequencesInsideTextAsTheCLibrary) {
    // Bad bytes among good ones: a lead byte with a trail that cannot follow
    // it, a lead byte at the end, bytes that start nothing.
    for (const std::string bytes : {"\x82\xA0\x41", "\x81\x7F\x82\xA0", "A\x81", "\x80\xA0\xFD\xFE\xFF\x82\xA0",
                                    "\x81\x81\x81", "\x81\x0a\x41", "\xE0\x40\xFC\xFC", "\x87\x40\xED\x40\xFA\x40"}) {
        ExpectSameDecoding(bytes);
    }
    // Malformed UTF-8: overlong forms, surrogates, cut-short characters, stray
    // continuation bytes, beside characters that encode.
    for (const std::string utf8 :
         {"\xC0\x80あ", "\xED\xA0\x80い", "う\xE3\x81", "\x80\xBFえ", "\xF4\x90\x80\x80", "\xE3\x81\x82\xE3",
          "a\xFF"
          "b"}) {
        ExpectSameEncoding(utf8);
    }
    // Runs of single bytes of every length up to two words around a
    // character, a lead byte cut short and a byte that starts nothing: runs
    // are passed over a word at a time.
    for (std::size_t run = 0; run <= 17; ++run) {
        const std::string ascii(run, 'a');
        for (const std::string middle : {"\x82\xA0", "\x81", "\xFD", ""}) {
            ExpectSameDecoding(ascii + middle + ascii);
            ExpectSameDecoding(ascii + middle);
        }
    }
    // And many short strings of bytes, most of them near the two-byte rows.
    std::mt19937 random(932);
    std::uniform_int_distribution<int> length(1, 9);
    std::uniform_int_distribution<int> anyByte(0, 255);
    const std::string favourites = "\x81\x82\x87\x9F\xE0\xED\xEE\xFA\xFC\x40\x7F\x80\xA0\xFD\x0A";
    std::uniform_int_distribution<std::size_t> favourite(0, favourites.size() - 1);
    for (int n = 0; n < 20000 && !HasFailure(); ++n) {
        std::string bytes;
        for (int k = length(random); k > 0; --k) {
            bytes += (anyByte(random) & 1) ? static_cast<char>(anyByte(random)) : favourites[favourite(random)];
        }
        ExpectSameDecoding(bytes);
        ExpectSameEncoding(bytes);
    }
}

}  // namespace
}  // namespace zantera
