// zantera-unpack-story: the story in an archive written out as a folder, for
// zantera-web-export, which packs folders. The archive is read as the game
// reads it (archive/story_archive.h): the same story folder chosen, the same
// hostile entries refused, the same limits; the files keep the names the
// archive gives them, as bytes, for the exporter to convert as it converts a
// folder's names.
//
//     zantera-unpack-story STORY.zip[:FOLDER] EMPTY_FOLDER
//
// Exit status: 0 when written; 2 with a message on standard error when the
// argument names no archive, the archive is refused or holds no story, or a
// file cannot be written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "archive/story_archive.h"
#include "base/cp932.h"
#include "base/file_limits.h"

namespace {

// Every file of a story, whatever its role, at most what the largest role
// allows; the archive's own ratio and total caps hold besides.
constexpr zantera::FileRole kStoryFileRole{"file", "a story's file", 256 * zantera::kMiB};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "zantera-unpack-story: %s\n", message.c_str());
    std::exit(2);
}

void WriteWhole(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot write '" + zantera::Cp932ToUtf8(path) + "': " + std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("cannot write '" + zantera::Cp932ToUtf8(path) + "': " + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) Fail("cannot write '" + zantera::Cp932ToUtf8(path) + "': " + std::strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: zantera-unpack-story STORY.zip[:FOLDER] EMPTY_FOLDER\n", stderr);
        return 2;
    }
    std::string path, folder;
    if (!zantera::IsArchiveArgument(argv[1], path, folder)) {
        Fail(std::string("'") + argv[1] + "' is neither a folder nor an archive (.zip, .lzh, .lha, .7z, .tar, .cab)");
    }
    const std::string out = argv[2];
    try {
        auto archive = zantera::StoryArchive::Open(path, folder);
        for (const zantera::StoryArchive::File& file : archive->Files()) {
            std::string at = out;
            for (std::size_t i = 0; i < file.parts.size(); ++i) {
                at += "/" + file.parts[i];
                if (i + 1 == file.parts.size()) break;
                if (::mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) {
                    Fail("cannot make the folder '" + zantera::Cp932ToUtf8(at) + "': " + std::strerror(errno));
                }
            }
            WriteWhole(at, archive->Read(file.name, kStoryFileRole));
        }
    } catch (const std::exception& e) {
        Fail(zantera::Cp932ToUtf8(e.what()));
    }
    return 0;
}
