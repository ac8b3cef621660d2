#include "support/ticks.h"

#include <chrono>

namespace {

std::uint32_t MonotonicTicks() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(now.count());
}

TickSource g_source = nullptr;

}  // namespace

std::uint32_t TickCount() { return g_source != nullptr ? g_source() : MonotonicTicks(); }

TickSource SetTickSource(TickSource source) {
    TickSource previous = g_source;
    g_source = source;
    return previous;
}

void WaitTenths(int tenths) {
    const std::uint32_t until = TickCount() + static_cast<std::uint32_t>(tenths) * 100u;
    while (TickCount() < until) {
    }
}

int TenthsElapsed(std::uint32_t start, int tenths) {
    return TickCount() >= start + static_cast<std::uint32_t>(tenths) * 100u ? 1 : 0;
}
