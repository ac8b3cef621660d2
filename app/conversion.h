// The shell's conversion entry points, one per list, and the progress sink
// that shows the "Converting Data" wait window while the engine runs.
// Owned by the application.
#pragma once

#include <cstdint>
#include <memory>

#include "app/conversion_report.h"
#include "convert/ConversionTypes.h"
#include "convert/ProgressSink.h"

class Screen;

// Opens the wait window at the first report, advances its dots at every
// status line, and turns a confirmed Stop into the engine's cancel request.
class WaitWindowSink final : public ProgressSink {
public:
    WaitWindowSink() = default;
    WaitWindowSink(const WaitWindowSink&) = delete;
    WaitWindowSink& operator=(const WaitWindowSink&) = delete;
    virtual ~WaitWindowSink();

    void ReportProgress(const ProgressStatusInfo& report) override;
    // Closes the wait window when one is open.
    void CloseWaitWindow();
    Screen* WaitWindow() const { return m_waitWindow; }

private:
    Screen* m_waitWindow = nullptr;
    int m_shownShare = -1;  // the share read on the message line, -1 none
};

// What a run ended with, and how far it got, values cut included (zero
// when the engine never ran); a converted run carries its report.
struct ConversionRun {
    ConversionResult result = ConversionResult::Converted;
    ConversionProgress progress;
    std::unique_ptr<KeptReport> report;  // null unless the run converted
};

// Runs the engine under a WaitWindowSink; the window is closed whatever
// the result.
[[nodiscard]] ConversionRun RunConversion(ListKind kind, const ConversionRequest& request);

[[nodiscard]] ConversionRun ConvertAccounts(const char* inputPath, const char* outputPath);
// The request comes from the heap: Failed when there is no memory for it.
[[nodiscard]] ConversionRun ConvertCustomers(const char* inputPath, const char* outputPath,
                                             std::int16_t jobCards);
[[nodiscard]] ConversionRun ConvertVendors(const char* inputPath, const char* outputPath);
[[nodiscard]] ConversionRun ConvertEmployees(const char* inputPath, const char* outputPath);
[[nodiscard]] ConversionRun ConvertOtherNames(const char* inputPath, const char* outputPath);
// ownAccounts 1: each item takes its own accounts, the three standing in.
[[nodiscard]] ConversionRun ConvertItems(const char* inputPath, const char* outputPath,
                                         const char* assetAccount, const char* incomeAccount,
                                         const char* costAccount, std::int16_t ownAccounts = 0);
