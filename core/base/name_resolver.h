// Finding the file a story names, the way the system the stories were
// written on finds it.
//
// Stories come from Windows, where a name matches whatever its letter case
// and "\" separates folders, and they reach us unpacked by tools that keep a
// Japanese file name either as its code page 932 bytes or converted to UTF-8.
// Every file a story names (scenario files, pictures, music, effects and the
// progress file) is looked up here, so the window, the runner and the linter
// find the same file for the same name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zantera {

enum class NameMatch {
    Exact,   // the name's bytes name an existing entry
    Folded,  // found by separators, letter case or the name's encoding
    Missing,
};

struct ResolvedName {
    NameMatch match = NameMatch::Missing;
    // What to open: the name itself (joined to the base folder) when it
    // exists exactly or nothing matched, else the entry found.
    std::string path;
    // The entry found, relative to the base folder with "/" between parts
    // (for reports); empty unless Folded.
    std::string found;
    // Other entries that matched a part of the name as well; the game takes
    // the exact one, else the first in byte order.
    std::vector<std::string> alsoMatching;
};

// Resolves a name written in a scenario (code page 932 bytes) against base,
// a folder ("" is the current directory):
//  - a name that exists exactly is that entry, at the cost of one stat;
//  - otherwise "\" and "/" both separate folders, "." and ".." are taken
//    from the text as Windows takes them, and each part is compared with the
//    folder's entries without regard to letter case (ASCII, and the
//    full-width Latin, Greek and Cyrillic letters of code page 932), after
//    decoding the written name from code page 932 and each entry from UTF-8,
//    or from code page 932 when it is not valid UTF-8.
// Blanks are part of a name. Folder listings are cached; a part that is not
// found reads its folder once more, so a file that appeared since is found.
ResolvedName ResolveName(std::string_view written, const std::string& base = std::string());

// The path to open for a written name (the name itself when nothing matches).
std::string OpenablePath(std::string_view written);

// For an error about a name that did not resolve: a short parenthesised
// remark an author can act on (the folder that is missing, or near names
// that exist), beginning with a blank; empty when there is nothing to add.
// Scenario bytes, like the rest of an error's text.
std::string MissingNameHint(std::string_view written, const std::string& base = std::string());

// The key a name part is compared by; exposed for tests and the linter.
// fromDisk: the bytes are a folder entry (UTF-8 when valid, else code page
// 932); otherwise they are written in a scenario (code page 932).
std::string FoldedName(std::string_view part, bool fromDisk);

// Drops every cached listing.
void ForgetFolderListings();

}  // namespace zantera
