#include "archive/story_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <utility>

#include "base/cp932.h"
#include "base/name_resolver.h"
#include "base/quoted.h"
#include "progress/progress_file.h"

namespace zantera {

namespace {

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Whether the bytes at i are one double-byte character: a lead byte and a
// byte that can follow one ("\\" can, as in "ソ"; "/" cannot).
bool IsPairAt(std::string_view name, std::size_t i) {
    if (i + 1 >= name.size() || !IsLeadByte(static_cast<unsigned char>(name[i]))) return false;
    const auto trail = static_cast<unsigned char>(name[i + 1]);
    return trail >= 0x40 && trail != 0x7F && trail <= 0xFC;
}

// The parts of a name between separators: "/" always; "\" too, unless it is
// the second byte of a code page 932 character (then the name is not UTF-8).
std::vector<std::string> Parts(std::string_view name, bool cp932) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (cp932 && IsPairAt(name, i)) {
            parts.back() += name.substr(i, 2);
            ++i;
        } else if (b == '/' || b == '\\') {
            parts.emplace_back();
        } else {
            parts.back().push_back(static_cast<char>(b));
        }
    }
    return parts;
}

// Where the last separator of a name lies, by the rules Parts splits by.
std::size_t LastSeparator(std::string_view name, bool cp932) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (cp932 && IsPairAt(name, i)) ++i;
        else if (b == '/' || b == '\\') last = i;
    }
    return last;
}

// The folded key of a path, as the name resolver compares parts; nothing
// when the path climbs out of where it starts.
std::optional<std::string> FoldedPath(std::string_view name, bool fromArchive) {
    const bool cp932 = !fromArchive || !IsValidUtf8(name);
    std::vector<std::string> kept;
    for (const std::string& part : Parts(name, cp932)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (kept.empty()) return std::nullopt;
            kept.pop_back();
            continue;
        }
        kept.push_back(FoldedName(part, fromArchive));
    }
    std::string key;
    for (const std::string& part : kept) key += (key.empty() ? "" : "/") + part;
    return key;
}

// The entry's name as the story's messages show it: code page 932.
std::string Decoded(const std::string& raw) {
    if (!IsValidUtf8(raw)) return raw;
    std::string cp932;
    return Utf8ToCp932(raw, cp932) ? cp932 : raw;
}

// A reader of the kinds of archive stories come in. It reads in a UTF-8
// locale, on this thread only: in the "C" locale libarchive gives no name at
// all for an entry marked as UTF-8, while in a UTF-8 one it gives such names
// as they are and every other name as its bytes (code page 932 from
// Windows), which is what the decoding below expects.
struct Reader {
    explicit Reader(const std::string& path)
        : utf8(::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))),
          before(utf8 != static_cast<locale_t>(nullptr) ? ::uselocale(utf8) : static_cast<locale_t>(nullptr)),
          a(archive_read_new()) {
        archive_read_support_filter_all(a);
        archive_read_support_format_zip(a);
        archive_read_support_format_lha(a);
        archive_read_support_format_7zip(a);
        archive_read_support_format_tar(a);
        archive_read_support_format_cab(a);
        // LZH headers carry no mark of their encoding, and every story's LZH
        // archive comes from Windows: code page 932, given here as UTF-8.
        archive_read_set_options(a, "lha:hdrcharset=CP932");
        opened = archive_read_open_filename(a, path.c_str(), 64 * 1024) == ARCHIVE_OK;
    }
    ~Reader() {
        archive_read_free(a);
        if (before != static_cast<locale_t>(nullptr)) ::uselocale(before);
        if (utf8 != static_cast<locale_t>(nullptr)) ::freelocale(utf8);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    std::string Error() const {
        const char* text = archive_error_string(a);
        return text != nullptr ? text : "it cannot be read";
    }
    locale_t utf8;
    locale_t before;
    archive* a;
    bool opened = false;
};

const std::string& FirstScenarioKey() {
    static const std::string key = FoldedName(kFirstScenario, false);
    return key;
}

}  // namespace

StoryArchive::~StoryArchive() {
    for (const auto& [index, fd] : kept_) ::close(fd);
}

void StoryArchive::Refuse(const std::string& entry, const std::string& reason) const {
    throw ScenarioError("Cannot play the archive " + Quoted(path_) + (entry.empty() ? "" : ": " + Quoted(entry)) +
                        ": " + reason);
}

std::unique_ptr<StoryArchive> StoryArchive::Open(const std::string& path, const std::string& folder,
                                                 const ArchiveLimits& limits) {
    std::unique_ptr<StoryArchive> archive(new StoryArchive());
    archive->path_ = path;
    archive->limits_ = limits;
    archive->List();
    archive->ChooseStory(folder);
    return archive;
}

void StoryArchive::List() {
    // Only a plain file: a pipe would hold the game waiting.
    { const PlainFile check(path_, FileRole{"the archive", "an archive", ~std::uint64_t{0}}); }
    Reader reader(path_);
    if (!reader.opened) Refuse({}, reader.Error());
    std::map<std::string, std::size_t> seen;
    archive_entry* e = nullptr;
    for (std::size_t index = 0;; ++index) {
        const int r = archive_read_next_header(reader.a, &e);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) Refuse({}, "after " + std::to_string(index) + " entries: " + reader.Error());
        if (index >= limits_.entries) {
            Refuse({}, "it holds more than " + std::to_string(limits_.entries) + " entries, more than a story needs");
        }
        // The bytes as stored, or, where they cannot be given in this
        // locale's encoding (UTF-8 names in the "C" locale), as UTF-8.
        const char* rawName = archive_entry_pathname(e);
        if (rawName == nullptr) rawName = archive_entry_pathname_utf8(e);
        if (rawName == nullptr || *rawName == '\0') Refuse({}, "entry " + std::to_string(index) + " has no name");
        const std::string raw = rawName;
        const std::string name = Decoded(raw);
        if (raw.size() > limits_.nameBytes) {
            Refuse(name, "its name is longer than " + std::to_string(limits_.nameBytes) + " bytes");
        }
        const bool cp932 = !IsValidUtf8(raw);
        if (raw[0] == '/' || raw[0] == '\\' ||
            (raw.size() >= 2 && raw[1] == ':' && std::isalpha(static_cast<unsigned char>(raw[0])))) {
            Refuse(name, "its name is absolute: it would lie outside the story");
        }
        std::size_t depth = 0;
        for (const std::string& part : Parts(raw, cp932)) {
            if (part == "..") Refuse(name, "its name climbs out of the archive with \"..\"");
            ++depth;
        }
        if (depth > limits_.depth + 1) {
            Refuse(name, "it lies " + std::to_string(depth - 1) + " folders deep, more than " +
                             std::to_string(limits_.depth));
        }
        if (archive_entry_hardlink(e) != nullptr || archive_entry_filetype(e) == AE_IFLNK) {
            Refuse(name, "it is a link; a story's files are plain files");
        }
        if (archive_entry_is_encrypted(e)) Refuse(name, "it is encrypted");
        const auto type = archive_entry_filetype(e);
        if (type != AE_IFDIR) {
            if (type != AE_IFREG) Refuse(name, "it is not a plain file");
            if (!seen.emplace(raw, index).second) Refuse(name, "the archive holds two entries of this name");
            Entry entry;
            entry.name = raw;
            entry.size = archive_entry_size_is_set(e) ? static_cast<std::uint64_t>(archive_entry_size(e)) : 0;
            entry.index = index;
            entries_.push_back(std::move(entry));
        }
        if (archive_read_data_skip(reader.a) < ARCHIVE_WARN) Refuse(name, reader.Error());
    }
}

void StoryArchive::ChooseStory(const std::string& folder) {
    // The folders holding a first scenario file.
    for (const Entry& entry : entries_) {
        if (!FoldedPath(entry.name, true)) continue;
        const bool cp932 = !IsValidUtf8(entry.name);
        if (FoldedName(Parts(entry.name, cp932).back(), true) != FirstScenarioKey()) continue;
        // The folder with its separator, as the entries' names begin with it.
        const std::size_t separator = LastSeparator(entry.name, !IsValidUtf8(entry.name));
        stories_.push_back(separator == std::string::npos ? std::string() : entry.name.substr(0, separator + 1));
    }
    std::sort(stories_.begin(), stories_.end());
    stories_.erase(std::unique(stories_.begin(), stories_.end()), stories_.end());
    auto bare = [](const std::string& f) { return f.empty() ? f : f.substr(0, f.size() - 1); };
    auto shown = [&](const std::string& f) { return f.empty() ? std::string("the top folder") : Decoded(bare(f)); };
    if (stories_.empty()) {
        Refuse({}, "it holds no story (no " + std::string(kFirstScenario) + " in it or in a folder of it)");
    }
    std::optional<std::string> chosen;
    if (!folder.empty() || stories_.size() == 1) {
        // Typed on a command line: in UTF-8 when it is valid UTF-8, as an
        // entry's name is read.
        const auto wanted = FoldedPath(folder, true);
        for (const std::string& story : stories_) {
            if (stories_.size() == 1 && folder.empty()) chosen = story;
            else if (wanted && FoldedPath(bare(story), true) == wanted) chosen = story;
        }
    }
    if (!chosen) {
        std::string list;
        for (const std::string& story : stories_) list += (list.empty() ? "" : ", ") + Quoted(shown(story));
        Refuse({}, (folder.empty() ? std::string() : "it holds no story in " + Quoted(Decoded(folder)) + "; ") +
                       "it holds " + std::to_string(stories_.size()) + " stories (" + list + "): choose one as '" +
                       path_ + ":FOLDER'");
    }
    folder_ = *chosen;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string& name = entries_[i].name;
        if (name.compare(0, folder_.size(), folder_) != 0) continue;
        const auto key = FoldedPath(std::string_view(name).substr(folder_.size()), true);
        // The exact name wins, else the first in byte order, as on disk.
        if (key) {
            const auto [at, added] = byFolded_.emplace(*key, i);
            if (!added && name < entries_[at->second].name) at->second = i;
        }
    }
}

const StoryArchive::Entry* StoryArchive::EntryFor(std::string_view written) const {
    const std::string exact = folder_ + std::string(written);
    for (const Entry& entry : entries_) {
        if (entry.name == exact) return &entry;
    }
    const auto key = FoldedPath(written, false);
    if (!key) return nullptr;
    const auto found = byFolded_.find(*key);
    return found == byFolded_.end() ? nullptr : &entries_[found->second];
}

std::vector<StoryArchive::File> StoryArchive::Files() const {
    std::vector<File> files;
    for (const Entry& entry : entries_) {
        if (entry.name.compare(0, folder_.size(), folder_) != 0) continue;
        const std::string relative = entry.name.substr(folder_.size());
        if (!FoldedPath(relative, true)) continue;
        File file{relative, {}};
        for (std::string& part : Parts(relative, !IsValidUtf8(relative))) {
            if (!part.empty() && part != ".") file.parts.push_back(std::move(part));
        }
        files.push_back(std::move(file));
    }
    return files;
}

std::optional<std::string> StoryArchive::Find(std::string_view written) const {
    const Entry* entry = EntryFor(written);
    if (entry == nullptr) return std::nullopt;
    return Decoded(entry->name.substr(folder_.size()));
}

std::string StoryArchive::Read(std::string_view written, const FileRole& role) {
    const std::string name(written);
    const Entry* entry = EntryFor(written);
    auto fail = [&](const std::string& reason, FileError::Cause cause) -> void {
        throw FileError("Cannot open " + std::string(role.what) + " " + Quoted(name) + " in the archive " +
                            Quoted(path_) + ": " + reason,
                        cause, reason);
    };
    if (entry == nullptr) fail("there is no such file in the story's folder of the archive", FileError::Cause::Missing);
    auto tooLarge = [&](std::uint64_t size, const char* verb) {
        fail(std::string(verb) + std::to_string(size) + " bytes, more than " + std::string(role.kind) + " may hold (" +
                 SizeText(role.maxBytes) + ")",
             FileError::Cause::TooLarge);
    };
    if (entry->size > role.maxBytes) tooLarge(entry->size, "it holds ");

    Reader reader(path_);
    if (!reader.opened) fail(reader.Error(), FileError::Cause::Other);
    archive_entry* e = nullptr;
    for (std::size_t index = 0; index <= entry->index; ++index) {
        if (archive_read_next_header(reader.a, &e) < ARCHIVE_WARN) fail(reader.Error(), FileError::Cause::Other);
        if (index < entry->index && archive_read_data_skip(reader.a) < ARCHIVE_WARN) {
            fail(reader.Error(), FileError::Cause::Other);
        }
    }
    const la_int64_t packedBefore = archive_filter_bytes(reader.a, -1);
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const la_ssize_t n = archive_read_data(reader.a, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) fail(reader.Error(), FileError::Cause::Other);
        bytes.append(buffer, static_cast<std::size_t>(n));
        given_ += static_cast<std::uint64_t>(n);
        // The header's size can lie: what comes out counts.
        if (bytes.size() > role.maxBytes) tooLarge(bytes.size() - 1, "it unpacks to more than ");
        if (given_ > limits_.total) {
            fail("the archive has given out more than " + SizeText(limits_.total) + ", more than a whole story holds",
                 FileError::Cause::TooLarge);
        }
        const auto packed =
            static_cast<std::uint64_t>(std::max<la_int64_t>(archive_filter_bytes(reader.a, -1) - packedBefore, 1));
        if (bytes.size() > limits_.ratioFloor && bytes.size() / packed > limits_.ratio) {
            fail("it unpacks to more than " + std::to_string(limits_.ratio) +
                     " times what it takes in the archive; it is refused as an archive bomb",
                 FileError::Cause::TooLarge);
        }
    }
    return bytes;
}

namespace {

// A file with no name on any disk, holding bytes; -1 on failure.
int MemoryFile(const std::string& bytes) {
    const int fd = ::memfd_create("zantera-story-file", MFD_CLOEXEC);
    if (fd < 0) return -1;
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        written += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

}  // namespace

PlainFile StoryArchive::Open(std::string_view written, const FileRole& role) {
    const std::string bytes = Read(written, role);
    const int fd = MemoryFile(bytes);
    if (fd < 0) {
        const std::string reason = std::strerror(errno);
        throw FileError("Cannot open " + std::string(role.what) + " " + Quoted(std::string(written)) +
                            " in the archive " + Quoted(path_) + ": " + reason,
                        FileError::Cause::Other, reason);
    }
    return PlainFile::FromDescriptor(fd, std::string(written), role);
}

std::string StoryArchive::PathOf(std::string_view written) {
    const Entry* entry = EntryFor(written);
    if (entry == nullptr) return std::string(written);
    const std::size_t index = entry->index;
    auto kept = kept_.find(index);
    if (kept == kept_.end()) {
        // Music is the largest kind of file opened by path.
        const int fd = MemoryFile(Read(written, FileRole{"the music file", "a music file", std::uint64_t{256} << 20}));
        if (fd < 0) return std::string(written);
        // A few at a time: a library that opened one holds it open itself.
        if (kept_.size() >= 4) {
            ::close(kept_.begin()->second);
            kept_.erase(kept_.begin());
        }
        kept = kept_.emplace(index, fd).first;
    }
    return "/proc/self/fd/" + std::to_string(kept->second);
}

PlainFile ArchiveStoryFiles::Open(const std::string& written, const FileRole& role) const {
    return archive_->Open(written, role);
}

std::string ArchiveStoryFiles::PathOf(const std::string& written) const { return archive_->PathOf(written); }

bool IsArchiveArgument(const std::string& argument, std::string& path, std::string& folder) {
    static const char* const kExtensions[] = {".zip", ".lzh", ".lha", ".7z", ".tar", ".cab"};
    std::string lower = argument;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* extension : kExtensions) {
        const std::string_view ext = extension;
        // The extension at the end, or before a ":FOLDER".
        for (std::size_t at = lower.find(ext); at != std::string::npos; at = lower.find(ext, at + 1)) {
            const std::size_t end = at + ext.size();
            if (end == lower.size() || lower[end] == ':') {
                path = argument.substr(0, end);
                folder = end == lower.size() ? std::string() : argument.substr(end + 1);
                return true;
            }
        }
    }
    return false;
}

}  // namespace zantera
