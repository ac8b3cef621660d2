/*
 * Turns each note of a run into one line of four TAB-separated fields: line number, name, what
 * happened, value. Note picks the kind of line from the codes set in the note, and the text
 * functions supply the wording of its third field. A failed write clears m_good for good, while
 * later notes are still written.
 */
#include "convert/ConversionReport.h"

ReportWriter::ReportWriter(std::FILE* file) : m_file(file) {
    m_good = std::fputs("LINE\tNAME\tWHAT\tVALUE\n", m_file) >= 0;
}

const char* SkipReasonText(SkipReason reason) {
    switch (reason) {
        case SkipReason::EmptyName: return "skipped: empty name";
        case SkipReason::Job: return "skipped: job";
        case SkipReason::AccountType: return "skipped: account type without a number";
        case SkipReason::ItemType: return "skipped: item type not converted";
        case SkipReason::GroupMember: return "skipped: group member";
        case SkipReason::AboveHeader: return "skipped: above the list's header row";
        case SkipReason::None: break;
    }
    // Reached by None and by a code without a case, so the text is never null when it goes to
    // "%s".
    return "skipped";
}

const char* ByteChangeText(ByteChange change) {
    switch (change) {
        case ByteChange::NulAsSpace: return "changed: NUL read as a space";
        case ByteChange::ControlZDropped: return "changed: Ctrl-Z dropped";
        case ByteChange::None: break;
    }
    return "changed";
}

const char* ValueNoteText(ValueNote note) {
    // Every code but DefaultAccount reads as "cut", so a new ValueNote needs its own branch here.
    return note == ValueNote::DefaultAccount ? "default account" : "cut";
}

const char* KeyNoteText(KeyNote key) {
    switch (key) {
        case KeyNote::Repeated: return "duplicate";
        case KeyNote::Renamed: return "renamed";
        case KeyNote::Unchecked: return "duplicates not checked from here on";
        case KeyNote::None: break;
    }
    return "";
}

// The order of the tests is the precedence: key, then byte change, then skip reason. A note with
// both a key and a reason gives the key line alone.
void ReportWriter::Note(const RecordNote& note) {
    int written = 0;
    if (note.key == KeyNote::Unchecked) {
        written = std::fprintf(m_file, "%lld\t%.*s\t%s\t%.*s\n", static_cast<long long>(note.line), note.nameLength,
                               note.name, KeyNoteText(note.key), note.valueLength, note.value);
    } else if (note.key != KeyNote::None) {
        written = std::fprintf(m_file, "%lld\t%.*s\t%s: %.*s, as on line %lld\t%.*s\n", static_cast<long long>(note.line),
                               note.nameLength, note.name, KeyNoteText(note.key), note.columnLength, note.column,
                               static_cast<long long>(note.firstLine), note.valueLength, note.value);
    } else if (note.change != ByteChange::None) {
        // The TAB before the line end keeps the fourth field, empty here.
        written = std::fprintf(m_file, "%lld\t%.*s\t%s\t\n", static_cast<long long>(note.line), note.nameLength,
                               note.name, ByteChangeText(note.change));
    } else if (note.reason == SkipReason::None) {
        // With no key, change or reason set, the note is about a value.
        written = std::fprintf(m_file, "%lld\t%.*s\t%s: %.*s\t%.*s\n", static_cast<long long>(note.line),
                               note.nameLength, note.name, ValueNoteText(note.valueNote), note.columnLength,
                               note.column, note.valueLength, note.value);
    } else {
        written = std::fprintf(m_file, "%lld\t%.*s\t%s\t%.*s\n", static_cast<long long>(note.line), note.nameLength,
                               note.name, SkipReasonText(note.reason), note.valueLength, note.value);
    }
    if (written < 0) m_good = false;
}
