// A stop asked for from outside a run: a signal handler sets it, and long
// work polls it where no progress report comes (the search through a
// file, the copy of a pipe, an open that blocks). One flag per process,
// as signals are.
#pragma once

// Safe to call from a signal handler.
void RequestStop(int signalNumber);
// The signal that asked for the stop, 0 while none did.
[[nodiscard]] int StopSignal();
[[nodiscard]] inline bool StopRequested() { return StopSignal() != 0; }
