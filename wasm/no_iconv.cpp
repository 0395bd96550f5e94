// The browser's C library converts no code page 932 (its Shift_JIS lacks
// the NEC and IBM rows), so there the core converts with its own tables
// (core/base/cp932_table.h), which it chooses when iconv_open refuses code
// page 932. This stands in for the C library's converter in the browser
// build's programs: every iconv_open is refused, as code page 932 was, and
// the converter's tables for some forty other character sets (over 100 KB
// of the engine) stay out of the page.
#include <iconv.h>

#include <cerrno>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

size_t iconv(iconv_t, char**, size_t*, char**, size_t*) {
    errno = EBADF;
    return static_cast<size_t>(-1);
}

int iconv_close(iconv_t) { return 0; }
}
