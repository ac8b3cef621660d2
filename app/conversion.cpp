#include "app/conversion.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "app/string_ids.h"
#include "convert/engine.h"
#include "screen/messagebox.h"
#include "screen/modal.h"
#include "screen/wait.h"
#include "support/memory.h"
#include "support/text.h"

namespace {

constexpr const char* WaitText = "Converting Data";

// The longest message, "Converting Data 100%", takes 20 characters and its terminator, so it fits.
constexpr int MessageSize = 32;

// "Converting Data", with the share read when it is known.
const char* WaitMessage(char (&buffer)[MessageSize], int share) {
    if (share < 0) return WaitText;
    std::snprintf(buffer, sizeof buffer, "%s %d%%", WaitText, share);
    return buffer;
}

// The share of the input read, in whole percent; -1 when its size is unknown.
int ShareRead(const ConversionProgress& progress) {
    if (progress.inputSize <= 0) return -1;
    // An offset outside the input is pulled to its ends, which keeps the result within 0 to 100.
    const std::int64_t offset = std::clamp<std::int64_t>(progress.inputOffset, 0, progress.inputSize);
    // Multiplied before dividing, as whole numbers would otherwise give 0 until the end: 500 of
    // 2000 bytes is 50000 / 2000 = 25. The rest is dropped, so 1999 of 2000 still reads 99.
    return static_cast<int>(offset * 100 / progress.inputSize);
}

ConversionRun Refused(ConversionResult result) {
    ConversionRun run;
    run.result = result;
    return run;
}

ConversionRun ConvertNames(ListKind kind, const char* inputPath, const char* outputPath) {
    ConversionRequest request;
    const ConversionResult paths = SetRequestPaths(request, inputPath, outputPath);
    // Converted only means here that the paths were accepted; nothing has run yet.
    if (paths != ConversionResult::Converted) return Refused(paths);
    return RunConversion(kind, request);
}

}  // namespace

WaitWindowSink::~WaitWindowSink() { CloseWaitWindow(); }

void WaitWindowSink::CloseWaitWindow() {
    // Makes a second call harmless: RunConversion closes the window itself, and the destructor
    // calls this again. The destructor's call matters when an exception leaves the run early.
    if (m_waitWindow == nullptr) return;
    ScrWaitClose(m_waitWindow);
    m_waitWindow = nullptr;
}

void WaitWindowSink::ReportProgress(const ProgressStatusInfo& report) {
    char message[MessageSize];
    const int share = ShareRead(progress);
    // A window that could not be opened is tried again at the next report.
    // It shows the share read from the start.
    if (m_waitWindow == nullptr) {
        m_waitWindow = ScrWaitOpen(WaitMessage(message, share), 1);
        if (m_waitWindow != nullptr) m_shownShare = share;
    }
    if (!report.IsA("ConversionStatusLine")) return;
    // The program is ending (SIGTERM, the display gone): the run stops as
    // a confirmed Stop stops it, with whole lines in its file.
    if (ScrEnding()) {
        cancelRequested = 1;
        return;
    }
    const char* text = nullptr;
    // The shown share changes only when a step is due, so a new value that comes too early is not
    // lost: it still differs from m_shownShare at the next due step.
    if (share >= 0 && share != m_shownShare && ScrWaitStepIsDue(m_waitWindow)) {
        text = WaitMessage(message, share);
        m_shownShare = share;
    }
    const int stop = ScrWaitStep(m_waitWindow, text);
    // Asked again, so that an end that came during the step cancels without putting up the Stop
    // question.
    if (ScrEnding()) {
        cancelRequested = 1;
        return;
    }
    if (stop == 0) return;
    if (ScrMessageBoxId(MsgOkCancel | MsgStop, StopQuestionText) == MsgResultOk || ScrEnding()) {
        cancelRequested = 1;
        return;
    }
    ScrWaitResetStop(m_waitWindow);
}

ConversionRun RunConversion(ListKind kind, const ConversionRequest& request) {
    WaitWindowSink sink;
    ConversionRun run;
    run.report = std::make_unique<KeptReport>(request.outputPath);
    sink.notes = run.report->Notes();
    // A file that was there when it was chosen was agreed to be replaced;
    // one that another program makes meanwhile was not.
    ConversionRequest chosen = request;
    chosen.keepExisting = ::access(request.outputPath, F_OK) == 0 ? 0 : 1;
    run.result = CreateAndRunConverter(kind, chosen, sink);
    sink.notes = nullptr;
    // The report of a run that did not convert goes.
    if (run.result == ConversionResult::EndOfInput) run.report->End();
    else run.report.reset();
    sink.CloseWaitWindow();
    run.progress = sink.progress;
    return run;
}

ConversionRun ConvertAccounts(const char* inputPath, const char* outputPath) {
    return ConvertNames(ListKind::Accounts, inputPath, outputPath);
}

ConversionRun ConvertCustomers(const char* inputPath, const char* outputPath, std::int16_t jobCards) {
    const SmallPtr<ConversionRequest> request = MakeSmall<ConversionRequest>();
    if (request == nullptr) return Refused(ConversionResult::Failed);
    ConversionRun run = Refused(SetRequestPaths(*request, inputPath, outputPath));
    if (run.result == ConversionResult::Converted) {
        request->jobCards = jobCards;
        run = RunConversion(ListKind::Customers, *request);
    }
    return run;
}

ConversionRun ConvertVendors(const char* inputPath, const char* outputPath) {
    return ConvertNames(ListKind::Vendors, inputPath, outputPath);
}

ConversionRun ConvertEmployees(const char* inputPath, const char* outputPath) {
    return ConvertNames(ListKind::Employees, inputPath, outputPath);
}

ConversionRun ConvertOtherNames(const char* inputPath, const char* outputPath) {
    return ConvertNames(ListKind::OtherNames, inputPath, outputPath);
}

ConversionRun ConvertItems(const char* inputPath, const char* outputPath, const char* assetAccount,
                              const char* incomeAccount, const char* costAccount, std::int16_t ownAccounts) {
    ConversionRequest request;
    const ConversionResult paths = SetRequestPaths(request, inputPath, outputPath);
    if (paths != ConversionResult::Converted) return Refused(paths);
    CopyText(request.assetAccount, sizeof request.assetAccount, assetAccount);
    CopyText(request.incomeAccount, sizeof request.incomeAccount, incomeAccount);
    CopyText(request.costAccount, sizeof request.costAccount, costAccount);
    request.ownItemAccounts = ownAccounts != 0 ? 1 : 0;
    return RunConversion(ListKind::Items, request);
}
