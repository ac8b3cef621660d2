#include "support/ticks.h"

#include <chrono>

namespace {

std::uint32_t MonotonicTicks() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(now.count());
}

TickSource g_source = nullptr;

// Elapsed time is the modular difference of two tick counts, so a wait
// that spans the 32-bit wrap (every 49.7 days) neither ends early nor hangs.
std::uint32_t Since(std::uint32_t start) { return TickCount() - start; }

std::uint32_t TenthsToTicks(int tenths) {
    return tenths > 0 ? static_cast<std::uint32_t>(tenths) * 100u : 0u;
}

}  // namespace

std::uint32_t TickCount() { return g_source != nullptr ? g_source() : MonotonicTicks(); }

TickSource SetTickSource(TickSource source) {
    TickSource previous = g_source;
    g_source = source;
    return previous;
}

void WaitTenths(int tenths) {
    const std::uint32_t start = TickCount();
    const std::uint32_t wait = TenthsToTicks(tenths);
    while (Since(start) < wait) {
    }
}

int TenthsElapsed(std::uint32_t start, int tenths) {
    return Since(start) >= TenthsToTicks(tenths) ? 1 : 0;
}
