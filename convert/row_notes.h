// The notes and counts of a row: what the run tells of a record skipped,
// cut or changed by the reader. Used by the row and section stages only.
#pragma once

#include "convert/ConversionTypes.h"
#include "convert/FieldText.h"
#include "convert/ListConverter.h"

class IifInput;
class TextOutput;

// The record's name for a note: its NAME, or the field where it stands.
FieldText NoteName(ListConverter& converter, const char* line);
// A record skipped for reason: counted, and noted with value.
void CountSkip(ListConverter& converter, const IifInput& input, const char* line, SkipReason reason, FieldText value);
// A record whose row the reader changed: counted, and told once for each
// kind of change, after the record's other notes.
void NoteByteChanges(ListConverter& converter, const IifInput& input, const char* line);
// What a written line leaves besides itself: its cut values, the
// reader's changes to its row, then its key's note.
void NoteWrittenLine(ListConverter& converter, const IifInput& input, const TextOutput& output, const char* line);
