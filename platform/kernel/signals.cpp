// SIGINT and SIGTERM for a program with a message loop: the handler only
// notes the signal and writes a byte to a pipe that the display's wait also
// watches; the message pump turns the note into a close or end request.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/detail/services.h"
#include "platform/kernel.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
volatile std::sig_atomic_t g_terminated = 0;
int g_pipe[2] = {-1, -1};
bool g_installed = false;
struct sigaction g_oldInterrupt {};
struct sigaction g_oldTerminate {};

void OnSignal(int number) {
    const int saved = errno;
    if (number == SIGTERM) g_terminated = 1;
    else g_interrupted = 1;
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        // A full pipe already holds a wake-up.
        [[maybe_unused]] const ssize_t wrote = write(g_pipe[1], &byte, 1);
    }
    errno = saved;
}

void Drain() {
    if (g_pipe[0] < 0) return;
    char bytes[64];
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

int CatchTerminationSignals() {
    if (g_installed) return 1;
    if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return 0;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &g_oldInterrupt);
    sigaction(SIGTERM, &action, &g_oldTerminate);
    g_interrupted = 0;
    g_terminated = 0;
    g_installed = true;
    return 1;
}

void ReleaseTerminationSignals() {
    if (!g_installed) return;
    sigaction(SIGINT, &g_oldInterrupt, nullptr);
    sigaction(SIGTERM, &g_oldTerminate, nullptr);
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_interrupted = 0;
    g_terminated = 0;
    g_installed = false;
}

int TakeTerminationSignal() {
    if (!g_installed) return 0;
    Drain();
    // SIGTERM outranks SIGINT: it ends the program whatever the state.
    if (g_terminated != 0) {
        g_terminated = 0;
        g_interrupted = 0;
        return SIGTERM;
    }
    if (g_interrupted != 0) {
        g_interrupted = 0;
        return SIGINT;
    }
    return 0;
}

int TerminationSignalDescriptor() { return g_pipe[0]; }
