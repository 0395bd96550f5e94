#include "progress/progress_place.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/name_resolver.h"
#include "progress/progress_file.h"

namespace zantera {

namespace {

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/tmp";
}

bool Writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

}  // namespace

ProgressPlace FixedProgressPlace(const std::string& directory) { return {directory, {}}; }

ProgressPlace ProgressPlaceForStory(const std::string& storyDirectory) {
    const std::string folder = storyDirectory.empty() ? std::string(".") : storyDirectory;
    const ResolvedName existing = ResolveName(kProgressFileName, folder);
    const bool fileThere = existing.match != NameMatch::Missing;
    // Writing replaces the file through a new one beside it, so the folder
    // itself must be writable.
    if (Writable(folder) && (!fileThere || Writable(existing.path))) return {storyDirectory, {}};
    return {StoryDataDirectory(storyDirectory), storyDirectory};
}

std::string DataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory
    // rules say.
    const std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : HomeDirectory() + "/.local/share";
    return base + "/zantera";
}

std::string StoryDataDirectory(const std::string& storyDirectory) {
    return DataDirectory() + "/" + StoryId(storyDirectory);
}

}  // namespace zantera
