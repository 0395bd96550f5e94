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
        // The line ends at the first CR or LF. memchr is much faster than a
        // byte loop; look for LF first and then for a CR before it.
        const void* lf = std::memchr(data + i, '\n', n - i);
        const std::size_t lfAt = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : n;
        const void* cr = std::memchr(data + i, '\r', lfAt - i);
        const std::size_t end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : lfAt;
        lines.starts_.push_back(i);
        lines.lengths_.push_back(end - i);
        i = end;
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
    // One read of the whole file when its size is known; a stream that
    // does not tell its size is read in pieces.
    std::string bytes;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
        std::rewind(file.get());
    }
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
