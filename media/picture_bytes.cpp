// A picture file's bytes and its kind, as the scenario names it: read byte
// for byte whatever decodes it afterwards (Qt's readers in the native
// build, the browser in the page).
#include "media/picture_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/file_limits.h"
#include "base/name_resolver.h"
#include "base/quoted.h"
#include "base/scenario_error.h"

namespace zantera {

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// The name is used as the scenario wrote it, no trimming, relative to the
// current directory, and found as Windows finds it (letter case, "\").
// Errors name it as written.
std::string ReadPictureBytes(const std::string& fileName) {
    if (fileName.find('\0') != std::string::npos) {
        throw ScenarioError("Cannot open picture file " + Quoted(fileName) + ": the name holds a zero byte");
    }
    // Non-blocking, so that a name that turns out to be a pipe fails below
    // instead of waiting for a writer.
    const ResolvedName resolved = ResolveName(fileName);
    FileDescriptor file(::open(resolved.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        const int error = errno;
        throw ScenarioError("Cannot open picture file " + Quoted(fileName) + ": " + ErrnoText(error) +
                            (resolved.match == NameMatch::Missing ? MissingNameHint(fileName) : std::string()));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        throw ScenarioError("Cannot read picture file " + Quoted(fileName) + ": " + ErrnoText(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        throw ScenarioError("Cannot read picture file " + Quoted(fileName) + ": " + ErrnoText(EISDIR));
    }
    if (!S_ISREG(info.st_mode)) {
        throw ScenarioError("Cannot read picture file " + Quoted(fileName) + ": it is not a regular file");
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxPictureFileBytes) {
        throw ScenarioError("Picture file " + Quoted(fileName) + " is too large (" + std::to_string(info.st_size) +
                            " bytes)");
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ScenarioError("Cannot read picture file " + Quoted(fileName) + ": " + ErrnoText(errno));
        }
        if (got == 0) break;
        if (static_cast<std::uint64_t>(bytes.size() + got) > kMaxPictureFileBytes) {
            throw ScenarioError("Picture file " + Quoted(fileName) + " is too large");
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

PictureKind PictureKindOf(const std::string& fileName) {
    const std::optional<PictureKind> kind = PictureKindFromName(fileName);
    if (!kind) {
        throw ScenarioError("Picture file " + Quoted(fileName) + " is of no known kind: its name must end in " +
                            std::string(kPictureExtensions));
    }
    return *kind;
}

}  // namespace zantera
