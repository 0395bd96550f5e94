#include "progress/progress_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/file_limits.h"
#include "base/name_resolver.h"
#include "base/quoted.h"
#include "base/scenario_error.h"

namespace zantera {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// One line of the file: its text without the break, and the break itself.
struct IniLine {
    std::string_view text;
    std::string_view lineBreak;
};

std::vector<IniLine> SplitIni(std::string_view ini) {
    std::vector<IniLine> lines;
    std::size_t i = 0;
    while (i < ini.size()) {
        const std::size_t end = ini.find('\n', i);
        std::size_t textEnd = end == std::string_view::npos ? ini.size() : end;
        const std::size_t next = end == std::string_view::npos ? ini.size() : end + 1;
        if (textEnd > i && ini[textEnd - 1] == '\r') --textEnd;
        lines.push_back({ini.substr(i, textEnd - i), ini.substr(textEnd, next - textEnd)});
        i = next;
    }
    return lines;
}

// "[name]" (blanks around allowed): the section name, or nothing.
std::optional<std::string_view> SectionName(std::string_view text) {
    text = TrimBlanks(text);
    if (text.size() < 2 || text.front() != '[') return std::nullopt;
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimBlanks(text.substr(1, close - 1));
}

// "key=value": whether this line sets key.
bool SetsKey(std::string_view text, std::string_view key) {
    const std::string_view t = TrimBlanks(text);
    if (t.empty() || t.front() == ';') return false;
    const std::size_t eq = t.find('=');
    return eq != std::string_view::npos && EqualsIgnoringCase(TrimBlanks(t.substr(0, eq)), key);
}

// A value with blanks at its ends, or quotes around it, is written in quotes
// so that it reads back exactly as @SAV gave it.
std::string EncodeValue(std::string_view value) {
    const bool needsQuotes = !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                                                value.back() == '\t' || value.front() == '"');
    return needsQuotes ? "\"" + std::string(value) + "\"" : std::string(value);
}

std::string DecodeValue(std::string_view raw) {
    raw = TrimBlanks(raw);
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') raw = raw.substr(1, raw.size() - 2);
    return std::string(raw);
}

// The file's bytes; nothing when there is no file. A file that is there but
// cannot be read, is no plain file or is too large is an error naming it:
// taking it for missing would start the game over and let the next @SAV
// replace what it holds.
std::optional<std::string> ReadProgressBytes(const std::string& path) {
    std::optional<PlainFile> file = PlainFile::OpenIfPresent(path, kProgressFileRole);
    if (!file) return std::nullopt;
    std::string bytes = file->ReadAll();
    // Saved as UTF-16 by an editor, its "[Game]" is no longer those bytes:
    // read as it is, Continue would start over and @SAV add a second section.
    if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) {
        throw ScenarioError("Cannot read the progress file " + Quoted(path) +
                            ": it is written in UTF-16 (it begins with a byte-order mark), which the game does not "
                            "read; save it as Shift_JIS (code page 932)");
    }
    return bytes;
}

// An editor saving the file as UTF-8 may put a byte-order mark before its
// first line; the lines are read after it, and it is kept when written.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

std::optional<std::string> IniValue(std::string_view ini, std::string_view section, std::string_view key) {
    if (ini.substr(0, kUtf8Mark.size()) == kUtf8Mark) ini.remove_prefix(kUtf8Mark.size());
    bool inSection = false;
    for (const IniLine& line : SplitIni(ini)) {
        if (auto name = SectionName(line.text)) {
            inSection = EqualsIgnoringCase(*name, section);
            continue;
        }
        if (inSection && SetsKey(line.text, key)) {
            const std::string_view t = TrimBlanks(line.text);
            return DecodeValue(t.substr(t.find('=') + 1));
        }
    }
    return std::nullopt;
}

std::string IniWithValue(std::string_view ini, std::string_view section, std::string_view key, std::string_view value) {
    if (ini.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        return std::string(kUtf8Mark) + IniWithValue(ini.substr(kUtf8Mark.size()), section, key, value);
    }
    const std::vector<IniLine> lines = SplitIni(ini);
    // New lines take the break the file already uses; a new file gets CR LF.
    // A lone CR at the very end is no break to the reader, so it is no model.
    std::string_view newBreak = "\r\n";
    for (const IniLine& line : lines) {
        if (line.lineBreak.find('\n') != std::string_view::npos) {
            newBreak = line.lineBreak;
            break;
        }
    }
    // Ends a line that ends the file without a line feed before anything is
    // written after it: a lone CR only gains its LF, so no byte changes.
    auto endLine = [&](std::string& text, std::string_view lineBreak) {
        if (lineBreak.find('\n') != std::string_view::npos) return;
        text.append(lineBreak == "\r" ? std::string_view("\n") : newBreak);
    };
    const std::string keyLine = std::string(key) + "=" + EncodeValue(value);

    std::optional<std::size_t> sectionAt;  // the section's header line
    std::optional<std::size_t> lastEntry;  // its last non-blank line
    std::optional<std::size_t> keyAt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionName(lines[i].text)) {
            if (sectionAt && !keyAt) break;  // the first such section is ours
            if (!sectionAt && EqualsIgnoringCase(*name, section)) {
                sectionAt = i;
                lastEntry = i;
            }
            continue;
        }
        if (!sectionAt || keyAt) continue;
        if (SetsKey(lines[i].text, key)) keyAt = i;
        else if (!TrimBlanks(lines[i].text).empty()) lastEntry = i;
    }

    std::string out;
    out.reserve(ini.size() + keyLine.size() + 16);
    auto append = [&](const IniLine& l) {
        out.append(l.text);
        out.append(l.lineBreak);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (keyAt && i == *keyAt) {
            out += keyLine;
            out.append(lines[i].lineBreak);
            continue;
        }
        append(lines[i]);
        if (!keyAt && lastEntry && i == *lastEntry) {
            endLine(out, lines[i].lineBreak);
            out += keyLine;
            // Keep the break structure: the key line ends like its neighbours,
            // except at the very end of a file that had no final break.
            if (i + 1 < lines.size() || !lines[i].lineBreak.empty()) out.append(newBreak);
        }
    }
    if (!sectionAt) {
        if (!lines.empty()) endLine(out, lines.back().lineBreak);
        out += "[" + std::string(section) + "]";
        out.append(newBreak);
        out += keyLine;
        out.append(newBreak);
    }
    return out;
}

std::string ProgressFilePath(const std::string& directory) {
    // The game has always reached this file under two spellings ("Zantel.ini"
    // to write, "zantel.ini" to read); both find the same file.
    return ResolveName(kProgressFileName, directory).path;
}

std::optional<std::string> SavedNext(const std::string& directory) {
    const std::optional<std::string> bytes = ReadProgressBytes(ProgressFilePath(directory));
    if (!bytes) return std::nullopt;
    return IniValue(*bytes, "Game", "Next");
}

std::string ReadProgress(const std::string& directory) {
    return SavedNext(directory).value_or(std::string(kFirstScenario));
}

namespace {

// The new file is written under one fixed name beside the progress file and
// then renamed over it. Being fixed, a writer killed halfway leaves at most
// this one file behind, and the next write clears it first.
std::string TemporaryPath(const std::string& path) { return path + ".tmp"; }

// The mode the new file gets: the old file's, or what the umask leaves of
// read and write for everyone.
mode_t ModeFor(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// 0, or the error that stopped the write.
int WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// The folder the file lies in, for making its rename durable.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

namespace {

bool ProgressFileIn(const std::string& directory) {
    return ResolveName(kProgressFileName, directory).match != NameMatch::Missing;
}

// Creates directory and the folders above it, for the player only.
void MakeFolders(const std::string& directory) {
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string prefix = directory.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            throw ScenarioError("Cannot write the progress file in " + Quoted(directory) + ": cannot create " +
                                Quoted(prefix) + ": " + std::strerror(errno));
        }
        if (slash == std::string::npos) break;
    }
}

void WriteProgressFrom(const std::string& directory, const std::string& seedPath, std::string_view next);

}  // namespace

std::string ProgressFileToRead(const ProgressPlace& place) {
    if (!place.seedDirectory.empty() && !ProgressFileIn(place.directory)) return ProgressFilePath(place.seedDirectory);
    return ProgressFilePath(place.directory);
}

std::optional<std::string> SavedNext(const ProgressPlace& place) {
    if (!place.seedDirectory.empty() && !ProgressFileIn(place.directory)) return SavedNext(place.seedDirectory);
    return SavedNext(place.directory);
}

std::string ReadProgress(const ProgressPlace& place) { return SavedNext(place).value_or(std::string(kFirstScenario)); }

void WriteProgress(const ProgressPlace& place, std::string_view next) {
    if (place.seedDirectory.empty()) return WriteProgress(place.directory, next);
    MakeFolders(place.directory);
    const bool seeded = !ProgressFileIn(place.directory) && ProgressFileIn(place.seedDirectory);
    WriteProgressFrom(place.directory, seeded ? ProgressFilePath(place.seedDirectory) : std::string(), next);
}

void WriteProgress(const std::string& directory, std::string_view next) {
    WriteProgressFrom(directory, std::string(), next);
}

namespace {

// Writes the file of directory with Next set, keeping the other keys of the
// file at seedPath (or, when that is empty, of the file it replaces).
void WriteProgressFrom(const std::string& directory, const std::string& seedPath, std::string_view next) {
    const std::string path = ProgressFilePath(directory);
    auto fail = [&](const char* what, int err) {
        throw ScenarioError("Cannot write the progress file " + Quoted(path) + " (" + what +
                            "): " + std::strerror(err));
    };
    std::optional<std::string> old;
    try {
        old = ReadProgressBytes(seedPath.empty() ? path : seedPath);
    } catch (const ScenarioError& e) {
        // What the file holds is not known, so it must not be replaced.
        throw ScenarioError(std::string(e.what()) + "; nothing was saved, and the file is left as it was");
    }
    const std::string text = IniWithValue(old ? std::string_view(*old) : std::string_view(), "Game", "Next", next);

    const std::string temp = TemporaryPath(path);
    // A file left by a writer that was killed, or anything else planted
    // under the name, goes first; the new file is then created afresh.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) fail("clear the temporary file", errno);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) fail("create", errno);
    auto cleanup = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        fail(what, err);
    };
    if (::fchmod(fd, ModeFor(path)) != 0) cleanup("chmod", errno);
    if (const int err = WriteAll(fd, text); err != 0) cleanup("write", err);
    if (::fsync(fd) != 0) cleanup("flush", errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fail("close", err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fail("rename", err);
    }
    // Make the rename itself durable.
    const int dirFd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace

}  // namespace zantera
