#include "convert/iif_reader.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "convert/IifInput.h"
#include "convert/KeyCheck.h"
#include "convert/OutputLine.h"
#include "convert/TextOutput.h"
#include "convert/bytes.h"
#include "convert/kernels.h"
#include "support/stop.h"
#include "support/text.h"

namespace {

constexpr int MostFieldCharacters = FieldBufferSize - 1;
// Wide enough that a cut first field never equals a tag of up to 15.
constexpr int TagFieldSize = RowTagSize;

const char* FieldEnd(const char* cursor) {
    for (;;) {
        const char c = *cursor;
        if (c == '\t' || c == '\0' || c == '\n') return cursor;
        ++cursor;
    }
}

// Stores text without its double quotes, at most size - 1 characters, and
// terminates. Only the terminated text is ever read, so the bytes after it
// are left alone rather than cleared for every field.
void StoreField(char* destination, int size, const char* text, std::size_t count) {
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    if (std::memchr(text, '"', count) == nullptr) {
        const std::size_t kept = count < room ? count : room;
        CopyBytes(destination, text, kept);
        destination[kept] = '\0';
        return;
    }
    std::size_t kept = 0;
    const char* end = text + count;
    while (text < end && kept < room) {
        const auto* quote =
            static_cast<const char*>(std::memchr(text, '"', static_cast<std::size_t>(end - text)));
        const char* runEnd = quote != nullptr ? quote : end;
        std::size_t run = static_cast<std::size_t>(runEnd - text);
        if (run > room - kept) run = room - kept;
        CopyBytes(destination + kept, text, run);
        kept += run;
        text = runEnd + (quote != nullptr ? 1 : 0);
    }
    destination[kept] = '\0';
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// True when the second white-space separated word begins with 5.
bool SecondWordBeginsWithFive(const char* text) {
    while (IsWhiteSpace(*text)) ++text;
    while (*text != '\0' && !IsWhiteSpace(*text)) ++text;
    while (IsWhiteSpace(*text)) ++text;
    return *text == '5';
}

}  // namespace

ConversionResult ReadIifLine(ListConverter& converter, IifInput& input, char* buffer, int size) {
    const ConversionResult result = input.ReadLine(buffer, size);
    if (result == ConversionResult::Failed) NoteLongLine(converter, input);
    return result;
}

void NoteLongLine(ListConverter& converter, const IifInput& input) {
    if (!input.LineTooLong()) return;
    FailureDetail& failure = converter.sink.progress.failure;
    failure.Set(FailureCause::LineTooLong);
    if (failure.cause == FailureCause::LineTooLong && failure.line == 0) {
        failure.line = input.LineNumber();
        failure.length = input.LongLineLength();
    }
}

ConversionResult NextIifField(ListConverter& converter, char* destination, int size,
                              const char*& cursor) {
    if (converter.Buffers() == nullptr) return ConversionResult::Failed;
    const char* start = cursor;
    const char* end = FieldEnd(start);
    // Past the end of the line the cursor stays on the terminator, so every
    // further field of a short row is empty.
    cursor = *end == '\0' ? end : end + 1;
    if (destination == nullptr || size <= 0) return ConversionResult::Converted;
    std::size_t count = static_cast<std::size_t>(end - start);
    if (count > MostFieldCharacters) count = MostFieldCharacters;
    StoreField(destination, size, start, count);
    return ConversionResult::Converted;
}

ConversionResult LastNameComponent(ListConverter& /*converter*/, const char* name,
                                   char* destination, int size) {
    if (name == nullptr || name[0] == '\0') return ConversionResult::Skipped;
    const char* colon = std::strrchr(name, ':');
    CopyText(destination, size, colon != nullptr ? colon + 1 : "");
    return ConversionResult::Converted;
}

ConversionResult CheckExportHeader(ListConverter& converter, IifInput& input) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) return ConversionResult::Failed;
    ConversionResult result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
    if (result != ConversionResult::Converted) return result;
    result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
    if (result != ConversionResult::Converted) return result;

    const char* cursor = buffers->line;
    char tag[TagFieldSize];
    result = NextIifField(converter, tag, TagFieldSize, cursor);
    if (result != ConversionResult::Converted) return result;
    if (std::strcmp(tag, "HDR") != 0) return ConversionResult::NotExportFile;
    converter.exportHeaderRow = 1;

    char product[TagFieldSize];
    result = NextIifField(converter, product, TagFieldSize, cursor);
    if (result != ConversionResult::Converted) return result;
    if (std::strncmp(product, "QuickBooks", 10) != 0) return ConversionResult::NotExportFile;
    converter.isPro = std::strncmp(product, "QuickBooks Pro", 14) == 0 ? 1 : 0;

    result = NextIifField(converter, buffers->field, FieldBufferSize, cursor);
    converter.isVersion5 = SecondWordBeginsWithFive(buffers->field) ? 1 : 0;
    converter.headerChecked = 1;
    return result;
}

ConversionResult FindListSectionRow(ListConverter& converter, IifInput& input, const char* tag,
                                    int extraRows) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) return ConversionResult::Failed;
    if (converter.isVersion5 == 1) {
        for (int row = 0; row < extraRows; ++row) {
            const ConversionResult result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
            if (result != ConversionResult::Converted) return result;
        }
    }
    ConversionResult result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
    if (result != ConversionResult::Converted) return result;
    const char* cursor = buffers->line;
    char first[TagFieldSize];
    result = NextIifField(converter, first, TagFieldSize, cursor);
    if (result != ConversionResult::Converted) return result;
    // The old rules take any tag that begins with the list's (!CUSTNAMEDICT
    // for !CUST); read by names, only the list's own tag counts, and the
    // search finds the list elsewhere.
    const bool found = converter.readByPosition != 0 ? std::strncmp(first, tag, std::strlen(tag)) == 0
                                                     : std::strcmp(first, tag) == 0;
    return found ? ConversionResult::Converted : ConversionResult::ListMissing;
}

namespace {

// The first field of the line buffer into tag, as NextIifField gives it.
// A short one without quotes, as every record's tag is, is found with one
// look at the buffer's first sixteen bytes: always inside the buffer, and
// nothing after the terminator is used.
ConversionResult ReadRecordTag(ListConverter& converter, const char (&line)[LineBufferSize],
                               char (&tag)[TagFieldSize]) {
    static_assert(LineBufferSize >= 16 && TagFieldSize >= 16);
#if defined(__SSE2__)
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
    const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(head, _mm_set1_epi8('\t')),
                                                   _mm_cmpeq_epi8(head, _mm_set1_epi8('\n'))),
                                      _mm_or_si128(_mm_cmpeq_epi8(head, _mm_setzero_si128()),
                                                   _mm_cmpeq_epi8(head, _mm_set1_epi8('"'))));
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


// Where a field that begins with a quote at open ends: at its closing
// quote (doubled quotes inside are part of the value) when a TAB or the
// end of the row follows it, else null: a lone quote.
const char* ClosingQuote(const char* open) {
    for (const char* at = open + 1;;) {
        const char* quote = std::strchr(at, '"');
        if (quote == nullptr) return nullptr;
        if (quote[1] == '\t' || quote[1] == '\0' || quote[1] == '\n') return quote;
        if (quote[1] != '"') return nullptr;
        at = quote + 2;
    }
}

// The name of output column (from 0) in a column header line.
FieldText ColumnName(const char* header, int column) {
    for (; column > 0 && *header != '\0'; ++header) {
        if (*header == '\t') --column;
    }
    const char* end = header;
    while (*end != '\0' && *end != '\t' && *end != '\n') ++end;
    return {header, static_cast<int>(end - header), 0};
}

// A value of a note is a whole field at most.
constexpr int NoteValueSize = FieldBufferSize;

// The record's name for a note: its NAME, or the field where it stands.
FieldText NoteName(ListConverter& converter, const char* line) {
    FieldReader fields(converter, line);
    return fields.Text(2, FieldBufferSize - 1);
}

void CountSkip(ListConverter& converter, const IifInput& input, const char* line, SkipReason reason, FieldText value) {
    converter.sink.progress.skipped.Add(reason, value.text, value.length);
    RecordNotes* notes = converter.sink.notes;
    if (notes == nullptr) return;
    // The value lives in the work buffers, which the name is read through.
    char kept[NoteValueSize];
    const int length = value.length < NoteValueSize ? value.length : NoteValueSize;
    CopyBytes(kept, value.text, static_cast<std::size_t>(length));
    const FieldText name = NoteName(converter, line);
    RecordNote note;
    note.line = input.LineNumber();
    note.name = name.text;
    note.nameLength = name.length;
    note.reason = reason;
    note.value = kept;
    note.valueLength = length;
    notes->Note(note);
}

// A record whose row the reader changed: counted, and told once for each
// kind of change, after the record's other notes.
void NoteByteChanges(ListConverter& converter, const IifInput& input, const char* line) {
    const LineChanges changes = input.Changes();
    BytesChanged& counts = converter.sink.progress.bytesChanged;
    ++counts.records;
    counts.nulAsSpace += changes.nulRead ? 1 : 0;
    counts.controlZDropped += changes.controlZDropped ? 1 : 0;
    RecordNotes* notes = converter.sink.notes;
    if (notes == nullptr) return;
    const FieldText name = NoteName(converter, line);
    RecordNote note;
    note.line = input.LineNumber();
    note.name = name.text;
    note.nameLength = name.length;
    if (changes.nulRead) {
        note.change = ByteChange::NulAsSpace;
        notes->Note(note);
    }
    if (changes.controlZDropped) {
        note.change = ByteChange::ControlZDropped;
        notes->Note(note);
    }
}

void NoteCuts(ListConverter& converter, const IifInput& input, const char* line, const CutLog& log) {
    const FieldText name = NoteName(converter, line);
    for (int i = 0; i < log.count; ++i) {
        const FieldText column = ColumnName(converter.info.columnHeader, log.columns[i]);
        RecordNote note;
        note.line = input.LineNumber();
        note.name = name.text;
        note.nameLength = name.length;
        note.valueNote = log.kinds[i];
        note.column = column.text;
        note.columnLength = column.length;
        note.value = log.text + log.starts[i];
        note.valueLength = log.starts[i + 1] - log.starts[i];
        converter.sink.notes->Note(note);
    }
}

// A row of the list that holds no record: a header row of the list maps
// the columns anew; the end row of an item group, or any header row,
// closes the group.
void NoteOtherRow(ListConverter& converter, char* line, const char* tag) {
    if (tag[0] == '!') {
        converter.groupOpen = 0;
        if (std::strcmp(tag, converter.info.headerTag) == 0) UseHeaderRow(converter, line);
        if (std::strcmp(tag, "!ENDGRP") == 0) converter.groupEndsDeclared = 1;
    } else if (std::strcmp(tag, "ENDGRP") == 0 || std::strcmp(tag, "ENDTAX") == 0) {
        converter.groupOpen = 0;
    }
}

// The key of the line just made: to the run's check, which may rename
// it, or to the log of the piece it is converted in.
ConversionResult TakeLineKey(ListConverter& converter, const IifInput& input, const TextOutput& output,
                             WorkBuffers& buffers, const char* line) {
    if (converter.keyCheck != nullptr) {
        return converter.keyCheck->TakeLine(buffers.output, converter.outputLength, OutputBufferSize,
                                            input.LineNumber());
    }
    KeyLog* log = converter.keyLog;
    if (log == nullptr) return ConversionResult::Converted;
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

void ApplyValueRules(char* line) {
    // Quoted fields keep their length: their TABs become spaces in place.
    for (char* quote = std::strchr(line, '"'); quote != nullptr; quote = std::strchr(quote + 1, '"')) {
        if (quote != line && quote[-1] != '\t') continue;
        char* closing = const_cast<char*>(ClosingQuote(quote));
        if (closing == nullptr) continue;
        for (char* tab = quote; (tab = static_cast<char*>(std::memchr(tab, '\t', static_cast<std::size_t>(closing - tab)))) != nullptr;) {
            *tab = ' ';
        }
        quote = closing;
    }
    // Each \n, two characters, becomes one space: the rest moves up.
    char* read = std::strchr(line, '\\');
    if (read == nullptr) return;
    char* write = read;
    while (*read != '\0') {
        if (read[0] == '\\' && read[1] == 'n') {
            *write++ = ' ';
            read += 2;
        } else {
            *write++ = *read++;
        }
    }
    *write = '\0';
}

void UseHeaderRow(ListConverter& converter, char* line) {
    ApplyValueRules(line);
    converter.MapHeaderRow(line);
    if (converter.columns.moved) converter.sink.progress.movedByName = 1;
}

ConversionResult SearchListSection(ListConverter& converter, IifInput& input) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) return ConversionResult::Failed;
    for (;;) {
        // No report comes while the search reads: a signal is looked for here.
        if (StopRequested()) return ConversionResult::Canceled;
        ConversionResult result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
        if (result != ConversionResult::Converted) return result;
        char tag[TagFieldSize];
        result = ReadRecordTag(converter, buffers->line, tag);
        if (result != ConversionResult::Converted) return result;
        if (SearchReadRow(converter, input, buffers->line, tag) == ConversionResult::Converted) return result;
    }
}

ConversionResult SearchReadRow(ListConverter& converter, const IifInput& input, char* line, const char* tag) {
    if (tag[0] == '!' && FindListKindByHeaderTag(tag) != nullptr) converter.sink.progress.listHeaderSeen = 1;
    if (std::strcmp(tag, converter.info.headerTag) == 0) {
        converter.sink.progress.listLine = input.LineNumber();
        UseHeaderRow(converter, line);
        return ConversionResult::Converted;
    }
    if (converter.IsRecordTag(tag)) {
        CountSkip(converter, input, line, SkipReason::AboveHeader, {});
        if (input.Changes().Any()) NoteByteChanges(converter, input, line);
    }
    return ConversionResult::Skipped;
}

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
    if (!converter.IsRecordTag(tag) || converter.headerChecked != 1) {
        if (converter.readByPosition == 0 && converter.headerChecked == 1) NoteOtherRow(converter, line, tag);
        return ConversionResult::Skipped;
    }
    // The value rules are applied by the field reader, to the rows they change.
    if (converter.readByPosition == 0) {
        if (converter.groupOpen == 1) {
            CountSkip(converter, input, line, SkipReason::GroupMember, {});
            if (input.Changes().Any()) NoteByteChanges(converter, input, line);
            return ConversionResult::Skipped;
        }
    }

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
    const ConversionResult keyed = TakeLineKey(converter, input, output, *buffers, line);
    if (keyed != ConversionResult::Converted) return keyed;
    output.WriteLine(buffers->output, converter.outputLength);
    NoteWrittenLine(converter, input, output, line);
    return output.HasFailed() ? ConversionResult::Failed : ConversionResult::Converted;
}

ConversionResult ConvertRows(ListConverter& converter, IifInput& input, TextOutput& output) {
    ProgressSink& sink = converter.sink;
    ConversionResult result = ConvertNextLine(converter, input, output);
    if (result == ConversionResult::Converted) ++sink.progress.recordsWritten;
    int counter = 0;
    while (result == ConversionResult::Converted || result == ConversionResult::Skipped) {
        if (counter % ReportInterval == 0) {
            sink.progress.inputOffset = input.Position();
            sink.progress.linesWritten = output.LinesWritten();
            const ConversionStatusLine report;
            sink.ReportProgress(report);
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

namespace {

constexpr int IndexBlockSize = 64;

// The row indexer in two builds: SSE2, which every x86-64 has, and AVX2
// with the bit instructions (POPCNT, BMI), as ChosenKernels says. Both
// inline one body, so they give the same index.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LISTXFR_WIDE_INDEX 1
#define LISTXFR_WIDE_TARGET __attribute__((target("avx2,popcnt,bmi,bmi2")))
#endif

struct NarrowBlocks {
    [[gnu::always_inline]] static inline BlockMasks Mask(const char* bytes) {
        BlockMasks masks;
#if defined(__SSE2__)
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i lineFeed = _mm_set1_epi8('\n');
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        for (int part = 0; part < IndexBlockSize / 16; ++part) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(block, tab), _mm_cmpeq_epi8(block, lineFeed));
            const auto separators = static_cast<std::uint32_t>(_mm_movemask_epi8(ends));
            const auto quotes = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote)));
            const auto backslashes = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, backslash)));
            masks.separators |= static_cast<std::uint64_t>(separators) << (16 * part);
            masks.quotes |= static_cast<std::uint64_t>(quotes) << (16 * part);
            masks.backslashes |= static_cast<std::uint64_t>(backslashes) << (16 * part);
        }
#else
        for (int i = 0; i < IndexBlockSize; ++i) {
            if (bytes[i] == '\t' || bytes[i] == '\n') masks.separators |= std::uint64_t{1} << i;
            if (bytes[i] == '"') masks.quotes |= std::uint64_t{1} << i;
            if (bytes[i] == '\\') masks.backslashes |= std::uint64_t{1} << i;
        }
#endif
        return masks;
    }
    // Without POPCNT the builtin is a library call; this is a few shifts.
    [[gnu::always_inline]] static inline int Count(std::uint64_t bits) {
        bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
        bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
    }
};

#if defined(LISTXFR_WIDE_INDEX)
struct WideBlocks {
    LISTXFR_WIDE_TARGET static inline BlockMasks Mask(const char* bytes) {
        BlockMasks masks;
        const __m256i tab = _mm256_set1_epi8('\t');
        const __m256i lineFeed = _mm256_set1_epi8('\n');
        const __m256i quote = _mm256_set1_epi8('"');
        const __m256i backslash = _mm256_set1_epi8('\\');
        for (int part = 0; part < IndexBlockSize / 32; ++part) {
            const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
            const __m256i ends = _mm256_or_si256(_mm256_cmpeq_epi8(block, tab), _mm256_cmpeq_epi8(block, lineFeed));
            const auto separators = static_cast<std::uint32_t>(_mm256_movemask_epi8(ends));
            const auto quotes = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, quote)));
            const auto backslashes =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, backslash)));
            masks.separators |= static_cast<std::uint64_t>(separators) << (32 * part);
            masks.quotes |= static_cast<std::uint64_t>(quotes) << (32 * part);
            masks.backslashes |= static_cast<std::uint64_t>(backslashes) << (32 * part);
        }
        return masks;
    }
    LISTXFR_WIDE_TARGET static inline int Count(std::uint64_t bits) {
        return __builtin_popcountll(bits);
    }
};
#endif

// Indexes the whole row, which the converters read nearly to its end:
// field starts and quote marks into starts, each block's quote bits into
// quoteWords; returns the count of starts. The last block is copied first
// so that nothing past the terminator is read. A block's starts are
// written four at a time without a test for each: the index has room
// past its last entry, and entries past the block's count are overwritten
// by the next block or never read.
// Writes the starts of the four lowest separators, and returns the rest.
// The top bit keeps the count of zeros defined once the bits are used up.
inline std::uint64_t WriteFourStarts(std::uint16_t* entry, int base, std::uint64_t separators) {
    const std::uint64_t top = std::uint64_t{1} << 63;
    const std::uint64_t second = separators & (separators - 1);
    const std::uint64_t third = second & (second - 1);
    const std::uint64_t fourth = third & (third - 1);
    entry[0] = static_cast<std::uint16_t>(base + __builtin_ctzll(separators | top));
    entry[1] = static_cast<std::uint16_t>(base + __builtin_ctzll(second | top));
    entry[2] = static_cast<std::uint16_t>(base + __builtin_ctzll(third | top));
    entry[3] = static_cast<std::uint16_t>(base + __builtin_ctzll(fourth | top));
    return fourth & (fourth - 1);
}

template <typename Blocks>
inline void IndexRow(const char* line, int length, std::uint16_t* starts, std::uint64_t* quoteWords,
                     RowIndexState& state, int needed) {
    int count = state.count;
    std::uint64_t fieldStartCarry = state.fieldStartCarry;
    std::uint64_t backslashes = 0;
    RowMarks& marks = state.marks;
    int offset = state.offset;
    for (; offset < length && count <= needed; offset += IndexBlockSize) {
        const char* bytes = line + offset;
        char tail[IndexBlockSize];
        if (length - offset < IndexBlockSize) {
            std::memset(tail, 0, sizeof tail);
            CopyBytes(tail, bytes, static_cast<std::size_t>(length - offset));
            bytes = tail;
        }
        const BlockMasks masks = Blocks::Mask(bytes);
        quoteWords[offset / IndexBlockSize] = masks.quotes;
        backslashes |= masks.backslashes;
        for (std::uint64_t opening = masks.quotes & (masks.separators << 1 | fieldStartCarry); opening != 0;
             opening &= opening - 1) {
            // Passed over: a field whose one other quote stands right before
            // its separator in the same block, which the rules leave alone.
            const std::uint64_t later = ~((opening & (~opening + 1)) << 1) + 1;
            const std::uint64_t separator = masks.separators & later & (~(masks.separators & later) + 1);
            if (separator != 0 && (masks.quotes & later & (separator - 1)) == separator >> 1) continue;
            if (marks.openingCount < RowMarks::MostOpenings) {
                marks.openings[marks.openingCount] = static_cast<std::uint16_t>(offset + __builtin_ctzll(opening));
            }
            ++marks.openingCount;
        }
        fieldStartCarry = masks.separators >> 63;
        const int first = count;
        const int found = Blocks::Count(masks.separators);
        std::uint64_t separators = masks.separators;
        // Most blocks hold at most eight: two fours without a test.
        std::uint16_t* entry = starts + first;
        separators = WriteFourStarts(entry, offset + 1, separators);
        separators = WriteFourStarts(entry + 4, offset + 1, separators);
        for (int done = 8; done < found; done += 4) separators = WriteFourStarts(entry + done, offset + 1, separators);
        count = first + found;
        // A quote marks the field it stands in: the last one started before it.
        for (std::uint64_t quotes = masks.quotes; quotes != 0; quotes &= quotes - 1) {
            const std::uint64_t before = masks.separators & ((quotes & (~quotes + 1)) - 1);
            starts[first + Blocks::Count(before) - 1] |= QuotedField;
        }
    }
    if (offset >= length && !state.complete) {
        starts[count++] = static_cast<std::uint16_t>(length + 1);
        state.complete = true;
    }
    state.offset = offset;
    state.count = count;
    state.fieldStartCarry = fieldStartCarry;
    marks.backslash = marks.backslash || backslashes != 0;
}

using RowIndexer = void (*)(const char*, int, std::uint16_t*, std::uint64_t*, RowIndexState&, int);

// Flattened, so that each build inlines the block steps of its own kind.
__attribute__((flatten)) void IndexRowNarrow(const char* line, int length, std::uint16_t* starts,
                                             std::uint64_t* quoteWords, RowIndexState& state, int needed) {
    IndexRow<NarrowBlocks>(line, length, starts, quoteWords, state, needed);
}

#if defined(LISTXFR_WIDE_INDEX)
LISTXFR_WIDE_TARGET __attribute__((flatten)) void IndexRowWide(const char* line, int length,
                                                               std::uint16_t* starts, std::uint64_t* quoteWords,
                                                               RowIndexState& state, int needed) {
    IndexRow<WideBlocks>(line, length, starts, quoteWords, state, needed);
}
#endif

RowIndexer ChooseRowIndexer() {
#if defined(LISTXFR_WIDE_INDEX)
    if (ChosenKernels() == KernelWidth::Wide) return IndexRowWide;
#endif
    return IndexRowNarrow;
}

const RowIndexer IndexRowBlocks = ChooseRowIndexer();

}  // namespace

FieldReader::FieldReader(ListConverter& converter, const char* line)
    : m_converter(converter),
      m_map(converter.ColumnFields()),
      m_line(line),
      m_length(static_cast<int>(std::strlen(line))),
      m_cursor(line) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) {
        m_status = ConversionResult::Failed;
        return;
    }
    m_unquoted = buffers->unquoted;
    // Lines from the reader always fit; a longer one is read field by field,
    // under the value rules at once.
    if (m_length < LineBufferSize) {
        m_index = &buffers->index;
    } else if (converter.readByPosition == 0) {
        ApplyValueRules(const_cast<char*>(m_line));
        m_length = static_cast<int>(std::strlen(m_line));
    }
    if (m_index != nullptr) m_index->starts[0] = 0;
}

// The row is indexed block by block, only as far as the fields asked for:
// a record skipped by its name or type needs its first block alone. The
// value rules change a row only from where the index shows they apply, so
// the fields before that are read as they stand; once a block shows them,
// they are applied to the whole row, and it is indexed anew.
void FieldReader::IndexThrough(int position) {
    if (m_state.complete) return;
    // The first look goes as far as its field, the next one to the end:
    // one call for a skipped record, two for a converted one.
    IndexRowBlocks(m_line, m_length, m_index->starts, m_index->quotes, m_state,
                   m_state.offset == 0 ? position : LineBufferSize);
    m_starts = m_state.count;
    if (m_rulesApplied || m_converter.readByPosition != 0) return;
    // Most rows: no backslash and no new quoted field to look at.
    if (!m_state.marks.backslash && m_state.marks.openingCount == m_checkedOpenings) return;
    if (!RowNeedsValueRules(m_state.marks)) {
        m_checkedOpenings = m_state.marks.openingCount;
        return;
    }
    m_rulesApplied = true;
    // The row is the converter's own line buffer.
    ApplyValueRules(const_cast<char*>(m_line));
    m_length = static_cast<int>(std::strlen(m_line));
    m_state = RowIndexState{};
    IndexRowBlocks(m_line, m_length, m_index->starts, m_index->quotes, m_state, LineBufferSize);
    m_starts = m_state.count;
}

// A backslash may begin a \n; a field that begins with a quote changes
// when its closing quote stands past a TAB.
bool FieldReader::RowNeedsValueRules(const RowMarks& marks) const {
    if (marks.backslash || marks.openingCount > RowMarks::MostOpenings) return true;
    for (int i = m_checkedOpenings; i < marks.openingCount; ++i) {
        const char* open = m_line + marks.openings[i];
        const char* closing = ClosingQuote(open);
        if (closing != nullptr && std::memchr(open, '\t', static_cast<std::size_t>(closing - open)) != nullptr) {
            return true;
        }
    }
    return false;
}

// The first quote at from or after, or stop when there is none before it.
int FieldReader::NextQuote(int from, int stop) const {
    const std::uint64_t* quotes = m_index->quotes;
    int word = from / IndexBlockSize;
    std::uint64_t bits = quotes[word] & (~std::uint64_t{0} << (from % IndexBlockSize));
    while (bits == 0) {
        ++word;
        if (word * IndexBlockSize >= stop) return stop;
        bits = quotes[word];
    }
    const int quote = word * IndexBlockSize + __builtin_ctzll(bits);
    return quote < stop ? quote : stop;
}

// A value in enclosing quotes only is read in place; any other quoted field
// is copied without its quotes. Fields never overlap, so their unquoted
// texts fit side by side.
FieldText FieldReader::Unquoted(int from, int count, int width) {
    const int stop = from + count;
    if (count >= 2 && m_line[from] == '"' && m_line[stop - 1] == '"' && NextQuote(from + 1, stop) == stop - 1) {
        return {m_line + from + 1, count - 2 < width ? count - 2 : width, count - 2 > width};
    }
    char* destination = m_unquoted + m_unquotedUsed;
    const int room = UnquotedBufferSize - m_unquotedUsed;
    const int most = width < room ? width : room;
    int kept = 0;
    int at = from;
    while (at < stop && kept < most) {
        const int quote = NextQuote(at, stop);
        const int run = quote - at < most - kept ? quote - at : most - kept;
        CopyBytes(destination + kept, m_line + at, static_cast<std::size_t>(run));
        kept += run;
        at = run < quote - at ? at + run : quote + 1;
    }
    m_unquotedUsed += kept;
    // Cut when anything but quotes is left.
    bool cut = false;
    while (at < stop && !cut) {
        const int quote = NextQuote(at, stop);
        cut = quote > at;
        at = quote + 1;
    }
    return {destination, kept, cut};
}

// Without work buffers nothing is read; a line too long to index is read
// field by field.
FieldText FieldReader::UnindexedText(int position, int width) {
    if (m_index != nullptr || m_status != ConversionResult::Converted || width <= 0) return {};
    for (; m_nextField < position && m_status == ConversionResult::Converted; ++m_nextField) {
        m_status = NextIifField(m_converter, nullptr, 0, m_cursor);
    }
    ++m_nextField;
    const int room = UnquotedBufferSize - m_unquotedUsed;
    if (m_status != ConversionResult::Converted || room <= 1) return {};
    char* destination = m_unquoted + m_unquotedUsed;
    const char* start = m_cursor;
    m_status = NextIifField(m_converter, destination, width + 1 < room ? width + 1 : room, m_cursor);
    const int length = static_cast<int>(std::strlen(destination));
    m_unquotedUsed += length + 1;
    // Cut when the field held more than was kept, quotes aside.
    int held = 0;
    for (const char* c = start, *end = FieldEnd(start); c < end && held <= length; ++c) held += *c != '"' ? 1 : 0;
    return {destination, length, held > length};
}

bool FieldReader::Take(int position, char* destination, int size) {
    const FieldText field = Text(position, size - 1);
    CopyBytes(destination, field.text, static_cast<std::size_t>(field.length));
    destination[field.length] = '\0';
    return field.cut;
}

// Bounded appends into a 64-byte joined line.
namespace {

int AppendJoined(char* destination, int length, const char* text, int count, bool& cut) {
    const int room = JoinedLineSize - 1 - length;
    if (count > room) {
        cut = true;
        count = room;
    }
    if (count > 0) CopyBytes(destination + length, text, static_cast<std::size_t>(count));
    return length + (count > 0 ? count : 0);
}

}  // namespace

FieldText JoinWhenPresent(char* destination, FieldText fourth, FieldText fifth) {
    // Nothing to join and nothing cut: the fourth line as it stands.
    if (fifth.IsEmpty() && fifth.cut == 0 && fourth.cut == 0 && fourth.length <= JoinedLineSize - 1) return fourth;
    bool cut = fourth.cut || fifth.cut;
    int length = AppendJoined(destination, 0, fourth.text, fourth.length, cut);
    if (!fifth.IsEmpty()) {
        length = AppendJoined(destination, length, " ", 1, cut);
        length = AppendJoined(destination, length, fifth.text, fifth.length, cut);
    }
    destination[length] = '\0';
    return {destination, length, cut};
}

FieldText JoinAlways(char* destination, FieldText fourth, FieldText fifth) {
    bool cut = fourth.cut || fifth.cut;
    int length = AppendJoined(destination, 0, fourth.text, fourth.length, cut);
    length = AppendJoined(destination, length, " ", 1, cut);
    length = AppendJoined(destination, length, fifth.text, fifth.length, cut);
    destination[length] = '\0';
    return {destination, length, cut};
}

FieldText LastNamePart(FieldText name) {
    const void* colon = memrchr(name.text, ':', static_cast<std::size_t>(name.length));
    if (colon == nullptr) return {};
    const char* after = static_cast<const char*>(colon) + 1;
    return {after, static_cast<int>(name.text + name.length - after), name.cut};
}
