// `Scenario`: the lines of the current scenario file, held as raw bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zantera {

class ScenarioLines {
public:
    // Splits file bytes into lines: CR LF, a lone CR and a lone LF each end a
    // line (after a line one CR, then one LF, is skipped, so LF CR ends two
    // lines); a NUL ends the text; a final break adds no empty line.
    static ScenarioLines FromBytes(std::string bytes);
    // Reads a whole file; the name is used byte for byte, relative names
    // against the current directory. Throws ScenarioError when it cannot be
    // opened or read.
    static ScenarioLines FromFile(const std::string& fileName);

    std::size_t Count() const { return starts_.size(); }
    // Throws ScenarioError naming the line (as an editor counts it) when the
    // index lies outside the file.
    std::string_view Line(long long index) const;
    // Unchecked: index must be below Count().
    std::string_view LineAt(std::size_t index) const {
        return std::string_view(text_).substr(starts_[index], lengths_[index]);
    }

private:
    // One buffer and line offsets: a million-line file loads without a
    // million allocations.
    std::string text_;
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> lengths_;
};

}  // namespace zantera
