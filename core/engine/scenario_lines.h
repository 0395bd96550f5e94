// `Scenario`: the lines of the current scenario file, held as raw bytes, and
// the label lines that IndexScenario reads from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/plain_file.h"

namespace zantera {

struct LabelEntry {
    std::string Name;
    std::int32_t Line = 0;
};

// The "@TAG" and "@SUB" lines of a file, noted while it is split, so that
// indexing a large file needs no second pass over it: the first lines of
// each kind up to the limits (the sizes of the tables they fill), and how
// many there are in all.
struct LabelLines {
    std::size_t tagLimit = 0;
    std::size_t subLimit = 0;
    std::vector<LabelEntry> tags;  // Name: bytes 5 to the end, trimmed
    std::vector<LabelEntry> subs;
    std::size_t tagLines = 0;
    std::size_t subLines = 0;
};

// How a ScenarioLines finds a line. Sampled suits play, which goes from one
// line to the next; EveryLine suits the checks that pass over a file many
// times, for 4 bytes a line (a file whose lines are shorter than 16 bytes on
// average is sampled all the same).
enum class LineIndex { Sampled, EveryLine };

class ScenarioLines {
public:
    // A larger scenario file is refused: no story comes near it, and the
    // limit keeps every offset into the file within 32 bits.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;

    ScenarioLines() = default;

    // Splits file bytes into lines: CR LF, a lone CR and a lone LF each end a
    // line (after a line one CR, then one LF, is skipped, so LF CR ends two
    // lines); a NUL ends the text; a final break adds no empty line. Notes
    // the label lines in labels when given. Throws ScenarioError when the
    // bytes are over kMaxFileBytes.
    static ScenarioLines FromBytes(std::string_view bytes, LabelLines* labels = nullptr,
                                   LineIndex index = LineIndex::Sampled);
    // Reads a whole file; the name is used byte for byte, relative names
    // against the current directory. Throws ScenarioError naming the file
    // when it cannot be opened or read, is no plain file or is over
    // kMaxFileBytes (a FileError, for the causes of PlainFile).
    static ScenarioLines FromFile(const std::string& fileName, LabelLines* labels = nullptr);
    // The same for a file already open (see base/story_files.h).
    static ScenarioLines FromFile(PlainFile file, LabelLines* labels = nullptr, LineIndex index = LineIndex::Sampled);

    std::size_t Count() const { return count_; }
    // Throws ScenarioError naming the line (as an editor counts it) when the
    // index lies outside the file.
    std::string_view Line(long long index) const;
    // Unchecked: index must be below Count(). A line read lately and the
    // line after it are found at once; any other reads at most
    // kSampleEvery - 1 lines from the nearest sample. With
    // LineIndex::EveryLine every line is found at once.
    std::string_view LineAt(std::size_t index) const {
        // Every line indexed: its start, and the next line's start back over
        // the break between them (CR LF, CR or LF; a line holds neither
        // byte, so a CR before the LF is the break's). Inline, since the
        // linter asks for millions of lines.
        if (everyLine_ && index + 1 < count_) {
            const std::size_t start = samples_[index];
            std::size_t end = samples_[index + 1] - 1;
            if (end > start && text_[end] == '\n' && text_[end - 1] == '\r') --end;
            return std::string_view(text_.get() + start, end - start);
        }
        return FindLine(index);
    }
    // The text the lines are cut from: the file's bytes up to its first NUL.
    std::string_view Text() const { return std::string_view(text_.get(), size_); }
    // How many bytes were read, the NUL and what follows it included.
    std::size_t BytesRead() const { return read_; }

    // The memory the lines hold: the file's bytes and the index into them.
    std::size_t HeldBytes() const;

private:
    // Where every 16th line begins. The file's own line breaks say where
    // the others begin, so a file of nothing but line breaks costs a quarter
    // byte a line beyond its own size, not a string or two offsets a line.
    static constexpr std::size_t kSampleEvery = 16;

    // Indexes the bytes in text_[0, size_).
    void Split(LabelLines* labels, LineIndex index);
    std::size_t BreakAt(std::size_t from) const;
    // LineAt for a sampled index, and for the last line.
    std::string_view FindLine(std::size_t index) const;
    std::size_t AfterBreak(std::size_t at) const;

    // The file's bytes, exactly as many as it has (not cleared first: they
    // are read over at once).
    std::unique_ptr<char[]> text_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t read_ = 0;
    // Where every kSampleEvery-th line begins, or every line with
    // LineIndex::EveryLine.
    std::vector<std::uint32_t> samples_;
    bool everyLine_ = false;
    std::size_t count_ = 0;
    // Lines found lately, each in the slot of its number. Execution goes
    // from one line to the next and round the same loops and subs, and the
    // checks go through a file in order: most lines are found here, or just
    // after one found here. Not for use from two threads at once.
    struct Found {
        std::size_t index = std::numeric_limits<std::size_t>::max();
        std::size_t start = 0;
        std::size_t length = 0;
    };
    static constexpr std::size_t kRecent = 64;
    mutable std::array<Found, kRecent> recent_{};
};

}  // namespace zantera
