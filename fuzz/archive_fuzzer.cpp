// Arbitrary bytes as a story's archive: listed and checked, and when it holds
// a story, every name that could be asked for unpacked within a small limit.
//
// Whatever the bytes, opening ends in an archive or in the story's error
// naming the archive; a read ends in the bytes, at most the role's limit, or
// in a file error naming the entry and the archive; memory and time stay
// within the archive's limits (the fuzzer's own -rss_limit_mb and -timeout
// hold them to it).
#include <cstdint>
#include <fstream>
#include <string>

#include "archive/story_archive.h"
#include "base/scenario_error.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/work_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool entered = [] {
        zantera::fuzz::EnterWorkFolder("archive");
        return true;
    }();
    (void)entered;
    const std::string path = "story.zip";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    zantera::ArchiveLimits limits;
    limits.entries = 2000;
    limits.total = 64 << 20;
    limits.ratioFloor = 1 << 20;
    std::unique_ptr<zantera::StoryArchive> archive;
    try {
        archive = zantera::StoryArchive::Open(path, {}, limits);
    } catch (const zantera::ScenarioError& e) {
        ZANTERA_FUZZ_CHECK(std::string(e.what()).find("'" + path + "'") != std::string::npos,
                           "a refused archive is not named");
        return 0;
    }
    const zantera::FileRole role{"file", "a file", 1 << 20};
    for (const char* name : {"Sinario00.txt", "sinario00.TXT", "a\\b.bmp", "../x", "Zantel.ini"}) {
        try {
            const std::string bytes = archive->Read(name, role);
            ZANTERA_FUZZ_CHECK(bytes.size() <= role.maxBytes, "a read gave more than its role allows");
        } catch (const zantera::FileError& e) {
            const std::string message = e.what();
            ZANTERA_FUZZ_CHECK(message.find(path) != std::string::npos, "a failed read does not name the archive");
        }
    }
    ZANTERA_FUZZ_CHECK(archive->Find("Sinario00.txt").has_value(), "a story was found without its first file");
    return 0;
}
