// The engine as the page loads it (web/zantera-engine.js, an ES module): the
// core's own checks, called from the page's JavaScript. Pictures pass the
// native build's checks (their kind by name, their size, a bitmap's header)
// before the browser decodes them, so a file the desktop game refuses is
// refused in the page with the same words. The message area's text is broken
// into lines by the core's line breaking, as the window breaks it.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "base/cp932.h"
#include "base/file_limits.h"
#include "base/json_string.h"
#include "base/message_lines.h"
#include "base/plain_file.h"
#include "base/utf8.h"
#include "media/bitmap_header.h"
#include "media/picture_bytes.h"

namespace {

std::string g_answer;

// Runs check, keeping its error for the page as UTF-8 ("" when it passed).
template <typename Check>
const char* Answer(Check check) {
    try {
        check();
        g_answer.clear();
    } catch (const std::exception& e) {
        g_answer = zantera::Cp932ToUtf8(e.what());
    }
    return g_answer.c_str();
}

void CheckSize(const std::string& fileName, int size) {
    if (static_cast<std::uint64_t>(size) > zantera::kPictureFileRole.maxBytes) {
        zantera::PlainFile::RefuseSize(fileName, zantera::kPictureFileRole, static_cast<std::uint64_t>(size));
    }
}

}  // namespace

// A picture the story names (@BGS): name as the story writes it (scenario
// bytes), bytes the whole file. Returns "" when the browser may decode it,
// else the error the player sees, as UTF-8; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zantera_check_picture(const char* name, int nameSize, const char* bytes,
                                                                  int size) {
    const std::string fileName(name, static_cast<std::size_t>(nameSize));
    return Answer([&] {
        CheckSize(fileName, size);
        if (zantera::PictureKindOf(fileName) == zantera::PictureKind::Bitmap) {
            zantera::CheckBitmapHeader(std::string_view(bytes, static_cast<std::size_t>(size)), fileName);
        }
    });
}

// A picture that is always a bitmap whatever its name (a sheet, @BL1; the
// built-in pictures, named for errors as the window names them).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zantera_check_bitmap(const char* name, int nameSize, const char* bytes,
                                                                 int size) {
    const std::string fileName(name, static_cast<std::size_t>(nameSize));
    return Answer([&] {
        CheckSize(fileName, size);
        zantera::CheckBitmapHeader(std::string_view(bytes, static_cast<std::size_t>(size)), fileName);
    });
}

// The message area's lines for the message the page shows (UTF-8, as the
// host handed it over, already cut as the window cuts it): JSON
// {"exact", "lines": [{"y", "ascent", "paragraph", "chars": [[character, x,
// underlined], ...]}]}, in pixels from the area's top left (ascent: from the
// line's top to its baseline);
// each character is drawn at its own x, so a line holds what the window's
// line holds and each glyph stands where the window's does. A character the
// code page cannot hold (none the host hands over) is broken as "?" and drawn
// as itself. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zantera_message_lines(const char* text, int size) {
    const std::string_view utf8(text, static_cast<std::size_t>(size));
    std::string bytes;
    std::vector<std::string_view> drawnAt;  // by the byte a character begins at, its UTF-8
    for (std::size_t at = 0; at < utf8.size();) {
        std::uint32_t code = 0;
        const std::size_t length = std::max<std::size_t>(zantera::Utf8CharAt(utf8, at, code), 1);
        const std::string_view character = utf8.substr(at, length);
        std::string encoded;
        if (!zantera::Utf8ToCp932(character, encoded) || encoded.empty()) encoded = "?";
        drawnAt.resize(bytes.size() + encoded.size());
        drawnAt[bytes.size()] = character;
        bytes += encoded;
        at += length;
    }
    const zantera::MessageLines laidOut = zantera::BreakMessageLines(bytes);
    auto pixels = [](long long sixtyFourths) { return std::to_string(static_cast<double>(sixtyFourths) / 64); };
    g_answer = std::string("{\"exact\":") + (laidOut.exact ? "true" : "false") + ",\"lines\":[";
    for (std::size_t i = 0; i < laidOut.lines.size(); ++i) {
        const zantera::MessageLine& line = laidOut.lines[i];
        if (i > 0) g_answer += ',';
        g_answer += "{\"y\":" + pixels(line.top) + ",\"ascent\":" + pixels(line.ascent) +
                    ",\"paragraph\":" + std::to_string(line.paragraph) + ",\"chars\":[";
        bool first = true;
        for (const zantera::PlacedCharacter& c : zantera::PlaceMessageLine(bytes, line)) {
            if (!first) g_answer += ',';
            first = false;
            g_answer += "[" + zantera::JsonString(drawnAt[c.begin]) + "," + pixels(c.x) + "," +
                        (c.underlined ? "true" : "false") + "]";
        }
        g_answer += "]}";
    }
    g_answer += "]}";
    return g_answer.c_str();
}
