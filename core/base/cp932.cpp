#include "base/cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/cp932_table.h"
#include "base/utf8.h"

namespace zantera {

namespace {

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("the C library cannot convert from ") + from + " to " + to);
        }
    }
    ~Converter() { ::iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in; on a sequence that does not convert, calls
    // onInvalid with the bytes it skips (1) and goes on. Returns false when
    // anything was skipped.
    template <typename OnInvalid>
    bool Convert(std::string_view in, std::string& out, OnInvalid onInvalid) {
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        bool clean = true;
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t r = ::iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) continue;
                // EILSEQ or EINVAL (a lead byte at the end): skip one byte.
                clean = false;
                onInvalid(out);
                ++src;
                --srcLeft;
                ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return clean;
    }

private:
    iconv_t cd_;
};

// Whether the C library converts code page 932 itself. Some have no such
// converter (the browser's has only plain Shift_JIS, without the NEC and IBM
// rows): there the tables made from the native converter stand in.
bool NativeCp932() {
    static const bool native = [] {
        for (const auto& [to, from] : {std::pair{"UTF-8", "CP932"}, std::pair{"CP932", "UTF-8"}}) {
            const iconv_t cd = ::iconv_open(to, from);
            if (cd == reinterpret_cast<iconv_t>(-1)) return false;
            ::iconv_close(cd);
        }
        return true;
    }();
    return native;
}

Converter& Decoder() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

Converter& Encoder() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
    if (!NativeCp932()) return cp932_table::Decode(bytes);
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    Decoder().Convert(bytes, out, [](std::string& o) { o += "\xEF\xBF\xBD"; });
    return out;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t code = 0;
        const std::size_t n = Utf8CharAt(s, i, code);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

namespace {

// Which single bytes and which pairs of bytes code page 932 holds, asked of
// the converter once: the check then walks a file at the speed of its bytes,
// where converting each line took most of a lint.
struct ValidityTable {
    std::array<bool, 256> single{};
    // A byte a pair: looked up once for every double-byte character of a
    // story, where a bit a pair took several instructions to pick out.
    std::vector<std::uint8_t> pair = std::vector<std::uint8_t>(256 * 256);
    // Every byte below 0x80 stands alone: a run of them is passed over
    // eight at a time.
    bool asciiSingle = true;

    ValidityTable() {
        std::string out;
        for (int b = 0; b < 256; ++b) {
            const char one[1] = {static_cast<char>(b)};
            single[static_cast<std::size_t>(b)] = Decoder().Convert(std::string_view(one, 1), out, [](std::string&) {});
            if (b < 0x80 && !single[static_cast<std::size_t>(b)]) asciiSingle = false;
            if (single[static_cast<std::size_t>(b)]) continue;
            for (int t = 0; t < 256; ++t) {
                const char two[2] = {static_cast<char>(b), static_cast<char>(t)};
                out.clear();
                pair[static_cast<std::size_t>(b * 256 + t)] =
                    Decoder().Convert(std::string_view(two, 2), out, [](std::string&) {}) && !out.empty();
            }
        }
    }
};

}  // namespace

bool IsValidCp932(std::string_view bytes) {
    if (!NativeCp932()) return cp932_table::IsValid(bytes);
    static const ValidityTable table;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (table.single[b]) {
            ++i;
            if (b < 0x80 && table.asciiSingle) {
                for (std::uint64_t word = 0; bytes.size() - i >= sizeof word; i += sizeof word) {
                    std::memcpy(&word, bytes.data() + i, sizeof word);
                    if ((word & 0x8080808080808080u) != 0) break;
                }
            }
            continue;
        }
        if (i + 1 >= bytes.size() || !table.pair[b * 256u + static_cast<unsigned char>(bytes[i + 1])]) return false;
        i += 2;
    }
    return true;
}

bool Utf8ToCp932(std::string_view utf8, std::string& out) {
    if (!NativeCp932()) return cp932_table::Encode(utf8, out);
    out.clear();
    return Encoder().Convert(utf8, out, [](std::string&) {});
}

}  // namespace zantera
