#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant is a crash, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                  \
    do {                                                                       \
        if (!(condition)) {                                                    \
            std::fprintf(stderr, "invariant broken: %s\n", #condition);        \
            std::abort();                                                      \
        }                                                                      \
    } while (false)
