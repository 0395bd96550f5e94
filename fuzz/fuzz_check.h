// A property every fuzz target checks: on failure it says which and aborts,
// in every build (NDEBUG does not switch it off), so libFuzzer keeps the input
// and a corpus replay fails.
#pragma once

#include <cstdio>
#include <cstdlib>

#define ZANTERA_FUZZ_CHECK(condition, what)                                                   \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, (what)); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)
