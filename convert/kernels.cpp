#include "convert/kernels.h"

#include <cstdlib>
#include <cstring>

namespace {

bool NarrowAskedFor() {
    const char* asked = std::getenv("LISTXFR_KERNELS");
    return asked != nullptr && std::strcmp(asked, "narrow") == 0;
}

KernelWidth ChooseKernels() {
    if (NarrowAskedFor()) return KernelWidth::Narrow;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
        __builtin_cpu_supports("bmi2")) {
        return KernelWidth::Wide;
    }
#endif
    return KernelWidth::Narrow;
}

}  // namespace

KernelWidth ChosenKernels() {
    // Asked for by the static initialisers of two files: a local static
    // is made on first use, whichever comes first.
    static const KernelWidth chosen = ChooseKernels();
    return chosen;
}
