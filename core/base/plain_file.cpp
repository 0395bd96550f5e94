/*
 * Opens a named file read-only without blocking, checks with fstat that it is a regular file
 * within its role's byte limit, then reads it while counting every byte against that limit.
 * OpenDescriptor and the private constructor serve both the public constructor and OpenIfPresent,
 * and every failure is thrown by FailNamed as a FileError worded "<verb> <role.what> 'name':
 * reason" with its Cause.
 */
#include "base/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/quoted.h"
#include "base/scenario_error.h"

namespace zantera {

namespace {
using Cause = FileError::Cause;

[[noreturn]] void FailNamed(const char* verb, const std::string& name, const FileRole& role, const std::string& reason,
                            Cause cause = Cause::Other) {
    throw FileError(std::string(verb) + " " + std::string(role.what) + " " + Quoted(name) + ": " + reason, cause,
                    reason);
}
}  // namespace

std::string SizeText(std::uint64_t bytes) {
    // Whole units only: 268435456 gives "256 MiB" and 65536 gives "64 KiB", but 1536 is no whole
    // KiB and gives "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

int PlainFile::OpenDescriptor(const std::string& name, const FileRole& role, bool missingIsAnError) {
    // open takes a C string, so a zero byte would cut the name short and open some other file;
    // such a name is refused instead.
    if (name.find('\0') != std::string::npos) FailNamed("Cannot open", name, role, "the name holds a zero byte");
    // O_NONBLOCK lets a pipe with no writer open at once rather than wait, and the constructor's
    // fstat check then refuses it; O_NOCTTY keeps a terminal device from becoming the controlling
    // terminal.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        // Only a missing file asked for by OpenIfPresent yields -1; every other failure throws,
        // with Cause::Missing when open reported ENOENT.
        if (err == ENOENT && !missingIsAnError) return -1;
        FailNamed("Cannot open", name, role, std::strerror(err), err == ENOENT ? Cause::Missing : Cause::Other);
    }
    return fd;
}

PlainFile::PlainFile(const std::string& name, const FileRole& role)
    : PlainFile(OpenDescriptor(name, role, true), name, role) {}

std::optional<PlainFile> PlainFile::OpenIfPresent(const std::string& name, const FileRole& role) {
    const int fd = OpenDescriptor(name, role, false);
    if (fd < 0) return std::nullopt;
    return PlainFile(fd, name, role);
}

PlainFile::PlainFile(int fd, const std::string& name, const FileRole& role) : fd_(fd), name_(name), role_(role) {
    struct stat st {};
    // fstat on the descriptor, so the checks describe the file actually opened; a throwing
    // constructor runs no destructor, so each refusal closes fd_ itself first.
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        ::close(fd_);
        FailNamed("Cannot read", name, role, std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        if (S_ISDIR(st.st_mode)) FailNamed("Cannot open", name, role, "it is a folder", Cause::Folder);
        FailNamed("Cannot open", name, role, "it is not a plain file", Cause::NotPlain);
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
    if (size_ > role_.maxBytes) {
        ::close(fd_);
        RefuseSize(name, role, size_);
    }
}

void PlainFile::RefuseSize(const std::string& name, const FileRole& role, std::uint64_t size) {
    FailNamed("Cannot open", name, role,
              "it holds " + std::to_string(size) + " bytes, more than " + std::string(role.kind) + " may hold (" +
                  SizeText(role.maxBytes) + ")",
              Cause::TooLarge);
}

void PlainFile::RefuseOpen(const std::string& name, const FileRole& role, const std::string& reason) {
    FailNamed("Cannot open", name, role, reason);
}

void PlainFile::NarrowTo(const FileRole& role) {
    role_ = role;
    if (size_ > role_.maxBytes) RefuseSize(name_, role_, size_);
}

PlainFile::PlainFile(PlainFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      role_(other.role_),
      size_(other.size_),
      read_(other.read_) {}

PlainFile::~PlainFile() {
    if (fd_ >= 0) ::close(fd_);
}

void PlainFile::Fail(const char* verb, const std::string& reason) const { FailNamed(verb, name_, role_, reason); }

void PlainFile::TooLarge(std::uint64_t bytes) const {
    FailNamed("Cannot read", name_, role_,
              "it has grown to more than " + std::to_string(bytes) + " bytes, more than " + std::string(role_.kind) +
                  " may hold (" + SizeText(role_.maxBytes) + ")",
              Cause::TooLarge);
}

std::size_t PlainFile::ReadSome(char* buffer, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, n);
        if (got >= 0) {
            read_ += static_cast<std::uint64_t>(got);
            // read_ counts from opening or the last Rewind, so a file that grows while being read
            // is refused once the total passes maxBytes, though its size at open was within it.
            if (read_ > role_.maxBytes) TooLarge(role_.maxBytes);
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) Fail("Cannot read", std::strerror(errno));
    }
}

std::string PlainFile::ReadAll() {
    // One byte more than the file held when it was opened, so the read that
    // finds its end needs no larger buffer.
    const std::uint64_t expected = size_ > read_ ? size_ - read_ : 0;
    // With 10 bytes left the buffer holds 11: one read takes 10, the next returns 0, and the
    // string is cut back to 10.
    std::string bytes(static_cast<std::size_t>(expected) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // The file grew, or tells no size (a file of the kernel's own).
            const std::size_t more = std::max<std::size_t>(65536, bytes.size() / 2);
            bytes.resize(bytes.size() + more);
        }
        const std::size_t n = ReadSome(bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

void PlainFile::Rewind() {
    if (::lseek(fd_, 0, SEEK_SET) != 0) Fail("Cannot read", std::strerror(errno));
    // The count restarts so a second pass is held to the limit from its own first byte.
    read_ = 0;
}

}  // namespace zantera
