/*
 * Lets SIGINT and SIGTERM cancel a conversion and keeps one self-overwriting progress line on
 * stderr. The handler calls RequestStop, and the next ReportProgress sees the stop and sets
 * cancelRequested, so a cancel waits for a report. DrawLine and ClearLine share m_drawn, which
 * tells whether a line is on the screen to be removed.
 */
#include "cli/TerminalSink.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "support/stop.h"
#include "support/text.h"
#include "support/ticks.h"

namespace {

void OnStop(int signalNumber) { RequestStop(signalNumber); }

// A few updates a second are plenty for a person to follow.
constexpr std::uint32_t RedrawMilliseconds = 200;

double Megabytes(std::int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

// Without SA_RESTART, so that an open or read that blocks (a FIFO with
// no writer, a silent pipe) returns and the stop is seen.
void TerminalSink::InstallInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    // The reset is per signal: after one SIGINT its default action is back, while SIGTERM still
    // has its handler.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void TerminalSink::ReportProgress(const ProgressStatusInfo& /*report*/) {
    // Comes before the display test so that a hidden sink can still be cancelled.
    if (StopRequested()) cancelRequested = 1;
    if (m_display != ProgressDisplay::Shown) return;
    const std::uint32_t now = TickCount();
    // The unsigned difference stays right when the count wraps: now 50 and last draw 4294967246
    // give 100, too soon to redraw.
    if (m_drawn && now - m_lastDraw < RedrawMilliseconds) return;
    m_lastDraw = now;
    DrawLine();
}

void TerminalSink::DrawLine() {
    char line[160] = "";
    if (progress.inputSize > 0) {
        const double percent = 100.0 * static_cast<double>(progress.inputOffset) /
                               static_cast<double>(progress.inputSize);
        AppendFormatted(line, sizeof line, "\rConverting: %3.0f%% (%.1f of %.1f MB read), %lld lines written",
                        percent, Megabytes(progress.inputOffset), Megabytes(progress.inputSize),
                        static_cast<long long>(progress.linesWritten));
    } else {
        AppendFormatted(line, sizeof line, "\rConverting: %.1f MB read, %lld lines written",
                        Megabytes(progress.inputOffset), static_cast<long long>(progress.linesWritten));
    }
    // Erases what a longer earlier line left to the right.
    AppendText(line, sizeof line, "\x1b[K");
    std::fputs(line, stderr);
    std::fflush(stderr);
    m_drawn = true;
}

void TerminalSink::ClearLine() {
    if (!m_drawn) return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    m_drawn = false;
}
