// What a conversion did not convert, for the program: the report of every
// skipped record and cut value kept aside while the engine runs, and the
// one note after the result that counts them and offers to save the report
// beside the output file, or says why there is none. Nothing is written
// where the user can see it unless they answer Yes.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "convert/ConversionReport.h"
#include "convert/ConversionTypes.h"
#include "convert/ProgressSink.h"
#include "support/NewFile.h"

class PressServices;

// The report of one run, kept as an unnamed file while the engine writes
// it: in $TMPDIR when that takes it, else beside the path it is saved
// under, so that saving only names it. Owned by the run's ConversionRun
// until its note is done; a report that is not saved goes with it.
class KeptReport final {
public:
    // Starts keeping for outputPath; Notes() is null when that cannot be
    // had, and the note says why.
    explicit KeptReport(const char* outputPath);
    KeptReport(const KeptReport&) = delete;
    KeptReport& operator=(const KeptReport&) = delete;

    // What the engine writes the report to; null when none is kept.
    RecordNotes* Notes() { return m_writer.has_value() ? &*m_writer : nullptr; }
    // Ends the writing, every write checked, so that only a whole report
    // is offered; one cut short (a full disk) is discarded.
    void End();
    bool Whole() const { return m_whole; }
    // Why there is no whole report (an errno value); 0 while there is.
    int Error() const { return m_error; }
    // Where it is kept, for the note that says why there is none.
    const std::string& Folder() const { return m_folder; }
    const std::string& Path() const { return m_path; }
    // Puts the whole report under Path(), never over a file. 1, or 0 with
    // errno set.
    [[nodiscard]] int Save();

private:
    struct StreamCloser {
        void operator()(std::FILE* stream) const { static_cast<void>(std::fclose(stream)); }
    };

    [[nodiscard]] bool CreateKeptFile();
    [[nodiscard]] int CopyToPath();

    // Released from the writer up: the stream writes over a duplicate of
    // the file's descriptor.
    NewFile m_file;
    std::unique_ptr<std::FILE, StreamCloser> m_stream;
    std::optional<ReportWriter> m_writer;
    std::string m_path;    // where Yes saves it
    std::string m_folder;  // where it is kept
    bool m_inPlace = false;
    int m_error = 0;
    bool m_whole = false;
};

// The result's note, for a converted run with records skipped or values
// cut: the result, the counts, and Yes/No to save the report, which goes
// once the note is done. Returns false, showing nothing, when there is
// nothing to count.
// The notes reach the user through services.
[[nodiscard]] bool ShowConvertedWithCounts(const ConversionProgress& progress, std::unique_ptr<KeptReport> report,
                             PressServices& services);

// Where the report of outputPath is saved: beside it, its name with
// "-report" after the stem, numbered when that is taken
// (customer-report.txt, customer-report-2.txt, ...), the stem shortened
// where the name would pass the 255 bytes a name may hold. False when no
// name fits.
bool ReportPathFor(const char* outputPath, char* destination, int size);

// The counts of the note, without the question: one sentence for the
// records not converted, one for the values cut.
void FormatConversionCounts(const ConversionProgress& progress, char* destination, int size);
