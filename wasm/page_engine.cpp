// The engine as the page loads it (web/zantera-engine.js, an ES module): the
// core's own checks, called from the page's JavaScript. Pictures pass the
// native build's checks (their kind by name, their size, a bitmap's header)
// before the browser decodes them, so a file the desktop game refuses is
// refused in the page with the same words.
#include <emscripten/emscripten.h>

#include <exception>
#include <string>

#include "base/cp932.h"
#include "base/file_limits.h"
#include "base/plain_file.h"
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
