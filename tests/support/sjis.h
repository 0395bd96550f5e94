// Writing Shift_JIS fixtures from readable UTF-8 in test sources.
#pragma once

#include <stdexcept>
#include <string>

#include "base/cp932.h"

namespace zantera::testing {

inline std::string Sj(const std::string& utf8) {
    std::string out;
    if (!Utf8ToCp932(utf8, out)) throw std::invalid_argument("no code page 932 form: " + utf8);
    return out;
}

}  // namespace zantera::testing
