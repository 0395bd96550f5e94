/*
 * Writes and reads ustar archives: each entry is a 512-byte header, then its bytes padded to a
 * whole block, and two zero blocks end the archive. WriteTar places every entry under one folder;
 * ReadTar keeps only regular-file entries and only the last part of each path, so folders are
 * dropped. Both compute the header checksum with HeaderSum.
 */
#include "base/tar_file.h"

#include <cstdint>
#include <cstdio>

#include "base/scenario_error.h"

namespace zantera {

namespace {

// Offsets and widths in the ustar header; the other fields are written by offset in WriteTar.
constexpr std::size_t kBlock = 512;
constexpr std::size_t kNameField = 100;
constexpr std::size_t kPrefixAt = 345;
constexpr std::size_t kPrefixField = 155;
constexpr std::size_t kSizeAt = 124;
constexpr std::size_t kSumAt = 148;
constexpr std::size_t kTypeAt = 156;

void Put(std::string& block, std::size_t at, std::string_view text) { block.replace(at, text.size(), text); }

// A number as the header keeps it: octal digits, zero-padded, then a NUL.
std::string Octal(unsigned long long value, std::size_t width) {
    char text[32];
    // width - 1 zero-padded octal digits: mode 0644 with width 8 gives "0000644" and a NUL,
    // filling the field's 8 bytes.
    std::snprintf(text, sizeof text, "%0*llo", static_cast<int>(width - 1), value);
    return std::string(text) + '\0';
}

unsigned HeaderSum(std::string_view block) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        // The sum field counts as spaces.
        sum += i >= kSumAt && i < kSumAt + 8 ? ' ' : static_cast<unsigned char>(block[i]);
    }
    return sum;
}

std::string_view Field(std::string_view block, std::size_t at, std::size_t width) {
    const std::string_view field = block.substr(at, width);
    return field.substr(0, field.find('\0'));
}

// An octal field: digits, padded by spaces or NULs on either side.
bool ParseOctal(std::string_view field, unsigned long long& value) {
    value = 0;
    bool digits = false;
    bool ended = false;
    for (const char c : field) {
        if (c == ' ' || c == '\0') {
            if (digits) ended = true;
            continue;
        }
        // A value above ~0ULL >> 3 would overflow on the next multiply by 8; digits after a
        // padding gap, as in "12 3", are refused.
        if (ended || c < '0' || c > '7' || value > (~0ULL >> 3)) return false;
        value = value * 8 + static_cast<unsigned>(c - '0');
        digits = true;
    }
    return digits;
}

}  // namespace

std::string WriteTar(std::string_view folder, const std::vector<TarEntry>& entries, long long modifiedAt) {
    std::string out;
    for (const TarEntry& entry : entries) {
        const std::string path = std::string(folder) + "/" + entry.name;
        std::string block(kBlock, '\0');
        // Strictly shorter than the field so a NUL ends it: folder "story" and "a.txt" give
        // "story/a.txt", 11 bytes.
        if (path.size() < kNameField) {
            Put(block, 0, path);
        } else if (folder.size() <= kPrefixField && entry.name.size() < kNameField) {
            // A long folder name (a story's name in Japanese takes three
            // bytes a character) goes in the header's prefix field.
            Put(block, 0, entry.name);
            Put(block, kPrefixAt, folder);
        } else {
            throw ScenarioError("the name '" + path + "' is too long for a tar file");
        }
        Put(block, 100, Octal(0644, 8));
        Put(block, 108, Octal(0, 8));
        Put(block, 116, Octal(0, 8));
        Put(block, kSizeAt, Octal(entry.bytes.size(), 12));
        Put(block, 136, Octal(static_cast<unsigned long long>(modifiedAt < 0 ? 0 : modifiedAt), 12));
        Put(block, kTypeAt, "0");
        Put(block, 257, std::string_view("ustar\0", 6));
        Put(block, 263, "00");
        // The sum is computed with its field counted as spaces, then written as six digits, a NUL
        // and a space, the 8 bytes ReadTar parses.
        Put(block, kSumAt, Octal(HeaderSum(block), 7) + " ");
        out += block;
        out += entry.bytes;
        // Pads to a whole block: 600 bytes take 424 more, 512 bytes none.
        out.append((kBlock - entry.bytes.size() % kBlock) % kBlock, '\0');
    }
    out.append(2 * kBlock, '\0');
    return out;
}

std::vector<TarEntry> ReadTar(std::string_view bytes) {
    std::vector<TarEntry> entries;
    std::size_t at = 0;
    for (;;) {
        // Input with no closing zero block is accepted only when it ends exactly at a header
        // boundary after at least one entry; empty input throws.
        if (at + kBlock > bytes.size()) {
            // Two zero blocks end the file; some writers leave out the
            // second, or both at the very end.
            if (at == bytes.size() && !entries.empty()) break;
            throw ScenarioError("the tar file is cut short");
        }
        const std::string_view block = bytes.substr(at, kBlock);
        if (block.find_first_not_of('\0') == std::string_view::npos) break;
        unsigned long long sum = 0;
        unsigned long long size = 0;
        if (!ParseOctal(block.substr(kSumAt, 8), sum) || sum != HeaderSum(block)) {
            throw ScenarioError("the tar file is damaged (a header at byte " + std::to_string(at) + ")");
        }
        // The size must fit in the bytes after this header; at + kBlock does not exceed
        // bytes.size() here, so the subtraction cannot wrap.
        if (!ParseOctal(block.substr(kSizeAt, 12), size) || size > bytes.size() - at - kBlock) {
            throw ScenarioError("the tar file is cut short");
        }
        const char type = block[kTypeAt];
        // '0' and NUL mark regular files; other types are skipped, yet their sizes are still
        // stepped over below.
        if (type == '0' || type == '\0') {
            std::string path(Field(block, kNameField * 0, kNameField));
            if (const std::string_view prefix = Field(block, kPrefixAt, kPrefixField); !prefix.empty()) {
                path = std::string(prefix) + "/" + path;
            }
            while (!path.empty() && path.back() == '/') path.pop_back();
            // Trailing slashes are dropped, then only the last part is kept: "story/pic/a.bmp"
            // gives "a.bmp", and a name without "/" stays whole.
            entries.push_back({path.substr(path.find_last_of('/') + 1),
                               std::string(bytes.substr(at + kBlock, static_cast<std::size_t>(size)))});
        }
        // The data is rounded up to whole blocks: a 600-byte entry moves at by 512 + 1024.
        at += kBlock + (static_cast<std::size_t>(size) + kBlock - 1) / kBlock * kBlock;
    }
    return entries;
}

}  // namespace zantera
