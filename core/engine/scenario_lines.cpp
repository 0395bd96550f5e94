#include "engine/scenario_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "base/file_limits.h"
#include "base/scenario_error.h"
#include "engine/columns.h"
#include "engine/line_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantera {

namespace {

// Bit i is set when byte i of the 64 at p is a CR, an LF or a NUL: the
// bytes that end a line or the text.
[[gnu::always_inline]] inline std::uint64_t StopBits(const char* p) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul));
        bits |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(hit)) & 0xffffu} << (16 * k);
    }
    return bits;
#else
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) {
        if (p[i] == '\r' || p[i] == '\n' || p[i] == '\0') bits |= std::uint64_t{1} << i;
    }
    return bits;
#endif
}

// Calls line(start, end) for every line of data[0, n), by the rules of
// FromBytes, and returns where the text ends (at its first NUL, or n). The
// bytes are searched 64 at a time for the bytes that end lines: much faster
// than a search per line when lines are short.
template <typename OnLine>
[[gnu::always_inline]] inline std::size_t SplitLines(const char* data, std::size_t n, OnLine line) {
    std::size_t lineStart = 0;
    for (std::size_t block = 0; block < n; block += 64) {
        std::uint64_t bits = 0;
        if (n - block >= 64) {
            bits = StopBits(data + block);
        } else {
            char tail[64];
            std::memset(tail, 'x', sizeof tail);
            std::memcpy(tail, data + block, n - block);
            bits = StopBits(tail) & ((std::uint64_t{1} << (n - block)) - 1);
        }
        for (; bits != 0; bits &= bits - 1) {
            const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(bits));
            if (at < lineStart) continue;  // the LF of a CR LF
            const char c = data[at];
            if (c == '\0') {
                // Nothing after a NUL is loaded.
                if (lineStart < at) line(lineStart, at);
                return at;
            }
            line(lineStart, at);
            lineStart = at + 1 + (c == '\r' && at + 1 < n && data[at + 1] == '\n');
        }
    }
    if (lineStart < n) line(lineStart, n);  // a last line without a break
    return n;
}

[[gnu::always_inline]] inline void NoteLabel(LabelLines& labels, std::size_t index, std::string_view line) {
    if (line.size() < 4 || line[0] != '@') return;
    const std::string_view op = line.substr(0, 4);
    const bool tag = op == "@TAG";
    if (!tag && op != "@SUB") return;
    std::vector<LabelEntry>& kept = tag ? labels.tags : labels.subs;
    if (kept.size() < (tag ? labels.tagLimit : labels.subLimit)) {
        kept.push_back({std::string(NameColumn(line)), static_cast<std::int32_t>(index)});
    }
    ++(tag ? labels.tagLines : labels.subLines);
}

[[noreturn]] void RefuseText(std::uint64_t bytes) {
    throw ScenarioError("the scenario text holds " + std::to_string(bytes) +
                        " bytes, more than a scenario file may hold (" + SizeText(ScenarioLines::kMaxFileBytes) + ")");
}

}  // namespace

void ScenarioLines::Split(LabelLines* labels, LineIndex index) {
    read_ = size_;
    // Every line takes at least one byte, so this many samples always do;
    // what a file of ordinary lines leaves unused is given back below.
    const std::size_t room = size_ / kSampleEvery + 1;
    samples_.reserve(room);
    std::size_t count = 0;
    const char* data = text_.get();
    // Every line's start is kept while it fits in that room, which lines of
    // 16 bytes on average fill (the pages that longer lines leave untouched
    // are never given memory). A file of shorter lines (a hostile file of
    // nothing but line breaks) keeps every 16th, so the index never holds
    // more than a quarter byte for each of the file's bytes.
    bool everyLine = index == LineIndex::EveryLine;
    auto sample = [&](std::size_t from) __attribute__((always_inline)) {
        if (everyLine) {
            if (samples_.size() < room) {
                samples_.push_back(static_cast<std::uint32_t>(from));
                return;
            }
            for (std::size_t k = 0; k * kSampleEvery < samples_.size(); ++k) samples_[k] = samples_[k * kSampleEvery];
            samples_.resize((samples_.size() + kSampleEvery - 1) / kSampleEvery);
            everyLine = false;
        }
        if (count % kSampleEvery == 0) samples_.push_back(static_cast<std::uint32_t>(from));
    };
    std::size_t end = 0;
    if (labels) {
        end = SplitLines(
            data, size_, [&](std::size_t from, std::size_t to) __attribute__((always_inline)) {
                sample(from);
                NoteLabel(*labels, count++, std::string_view(data + from, to - from));
            });
    } else {
        end = SplitLines(
            data, size_, [&](std::size_t from, std::size_t) __attribute__((always_inline)) {
                sample(from);
                ++count;
            });
    }
    size_ = end;
    count_ = count;
    everyLine_ = everyLine;
    if (!everyLine_ && samples_.size() < samples_.capacity() / 2) samples_.shrink_to_fit();
}

ScenarioLines ScenarioLines::FromBytes(std::string_view bytes, LabelLines* labels, LineIndex index) {
    if (bytes.size() > kMaxFileBytes) RefuseText(bytes.size());
    ScenarioLines lines;
    // Uninitialised: the bytes are copied in next (new char[], since the
    // browser build's libc++ has no make_unique_for_overwrite).
    lines.text_ = std::unique_ptr<char[]>(new char[bytes.size()]);
    lines.size_ = lines.capacity_ = bytes.size();
    std::memcpy(lines.text_.get(), bytes.data(), bytes.size());
    lines.Split(labels, index);
    return lines;
}

ScenarioLines ScenarioLines::FromFile(const std::string& fileName, LabelLines* labels) {
    return FromFile(PlainFile(fileName, kScenarioFileRole), labels);
}

ScenarioLines ScenarioLines::FromFile(PlainFile file, LabelLines* labels, LineIndex index) {
    static_assert(kScenarioFileRole.maxBytes == kMaxFileBytes);
    file.NarrowTo(kScenarioFileRole);
    ScenarioLines lines;
    try {
        // One byte more than the file holds, so the read that finds its end
        // needs no larger buffer.
        lines.capacity_ = static_cast<std::size_t>(file.Size()) + 1;
        lines.text_ = std::unique_ptr<char[]>(new char[lines.capacity_]);
        for (;;) {
            if (lines.size_ == lines.capacity_) {
                // The file grew while it was read (PlainFile stops it at the limit).
                const std::size_t larger = lines.capacity_ + std::max<std::size_t>(65536, lines.capacity_ / 2);
                auto grown = std::unique_ptr<char[]>(new char[larger]);
                std::memcpy(grown.get(), lines.text_.get(), lines.size_);
                lines.text_ = std::move(grown);
                lines.capacity_ = larger;
            }
            const std::size_t got = file.ReadSome(lines.text_.get() + lines.size_, lines.capacity_ - lines.size_);
            if (got == 0) break;
            lines.size_ += got;
        }
        lines.Split(labels, index);
    } catch (const std::bad_alloc&) {
        file.Fail("Cannot read", "there is not enough memory for its " + std::to_string(file.Size()) + " bytes");
    }
    return lines;
}

std::size_t ScenarioLines::BreakAt(std::size_t from) const {
    const char* data = text_.get();
    const std::size_t n = size_;
    std::size_t at = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time from the line's first: a short line ends in
    // the first of them, an empty one at the first byte.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; n - at >= 16; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const int hit = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (hit != 0) return at + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hit)));
    }
#endif
    while (at < n && data[at] != '\r' && data[at] != '\n') ++at;
    return at;
}

std::size_t ScenarioLines::AfterBreak(std::size_t at) const {
    if (at < size_ && text_[at] == '\r') ++at;
    if (at < size_ && text_[at] == '\n') ++at;
    return at;
}

std::string_view ScenarioLines::FindLine(std::size_t index) const {
    if (everyLine_) {
        // The last line: it ends at the text's end or at a final break.
        const std::size_t start = samples_[index];
        return std::string_view(text_.get() + start, BreakAt(start) - start);
    }
    Found& slot = recent_[index % kRecent];
    if (slot.index != index) {
        const Found& before = recent_[(index + kRecent - 1) % kRecent];
        if (index > 0 && before.index == index - 1) {
            const std::size_t start = AfterBreak(before.start + before.length);
            slot = {index, start, BreakAt(start) - start};
        } else {
            const std::size_t first = index - index % kSampleEvery;
            std::size_t at = first;
            std::size_t start = samples_[index / kSampleEvery];
            // A check that passes over a few lines at a time goes on from
            // the nearest line it found since the sample, not from the
            // sample again.
            for (std::size_t k = index; k > first; --k) {
                const Found& near = recent_[(k - 1) % kRecent];
                if (near.index == k - 1) {
                    at = k;
                    start = AfterBreak(near.start + near.length);
                    break;
                }
            }
            for (;; ++at) {
                const std::size_t end = BreakAt(start);
                recent_[at % kRecent] = {at, start, end - start};
                if (at == index) break;
                start = AfterBreak(end);
            }
        }
    }
    return std::string_view(text_.get() + slot.start, slot.length);
}

std::string_view ScenarioLines::Line(long long index) const {
    if (index < 0 || static_cast<unsigned long long>(index) >= Count()) {
        throw ScenarioError("line " + std::to_string(index + 1) + " is outside the file, which has " +
                            std::to_string(Count()) + " lines");
    }
    return LineAt(static_cast<std::size_t>(index));
}

std::size_t ScenarioLines::HeldBytes() const {
    return sizeof *this + capacity_ + samples_.capacity() * sizeof(std::uint32_t);
}

}  // namespace zantera
