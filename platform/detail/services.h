// Between the kernel services and the window manager: what the message loop
// runs when the queue is idle, and the handle of another copy's window.
// Not for the framework.
#pragma once

#include <string>

#include "platform/types.h"

// Answers waiting requests of a second copy (restore or activate a window).
void ServiceInstanceRequests();
// The descriptor to watch for requests (-1 when not listening).
int InstanceListenDescriptor();
// A handle that stands for the window of class className in the previous
// copy; null when there is no previous copy.
HWND MakeInstanceProxy(const char* className);
bool IsInstanceProxy(HWND window);
// Asks the previous copy to restore its window when minimized, else to
// activate it; 1 when it answered that it did.
int RaiseInstanceProxy(HWND proxy);

// The signal the handlers noted since the last call (SIGTERM before
// SIGINT), 0 when none; and the pipe's read end that a wait may watch.
int TakeTerminationSignal();
int TerminationSignalDescriptor();

void ResetClipboard();
