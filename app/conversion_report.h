// What a conversion did not convert, for the program: the report of every
// skipped record and cut value kept aside while the engine runs, and the
// one note after the result that counts them and offers to save the report
// beside the output file, or says why there is none. Nothing is written
// where the user can see it unless they answer Yes.
#pragma once

#include "convert/ConversionTypes.h"
#include "convert/ProgressSink.h"

// Starts keeping the notes of the coming run into outputPath (in $TMPDIR
// when that takes it, else beside the report's path); null when that
// cannot be had, and the run goes on without while the note says why.
RecordNotes* BeginKeptReport(const char* outputPath);
// Ends keeping: every write checked, so that only a whole report is
// offered; the report of a run that did not convert goes.
void EndKeptReport(ConversionResult result);

// The result's note, for a converted run with records skipped or values
// cut: the result, the counts, and Yes/No to save the report. Returns
// false, showing nothing, when there is nothing to count.
bool ShowConvertedWithCounts(const ConversionProgress& progress, const char* outputPath);

// Where the report of outputPath is saved: beside it, its name with
// "-report" after the stem, numbered when that is taken
// (customer-report.txt, customer-report-2.txt, ...), the stem shortened
// where the name would pass the 255 bytes a name may hold. False when no
// name fits.
bool ReportPathFor(const char* outputPath, char* destination, int size);

// The counts of the note, without the question: one sentence for the
// records not converted, one for the values cut.
void FormatConversionCounts(const ConversionProgress& progress, char* destination, int size);
