#include "base/name_resolver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/cp932.h"
#include "base/edit_distance.h"

namespace zantera {

namespace {

// The letters Windows folds that a code page 932 name can hold: ASCII, the
// full-width Latin letters, Greek and Cyrillic.
std::uint32_t FoldLetter(std::uint32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
    if (cp >= 0xFF21 && cp <= 0xFF3A) return cp + 0x20;                  // Ａ to Ｚ
    if (cp >= 0x0391 && cp <= 0x03A9 && cp != 0x03A2) return cp + 0x20;  // Α to Ω
    if (cp >= 0x0410 && cp <= 0x042F) return cp + 0x20;                  // А to Я
    if (cp == 0x0401) return 0x0451;                                     // Ё
    return cp;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Valid UTF-8 in, its letters folded.
std::string FoldUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        std::uint32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        AppendUtf8(out, FoldLetter(cp));
        i += len;
    }
    return out;
}

// Bytes that decode neither way are compared as bytes, ASCII letters
// folded; the leading 0x01 keeps them apart from every decoded name.
std::string FoldRaw(std::string_view s) {
    std::string out = "\x01";
    for (const char c : s) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
    return out;
}

// A folder's entries by their folded names, each list in byte order.
struct Listing {
    std::unordered_map<std::string, std::vector<std::string>> byKey;
};

std::shared_ptr<const Listing> ReadListing(const std::string& dir) {
    auto listing = std::make_shared<Listing>();
    std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), ::closedir);
    if (!handle) return nullptr;
    while (const dirent* entry = ::readdir(handle.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        listing->byKey[FoldedName(name, true)].emplace_back(name);
    }
    for (auto& [key, names] : listing->byKey) std::sort(names.begin(), names.end());
    return listing;
}

// Listings by the folder's absolute path. Small and bounded: a story reads
// from a handful of folders.
class ListingCache {
public:
    // The entries of dir whose folded name is key. A cached listing that
    // lacks the key is read again once: the file may have appeared since.
    std::vector<std::string> Find(const std::string& absoluteDir, const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = listings_.find(absoluteDir);
        if (it != listings_.end()) {
            if (auto hit = Lookup(*it->second, key)) return *hit;
        }
        std::shared_ptr<const Listing> fresh = ReadListing(absoluteDir);
        if (!fresh) {
            listings_.erase(absoluteDir);
            return {};
        }
        if (listings_.size() >= kMaxFolders) listings_.clear();
        listings_[absoluteDir] = fresh;
        if (auto hit = Lookup(*fresh, key)) return *hit;
        return {};
    }

    std::shared_ptr<const Listing> Whole(const std::string& absoluteDir) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::shared_ptr<const Listing> fresh = ReadListing(absoluteDir);
        if (fresh) listings_[absoluteDir] = fresh;
        return fresh;
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        listings_.clear();
    }

    void Forget(const std::string& absoluteDir) {
        std::lock_guard<std::mutex> lock(mutex_);
        listings_.erase(absoluteDir);
    }

private:
    static constexpr std::size_t kMaxFolders = 256;

    static const std::vector<std::string>* Lookup(const Listing& listing, const std::string& key) {
        auto found = listing.byKey.find(key);
        return found == listing.byKey.end() ? nullptr : &found->second;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const Listing>> listings_;
};

ListingCache& Cache() {
    static ListingCache cache;
    return cache;
}

std::string Join(const std::string& dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    if (!name.empty() && name.front() == '/') return std::string(name);
    return dir.back() == '/' ? dir + std::string(name) : dir + "/" + std::string(name);
}

// The written name as Windows reads a path: "\" and "/" separate folders,
// empty parts and "." drop out, ".." takes back the part before it (leading
// ones stay, to climb from the base folder).
struct WrittenPath {
    bool absolute = false;
    std::vector<std::string_view> parts;
};

WrittenPath SplitWritten(std::string_view written) {
    WrittenPath path;
    path.absolute = written.front() == '/' || written.front() == '\\';
    std::size_t i = 0;
    while (i <= written.size()) {
        std::size_t end = written.find_first_of("/\\", i);
        if (end == std::string_view::npos) end = written.size();
        const std::string_view part = written.substr(i, end - i);
        if (part.empty() || part == ".") {
            // nothing
        } else if (part == "..") {
            if (!path.parts.empty() && path.parts.back() != "..") path.parts.pop_back();
            else if (!path.absolute) path.parts.push_back(part);
        } else {
            path.parts.push_back(part);
        }
        i = end + 1;
    }
    return path;
}

std::string CurrentDirectory() {
    std::string buffer(PATH_MAX, '\0');
    if (!::getcwd(buffer.data(), buffer.size())) return ".";
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

// Walks the written path part by part. Calls onPart for each part found and
// returns the index of the first part that matches nothing (parts.size()
// when all do).
struct Walker {
    const std::string& base;
    WrittenPath path;
    std::string cwd;       // read once, when a relative folder needs it
    std::string relative;  // the parts found so far, "/" between them

    std::string FolderOnDisk() const {
        const std::string start = path.absolute ? std::string("/") : (base.empty() ? std::string() : base);
        if (relative.empty()) return start.empty() ? std::string(".") : start;
        return path.absolute ? "/" + relative : Join(start, relative);
    }

    std::string AbsoluteFolder() {
        std::string dir = FolderOnDisk();
        if (dir.front() == '/') return dir;
        if (cwd.empty()) cwd = CurrentDirectory();
        return dir == "." ? cwd : Join(cwd, dir);
    }

    void Add(std::string_view part) {
        if (!relative.empty()) relative += '/';
        relative += part;
    }
};

std::string ForDisplay(const std::string& entry) {
    // Messages are scenario bytes: a UTF-8 entry is shown in its code page
    // 932 form when it has one.
    std::string out;
    if (IsValidUtf8(entry) && Utf8ToCp932(entry, out)) return out;
    return entry;
}

std::string_view Stem(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

std::string FoldedName(std::string_view part, bool fromDisk) {
    if (fromDisk && IsValidUtf8(part)) return FoldUtf8(part);
    if (IsValidCp932(part)) return FoldUtf8(Cp932ToUtf8(part));
    return FoldRaw(part);
}

ResolvedName ResolveName(std::string_view written, const std::string& base) {
    ResolvedName result;
    result.path = Join(base, written);
    if (written.empty() || written.find('\0') != std::string_view::npos) return result;
    struct stat st {};
    if (::stat(result.path.c_str(), &st) == 0) {
        result.match = NameMatch::Exact;
        return result;
    }
    const WrittenPath path = SplitWritten(written);
    if (path.parts.empty()) return result;
    // A cached listing may name an entry that has gone since: then the
    // folders on the path are read again, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Walker walker{base, path, {}, {}};
        std::vector<std::string> folders;
        std::vector<std::string> alsoMatching;
        bool found = true;
        for (const std::string_view part : walker.path.parts) {
            if (part == "..") {
                walker.Add(part);
                continue;
            }
            folders.push_back(walker.AbsoluteFolder());
            const std::vector<std::string> entries = Cache().Find(folders.back(), FoldedName(part, false));
            if (entries.empty()) {
                found = false;
                break;
            }
            const auto exact = std::find(entries.begin(), entries.end(), part);
            const std::string& chosen = exact != entries.end() ? *exact : entries.front();
            for (const std::string& other : entries) {
                if (&other != &chosen)
                    alsoMatching.push_back(walker.relative.empty() ? other : walker.relative + "/" + other);
            }
            walker.Add(chosen);
        }
        if (!found) return result;
        const std::string onDisk = walker.FolderOnDisk();
        if (::lstat(onDisk.c_str(), &st) != 0) {
            for (const std::string& folder : folders) Cache().Forget(folder);
            continue;
        }
        result.match = NameMatch::Folded;
        result.found = walker.path.absolute ? "/" + walker.relative : walker.relative;
        result.path = onDisk;
        result.alsoMatching = std::move(alsoMatching);
        return result;
    }
    return result;
}

std::string OpenablePath(std::string_view written) { return ResolveName(written).path; }

std::string MissingNameHint(std::string_view written, const std::string& base) {
    if (written.empty() || written.find('\0') != std::string_view::npos) return "";
    Walker walker{base, SplitWritten(written), {}, {}};
    const std::vector<std::string_view>& parts = walker.path.parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (part == "..") {
            walker.Add(part);
            continue;
        }
        const std::string key = FoldedName(part, false);
        const std::shared_ptr<const Listing> listing = Cache().Whole(walker.AbsoluteFolder());
        const bool last = i + 1 == parts.size();
        if (!listing) return "";
        auto hit = listing->byKey.find(key);
        if (hit != listing->byKey.end()) {
            walker.Add(hit->second.front());
            continue;
        }
        const std::string in = walker.relative.empty() ? std::string() : " in " + Quoted(ForDisplay(walker.relative));
        if (!last) return " (no folder " + Quoted(part) + in + " in any letter case)";
        // Near names: a slip of a letter or two, or the same name with
        // another extension.
        std::vector<std::pair<std::size_t, std::string>> near;
        for (const auto& [candidateKey, names] : listing->byKey) {
            std::size_t distance = EditDistance(key, candidateKey, 2);
            if (distance > 2 && Stem(key) == Stem(candidateKey)) distance = 2;
            if (distance <= 2 && key.size() > 2) {
                for (const std::string& name : names) near.emplace_back(distance, name);
            }
        }
        if (near.empty()) return "";
        std::sort(near.begin(), near.end());
        std::string hint = " (no file of that name" + in + " in any letter case; near names: ";
        for (std::size_t k = 0; k < near.size() && k < 3; ++k) {
            hint += (k == 0 ? "" : ", ") + Quoted(ForDisplay(near[k].second));
        }
        return hint + ")";
    }
    return "";
}

void ForgetFolderListings() { Cache().Clear(); }

}  // namespace zantera
