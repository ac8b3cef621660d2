// The report of what a run did not convert: every skipped record, every
// cut value and every change the reader made to a record, one
// TAB-separated line each, after a line naming the columns.
// The command-line converter writes it to the file asked for; the program
// keeps it aside and saves it only when the user says so.
#pragma once

#include <cstdio>

#include "convert/ProgressSink.h"

class ReportWriter final : public RecordNotes {
public:
    // Writes to file, which stays the caller's; the column line first.
    explicit ReportWriter(std::FILE* file);
    void Note(const RecordNote& note) override;
    // True while every write succeeded.
    bool Good() const { return m_good; }

private:
    std::FILE* m_file;
    bool m_good = true;
};

// What happened to a skipped record, as the report says it ("skipped: job").
const char* SkipReasonText(SkipReason reason);
// What a note on a value says ("cut", "default account"), before its column.
const char* ValueNoteText(ValueNote note);
// What the key check told, as the report says it before the column
// ("duplicate", "renamed").
const char* KeyNoteText(KeyNote key);
// What the reader changed, as the report says it ("changed: Ctrl-Z dropped").
const char* ByteChangeText(ByteChange change);
