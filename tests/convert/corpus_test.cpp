// Every list over every real export of the corpus folder: the result that
// the rows the reader looks at call for, and well-formed output lines.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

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

struct Expectation {
    ConversionResult accounts;  // the lists other than accounts: others
    int accountLines;           // lines of the accounts output, fixed lines included
    ConversionResult others;
};

constexpr auto Missing = ConversionResult::ListMissing;
constexpr auto NotExport = ConversionResult::NotExportFile;
constexpr auto End = ConversionResult::EndOfInput;

// All-lists exports hold the chart of accounts at row 3; files without HDR
// rows are no exports; CR-only line ends make a file one row long, which
// ends inside the header rows.
const std::map<std::string, Expectation> Expected = {
    {"qbent34_all_lists_export.iif", {End, 108, Missing}},
    {"qbmac2019_all_lists_export.iif", {End, 107, Missing}},
    {"qbpro6mac_all_lists_export_crlf.iif", {End, 56, Missing}},
    {"qbmac2023_lists_tabs_as_spaces.iif", {NotExport, 0, NotExport}},
    {"qb2005_importkit_list_declarations_crlf.iif", {NotExport, 0, NotExport}},
    {"edge_minimul_dos-carriage-returns.iif", {NotExport, 0, NotExport}},
    {"edge_minimul_blank-rows-and-comma-header-blanks.iif", {NotExport, 0, NotExport}},
    {"edge_minimul_comma-delim.iif", {NotExport, 0, NotExport}},
    {"edge_minimul_header-quotes.iif", {NotExport, 0, NotExport}},
    {"edge_minimul_tab-delim-all-quoted.iif", {NotExport, 0, NotExport}},
    {"edge_minimul_vtype.iif", {NotExport, 0, NotExport}},
    {"edge_minimul_windows-1252.iif", {NotExport, 0, NotExport}},
    {"importstyle_riif_accnt.iif", {NotExport, 0, NotExport}},
    {"importstyle_riif_cust.iif", {NotExport, 0, NotExport}},
    {"importstyle_riif_emp.iif", {NotExport, 0, NotExport}},
    {"importstyle_riif_invitem.iif", {NotExport, 0, NotExport}},
    {"importstyle_riif_mixed.iif", {NotExport, 0, NotExport}},
    {"importstyle_riif_othername.iif", {NotExport, 0, NotExport}},
    {"importstyle_riif_vend.iif", {NotExport, 0, NotExport}},
};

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

class CorpusTest : public ScratchTest {};

TEST_F(CorpusTest, EveryListOverEveryExport) {
    const fs::path corpus = LISTXFR_CORPUS_DIR;
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "corpus folder " << corpus << " is absent";
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() != ".iif") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const auto found = Expected.find(name);
        if (found == Expected.end()) {
            ADD_FAILURE() << "no expectation for this export; add a row";
            continue;
        }
        ++files;
        const std::string input = ReadWholeFile(entry.path());
        for (ListKind kind : AllLists) {
            SCOPED_TRACE(static_cast<int>(kind));
            fs::remove(Path("out.txt"));
            RecordingSink sink;
            const ConversionResult result = Convert(kind, input, sink);
            const bool isAccounts = kind == ListKind::Accounts;
            EXPECT_EQ(result, isAccounts ? found->second.accounts : found->second.others);
            if (!fs::exists(Path("out.txt"))) {
                EXPECT_FALSE(isAccounts && found->second.accountLines > 0) << "no output";
                continue;
            }
            const int lines = CheckLines(ReadWholeFile(Path("out.txt")), ColumnsOf(kind));
            if (isAccounts) {
                EXPECT_EQ(lines, found->second.accountLines);
            }
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
