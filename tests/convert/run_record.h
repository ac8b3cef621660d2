// What the runs that must agree are compared by: every report note as
// one line, and every count and flag of the progress as one text.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "convert/ProgressSink.h"

// Turns the outcome of a conversion into plain text, so that two runs can be compared with string
// equality and a mismatch shows which field differs. NoteList gathers its lines while a run
// reports; Counts takes one snapshot of a progress and keeps nothing.
class NoteList final : public RecordNotes {
public:
    // In order of arrival and never cleared here, so comparing two lists also checks order and
    // repeats.
    std::vector<std::string> notes;
    void Note(const RecordNote& note) override {
        // The text fields are copied by their lengths, so the line stays valid after the call.
        // Enums go in as numbers.
        notes.push_back(std::to_string(note.line) + "|" + std::string(note.name, note.nameLength) + "|" +
                        std::to_string(static_cast<int>(note.reason)) + "|" +
                        std::to_string(static_cast<int>(note.change)) + "|" +
                        std::to_string(static_cast<int>(note.valueNote)) + "|" +
                        std::string(note.column, note.columnLength) + "|" + std::string(note.value, note.valueLength) +
                        "|" + std::to_string(static_cast<int>(note.key)) + "|" + std::to_string(note.firstLine));
    }
};

inline std::string Counts(const ConversionProgress& progress) {
    std::ostringstream text;
    text << "records " << progress.recordsWritten << " lines " << progress.linesWritten << " cut "
         << progress.valuesCut << " first " << progress.firstCutLine << " skipped " << progress.skipped.total
         << " list " << progress.listLine << " search " << progress.foundBySearch << " moved "
         << progress.movedByName << " header " << progress.exportHeaderRow << " opened " << progress.outputOpened
         << " changed " << progress.bytesChanged.records << ' ' << progress.bytesChanged.nulAsSpace << ' '
         << progress.bytesChanged.controlZDropped << " failure " << static_cast<int>(progress.failure.cause) << ' '
         << progress.failure.line << ' ' << progress.failure.length << ' ' << progress.failure.text << " keys "
         << progress.keys.repeated << ' ' << progress.keys.renamed << ' ' << progress.keys.uncheckedFrom << ' '
         << progress.keys.held << " reasons";
    // Zero counts are written too, so a count's position tells its reason.
    for (const std::int64_t count : progress.skipped.byReason) text << ' ' << count;
    // Only the first typeCount entries are read; what lies behind them cannot make two runs
    // differ.
    for (int i = 0; i < progress.skipped.typeCount; ++i) {
        const SkippedType& type = progress.skipped.types[i];
        // A type "ab" with others set and a count of 3 gives " ab+=3".
        text << ' ' << type.text << (type.others ? "+" : "") << '=' << type.count;
    }
    return text.str();
}

