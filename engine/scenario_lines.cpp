#include "engine/scenario_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/scenario_error.h"

namespace zantera {

ScenarioLines ScenarioLines::FromBytes(std::string bytes) {
    ScenarioLines lines;
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos) bytes.resize(nul);
    lines.text_ = std::move(bytes);
    const char* data = lines.text_.data();
    const std::size_t n = lines.text_.size();
    // A rough guess saves most of the reallocations on big files.
    lines.starts_.reserve(n / 24 + 1);
    lines.lengths_.reserve(n / 24 + 1);
    std::size_t i = 0;
    while (i < n) {
        const std::size_t start = i;
        while (i < n && data[i] != '\r' && data[i] != '\n') ++i;
        lines.starts_.push_back(start);
        lines.lengths_.push_back(i - start);
        if (i < n && data[i] == '\r') ++i;
        if (i < n && data[i] == '\n') ++i;
    }
    return lines;
}

ScenarioLines ScenarioLines::FromFile(const std::string& fileName) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        throw ScenarioError("Cannot open file '" + fileName + "': " + std::strerror(errno));
    }
    std::string bytes;
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
    if (std::ferror(file.get())) {
        throw ScenarioError("Cannot read file '" + fileName + "': " + std::strerror(errno));
    }
    return FromBytes(std::move(bytes));
}

std::string_view ScenarioLines::Line(long long index) const {
    if (index < 0 || static_cast<unsigned long long>(index) >= Count()) {
        throw ScenarioError("line " + std::to_string(index + 1) + " is outside the file, which has " +
                            std::to_string(Count()) + " lines");
    }
    return LineAt(static_cast<std::size_t>(index));
}

}  // namespace zantera
