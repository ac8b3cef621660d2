// Every list over every real export of the corpus folder: the records each
// converts and skips, well-formed output lines, and chosen records of the
// real exports column by column.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "convert_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr ListKind AllLists[] = {ListKind::Accounts,  ListKind::Customers,  ListKind::Vendors,
                                 ListKind::Employees, ListKind::OtherNames, ListKind::Items};

int ColumnsOf(ListKind kind) {
    switch (kind) {
        case ListKind::Accounts: return 6;
        case ListKind::Customers:
        case ListKind::Vendors: return 23;
        case ListKind::Employees:
        case ListKind::OtherNames: return 15;
        case ListKind::Items: return 20;
    }
    return 0;
}

constexpr auto Missing = ConversionResult::ListMissing;
constexpr auto NotExport = ConversionResult::NotExportFile;
constexpr auto End = ConversionResult::EndOfInput;

// What a list of an export holds, worked out from the file's rows: the
// records converted, and those skipped by reason (jobs, as cards for jobs
// are not asked for; types without a number or not converted, with their
// counts in the order first seen; group members).
struct ListCounts {
    ListKind kind;
    int converted;
    int jobs;
    const char* types;
    int groupMembers;
};

struct Expectation {
    bool hasExportHeader;  // lists it lacks: ListMissing with HDR rows, else NotExportFile
    std::vector<ListCounts> lists;
};

const std::map<std::string, Expectation> Expected = {
    {"qbent34_all_lists_export.iif",
     {true,
      {{ListKind::Accounts, 104, 0, "NONPOSTING 2", 0},
       {ListKind::Customers, 45, 20, "", 0},
       {ListKind::Vendors, 38, 0, "", 0},
       {ListKind::Employees, 3, 0, "", 0},
       {ListKind::OtherNames, 7, 0, "", 0},
       {ListKind::Items, 32, 0, "OTHC 3, SUBT 2, DISC 3, COMPTAX 5, GRP 4, STAX 1", 11}}}},
    {"qbmac2019_all_lists_export.iif",
     {true,
      {{ListKind::Accounts, 103, 0, "NONPOSTING 2", 0},
       {ListKind::Customers, 45, 20, "", 0},
       {ListKind::Vendors, 37, 0, "", 0},
       {ListKind::Employees, 3, 0, "", 0},
       {ListKind::OtherNames, 7, 0, "", 0},
       {ListKind::Items, 31, 0, "OTHC 3, SUBT 2, DISC 3, COMPTAX 4, GRP 4, STAX 1", 11}}}},
    // Header rows for every list, records for the accounts only.
    {"qbpro6mac_all_lists_export_crlf.iif",
     {true,
      {{ListKind::Accounts, 52, 0, "", 0},
       {ListKind::Customers, 0, 0, "", 0},
       {ListKind::Vendors, 0, 0, "", 0},
       {ListKind::Employees, 0, 0, "", 0},
       {ListKind::OtherNames, 0, 0, "", 0},
       {ListKind::Items, 0, 0, "", 0}}}},
    // TABs turned into spaces: no field is a tag.
    {"qbmac2023_lists_tabs_as_spaces.iif", {false, {}}},
    {"qb2005_importkit_list_declarations_crlf.iif",
     {false,
      {{ListKind::Accounts, 12, 0, "NONPOSTING 2", 0},
       {ListKind::Customers, 1, 0, "", 0},
       {ListKind::Vendors, 4, 0, "", 0},
       {ListKind::Items, 3, 0, "COMPTAX 1", 0}}}},
    {"edge_minimul_dos-carriage-returns.iif", {false, {}}},
    {"edge_minimul_blank-rows-and-comma-header-blanks.iif", {false, {}}},
    {"edge_minimul_comma-delim.iif", {false, {}}},
    {"edge_minimul_header-quotes.iif", {false, {}}},
    {"edge_minimul_tab-delim-all-quoted.iif", {false, {}}},
    {"edge_minimul_vtype.iif", {false, {}}},
    {"edge_minimul_windows-1252.iif",
     {false, {{ListKind::Accounts, 9, 0, "", 0}, {ListKind::Vendors, 0, 0, "", 0}}}},
    {"importstyle_riif_accnt.iif", {false, {{ListKind::Accounts, 1, 0, "", 0}}}},
    {"importstyle_riif_cust.iif", {false, {{ListKind::Customers, 1, 0, "", 0}}}},
    {"importstyle_riif_emp.iif", {false, {{ListKind::Employees, 1, 0, "", 0}}}},
    {"importstyle_riif_invitem.iif", {false, {{ListKind::Items, 1, 0, "", 0}}}},
    {"importstyle_riif_mixed.iif", {false, {{ListKind::Customers, 2, 0, "", 0}}}},
    {"importstyle_riif_othername.iif", {false, {{ListKind::OtherNames, 1, 0, "", 0}}}},
    {"importstyle_riif_vend.iif", {false, {{ListKind::Vendors, 1, 0, "", 0}}}},
};

// "TYPE count, ..." in the order the types were first skipped.
std::string SkippedTypes(const SkipCounts& skipped) {
    std::string text;
    for (int i = 0; i < skipped.typeCount; ++i) {
        if (!text.empty()) text += ", ";
        text += std::string(skipped.types[i].text) + " " + std::to_string(skipped.types[i].count);
    }
    return text;
}

// Every line ends in CR LF and has the list's columns; returns the count.
int CheckLines(const std::string& output, int columns) {
    int lines = 0;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "line " << lines + 1 << " has no CR LF";
        if (end == std::string::npos) break;
        const std::string line = output.substr(start, end - start);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t') + 1, columns) << "line " << lines + 1;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line " << lines + 1;
        ++lines;
        start = end + 2;
    }
    return lines;
}

// The accounts' lines without BALANCE, which reading by names writes as a
// number and the fixed rules as the export's text.
std::string WithoutBalances(ListKind kind, const std::string& output) {
    if (kind != ListKind::Accounts) return output;
    std::string kept;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        end = end == std::string::npos ? output.size() : end + 1;
        const std::string line = output.substr(start, end - start);
        std::size_t third = line.find('\t');
        for (int i = 0; i < 2 && third != std::string::npos; ++i) third = line.find('\t', third + 1);
        const std::size_t fourth = third == std::string::npos ? std::string::npos : line.find('\t', third + 1);
        kept += fourth == std::string::npos ? line : line.substr(0, third + 1) + line.substr(fourth);
        start = end;
    }
    return kept;
}

class CorpusTest : public ScratchTest {};

TEST_F(CorpusTest, EveryListOverEveryExport) {
    const fs::path corpus = LISTXFR_CORPUS_DIR;
    if (CorpusIsMissing()) GTEST_SKIP() << "corpus folder " << corpus << " is absent";
    int files = 0;
    for (const fs::path& file : IifFilesIn(corpus)) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const auto found = Expected.find(name);
        if (found == Expected.end()) {
            ADD_FAILURE() << "no expectation for this export; add a row";
            continue;
        }
        ++files;
        const std::string input = ReadWholeFile(file);
        for (ListKind kind : AllLists) {
            SCOPED_TRACE(ListDisplayName(kind));
            const ListCounts* counts = nullptr;
            for (const ListCounts& list : found->second.lists) {
                if (list.kind == kind) counts = &list;
            }
            // What converts by the fixed rules converts to the same bytes by names.
            fs::remove(Path("out.txt"));
            RecordingSink fixed;
            const bool convertedByPosition = Convert(kind, input, fixed, 0, true) == End;
            const std::string byPosition = convertedByPosition ? ReadWholeFile(Path("out.txt")) : "";
            fs::remove(Path("out.txt"));
            RecordingSink sink;
            const ConversionResult result = Convert(kind, input, sink);
            if (convertedByPosition) {
                EXPECT_EQ(result, End);
                const std::string byNames = ReadWholeFile(Path("out.txt"));
                EXPECT_EQ(WithoutBalances(kind, byNames), WithoutBalances(kind, byPosition));
            }
            if (counts == nullptr) {
                // A file of other lists lacks this one, HDR rows or not.
                const bool anExport = found->second.hasExportHeader || !found->second.lists.empty();
                EXPECT_EQ(result, anExport ? Missing : NotExport);
                EXPECT_FALSE(fs::exists(Path("out.txt")));
                continue;
            }
            EXPECT_EQ(result, End);
            const int fixedLines = kind == ListKind::Accounts ? 4 : 1;
            EXPECT_EQ(CheckLines(ReadWholeFile(Path("out.txt")), ColumnsOf(kind)), fixedLines + counts->converted);
            EXPECT_EQ(sink.progress.recordsWritten, counts->converted);
            const SkipCounts& skipped = sink.progress.skipped;
            EXPECT_EQ(skipped.byReason[static_cast<int>(SkipReason::Job)], counts->jobs);
            EXPECT_EQ(SkippedTypes(skipped), counts->types);
            EXPECT_EQ(skipped.byReason[static_cast<int>(SkipReason::GroupMember)], counts->groupMembers);
            EXPECT_EQ(skipped.byReason[static_cast<int>(SkipReason::EmptyName)], 0);
            EXPECT_EQ(skipped.byReason[static_cast<int>(SkipReason::AboveHeader)], 0);
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace

namespace {

// Keeps the input line and the reason of each skipped record.
class SkipLog : public RecordNotes {
public:
    std::vector<std::string> lines;
    void Note(const RecordNote& note) override {
        if (note.reason == SkipReason::None) return;
        lines.push_back(std::to_string(note.line) + " " + std::string(note.name, static_cast<std::size_t>(note.nameLength)) +
                        ": " + std::to_string(static_cast<int>(note.reason)));
    }
};

class CorpusRecordsTest : public ScratchTest {
protected:
    // The output of kind over the corpus file; a file missing from the
    // folder fails the test.
    std::string ConvertCorpus(const char* file, ListKind kind, RecordingSink& sink) {
        const fs::path path = fs::path(LISTXFR_CORPUS_DIR) / file;
        if (!fs::exists(path)) {
            ADD_FAILURE() << path << " is missing from the corpus folder";
            return {};
        }
        EXPECT_EQ(Convert(kind, ReadWholeFile(path), sink), End);
        return ReadWholeFile(Path("out.txt"));
    }
};

// Chosen records of the real exports, column by column.
TEST_F(CorpusRecordsTest, ChosenRecordsOfTheRealExports) {
    if (CorpusIsMissing()) GTEST_SKIP() << "corpus folder " << LISTXFR_CORPUS_DIR << " is absent";
    struct Case {
        const char* file;
        ListKind kind;
        const char* line;  // a whole output line, CR LF included
    } cases[] = {
        // A quoted name with a comma, its contact read from CONT1, not from EMAIL.
        {"qbent34_all_lists_export.iif", ListKind::Customers,
         "Andres, Cristina\t\tCristina Andres\t4242 Cypress Hill Rd\tBayshore CA 94326\t\t\t\t\t\t\t\t\t\t\t\t"
         "415-555-2174\t\t\t\t\tCristina Andres\t\r\n"},
        {"qbmac2019_all_lists_export.iif", ListKind::Customers,
         "Andres, Cristina\t\tCristina Andres\t4242 Cypress Hill Rd\tBayshore CA 94326\t\t\t\t\t\t\t\t\t\t\t\t"
         "415-555-2174\t\t\t\t\tCristina Andres\t\r\n"},
        // A sub-account, named by its last part, its quoted balance a number.
        {"qbent34_all_lists_export.iif", ListKind::Accounts, "1-7101\tAccumulated Depreciation\t\t-1725.00\t\t\r\n"},
        {"qbpro6mac_all_lists_export_crlf.iif", ListKind::Accounts, "1-6100\tEmployee Advances\t\t0.00\t\t\r\n"},
        // An inventory part: price from PRICE, not from the quoted VALUE before it.
        {"qbent34_all_lists_export.iif", ListKind::Items,
         "Pump\tFountain pump\tB\tS\tI\t1-4100\t4-1100\t5-5100\t\t\t\t\t\t\t\t75.00\t\tT\tY\t\r\n"},
        {"qbmac2019_all_lists_export.iif", ListKind::Employees,
         "Fisher\tDuncan\tDuncan Fisher\t331 Poplar Rd\tBayshore, CA 94326\t \t\t\t\t555-3286\t\t\t\t\t\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + ListDisplayName(c.kind));
        RecordingSink sink;
        const std::string output = ConvertCorpus(c.file, c.kind, sink);
        EXPECT_NE(output.find(std::string("\n") + c.line), std::string::npos) << output;
    }

    // The employee whose quoted note holds TABs and \n: one value, and the
    // names after it in their places.
    RecordingSink sink;
    const std::string employees = ConvertCorpus("qbent34_all_lists_export.iif", ListKind::Employees, sink);
    const std::size_t hamby = employees.find("\nHamby\tShane\tShane B. Hamby\t2453 West 25th St.\t");
    ASSERT_NE(hamby, std::string::npos) << employees;
    const std::string line = employees.substr(hamby + 1, employees.find("\r\n", hamby) - hamby - 1);
    EXPECT_NE(line.find("\tRAISES AND PROMOTIONS HISTORY FROM EMPLOYEE ORGANIZER ="), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 14);

    // The members of the Rock Fountain group are items of their own elsewhere.
    SkipLog log;
    RecordingSink items;
    items.notes = &log;
    ConvertCorpus("qbent34_all_lists_export.iif", ListKind::Items, items);
    const std::string member = "187 Fountain: " + std::to_string(static_cast<int>(SkipReason::GroupMember));
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), member), log.lines.end());
    EXPECT_EQ(static_cast<std::int64_t>(log.lines.size()), items.progress.skipped.total);
}

}  // namespace
