// Reading the files a story names or keeps, the same careful way everywhere:
// opened without blocking, read only when they are plain files, and refused
// beyond a size stated for their role.
//
// The game has one thread. A name that leads to a pipe with no writer, a
// device such as /dev/zero or a folder must fail at once with a message
// naming it, never hold that thread or fill the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/scenario_error.h"

namespace zantera {

struct FileRole {
    // How a message names the file: "Cannot open <what> 'name'", such as
    // "file" or "the progress file".
    std::string_view what;
    // What the limit is for: "more than <kind> may hold", such as "a
    // scenario file".
    std::string_view kind;
    std::uint64_t maxBytes;
};

// "256 MiB", "1 MiB", "64 KiB" or "100 bytes".
std::string SizeText(std::uint64_t bytes);

// What PlainFile throws: the story's error, with the cause apart for
// callers that word their own message (the linter).
class FileError : public ScenarioError {
public:
    enum class Cause { Missing, Folder, NotPlain, TooLarge, Other };
    FileError(const std::string& message, Cause cause, std::string reason)
        : ScenarioError(message), cause_(cause), reason_(std::move(reason)) {}
    Cause WhatCause() const { return cause_; }
    // The part after the name: "No such file or directory", "it is a folder".
    const std::string& Reason() const { return reason_; }

private:
    Cause cause_;
    std::string reason_;
};

class PlainFile {
public:
    // Opens name (used byte for byte, relative names against the current
    // directory). Throws ScenarioError naming the file when it cannot be
    // opened, is no plain file, or holds more than role.maxBytes. Every error
    // of this class is a FileError.
    PlainFile(const std::string& name, const FileRole& role);
    // The same, but nothing when no file of that name exists.
    static std::optional<PlainFile> OpenIfPresent(const std::string& name, const FileRole& role);
    // A file already open (fd, which it then owns), such as one unpacked
    // from an archive into memory; named in errors as `name`.
    static PlainFile FromDescriptor(int fd, const std::string& name, const FileRole& role) {
        return PlainFile(fd, name, role);
    }
    PlainFile(PlainFile&& other) noexcept;
    PlainFile& operator=(PlainFile&&) = delete;
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;
    ~PlainFile();

    // The size when it was opened.
    std::uint64_t Size() const { return size_; }
    // Everything from the current position to the end. A file that has grown
    // past the limit since it was opened is refused all the same.
    std::string ReadAll();
    // Up to n bytes; 0 at the end.
    std::size_t ReadSome(char* buffer, std::size_t n);
    // Back to the first byte.
    void Rewind();

    // Holds the file to a narrower role from here on, such as a MIDI file
    // among music files; refuses it at once when it is already larger.
    void NarrowTo(const FileRole& role);

    // The errors of this file, worded as the others are.
    [[noreturn]] void Fail(const char* verb, const std::string& reason) const;
    // The error of a file of size bytes where role allows fewer.
    [[noreturn]] static void RefuseSize(const std::string& name, const FileRole& role, std::uint64_t size);
    // "Cannot open <role.what> 'name': reason", for a file found wanting
    // after it was opened (a music file the mixer refuses, say), worded as
    // every other file error.
    [[noreturn]] static void RefuseOpen(const std::string& name, const FileRole& role, const std::string& reason);

private:
    PlainFile(int fd, const std::string& name, const FileRole& role);
    static int OpenDescriptor(const std::string& name, const FileRole& role, bool missingIsAnError);
    [[noreturn]] void TooLarge(std::uint64_t bytes) const;

    int fd_ = -1;
    std::string name_;
    FileRole role_;
    std::uint64_t size_ = 0;
    std::uint64_t read_ = 0;
};

}  // namespace zantera
