#include "progress/read_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace zantera {

namespace {

using Pair = std::pair<std::uint64_t, std::int32_t>;

// The pairs of a record, in its order.
std::vector<Pair> Pairs(std::string_view text) {
    std::vector<Pair> pairs;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line(text.substr(start, end - start));
        start = end + 1;
        std::uint64_t digest = 0;
        std::int32_t at = 0;
        char rest = 0;
        // Exactly "<hex> <line>": anything else (a line cut short by a
        // crash) is left out.
        if (line.size() > 17 && line[16] == ' ' &&
            std::sscanf(line.c_str(), "%16" SCNx64 " %" SCNd32 "%c", &digest, &at, &rest) == 2) {
            pairs.emplace_back(digest, at);
        }
    }
    return pairs;
}

std::string LineOf(const Pair& pair) {
    char text[48];
    const int n = std::snprintf(text, sizeof text, "%016" PRIx64 " %" PRId32 "\n", pair.first, pair.second);
    return std::string(text, static_cast<std::size_t>(n));
}

}  // namespace

ReadMessages::ReadMessages(std::string dataDirectory) : directory_(std::move(dataDirectory)) {}

void ReadMessages::Load() {
    loaded_ = true;
    // Read with the C library, not a stream: the browser's engine keeps no
    // stream library for this one file.
    const int fd = ::open(Path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    for (const auto& pair : Pairs(text)) read_.insert(pair);
}

bool ReadMessages::Contains(std::uint64_t digest, std::int32_t line) {
    if (!loaded_) Load();
    return read_.count({digest, line}) != 0;
}

bool ReadMessages::Mark(std::uint64_t digest, std::int32_t line) {
    if (Contains(digest, line)) return true;
    read_.emplace(digest, line);
    return Append(LineOf({digest, line}));
}

bool ReadMessages::Join(std::string_view record) {
    if (!loaded_) Load();
    std::string lines;
    for (const Pair& pair : Pairs(record)) {
        if (read_.insert(pair).second) lines += LineOf(pair);
    }
    return lines.empty() || Append(lines);
}

bool ReadMessages::Append(const std::string& lines) {
    for (std::size_t slash = directory_.find('/', 1);; slash = directory_.find('/', slash + 1)) {
        ::mkdir(directory_.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos) break;
    }
    const int fd = ::open(Path().c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // After a line cut short by a crash, a line of its own.
    struct stat st {};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) last = '\n';
    const std::string text = (last == '\n' ? "" : "\n") + lines;
    // One write of whole lines: appends from two games do not interleave.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && ok;
}

}  // namespace zantera
