#include "support/stop.h"

#include <atomic>

namespace {

// Lock-free, so a handler may store it; helper threads read it too.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void RequestStop(int signalNumber) { g_stopSignal.store(signalNumber, std::memory_order_relaxed); }

int StopSignal() { return g_stopSignal.load(std::memory_order_relaxed); }
