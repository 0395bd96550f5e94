#include "base/digest.h"

namespace zantera {

namespace {
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * kMultiplier;
    return h ^ (h >> 29);
}

// Little-endian whatever the machine: the digests are stored in files.
std::uint64_t LoadWord(const unsigned char* p, std::size_t n) {
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i) w |= std::uint64_t{p[i]} << (8 * i);
    return w;
}
}  // namespace

void Digest::Add(std::string_view bytes) {
    // Eight bytes a step: a 100,000-line story takes about a millisecond.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::uint64_t h = h_;
    for (; n >= 8; p += 8, n -= 8) h = Mix(h, LoadWord(p, 8));
    // The tail, and the length: "ab" + "c" differs from "a" + "bc".
    h = Mix(h, LoadWord(p, n));
    h_ = Mix(h, bytes.size());
}

std::uint64_t Digest::Value() const {
    std::uint64_t h = h_;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

std::uint64_t DigestOf(std::string_view bytes) {
    Digest d;
    d.Add(bytes);
    return d.Value();
}

}  // namespace zantera
