// The one millisecond tick count of the system (32-bit, wrapping) and the
// waits built on it. Tests replace the source to step time by hand.
#pragma once

#include <cstdint>

using TickSource = std::uint32_t (*)();

// Milliseconds from a monotonic clock, or from the installed source.
std::uint32_t TickCount();
// Installs a source (null restores the monotonic clock); returns the old one.
TickSource SetTickSource(TickSource source);

// Busy-waits n tenths of a second on the tick count; processes no messages.
// n of 0 or less returns at once.
void WaitTenths(int tenths);
// 1 when at least n tenths have passed since start. The difference is taken
// modulo 2^32, so the count may wrap between start and now.
[[nodiscard]] int TenthsElapsed(std::uint32_t start, int tenths);
