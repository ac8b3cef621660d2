// The converter's progress sink: turns Ctrl-C into a cancel request and,
// on a terminal, keeps one progress line on stderr up to date.
#pragma once

#include <cstdint>

#include "convert/ProgressSink.h"

enum class ProgressDisplay { Hidden, Shown };

class TerminalSink : public ProgressSink {
public:
    explicit TerminalSink(ProgressDisplay display) : m_display(display) {}
    ~TerminalSink() = default;

    void ReportProgress(const ProgressStatusInfo& report) override;
    // Removes the progress line, if one was drawn.
    void ClearLine();

    // Installs the handlers of Ctrl-C and SIGTERM, which cancel the run; a
    // second one ends the program at once.
    static void InstallInterruptHandler();

private:
    void DrawLine();

    ProgressDisplay m_display;
    bool m_drawn = false;
    std::uint32_t m_lastDraw = 0;
};
