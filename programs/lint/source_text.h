// Story sources written in UTF-8, as the engine will read them: code page 932
// (Shift_JIS), every line ended by CR LF. zantera-build writes the files it
// makes this way; zantera-lint --utf8 and zantera-lsp read sources this way,
// so the three agree on every byte and every character refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zantera::lint {

// A character that code page 932 cannot hold, where it stands.
struct Unholdable {
    std::size_t line = 0;         // from 0
    std::size_t column = 0;       // in characters (code points), from 0
    std::size_t utf16Column = 0;  // in UTF-16 code units, from 0
    std::size_t utf16Length = 0;
    std::string character;  // UTF-8
};

struct SourceText {
    std::string cp932;  // with '?' for each character it cannot hold
    std::vector<Unholdable> unholdable;
    bool byteOrderMark = false;  // one stood before the text and was dropped
};

// UTF-8 text with any line ends (CR LF, LF, CR), with or without a
// byte-order mark. Bytes that are not UTF-8 count as characters it cannot
// hold, each on its own.
SourceText FromUtf8Source(std::string_view utf8);

// Whether a file's bytes are a UTF-8 source rather than code page 932: a
// byte-order mark, or valid UTF-8 with at least one character beyond ASCII.
bool LooksLikeUtf8Source(std::string_view bytes);

// The bytes of the UTF-8 sequence that begins with b (1 for a byte that
// begins none, so that broken text still moves on).
std::size_t Utf8SequenceLength(unsigned char b);

}  // namespace zantera::lint
