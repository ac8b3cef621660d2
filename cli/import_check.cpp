/*
 * Judges the text of one import file held in memory. CheckImportFile drops a byte order mark, has
 * RecordReader cut the text into records of TAB-separated values, and lets KindOfHeader find the
 * list whose column names match the first record; without a match it returns with no findings.
 * Otherwise a FileChecker takes the header and then the records in file order, because repeats are
 * reported against the first line that held the same key or number. It also gathers account
 * numbers and uses for the caller to compare across files. Values are views into the caller's
 * bytes, which must outlive them.
 */
#include "cli/import_check.h"

#include <cstdio>
#include <unordered_map>

#include "convert/ImportColumns.h"
#include "convert/ListKinds.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// None is a record that stops at the end of the text without any line end.
enum class LineEnd : std::int8_t { CrLf, Lf, Cr, None };

struct Value {
    std::string_view raw;  // inside the quotes of a quoted value
    std::int64_t line = 0;
    // Counts the pairs "" in raw, each of which means one quote: raw a""b is 4 bytes with 1 pair,
    // so Length gives 3.
    int doubledQuotes = 0;
    bool quoted = false;

    int Length() const { return static_cast<int>(raw.size()) - doubledQuotes; }
    bool Holds(char c) const { return raw.find(c) != std::string_view::npos; }
    // A value written as "" is not empty in this sense, so a line holding just that is checked as
    // a record, not as a blank line.
    bool IsEmpty() const { return raw.empty() && !quoted; }
};

std::string MeantText(const Value& value) {
    std::string text(value.raw);
    if (value.doubledQuotes == 0) return text;
    std::string single;
    // Copies the first quote of each pair and steps over the second, so a""b becomes a"b. A plain
    // value has a pair count of 0 and has returned above with its quotes untouched.
    for (std::size_t i = 0; i < text.size(); ++i) {
        single += text[i];
        if (text[i] == '"') ++i;
    }
    return single;
}

struct Record {
    std::int64_t line = 0;
    // Differs from line when a quoted value holds line breaks.
    std::int64_t lastLine = 0;  // where its line end is
    std::vector<Value> values;
    LineEnd end = LineEnd::None;

    // Read adds at least one value even for a blank line, so values is never empty after it.
    bool IsEmpty() const { return values.size() == 1 && values[0].IsEmpty(); }
};

// Lines of TAB-separated values. A value that a spreadsheet put in double
// quotes (for the TAB, line break or quote it holds) is read as one, up to
// its closing quote; a quote that closes nothing is a character like any.
// A file whose first line ends in CR alone (as older Mac spreadsheets save)
// has CR-only line ends, and a CR there ends a line, not a value.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : m_bytes(bytes) {
        // The size test covers a CR that is the last byte of the text, which counts as standing
        // alone, and keeps the index in range.
        const std::size_t first = bytes.find_first_of("\r\n");
        m_crEnds = first != std::string_view::npos && bytes[first] == '\r' &&
                   (first + 1 == bytes.size() || bytes[first + 1] != '\n');
    }
    bool AtEnd() const { return m_at >= m_bytes.size(); }
    void Read(Record& record);

private:
    bool ReadQuoted(Value& value);
    void ReadPlain(Value& value);
    bool EndsValue(std::size_t at) const;
    bool IsLoneCr(std::size_t at) const;

    std::string_view m_bytes;
    // Between calls this is the start of a record; inside Read it is the start of a value or the
    // separator after one.
    std::size_t m_at = 0;
    std::int64_t m_line = 1;
    bool m_crEnds = false;
};

void RecordReader::Read(Record& record) {
    record.values.clear();
    record.line = m_line;
    // Each pass adds one value and then looks at what stopped it. After a TAB there is one more
    // pass even at the end of the text, so "a", TAB gives two values, the second empty.
    for (;;) {
        Value value;
        value.line = m_line;
        // When ReadQuoted fails it has moved neither m_at nor m_line, so ReadPlain starts over at
        // the same opening quote.
        if (AtEnd() || m_bytes[m_at] != '"' || !ReadQuoted(value)) ReadPlain(value);
        record.values.push_back(value);
        record.lastLine = m_line;
        if (AtEnd()) {
            record.end = LineEnd::None;
            return;
        }
        if (m_bytes[m_at] == '\t') {
            ++m_at;
            continue;
        }
        // Neither the end of the text nor a TAB stopped the value, so this byte is LF or CR. A
        // lone CR gets here only in a file with CR line ends; elsewhere it stays inside its value.
        record.end = m_bytes[m_at] == '\n' ? LineEnd::Lf : IsLoneCr(m_at) ? LineEnd::Cr : LineEnd::CrLf;
        m_at += record.end == LineEnd::CrLf ? 2 : 1;
        ++m_line;
        return;
    }
}

// The index must be inside the text; EndsValue tests that before it calls this.
bool RecordReader::IsLoneCr(std::size_t at) const {
    return m_bytes[at] == '\r' && (at + 1 == m_bytes.size() || m_bytes[at + 1] != '\n');
}

bool RecordReader::EndsValue(std::size_t at) const {
    if (at >= m_bytes.size() || m_bytes[at] == '\t' || m_bytes[at] == '\n') return true;
    return m_bytes[at] == '\r' && (m_crEnds || !IsLoneCr(at));
}

// Looks for the closing quote, passing over doubled ones, and accepts it only where a value may
// end. The text "ab"c therefore fails and is read as a plain value with its quotes kept.
bool RecordReader::ReadQuoted(Value& value) {
    std::size_t at = m_at + 1;
    int doubled = 0;
    for (;;) {
        const std::size_t quote = m_bytes.find('"', at);
        if (quote == std::string_view::npos) return false;
        if (quote + 1 < m_bytes.size() && m_bytes[quote + 1] == '"') {
            ++doubled;
            at = quote + 2;
            continue;
        }
        if (!EndsValue(quote + 1)) return false;
        value.raw = m_bytes.substr(m_at + 1, quote - m_at - 1);
        value.doubledQuotes = doubled;
        value.quoted = true;
        // Counts the line breaks inside the quotes so that later line numbers stay right. A CR LF
        // counts once, for its LF; a lone CR counts only in a file with CR line ends.
        for (std::size_t i = 0; i < value.raw.size(); ++i) {
            const bool loneCr = m_crEnds && IsLoneCr(m_at + 1 + i);
            m_line += value.raw[i] == '\n' || loneCr ? 1 : 0;
        }
        m_at = quote + 1;
        return true;
    }
}

void RecordReader::ReadPlain(Value& value) {
    // Outside files with CR line ends, a lone CR does not stop the value, and CheckCharacters then
    // finds it there.
    std::size_t end = m_bytes.find_first_of(m_crEnds ? "\t\n\r" : "\t\n", m_at);
    if (end == std::string_view::npos) end = m_bytes.size();
    // The CR of a CR LF ends the line, not the value.
    if (end < m_bytes.size() && m_bytes[end] == '\n' && end > m_at && m_bytes[end - 1] == '\r') --end;
    value.raw = m_bytes.substr(m_at, end - m_at);
    m_at = end;
}

// The list whose header line record is, or null.
const ListKindInfo* KindOfHeader(const Record& header) {
    // The number of columns and every name must match exactly, in order and case. Comparing the
    // meant text lets a header whose names were put in quotes still be recognised.
    for (int i = 0; i < ListKindCount; ++i) {
        const ListKindInfo& info = AllListKinds()[i];
        const ImportColumns columns = ImportColumnsOf(info.kind);
        if (static_cast<int>(header.values.size()) != columns.count) continue;
        bool same = true;
        for (int c = 0; c < columns.count && same; ++c) same = MeantText(header.values[c]) == columns.columns[c].name;
        if (same) return &info;
    }
    return nullptr;
}

std::string ToLowerAscii(std::string text) {
    // Changes A to Z only; accented letters of Windows-1252 keep their case, so É and é remain
    // different.
    for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

// The findings of one recognised file, line by line.
class FileChecker {
public:
    FileChecker(ImportColumns columns, FileCheck& check) : m_columns(columns), m_check(check) {}
    void CheckHeader(const Record& header);
    void CheckRecord(const Record& record);

private:
    void CheckShape(const Record& record);
    void CheckLineEnd(const Record& record);
    void CheckCharacters(const Value& value, const std::string& column);
    void CheckWidth(const Value& value, int index);
    void CheckKey(const Record& record);
    void CheckNumber(const Record& record, int index);
    std::string CutText(const Value& value, int index) const;
    std::string ColumnName(int index) const;
    void Add(FindingKind kind, std::int64_t line, std::string column, std::string what);

    ImportColumns m_columns;
    FileCheck& m_check;
    // Holds the line of the first record with each key; m_numbers does the same for account
    // numbers.
    std::unordered_map<std::string, std::int64_t> m_keys;
    std::unordered_map<std::string, std::int64_t> m_numbers;
};

void FileChecker::Add(FindingKind kind, std::int64_t line, std::string column, std::string what) {
    m_check.findings.push_back({kind, line, std::move(column), std::move(what)});
}

std::string FileChecker::ColumnName(int index) const {
    if (index < m_columns.count) return m_columns.columns[index].name;
    // Names a value beyond the header's columns by its place, counted from 1.
    return "column " + std::to_string(index + 1);
}

void FileChecker::CheckHeader(const Record& header) {
    // The header matched this list in KindOfHeader, so it has exactly this many values.
    for (int i = 0; i < m_columns.count; ++i) CheckCharacters(header.values[i], ColumnName(i));
    CheckLineEnd(header);
}

void FileChecker::CheckRecord(const Record& record) {
    CheckShape(record);
    // A blank line gets its shape and line end findings only. Going on would enter its empty
    // values as a key, and a second blank line could then be called a duplicate.
    if (record.IsEmpty()) {
        CheckLineEnd(record);
        return;
    }
    const int count = static_cast<int>(record.values.size());
    for (int i = 0; i < count; ++i) {
        CheckCharacters(record.values[i], ColumnName(i));
        CheckWidth(record.values[i], i);
    }
    CheckLineEnd(record);
    CheckKey(record);
    // Both limits are needed, as a record may have fewer or more values than the header.
    for (int i = 0; i < count && i < m_columns.count; ++i) {
        const ImportColumn& column = m_columns.columns[i];
        if (column.use == ColumnUse::Number) CheckNumber(record, i);
        if (column.use != ColumnUse::ItemAccount || record.values[i].IsEmpty()) continue;
        m_check.accountUses.push_back({record.values[i].line, column.name, MeantText(record.values[i])});
    }
}

void FileChecker::CheckShape(const Record& record) {
    const std::string header = std::to_string(m_columns.count);
    if (record.IsEmpty()) {
        Add(FindingKind::Columns, record.line, {}, "is empty; the header line has " + header + " columns");
        return;
    }
    const std::size_t count = record.values.size();
    if (count == static_cast<std::size_t>(m_columns.count)) return;
    Add(FindingKind::Columns, record.line, {},
        "has " + std::to_string(count) + (count == 1 ? " column" : " columns") + "; the header line has " + header);
}

void FileChecker::CheckLineEnd(const Record& record) {
    if (record.end == LineEnd::Lf) {
        // Reported on the line where the record stops, which is where the line end is.
        Add(FindingKind::LineEnd, record.lastLine, {}, "ends in LF alone; every line ends in CR LF");
    } else if (record.end == LineEnd::Cr) {
        Add(FindingKind::LineEnd, record.lastLine, {}, "ends in CR alone; every line ends in CR LF");
    } else if (record.end == LineEnd::None) {
        Add(FindingKind::LineEnd, record.lastLine, {}, "has no line end; every line ends in CR LF, the last too");
    }
}

// A spreadsheet quotes a value for what it holds; quotes around a value
// that holds none of it are told by themselves.
void FileChecker::CheckCharacters(const Value& value, const std::string& column) {
    // A TAB or LF ends a plain value, so either can be inside a quoted one only.
    const bool tab = value.quoted && value.Holds('\t');
    const bool lineFeed = value.quoted && value.Holds('\n');
    // The enclosing quotes are not part of raw. In a quoted value a quote shows as a counted pair,
    // in a plain one as the character itself.
    const bool quote = value.quoted ? value.doubledQuotes > 0 : value.Holds('"');
    const bool cr = value.Holds('\r');
    const std::int64_t line = value.line;
    // "Oak" in quotes gets this finding, while "5"" pipe" gets only the one for holding a quote. A
    // quoted CR LF gets two, for the CR and for the LF.
    if (value.quoted && !tab && !lineFeed && !quote && !cr) {
        Add(FindingKind::DoubleQuote, line, column,
            "is in double quotes, which the import would take as part of the value");
    }
    if (tab) Add(FindingKind::Tab, line, column, "holds a TAB; in an import file a TAB ends the value");
    if (cr) Add(FindingKind::CarriageReturn, line, column, "holds a CR; in an import file a CR comes only before LF");
    if (lineFeed) Add(FindingKind::LineFeed, line, column, "holds a line break (LF); in an import file it ends the line");
    if (quote) Add(FindingKind::DoubleQuote, line, column, "holds a double quote (\"); import files hold none");
}

void FileChecker::CheckWidth(const Value& value, int index) {
    if (index >= m_columns.count) return;
    const int width = m_columns.columns[index].width;
    // Doubled quotes count once: with a width of 5, raw a""bcd is 6 bytes but 5 characters, and
    // passes.
    if (width == NoColumnWidth || value.Length() <= width) return;
    Add(FindingKind::Width, value.line, ColumnName(index),
        "is " + std::to_string(value.Length()) + " characters, wider than its column (at most " +
            std::to_string(width) + ")");
}

// The value as the column keeps it: at most its width.
std::string FileChecker::CutText(const Value& value, int index) const {
    // The quotes are undone before the cut, so it cannot split a pair. The index must be that of a
    // column in the header.
    std::string text = MeantText(value);
    const int width = m_columns.columns[index].width;
    if (width != NoColumnWidth && static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(width));
    return text;
}

void FileChecker::CheckKey(const Record& record) {
    std::string key;
    std::string columns;
    std::string shown;
    for (int i = 0; i < m_columns.count; ++i) {
        if (m_columns.columns[i].use != ColumnUse::Key) continue;
        // Without all its key columns a record cannot be compared; CheckShape has already told
        // that columns are missing.
        if (i >= static_cast<int>(record.values.size())) return;
        // Values that differ only past the width become the same key: at a width of 3, "abcd" and
        // "abce" are both "abc".
        const std::string text = CutText(record.values[i], i);
        // The length in front keeps joined values apart: "ab" and "c" give 2:ab1:c, while "a" and
        // "bc" give 1:a2:bc.
        key += std::to_string(text.size()) + ":" + ToLowerAscii(text);
        columns += (columns.empty() ? "" : ", ") + ColumnName(i);
        shown += (shown.empty() ? "" : ", ") + QuotedForMessage(text);
    }
    // Accounts are told apart by their numbers alone.
    if (columns.empty()) return;
    const auto [first, added] = m_keys.emplace(key, record.line);
    if (added) return;
    Add(FindingKind::DuplicateKey, record.line, columns,
        shown + " is also on line " + std::to_string(first->second) + " (compared without regard to case)");
}

void FileChecker::CheckNumber(const Record& record, int index) {
    // The caller gets the whole number to compare with other files, while repeats within this file
    // are judged by the number cut to its width.
    m_check.accountNumbers.push_back(MeantText(record.values[index]));
    const std::string number = CutText(record.values[index], index);
    const auto [first, added] = m_numbers.emplace(number, record.line);
    if (added) return;
    Add(FindingKind::RepeatedNumber, record.values[index].line, ColumnName(index),
        QuotedForMessage(number) + " is also the number of line " + std::to_string(first->second));
}

}  // namespace

FileCheck CheckImportFile(std::string_view bytes) {
    FileCheck check;
    const bool marked = bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark;
    // Left in place, the mark would be part of the first column name and no header would match.
    if (marked) bytes.remove_prefix(ByteOrderMark.size());
    RecordReader reader(bytes);
    // Covers an empty text and one that holds nothing but the mark.
    if (reader.AtEnd()) return check;
    Record record;
    reader.Read(record);
    const ListKindInfo* info = KindOfHeader(record);
    if (info == nullptr) return check;
    check.isImportFile = true;
    check.kind = info->kind;
    if (marked) {
        check.findings.push_back({FindingKind::ByteOrderMark, 1, {},
                                  "begins with a UTF-8 byte order mark; import files are Windows-1252 text without one"});
    }
    FileChecker checker(ImportColumnsOf(info->kind), check);
    checker.CheckHeader(record);
    while (!reader.AtEnd()) {
        // The record is reused, since Read clears its values first. Of two blank lines at the end,
        // the first is reported and only the last is passed over.
        reader.Read(record);
        // A spreadsheet may save an empty line last.
        if (record.IsEmpty() && record.end != LineEnd::None && reader.AtEnd()) break;
        checker.CheckRecord(record);
    }
    return check;
}

std::string QuotedForMessage(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text) {
        // Plain char may be signed, and bytes from 0x80 up would then be negative and be escaped
        // as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            // An escape such as \x1F takes 4 characters and the closing null, which fits.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}
