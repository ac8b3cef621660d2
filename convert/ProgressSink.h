// Progress reports and the abstract receiver the engine reports to; the
// caller owns the sink, the driver only borrows it for one conversion.
#pragma once

#include <cstdint>

// Reports carry no data; receivers tell them apart by class name.
class ProgressStatusInfo {
public:
    virtual ~ProgressStatusInfo() = default;
    // True when className is "ProgressStatusInfo", letters in any case.
    [[nodiscard]] virtual bool IsA(const char* className) const;
};

class ConversionStatusLine : public ProgressStatusInfo {
public:
    // True only for "ConversionStatusLine", not for the base's name.
    [[nodiscard]] bool IsA(const char* className) const override;
};

// Kept current by the driver so that a sink can show how far a run is
// without the reports carrying data. Updated before every report and once
// more when the run ends.
struct ConversionProgress {
    std::int64_t inputSize = 0;     // bytes of the input, 0 when unknown
    std::int64_t inputOffset = 0;   // bytes of the input consumed so far
    std::int64_t recordsWritten = 0;
    std::int64_t linesWritten = 0;  // header lines included
    std::int16_t outputOpened = 0;  // 1 once the output file was created
    // Values longer than their columns (the import format's widths), and
    // the output line of the first of them (from 1, header lines counted).
    std::int64_t valuesCut = 0;
    std::int64_t firstCutLine = 0;
};

class ProgressSink {
public:
    std::int16_t cancelRequested = 0;
    ConversionProgress progress;

    virtual void ReportProgress(const ProgressStatusInfo& report) = 0;

protected:
    ~ProgressSink() = default;
};
