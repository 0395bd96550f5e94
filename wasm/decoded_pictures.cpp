/*
 * Keeps decoded pictures in one process-wide map keyed by file path, built on first use;
 * registering stores or replaces the entry, and finding returns a pointer into the map or null
 * when the name was never registered.
 */
#include "wasm/decoded_pictures.h"

#include <map>
#include <utility>

namespace zantera {

namespace {

std::map<std::string, DecodedPicture>& Registry() {
    static std::map<std::string, DecodedPicture> pictures;
    return pictures;
}

}  // namespace

void RegisterDecodedPicture(const std::string& fileName, DecodedPicture picture) {
    Registry()[fileName] = std::move(picture);
}

const DecodedPicture* FindDecodedPicture(const std::string& fileName) {
    const auto found = Registry().find(fileName);
    return found == Registry().end() ? nullptr : &found->second;
}

}  // namespace zantera
