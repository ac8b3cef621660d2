// The export that one or more runs read, opened once as a descriptor that
// can be read from its first byte again: a regular file where it lies;
// anything that can be read only once (a pipe, a FIFO, a terminal,
// standard input, a file of no size such as those of /proc) copied once
// through a fixed buffer into an unnamed temporary file. Owned by whoever
// starts the runs: the engine for one request, the command line for all
// the lists of one file.
#pragma once

#include <cstdint>

#include "convert/ConversionTypes.h"
#include "convert/IifInput.h"
#include "convert/ProgressSink.h"

class ExportFile {
public:
    ExportFile() = default;
    ~ExportFile() { Close(); }
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Converted once the export can be read; OpenFailed when it cannot be
    // opened (or is a folder); Failed for a read error while copying, or a
    // copy with no room; Canceled when a stop is asked for while a FIFO
    // waits for its writer or the copy goes on. The result and its cause
    // stay, for every run over the export.
    [[nodiscard]] ConversionResult Open(const char* path);
    // The same for standard input, which stays open.
    [[nodiscard]] ConversionResult OpenStandardInput();
    void Close();

    ConversionResult OpenResult() const { return m_result; }
    const FailureDetail& OpenFailure() const { return m_failure; }
    // Only while OpenResult is Converted: read with pread or after a seek.
    int Descriptor() const { return m_descriptor; }
    // The size and time of what is read (the copy's, for a copy) and the
    // identity of what was opened, so that OUTPUT is never INPUT.
    const FileFacts& Facts() const { return m_facts; }

private:
    [[nodiscard]] ConversionResult Take(int descriptor);
    [[nodiscard]] ConversionResult Copy(int source, const FileIdentity& identity);
    [[nodiscard]] ConversionResult Fail(ConversionResult result, FailureCause cause, int error);

    int m_descriptor = -1;
    FileFacts m_facts;
    ConversionResult m_result = ConversionResult::OpenFailed;
    FailureDetail m_failure;
};
