#include "engine/scenario_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    // Opened without blocking and read only when it is a plain file: a name
    // that leads to a pipe or a device must not hang the game's only thread.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw ScenarioError("Cannot open file '" + fileName + "': " + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw ScenarioError("Cannot read file '" + fileName + "': " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) {
        throw ScenarioError("Cannot open file '" + fileName + "': " +
                            (S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a plain file"));
    }
    // One byte more than the file holds, so the read that finds its end needs
    // no larger buffer.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() + 65536);  // the file grew
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ScenarioError("Cannot read file '" + fileName + "': " + std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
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
