// A 64-bit digest of bytes: tells whether a scenario file or a snapshot file
// is still what it was. It guards against accidents (an edited story, a
// damaged file), not against anyone forging a file.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantera {

class Digest {
public:
    // Adds one piece; the value depends on how the bytes are cut into
    // pieces, so a reader must add them as the writer did.
    void Add(std::string_view bytes);
    std::uint64_t Value() const;

private:
    std::uint64_t h_ = 0x6A09E667F3BCC908ull;
};

// The digest of bytes added as one piece.
std::uint64_t DigestOf(std::string_view bytes);

}  // namespace zantera
