// --item-accounts own over the real exports: every item's numbers are the
// ones that accounts.txt of the same run gives the accounts it names,
// worked out from the export's own rows; items alone give what all gives.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "tests/corpus_folder.h"

namespace {

namespace fs = std::filesystem;

// Splits at \n and drops one \r before it, so "a\r\nb" and "a\nb" both give "a" and "b". Blank
// lines stay as empty strings, so an index into the result is still a line position. A final
// newline adds no empty line after it.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then becomes size + 1,
        // which ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A row's fields, each without the quotes around it.
std::vector<std::string> Fields(const std::string& line) {
    // Even an empty row gives one empty field, so callers may read fields[0] without a check. A
    // tab at the end gives one more empty field. Tabs split inside quotes too, and only the outer
    // pair of quotes is removed.
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        std::string field = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
        // The size check keeps a field that is a single quote from being taken for an opening and
        // a closing one.
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
        fields.push_back(field);
        if (tab == std::string::npos) return fields;
        from = tab + 1;
    }
}

// A row may be shorter than its header row; the columns it lacks read as empty instead of out of
// range.
std::string At(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

// The part after the last colon, or the whole name, as the lists write it.
std::string LastPart(const std::string& name, std::size_t width) {
    // "Sales:Parts" gives "Parts". A name that ends in a colon has nothing after it and is kept
    // whole. The cut to width comes last, so it counts from the start of the part, not of the full
    // name.
    const std::size_t colon = name.rfind(':');
    const std::string part = colon == std::string::npos || colon + 1 == name.size() ? name : name.substr(colon + 1);
    return part.substr(0, width);
}

// The records of one list of an export (rows of its tag under its header
// row), each by column name, in file order.
std::vector<std::map<std::string, std::string>> Records(const std::vector<std::string>& rows, const char* tag) {
    std::vector<std::map<std::string, std::string>> records;
    std::vector<std::string> names;
    const std::string header = std::string("!") + tag;
    for (const std::string& row : rows) {
        const std::vector<std::string> fields = Fields(row);
        // A later header row of the same tag replaces the column names for the rows after it. Rows
        // of the tag before the first header are skipped, as their columns have no names yet.
        if (fields[0] == header) names = fields;
        if (fields[0] != tag || names.empty()) continue;
        std::map<std::string, std::string> record;
        // Column 0 is the tag itself, so names start at 1. Each named column gets an entry, empty
        // where the row is short, so at() on a record throws only when the header lacks the
        // column.
        for (std::size_t i = 1; i < names.size(); ++i) record[names[i]] = At(fields, i);
        records.push_back(record);
    }
    return records;
}

bool IsGroupType(const std::string& type) { return type == "GRP" || type == "STAX"; }

// The type only has to begin with one of these words; group types begin with none of them, so the
// row that opens a group is never counted as a converted item.
bool IsConvertedItemType(const std::string& type) {
    return type.rfind("INVENTORY", 0) == 0 || type.rfind("PART", 0) == 0 || type.rfind("SERV", 0) == 0;
}

// Items outside groups of the types converted, in file order.
std::vector<std::map<std::string, std::string>> ConvertedItems(const std::vector<std::string>& rows) {
    std::vector<std::map<std::string, std::string>> items;
    bool inGroup = false;
    std::vector<std::string> names;
    for (const std::string& row : rows) {
        const std::vector<std::string> fields = Fields(row);
        if (fields[0] == "!INVITEM") names = fields;
        // A group ends at its ENDGRP row or at any header row. For an empty first field, [0] reads
        // the terminating null character, which is not '!'.
        if (fields[0] == "ENDGRP" || fields[0][0] == '!') inGroup = false;
        if (fields[0] != "INVITEM" || names.empty()) continue;
        std::map<std::string, std::string> item;
        for (std::size_t i = 1; i < names.size(); ++i) item[names[i]] = At(fields, i);
        // This check comes before the group test below, so the row that opens a group is still
        // looked at, and the rows inside it are passed over whatever their type.
        if (inGroup) continue;
        if (IsGroupType(item["INVITEMTYPE"])) inGroup = true;
        if (IsConvertedItemType(item["INVITEMTYPE"])) items.push_back(item);
    }
    return items;
}

// Each account's full name and the number its line in accounts.txt has:
// the file's lines after the three fixed ones name, in order, the
// accounts that were converted.
std::map<std::string, std::string> NumbersByName(const std::vector<std::string>& rows, const std::string& accounts) {
    const std::vector<std::string> lines = SplitLines(accounts);
    std::map<std::string, std::string> numbers;
    // Lines count from 0, so the search for accounts begins at the fifth line of the file.
    std::size_t next = 4;
    for (const auto& account : Records(rows, "ACCNT")) {
        if (next >= lines.size()) break;
        const std::vector<std::string> columns = Fields(lines[next]);
        // An account whose shortened name differs from the current line is taken as not converted
        // and uses up no line. This works only because both sides are in the same order.
        if (At(columns, 1) != LastPart(account.at("NAME"), 29)) continue;
        // emplace keeps the first number when two accounts have the same full name, while next
        // still moves past the second one's line.
        numbers.emplace(account.at("NAME"), columns[0]);
        ++next;
    }
    // A line that matched no account would hold next back, so reaching the end proves that every
    // line after the fixed ones was paired.
    EXPECT_EQ(next, lines.size()) << "accounts.txt holds lines that name no account of the export";
    return numbers;
}

// Counts account cells, not items: one item can add up to three, and a cell without an account
// name adds to neither.
struct Tally {
    int own = 0;
    int standIns = 0;
};

// Every line of items.txt against the item it came from.
Tally CheckItems(const std::vector<std::string>& rows, const std::map<std::string, std::string>& numbers,
                 const std::string& itemsFile) {
    const std::vector<std::string> lines = SplitLines(itemsFile);
    const auto items = ConvertedItems(rows);
    // The extra line is the heading, so item i is compared with line i + 1. The loop below checks
    // both lengths, since a failed EXPECT does not stop the function.
    EXPECT_EQ(lines.size(), items.size() + 1);
    const struct {
        const char* field;
        std::size_t column;
        const char* standIn;
    } accounts[] = {{"ASSETACCNT", 5, "1-4100"}, {"ACCNT", 6, "4-1100"}, {"COGSACCNT", 7, "5-5100"}};
    Tally tally;
    for (std::size_t i = 0; i < items.size() && i + 1 < lines.size(); ++i) {
        const std::vector<std::string> columns = Fields(lines[i + 1]);
        const auto& item = items[i];
        SCOPED_TRACE(item.at("NAME"));
        // The full name is cut to 41 characters before its last part is taken, then that part to
        // 13. The order matters for long names, where the first cut can shorten or remove the last
        // part.
        EXPECT_EQ(columns.at(0), LastPart(item.at("NAME").substr(0, 41), 13));
        for (const auto& account : accounts) {
            const auto field = item.find(account.field);
            // An export without this column counts as naming no account, and the cell must then be
            // empty.
            const std::string name = field != item.end() ? field->second : std::string();
            const auto number = numbers.find(name);
            std::string expected;
            // Three cases: no name gives an empty cell, a name found in accounts.txt gives its
            // number there, and any other name gives the fixed number of that column.
            if (!name.empty()) expected = number != numbers.end() ? number->second : account.standIn;
            EXPECT_EQ(columns.at(account.column), expected) << account.field << " " << name;
            if (!name.empty()) ++(number != numbers.end() ? tally.own : tally.standIns);
        }
    }
    return tally;
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The three account columns of every line blanked, to compare the rest.
std::string WithoutAccounts(const std::string& itemsFile) {
    std::string text;
    for (const std::string& line : SplitLines(itemsFile)) {
        std::vector<std::string> columns = Fields(line);
        // Only the text of columns 5 to 7 goes; the columns remain, so a line with one column more
        // or less still compares as different.
        for (std::size_t column = 5; column <= 7 && column < columns.size(); ++column) columns[column].clear();
        for (const std::string& column : columns) text += column + "\t";
        text += "\n";
    }
    return text;
}

TEST_F(CliTest, ItemsTakeTheNumbersThatTheAccountsFileGivesTheirAccounts) {
    const fs::path corpus = LISTXFR_CORPUS_DIR;
    if (CorpusIsMissing()) GTEST_SKIP() << "corpus folder " << corpus << " is absent";
    int exports = 0;
    for (const fs::path& path : IifFilesIn(corpus)) {
        const std::string file = path.filename().string();
        if (file.find("all_lists_export") == std::string::npos) continue;
        SCOPED_TRACE(file);
        ++exports;
        const std::string own = Path("own");
        const std::string fixed = Path("fixed");
        fs::create_directories(own);
        fs::create_directories(fixed);
        const std::string input = path.string();
        ASSERT_EQ(Convert({"-q", "--item-accounts", "own", "--report", own + "/report.txt", "all", input, own}).status, 0);
        ASSERT_EQ(Convert({"-q", "all", input, fixed}).status, 0);
        // Items converted alone write no accounts.txt, yet must arrive at the same numbers as the
        // run of all lists.
        ASSERT_EQ(Convert({"-q", "--item-accounts", "own", "items", input, Path("alone.txt")}).status, 0);
        const std::string items = ReadWholeFile(own + "/items.txt");
        EXPECT_EQ(ReadWholeFile(Path("alone.txt")), items);
        // The option may change items.txt only: accounts.txt must be equal with and without it,
        // and so must the other columns of the items.
        EXPECT_EQ(ReadWholeFile(own + "/accounts.txt"), ReadWholeFile(fixed + "/accounts.txt"));
        EXPECT_EQ(WithoutAccounts(items), WithoutAccounts(ReadWholeFile(fixed + "/items.txt")));

        const std::vector<std::string> rows = SplitLines(ReadWholeFile(path));
        const auto numbers = NumbersByName(rows, ReadWholeFile(own + "/accounts.txt"));
        const Tally tally = CheckItems(rows, numbers, items);
        // The report has one such row for each cell that fell back to a fixed number, so its count
        // must equal the tally made from the export.
        EXPECT_EQ(CountOf(ReadWholeFile(own + "/report-items.txt"), "\tdefault account: "), tally.standIns);
        // Every item of these exports that is converted names accounts of its list.
        EXPECT_EQ(tally.standIns, 0);
        // An export without convertible items has no cells to count, so a tally of zero is right
        // there.
        if (!ConvertedItems(rows).empty()) {
            EXPECT_GT(tally.own, 0);
        }
        fs::remove_all(own);
        fs::remove_all(fixed);
        fs::remove(Path("alone.txt"));
    }
    // Keeps the test from passing on a corpus folder where the exports were not found and the loop
    // checked nothing.
    EXPECT_EQ(exports, 3);
}

// The item comes before the accounts it names, so their numbers are not yet known when its row is
// read. ACCNT stands before ASSETACCNT here, the reverse of their order in items.txt.
const std::string OwnExport = Header + "!INVITEM\tNAME\tINVITEMTYPE\tACCNT\tASSETACCNT\n" +
                              "INVITEM\tBolt\tINVENTORY\tSales:Parts\tStock\n" +
                              "!ACCNT\tNAME\tACCNTTYPE\nACCNT\tStock\tOCASSET\nACCNT\tSales:Parts\tEXINC\n";

TEST_F(CliTest, ItemAccountsOptionValues) {
    WriteWholeFile(Path("in.iif"), OwnExport);
    ASSERT_EQ(Convert({"-q", "items", Path("in.iif"), Path("default.txt")}).status, 0);
    ASSERT_EQ(Convert({"-q", "--item-accounts", "fixed", "items", Path("in.iif"), Path("fixed.txt")}).status, 0);
    EXPECT_EQ(ReadWholeFile(Path("fixed.txt")), ReadWholeFile(Path("default.txt")));
    // Leaving the option out means fixed. Bolt names both accounts, and each gets its column's
    // fixed number although both are in the export.
    EXPECT_NE(ReadWholeFile(Path("fixed.txt")).find("\t1-4100\t4-1100\t"), std::string::npos);
    const Outcome wrong = Convert({"--item-accounts", "mine", "items", Path("in.iif"), Path("wrong.txt")});
    EXPECT_EQ(wrong.status, 64);
    EXPECT_NE(wrong.err.find("--item-accounts"), std::string::npos) << wrong.err;
    // A wrong value must be refused before any output is made.
    EXPECT_FALSE(fs::exists(Path("wrong.txt")));
}

}  // namespace
