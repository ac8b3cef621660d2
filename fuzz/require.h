// Checks of the fuzz targets: a property that does not hold ends the run
// with a message, so that libFuzzer keeps the input and a replay says why.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property does not hold: %s\n", property);
    std::abort();
}
