// Stories read from archives, never unpacked to disk; and archives made to
// harm, each refused with a message naming the archive and the entry.
#include "archive/story_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/file_limits.h"
#include "base/scenario_error.h"

namespace zantera {
namespace {

namespace fs = std::filesystem;

// "シナリオ" and "背景.bmp" in code page 932, and the same in UTF-8.
const std::string kFolderCp932 = "\x83\x56\x83\x69\x83\x8a\x83\x49";
const std::string kFolderUtf8 = "\xe3\x82\xb7\xe3\x83\x8a\xe3\x83\xaa\xe3\x82\xaa";
const std::string kPictureCp932 = "\x94\x77\x8c\x69.bmp";
const std::string kPictureUtf8 = "\xe8\x83\x8c\xe6\x99\xaf.bmp";
// Full-width "ｐｉｃｓ" in UTF-8.
const std::string kFullWidthPics = "\xef\xbd\x90\xef\xbd\x89\xef\xbd\x83\xef\xbd\x93";

// One entry to write into a test archive. Bytes are written only for a File; a Folder or a link
// carries none, and a link's target is the path it names.
struct Member {
    enum Kind { File, Folder, Symlink, Hardlink };
    Member(std::string n, std::string b, Kind k = File, std::string t = {})
        : name(std::move(n)), bytes(std::move(b)), kind(k), target(std::move(t)) {}
    std::string name;
    std::string bytes;
    Kind kind;
    std::string target;  // links only
};

// An archive of `format` ("zip", "7zip", "tar") with these members, as
// libarchive writes it; options such as "zip:encryption=zipcrypt".
std::string MakeArchive(const fs::path& path, const std::vector<Member>& members, const std::string& format = "zip",
                        const std::string& options = {}) {
    // Names marked as UTF-8 are written from a UTF-8 locale, as an archiver
    // on such a system writes them; the tests read in the "C" locale.
    const bool utf8 = options.find("hdrcharset=UTF-8") != std::string::npos || format == "7zip";
    // setlocale changes the whole process, so it is set back to "C" once the archive is closed,
    // and the reading under test still happens in the "C" locale.
    if (utf8) std::setlocale(LC_CTYPE, "C.UTF-8");
    archive* a = archive_write_new();
    archive_write_set_format_by_name(a, format.c_str());
    if (!options.empty()) archive_write_set_options(a, options.c_str());
    // Options that ask for encryption are paired with a passphrase to encrypt with.
    if (!options.empty() && options.find("encryption") != std::string::npos) archive_write_set_passphrase(a, "x");
    // EXPECT rather than ASSERT: a gtest ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK) << archive_error_string(a);
    for (const Member& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_copy_pathname(e, m.name.c_str());
        archive_entry_set_perm(e, 0644);
        if (m.kind == Member::Folder) {
            archive_entry_set_filetype(e, AE_IFDIR);
        } else if (m.kind == Member::Symlink) {
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_copy_symlink(e, m.target.c_str());
        } else if (m.kind == Member::Hardlink) {
            archive_entry_set_filetype(e, AE_IFREG);
            // A hard link is written as a regular-file entry with a link target and no data of its
            // own.
            archive_entry_copy_hardlink(e, m.target.c_str());
        } else {
            archive_entry_set_filetype(e, AE_IFREG);
            // Only a plain file declares a size, and the data written after its header must match
            // it.
            archive_entry_set_size(e, static_cast<la_int64_t>(m.bytes.size()));
        }
        archive_write_header(a, e);
        if (m.kind == Member::File) archive_write_data(a, m.bytes.data(), m.bytes.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    if (utf8) std::setlocale(LC_CTYPE, "C");
    return path.string();
}

// An LZH archive of stored (-lh0-) members with level-0 headers, as LHA
// for Windows wrote them: names in code page 932.
std::string MakeLzh(const fs::path& path, const std::vector<Member>& members) {
    // Writes v as n bytes, low byte first: le(0x1234, 2) gives the bytes 0x34 then 0x12.
    auto le = [](std::uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return out;
    };
    // A 16-bit CRC of the member's bytes, worked one bit at a time, low bit first; it goes into
    // the header after the name.
    auto crc16 = [](const std::string& data) {
        std::uint16_t crc = 0;
        for (const char c : data) {
            crc ^= static_cast<unsigned char>(c);
            for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
        }
        return crc;
    };
    std::string out;
    for (const Member& m : members) {
        const auto size = static_cast<std::uint32_t>(m.bytes.size());
        // The header body: the method, the packed and the original size (equal for a stored
        // member), a four-byte field, two single bytes, the name's length and the name, then the
        // CRC.
        std::string body = "-lh0-" + le(size, 4) + le(size, 4) + le(0x5A210000, 4) + std::string(1, '\x20') +
                           std::string(1, '\0') + std::string(1, static_cast<char>(m.name.size())) + m.name +
                           le(crc16(m.bytes), 2);
        // The header stores the body's length in one byte and, in the next, the sum of the body's
        // bytes modulo 256.
        unsigned sum = 0;
        for (const char c : body) sum += static_cast<unsigned char>(c);
        out += std::string(1, static_cast<char>(body.size())) + std::string(1, static_cast<char>(sum & 0xFF)) + body +
               m.bytes;
    }
    // A zero where the next header's length byte would be ends the archive.
    out.push_back('\0');
    std::ofstream(path, std::ios::binary) << out;
    return path.string();
}

class Archives : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process, so test binaries run side by side don't share files; TearDown
        // removes it with every archive a test made.
        dir_ = fs::temp_directory_path() / ("zantera-archive-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// A small scenario with CRLF line ends, which most archives below store as the story.
const std::string kScenario = "@REM\r\n@TXT 0\r\nhello\r\n@END\r\n";

TEST_F(Archives, NamesAreDecodedAndMatchedAsTheResolverMatchesAFolder) {
    struct Case {
        const char* name;
        std::function<std::string()> make;
        std::string written;  // as a scenario line writes it (code page 932)
        // Each of the story's files by its folders and name, as Files()
        // splits its entry, with its bytes.
        std::map<std::vector<std::string>, std::string> files;
    };
    // Each case writes the story in another form of archive, and every check in the loop below
    // must hold for each case.
    const std::vector<Case> cases = {
        {"code page 932 names in a ZIP, in a single top folder",
         [&] {
             return MakeArchive(dir_ / "a.zip", {{kFolderCp932 + "/SINARIO00.TXT", kScenario},
                                                 {kFolderCp932 + "/" + kPictureCp932, "BM picture"},
                                                 // "表" ends in the byte of "\": no folder.
                                                 {kFolderCp932 + "/\x95\x5c.bmp", "BM table"}});
         },
         "bg\\..\\" + kPictureCp932,
         {{{"SINARIO00.TXT"}, kScenario}, {{kPictureCp932}, "BM picture"}, {{"\x95\x5c.bmp"}, "BM table"}}},
        {"UTF-8 names in a ZIP",
         [&] {
             // Unlike the first case, the folder here has an entry of its own, which must not show
             // up in Files().
             return MakeArchive(dir_ / "b.zip",
                                {{kFolderUtf8 + "/", "", Member::Folder},
                                 {kFolderUtf8 + "/Sinario00.txt", kScenario},
                                 {kFolderUtf8 + "/" + kPictureUtf8, "BM picture"}},
                                "zip", "zip:hdrcharset=UTF-8");
         },
         kPictureCp932,
         {{{"Sinario00.txt"}, kScenario}, {{kPictureUtf8}, "BM picture"}}},
        {"a 7-Zip archive with the story at its top",
         [&] {
             // No single top folder: the story lies at the archive's root, next to a full-width
             // folder holding the picture.
             return MakeArchive(dir_ / "c.7z",
                                {{"sinario00.txt", kScenario}, {kFullWidthPics + "/" + kPictureUtf8, "BM picture"}},
                                "7zip");
         },
         // Full-width "ＰＩＣＳ" for "ｐｉｃｓ", and "\" between folders.
         "\x82\x6f\x82\x68\x82\x62\x82\x72\\" + kPictureCp932,
         {{{"sinario00.txt"}, kScenario}, {{kFullWidthPics, kPictureUtf8}, "BM picture"}}},
        {"an LZH archive from Windows",
         [&] {
             // Names written as raw code page 932 bytes, with no charset marked.
             return MakeLzh(dir_ / "d.lzh", {{"Sinario00.txt", kScenario}, {kPictureCp932, "BM picture"}});
         },
         kPictureCp932,
         // libarchive gives an LZH's names converted to UTF-8.
         {{{"Sinario00.txt"}, kScenario}, {{kPictureUtf8}, "BM picture"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        std::unique_ptr<StoryArchive> archive;
        // ASSERT, so that a failed open ends this case before archive is dereferenced.
        ASSERT_NO_THROW(archive = StoryArchive::Open(path)) << path;
        // c.written is the name as a scenario line gives it, which differs from the stored name in
        // encoding and, in some cases, by folders, "..", width or case.
        EXPECT_EQ(archive->Read(c.written, kScenarioFileRole), "BM picture");
        // The stored names differ in case from case to case, so the story must be found whatever
        // the case of the name asked for.
        EXPECT_EQ(archive->Read("Sinario00.txt", kScenarioFileRole), kScenario);
        // Open must give the same bytes as Read.
        PlainFile file = archive->Open("SINARIO00.TXT", kScenarioFileRole);
        EXPECT_EQ(file.ReadAll(), kScenario);
        // PathOf must give a path that a plain file stream opens and reads the picture from.
        std::ifstream byPath(archive->PathOf(c.written), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(byPath), {}), "BM picture");
        // The story's files, each read by its name as held, split into the
        // folders and the name a folder would hold it by.
        std::map<std::vector<std::string>, std::string> files;
        // Keyed by the parts, so the comparison checks each file's folders as well as its bytes,
        // whatever order Files() lists them in.
        for (const StoryArchive::File& f : archive->Files()) files[f.parts] = archive->Read(f.name, kScenarioFileRole);
        EXPECT_EQ(files, c.files);
        // A missing name must throw FileError with the cause Missing and a message quoting both
        // the entry and the archive.
        try {
            archive->Read("gone.bmp", kScenarioFileRole);
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_EQ(e.WhatCause(), FileError::Cause::Missing);
            EXPECT_NE(std::string(e.what()).find("'gone.bmp' in the archive '" + path + "'"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(Archives, SeveralStoriesAreListedAndOneIsChosenByItsFolder) {
    const std::string path = MakeArchive(
        dir_ / "two.zip", {{"first/Sinario00.txt", "one"}, {"second/Sinario00.txt", "two"}, {"second/x.txt", "x"}});
    // Two top folders each hold Sinario00.txt, so opening without a folder is refused and the
    // message lists both.
    try {
        StoryArchive::Open(path);
        ADD_FAILURE() << "opened";
    } catch (const ScenarioError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot play the archive '" + path +
                                             "': it holds 2 stories ('first', 'second'): choose one as '" + path +
                                             ":FOLDER'");
    }
    // The folder is matched whatever its case. Only that folder's files are listed, by names
    // without the folder.
    const auto second = StoryArchive::Open(path, "SECOND");
    std::vector<std::string> names;
    for (const StoryArchive::File& f : second->Files()) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Sinario00.txt", "x.txt"}));
    EXPECT_EQ(second->Read("sinario00.txt", kScenarioFileRole), "two");
    EXPECT_EQ(second->Read("X.TXT", kScenarioFileRole), "x");
    // A folder the archive lacks is refused.
    EXPECT_THROW(StoryArchive::Open(path, "third"), ScenarioError);
    // A folder named in code page 932, as typed on a command line (UTF-8).
    const std::string japanese =
        MakeArchive(dir_ / "ja.zip", {{kFolderCp932 + "/Sinario00.txt", "red"}, {"other/Sinario00.txt", "o"}});
    // A folder name given in UTF-8 must match a folder stored in code page 932.
    EXPECT_EQ(StoryArchive::Open(japanese, kFolderUtf8)->Read("Sinario00.txt", kScenarioFileRole), "red");

    std::string archivePath, folder;
    // IsArchiveArgument splits "archive:FOLDER". An .LZH name without a colon is an archive with
    // no folder, and a plain path is not an archive argument at all.
    EXPECT_TRUE(IsArchiveArgument(path + ":second", archivePath, folder));
    EXPECT_EQ(archivePath, path);
    EXPECT_EQ(folder, "second");
    EXPECT_TRUE(IsArchiveArgument("Story.LZH", archivePath, folder));
    EXPECT_EQ(folder, "");
    EXPECT_FALSE(IsArchiveArgument("/games/story", archivePath, folder));
}

// Archives made to harm: each refused when it is opened, or when the entry
// is read, with the archive and the entry named; nothing is written.
TEST_F(Archives, HostileArchivesAreRefusedNamingArchiveAndEntry) {
    struct Case {
        const char* name;
        std::function<std::string()> make;
        std::string message;    // a part of the message
        std::string read = {};  // the entry read after a successful open; empty: the open fails
    };
    const std::string story = "Sinario00.txt";
    std::string deep;
    // Forty "d/" parts, deeper than the 32 the expected message names.
    for (int i = 0; i < 40; ++i) deep += "d/";
    const std::vector<Case> cases = {
        {"a name climbing out",
         [&] {
             return MakeArchive(dir_ / "up.zip", {{story, kScenario}, {"../evil", "x"}});
         },
         "'../evil': its name climbs out of the archive with \"..\""},
        {"a name climbing out with \\",
         [&] {
             // A backslash counts as a folder separator too.
             return MakeArchive(dir_ / "up2.zip", {{story, kScenario}, {"a\\..\\..\\evil", "x"}});
         },
         "its name climbs out of the archive"},
        {"an absolute name",
         [&] {
             return MakeArchive(dir_ / "abs.tar", {{story, kScenario}, {"/etc/x", "x"}}, "ustar");
         },
         "its name is absolute"},
        {"a drive letter",
         [&] {
             // A drive letter without a slash after it still counts as absolute.
             return MakeArchive(dir_ / "drive.zip", {{story, kScenario}, {"C:x.txt", "x"}});
         },
         "'C:x.txt': its name is absolute"},
        {"a symbolic link",
         [&] {
             // A tar archive, which can hold symbolic and hard links as entries of their own.
             return MakeArchive(dir_ / "link.tar",
                                {{story, kScenario}, {"pic.bmp", "", Member::Symlink, "/etc/passwd"}}, "ustar");
         },
         "'pic.bmp': it is a link"},
        {"a hard link",
         [&] {
             // The hard link points at the story itself, an entry that exists, and is still
             // refused.
             return MakeArchive(dir_ / "hard.tar", {{story, kScenario}, {"pic.bmp", "", Member::Hardlink, story}},
                                "ustar");
         },
         "'pic.bmp': it is a link"},
        {"a name twice",
         [&] {
             // The same name written twice is refused, even though each entry alone is harmless.
             return MakeArchive(dir_ / "twice.zip", {{story, kScenario}, {"a.txt", "1"}, {"a.txt", "2"}});
         },
         "'a.txt': the archive holds two entries of this name"},
        {"an encrypted entry",
         [&] {
             // Here the story itself is encrypted, so the refusal names it.
             return MakeArchive(dir_ / "secret.zip", {{story, kScenario}}, "zip", "zip:encryption=zipcrypt");
         },
         "'Sinario00.txt': it is encrypted"},
        {"folders 40 deep",
         [&] {
             return MakeArchive(dir_ / "deep.zip", {{story, kScenario}, {deep + "x", "x"}});
         },
         "it lies 40 folders deep, more than 32"},
        {"no story",
         [&] {
             return MakeArchive(dir_ / "none.zip", {{"readme.txt", "x"}});
         },
         "it holds no story (no Sinario00.txt in it or in a folder of it)"},
        {"not an archive",
         [&] {
             // Plain text under a .zip name.
             std::ofstream(dir_ / "text.zip") << "just text";
             return (dir_ / "text.zip").string();
         },
         "Cannot play the archive"},
        {"cut short",
         [&] {
             const std::string path = MakeArchive(dir_ / "cut.zip", {{story, kScenario + std::string(5000, 'x')}});
             // Halving the file removes its end, where a ZIP keeps its central directory.
             fs::resize_file(path, fs::file_size(path) / 2);
             return path;
         },
         "Cannot play the archive"},
        {"a damaged central directory",
         [&] {
             const std::string path = MakeArchive(dir_ / "cd.zip", {{story, kScenario}, {"b.txt", "b"}});
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             std::string bytes(std::istreambuf_iterator<char>(f), {});
             // Located by the signature of a central directory header; its name length is then
             // overwritten with 0xFFFF.
             const std::size_t at = bytes.find("PK\x01\x02");
             f.seekp(static_cast<std::streamoff>(at + 28));  // the name length of the first entry
             f.write("\xff\xff", 2);
             return path;
         },
         "Cannot play the archive"},
        {"an entry larger than its role allows",
         [&] {
             // 300 KiB is 307200 bytes, more than the 256 KiB the role at the read allows: the
             // open succeeds and the read fails.
             return MakeArchive(dir_ / "big.zip", {{story, std::string(300 * 1024, ' ')}});
         },
         "it holds 307200 bytes, more than a progress file may hold", "Sinario00.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        try {
            const auto archive = StoryArchive::Open(path);
            // A case with no entry to read expects the open itself to throw, so reaching this line
            // fails it.
            ASSERT_FALSE(c.read.empty()) << "opened";
            // A role limited to 256 KiB, which calls itself a progress file in its messages.
            archive->Read(c.read, FileRole{"the progress file", "a progress file", 256 * 1024});
            ADD_FAILURE() << "read";
        } catch (const ScenarioError& e) {
            const std::string message = e.what();
            // Both the cause and the archive's path must appear in the message.
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_NE(message.find(path), std::string::npos) << "the archive is named: " << message;
        }
    }
}

// A member far larger unpacked than packed, and an archive of more entries
// than a story could hold: refused within the limits, quickly.
TEST_F(Archives, BombsAndFloodsAreRefusedWithinTheLimits) {
    const std::string story = "Sinario00.txt";
    ArchiveLimits limits;
    // Limits small enough for the bomb below: a ratio of 200 and 40 MiB in all, the figures the
    // expected messages quote.
    limits.ratio = 200;
    limits.ratioFloor = 1 << 20;
    limits.total = 40 << 20;
    const std::string bomb =
        MakeArchive(dir_ / "bomb.zip", {{story, kScenario}, {"zeros.wav", std::string(30 << 20, '\0')}});
    ASSERT_LT(fs::file_size(bomb), 100u * 1024);
    const auto archive = StoryArchive::Open(bomb, {}, limits);
    try {
        archive->Read("zeros.wav", kMusicFileRole);
        ADD_FAILURE() << "read";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("'zeros.wav' in the archive '" + bomb +
                                             "': it unpacks to more than 200 "
                                             "times what it takes in the archive"),
                  std::string::npos)
            << e.what();
    }
    // With the ratio lifted, one 30 MiB read passes, but a second one would bring the total to 60
    // MiB, past the 40 MiB the archive may give out.
    limits.ratio = 1u << 30;
    const auto unbounded = StoryArchive::Open(bomb, {}, limits);
    EXPECT_EQ(unbounded->Read("zeros.wav", kMusicFileRole).size(), 30u << 20);
    try {
        unbounded->Read("zeros.wav", kMusicFileRole);
        ADD_FAILURE() << "read twice";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("the archive has given out more than 40 MiB"), std::string::npos)
            << e.what();
    }

    std::vector<Member> many{{story, kScenario}};
    // With the story, 20002 entries in all, past the 20000 the message names.
    for (int i = 0; i < 20001; ++i) many.push_back({"f" + std::to_string(i), ""});
    const std::string flood = MakeArchive(dir_ / "flood.zip", many);
    try {
        StoryArchive::Open(flood);
        ADD_FAILURE() << "opened";
    } catch (const ScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("it holds more than 20000 entries"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace zantera
