/*
 * Builds and compares the ids that tie saves to a story, each a name, a dash and 12 lower-case hex
 * digits. StoryId hashes the resolved folder path with FNV-1a, and ContentStoryId digests the
 * first scenario's text; both cut the 64-bit value to its first 12 hex digits through Digits.
 * SameStory accepts equal ids, or ids whose last 12 hex digits agree.
 */
#include "progress/story_id.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/digest.h"

namespace zantera {

namespace {

constexpr std::size_t kDigits = 12;

std::string Digits(std::uint64_t value) {
    // The value is printed as 16 hex digits and only the first 12 are kept, so 0x0123456789abcdef
    // gives "0123456789ab".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return std::string(text, kDigits);
}

std::string Canonical(const std::string& directory) {
    // An empty directory means the current folder; when realpath fails, the path as given is
    // hashed, so an id is still made.
    std::unique_ptr<char, void (*)(void*)> real(::realpath(directory.empty() ? "." : directory.c_str(), nullptr),
                                                std::free);
    return real ? std::string(real.get()) : directory;
}

// The digits of an id, or nothing when it does not end in "-" and 12
// lower-case hex digits.
std::string_view IdDigits(std::string_view id) {
    if (id.size() <= kDigits || id[id.size() - kDigits - 1] != '-') return {};
    const std::string_view digits = id.substr(id.size() - kDigits);
    for (const char c : digits) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
    }
    return digits;
}

}  // namespace

std::string StoryId(const std::string& storyDirectory) {
    const std::string path = Canonical(storyDirectory);
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    for (const char c : path) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    // When there is no '/', npos + 1 wraps to 0 and the whole path is the name; a path ending in
    // '/' gives an empty name, which becomes "root".
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.empty()) name = "root";
    return name + "-" + Digits(hash);
}

std::string ContentStoryId(std::string_view name, std::string_view firstScenario) {
    std::string part(name);
    for (char& c : part) {
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
    }
    if (part.empty() || part == "." || part == "..") part = "story";
    return part + "-" + Digits(DigestOf(firstScenario));
}

std::string_view StoryIdName(std::string_view storyId) {
    const std::size_t dash = storyId.rfind('-');
    return dash == std::string_view::npos ? storyId : storyId.substr(0, dash);
}

bool SameStory(std::string_view savedId, std::string_view storyId) {
    if (savedId == storyId) return true;
    const std::string_view digits = IdDigits(savedId);
    // An id without valid digits yields empty, so two such ids match only when equal.
    return !digits.empty() && digits == IdDigits(storyId);
}

}  // namespace zantera
