/*
 * Takes an export line by line through one list's converter. ConvertNextLine reads a line into the
 * converter's buffer, finds its first field and passes both to ConvertReadRow, which another
 * driver may call with a row it has read itself. There the record is converted, its key checked or
 * logged, the line written and its changes noted, in that order. ConvertRows repeats this until a
 * result other than Converted or Skipped.
 */
#include "convert/iif_reader.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/IifInput.h"
#include "convert/KeyCheck.h"
#include "convert/OutputLine.h"
#include "convert/TextOutput.h"
#include "convert/row_notes.h"

ConversionResult ReadIifLine(ListConverter& converter, IifInput& input, char* buffer, int size) {
    const ConversionResult result = input.ReadLine(buffer, size);
    if (result == ConversionResult::Failed) NoteLongLine(converter, input);
    return result;
}

void NoteLongLine(ListConverter& converter, const IifInput& input) {
    // Other read failures leave here; NoteInputFault in engine.cpp records those.
    if (!input.LineTooLong()) return;
    FailureDetail& failure = converter.sink.progress.failure;
    failure.Set(FailureCause::LineTooLong);
    // The figures go in only while LineTooLong is the recorded cause and no line is set, so a
    // further call keeps the first ones.
    if (failure.cause == FailureCause::LineTooLong && failure.line == 0) {
        failure.line = input.LineNumber();
        failure.length = input.LongLineLength();
    }
}

namespace {

// The first field of the line buffer into tag, as NextIifField gives it.
// A short one without quotes, as every record's tag is, is found with one
// look at the buffer's first sixteen bytes: always inside the buffer, and
// nothing after the terminator is used.
ConversionResult ReadRecordTag(ListConverter& converter, const char (&line)[LineBufferSize],
                               char (&tag)[TagFieldSize]) {
    // The SSE2 path loads sixteen bytes and stores all sixteen, however short the field, so
    // neither array may be smaller.
    static_assert(LineBufferSize >= 16 && TagFieldSize >= 16);
#if defined(__SSE2__)
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
    const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(head, _mm_set1_epi8('\t')),
                                                   _mm_cmpeq_epi8(head, _mm_set1_epi8('\n'))),
                                      _mm_or_si128(_mm_cmpeq_epi8(head, _mm_setzero_si128()),
                                                   _mm_cmpeq_epi8(head, _mm_set1_epi8('"'))));
    // One bit per byte, the lowest for the first: for ACCNT and a tab the lowest set bit is 5, so
    // tag[5] becomes the terminator. With no bit set the field is too long for tag, and
    // NextIifField takes it, as it does when a quote comes first.
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
    if (mask != 0) {
        const int end = __builtin_ctz(mask);
        if (line[end] != '"') {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(tag), head);
            tag[end] = '\0';
            return ConversionResult::Converted;
        }
    }
#else
    for (int i = 0; i < TagFieldSize; ++i) {
        const char c = line[i];
        if (c == '\t' || c == '\n' || c == '\0') {
            tag[i] = '\0';
            return ConversionResult::Converted;
        }
        if (c == '"') break;
        tag[i] = c;
    }
#endif
    const char* cursor = line;
    return NextIifField(converter, tag, TagFieldSize, cursor);
}

}  // namespace

ConversionResult ReadRowTag(ListConverter& converter, const char (&line)[LineBufferSize], char (&tag)[RowTagSize]) {
    return ReadRecordTag(converter, line, tag);
}

namespace {

// The key of the line just made: to the run's check, which may rename
// it, or to the log of the piece it is converted in.
ConversionResult TakeLineKey(ListConverter& converter, const IifInput& input, const TextOutput& output,
                             WorkBuffers& buffers, const char* line) {
    // The check works on the output buffer before it is written, since a renamed key has to reach
    // the file.
    if (converter.keyCheck != nullptr) {
        return converter.keyCheck->TakeLine(buffers.output, converter.outputLength, OutputBufferSize,
                                            input.LineNumber());
    }
    KeyLog* log = converter.keyLog;
    if (log == nullptr) return ConversionResult::Converted;
    // A negative outputLength means that the converter gave none, so the terminator decides.
    const int length = converter.outputLength >= 0 ? converter.outputLength
                                                   : static_cast<int>(std::strlen(buffers.output));
    const FieldText name = log->names != nullptr ? NoteName(converter, line) : FieldText{};
    log->Add(converter.info, buffers.output, length, output.Used(), input.LineNumber(), name);
    return ConversionResult::Converted;
}

// What a written line leaves besides itself: its cut values, the
// reader's changes to its row, then its key's note.
void NoteWrittenLine(ListConverter& converter, const IifInput& input, const TextOutput& output, const char* line) {
    if (converter.valuesCut > 0) {
        ConversionProgress& progress = converter.sink.progress;
        // WriteLine has already run for this line, so the count read here takes it in.
        if (progress.valuesCut == 0) progress.firstCutLine = output.LinesWritten();
        progress.valuesCut += converter.valuesCut;
    }
    // The log holds the cuts and the other notes on values, if any.
    if (converter.cutLog != nullptr && converter.cutLog->count > 0 && converter.sink.notes != nullptr) {
        NoteCuts(converter, input, line, *converter.cutLog);
    }
    if (input.Changes().Any()) NoteByteChanges(converter, input, line);
    if (converter.keyCheck != nullptr && converter.sink.notes != nullptr && converter.keyCheck->HasNote()) {
        converter.keyCheck->NoteLast(NoteName(converter, line));
    }
}

}  // namespace

ConversionResult ConvertNextLine(ListConverter& converter, IifInput& input, TextOutput& output) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) return ConversionResult::Failed;
    ConversionResult result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
    if (result != ConversionResult::Converted) return result;
    char tag[TagFieldSize];
    result = ReadRecordTag(converter, buffers->line, tag);
    if (result != ConversionResult::Converted) return result;
    return ConvertReadRow(converter, input, buffers->line, tag, output);
}

ConversionResult ConvertReadRow(ListConverter& converter, const IifInput& input, char* line, const char* tag,
                                TextOutput& output) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) return ConversionResult::Failed;
    // Rows with another tag are skipped, and so is every row while headerChecked is not 1. They
    // are noted only when reading by name with the header checked.
    if (!converter.IsRecordTag(tag) || converter.state.headerChecked != 1) {
        if (converter.state.readByPosition == 0 && converter.state.headerChecked == 1) NoteOtherRow(converter, line, tag);
        return ConversionResult::Skipped;
    }
    // The value rules are applied by the field reader, to the rows they change.
    if (converter.state.readByPosition == 0) {
        // By name, an open group makes even rows with the list's own tag count as skipped, before
        // ConvertRecord sees them.
        if (converter.state.rows.groupOpen == 1) {
            CountSkip(converter, input, line, SkipReason::GroupMember, {});
            if (input.Changes().Any()) NoteByteChanges(converter, input, line);
            return ConversionResult::Skipped;
        }
    }

    // These fields outlive the row. Without the reset, an earlier row's cuts would be counted
    // again, or its length used for a line that sets none.
    converter.valuesCut = 0;
    converter.outputLength = -1;
    converter.skipReason = SkipReason::None;
    if (converter.cutLog != nullptr) converter.cutLog->Clear(line);
    const ConversionResult result = converter.ConvertRecord(line, buffers->output, OutputBufferSize);
    if (result == ConversionResult::Skipped) {
        CountSkip(converter, input, line, converter.skipReason, converter.skipValue);
        if (input.Changes().Any()) NoteByteChanges(converter, input, line);
        return result;
    }
    if (result != ConversionResult::Converted) return result;
    // Must come before WriteLine, as the key check may change the line; a result other than
    // Converted ends here with the line unwritten.
    const ConversionResult keyed = TakeLineKey(converter, input, output, *buffers, line);
    if (keyed != ConversionResult::Converted) return keyed;
    output.WriteLine(buffers->output, converter.outputLength);
    NoteWrittenLine(converter, input, output, line);
    return output.HasFailed() ? ConversionResult::Failed : ConversionResult::Converted;
}

ConversionResult ConvertRows(ListConverter& converter, IifInput& input, TextOutput& output) {
    ProgressSink& sink = converter.sink;
    // Runs ahead of the loop, so no report or look at cancelRequested precedes it, and its record
    // is not in counter.
    ConversionResult result = ConvertNextLine(converter, input, output);
    if (result == ConversionResult::Converted) ++sink.progress.recordsWritten;
    int counter = 0;
    while (result == ConversionResult::Converted || result == ConversionResult::Skipped) {
        // counter is 0 after the first line, so a report precedes the second. If that one
        // converts, counter becomes 1 and the next report waits for 25. Skipped lines leave
        // counter alone, so at 0 or 25 each of them brings another report.
        if (counter % ReportInterval == 0) {
            sink.progress.inputOffset = input.Position();
            sink.progress.linesWritten = output.LinesWritten();
            const ConversionStatusLine report;
            sink.ReportProgress(report);
            // Canceled is not Failed: FinishOutput in engine.cpp still closes the file with the
            // lines written so far.
            if (sink.cancelRequested != 0) return ConversionResult::Canceled;
        }
        result = ConvertNextLine(converter, input, output);
        if (result == ConversionResult::Converted) {
            ++counter;
            ++sink.progress.recordsWritten;
        }
    }
    return result;
}
