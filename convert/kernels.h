// Which build of the engine's SIMD kernels runs: decided once for the
// process, here and nowhere else. The line copier and the row indexer
// both ask.
#pragma once

#include <cstdint>

enum class KernelWidth : std::uint8_t {
    Narrow,  // SSE2, which every x86-64 has (plain loops elsewhere)
    Wide,    // AVX2 with POPCNT, BMI and BMI2
};

// Wide where the processor has it, unless LISTXFR_KERNELS=narrow asks for
// the narrow kernels (so that tests run them on machines with AVX2).
KernelWidth ChosenKernels();
