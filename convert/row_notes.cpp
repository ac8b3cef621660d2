#include "convert/row_notes.h"

#include "convert/FieldReader.h"
#include "convert/IifInput.h"
#include "convert/KeyCheck.h"
#include "convert/OutputLine.h"
#include "convert/TextOutput.h"
#include "convert/bytes.h"

namespace {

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

}  // namespace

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
