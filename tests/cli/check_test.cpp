// listxfr-convert check: the files of real exports hold nothing to find,
// and each kind of finding in a hand-broken copy of a small set.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "tests/corpus_folder.h"
#include "convert/ImportColumns.h"

namespace {

namespace fs = std::filesystem;

// Splits at LF and drops it but keeps a CR, so a line of an import file still ends in "\r" here.
// An LF at the very end adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The summary line without its line end. Just the count 1 takes the singular: "1 file checked, 0
// findings."
std::string Summary(int files, int findings) {
    return std::to_string(files) + (files == 1 ? " file" : " files") + " checked, " + std::to_string(findings) +
           (findings == 1 ? " finding." : " findings.");
}

// A pattern that is not found fails the test but returns the text unchanged. Without that check, a
// hand-made change that no longer matches would leave the file whole, and the case would test
// nothing.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The search goes on behind the inserted text, so a replacement that contains the pattern cannot
// loop for ever.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Runs of empty columns are written as a count, since a row with n tabs has n + 1 columns and
// miscounting them by eye is easy.
std::string Tabs(int count) { return std::string(static_cast<std::size_t>(count), '\t'); }

// Every list once, with accounts that only the fixed lines and a bank and
// an expense account hold, so that no number or name repeats.
const std::string SmallExport =
    Header + "!ACCNT\nACCNT\tChecking\t\t\tBANK\t10.00\nACCNT\tRent\t\t\tEXP\t0.00\n" +
    "!CUST\nCUST\tSmith\t\t\t12 Main St\n" + "!VEND\nVEND\tAcme\n" + "!EMP\nEMP\tJo Lee" + Tabs(13) + "Jo" +
    Tabs(2) + "Lee\n" + "!OTHERNAME\nOTHERNAME\tPat\n" +
    "!INVITEM\nINVITEM\tBolt\t\t\tPART\tSteel bolt\t\tS\tI\tC\nINVITEM\tNut\t\t\tSERV\tFitting\t\tS\n";

// Adds the small set that the tests here start from to the command line fixture.
class CheckTest : public CliTest {
protected:
    // The small export converted with all into folder.
    void WriteSmallSet(const fs::path& folder) {
        // The export itself is written outside the folder, which therefore holds the six converted
        // files and nothing else. A failed ASSERT leaves just this helper, not the calling test.
        fs::create_directories(folder);
        WriteWholeFile(Path("small.iif"), SmallExport);
        const Outcome run = Convert({"-q", "all", Path("small.iif"), folder.string()});
        ASSERT_EQ(run.status, 0) << run.err;
    }
};

// The baseline for the broken copies below: because the untouched set gives no finding, whatever a
// changed copy reports comes from the change.
TEST_F(CheckTest, TheSmallSetHoldsNothing) {
    WriteSmallSet(m_folder / "set");
    const Outcome run = Convert({"check", (m_folder / "set").string()});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, Summary(6, 0) + "\n");
    EXPECT_EQ(run.err, "");
}

// One finding of each kind, each in a copy of the small set changed by hand
// as a person or a spreadsheet would; the line and column are the file's.
TEST_F(CheckTest, EachFindingInAHandBrokenCopy) {
    WriteSmallSet(m_folder / "set");
    const std::string customer = "Smith" + Tabs(2) + "12 Main St" + Tabs(20) + "\r\n";
    struct Case {
        const char* name;
        const char* file;
        // Receives the whole text of the unbroken file and returns the text to store in its place.
        std::function<std::string(const std::string&)> change;
        // In the order the check prints them, without the folder, which differs from case to case.
        // An empty list means that the change must be accepted.
        std::vector<std::string> findings;
    } cases[] = {
        {"a column too few", "customer.txt", [](const std::string& t) { return ReplaceFirst(t, "St\t", "St"); },
         {"customer.txt:2: has 22 columns; the header line has 23"}},
        {"a column too many", "othnames.txt", [](const std::string& t) { return ReplaceFirst(t, "Pat", "Pat\t"); },
         {"othnames.txt:2: has 16 columns; the header line has 15"}},
        {"an empty line amid the lines", "items.txt",
         [](const std::string& t) { return ReplaceFirst(t, "\r\nNut", "\r\n\r\nNut"); },
         {"items.txt:3: is empty; the header line has 20 columns"}},
        {"an empty last line is how a spreadsheet saves", "items.txt",
         [](const std::string& t) { return t + "\r\n"; }, {}},
        {"a value at its width fits", "items.txt",
         [](const std::string& t) { return ReplaceFirst(t, "Bolt", "Bolt567890123"); }, {}},
        {"a value one wider than its column", "items.txt",
         [](const std::string& t) { return ReplaceFirst(t, "Bolt", "Bolt5678901234"); },
         {"items.txt:2: ITEMNO: is 14 characters, wider than its column (at most 13)"}},
        {"a line that ends in LF", "accounts.txt",
         [](const std::string& t) { return ReplaceFirst(t, "Inventory\t\t0.00\t\t\r\n", "Inventory\t\t0.00\t\t\n"); },
         {"accounts.txt:2: ends in LF alone; every line ends in CR LF"}},
        {"a last line without a line end", "othnames.txt",
         [](const std::string& t) { return t.substr(0, t.size() - 2); },
         {"othnames.txt:2: has no line end; every line ends in CR LF, the last too"}},
        {"a TAB in a value a spreadsheet quoted", "customer.txt",
         [](const std::string& t) { return ReplaceFirst(t, "12 Main St", "\"12\tMain St\""); },
         {"customer.txt:2: ADDR1LINE1: holds a TAB; in an import file a TAB ends the value"}},
        {"a CR in a value", "customer.txt",
         [](const std::string& t) { return ReplaceFirst(t, "12 Main St", "12 Main\rSt"); },
         {"customer.txt:2: ADDR1LINE1: holds a CR; in an import file a CR comes only before LF"}},
        {"a line break in a value a spreadsheet quoted", "customer.txt",
         [&](const std::string& t) { return ReplaceFirst(t, "12 Main St", "\"12 Main\nSt\"") + customer; },
         {"customer.txt:2: ADDR1LINE1: holds a line break (LF); in an import file it ends the line",
          "customer.txt:4: COLASTNAME, FIRSTNAME: \"Smith\", \"\" is also on line 2 (compared without regard to case)"}},
        {"a double quote in a plain value", "customer.txt",
         [](const std::string& t) { return ReplaceFirst(t, "12 Main St", "12 \"Main\" St"); },
         {"customer.txt:2: ADDR1LINE1: holds a double quote (\"); import files hold none"}},
        {"a quote that opens no quoted value", "customer.txt",
         [](const std::string& t) { return ReplaceFirst(t, "12 Main St", "\"12 Main\" St"); },
         {"customer.txt:2: ADDR1LINE1: holds a double quote (\"); import files hold none"}},
        {"a doubled quote in a quoted value", "customer.txt",
         [](const std::string& t) { return ReplaceFirst(t, "12 Main St", "\"12 \"\"Main\"\" St\""); },
         {"customer.txt:2: ADDR1LINE1: holds a double quote (\"); import files hold none"}},
        {"quotes around a value that needs none", "employee.txt",
         [](const std::string& t) { return ReplaceFirst(t, "Lee\tJo", "\"Lee\"\tJo"); },
         {"employee.txt:2: LASTNAME: is in double quotes, which the import would take as part of the value"}},
        {"a repeated account number", "accounts.txt",
         [](const std::string& t) { return t + "1-1300\tSavings\t\t5.00\tC\t\r\n"; },
         {"accounts.txt:7: ACCNTNO: \"1-1300\" is also the number of line 5"}},
        {"a repeated account name is no clash: the number is the key", "accounts.txt",
         [](const std::string& t) { return t + "1-1301\tRENT\t\t0.00\tC\t\r\n"; }, {}},
        {"a repeated card name in other case", "customer.txt",
         [](const std::string& t) { return t + "SMITH" + Tabs(22) + "\r\n"; },
         {"customer.txt:3: COLASTNAME, FIRSTNAME: \"SMITH\", \"\" is also on line 2 (compared without regard to case)"}},
        {"another first name is another card", "employee.txt",
         [](const std::string& t) { return t + "Lee\tAl" + Tabs(13) + "\r\n"; }, {}},
        {"item numbers repeat after the width cut", "items.txt",
         [](const std::string& t) {
             // Both new numbers are 14 characters long and differ in the last one alone. Cut to 13
             // they become "Door Exterior" and "door exterior", which are the same when case is
             // ignored, so the clash is reported on top of the two width findings.
             return ReplaceFirst(ReplaceFirst(t, "Bolt", "Door Exterior1"), "Nut", "door exterior2");
         },
         {"items.txt:2: ITEMNO: is 14 characters, wider than its column (at most 13)",
          "items.txt:3: ITEMNO: is 14 characters, wider than its column (at most 13)",
          "items.txt:3: ITEMNO: \"door exterior\" is also on line 2 (compared without regard to case)"}},
        {"an item account the accounts file lacks", "items.txt",
         [](const std::string& t) { return ReplaceFirst(t, "4-1100", "4-1199"); },
         {"items.txt:2: INCACCT: \"4-1199\" is no account number in accounts.txt"}},
        {"CR line ends, as older Mac spreadsheets save", "othnames.txt",
         [](const std::string& t) { return ReplaceAll(t, "\r\n", "\r"); },
         {"othnames.txt:1: ends in CR alone; every line ends in CR LF",
          "othnames.txt:2: ends in CR alone; every line ends in CR LF"}},
        {"a byte order mark and LF line ends", "othnames.txt",
         [](const std::string& t) { return "\xEF\xBB\xBF" + ReplaceFirst(t, "\r\n", "\n"); },
         {"othnames.txt:1: begins with a UTF-8 byte order mark; import files are Windows-1252 text without one",
          "othnames.txt:1: ends in LF alone; every line ends in CR LF"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, case0, case1 and so on, so changes do not add up and
        // the set stays intact as the source of the next copy.
        const fs::path folder = m_folder / ("case" + std::to_string(index++));
        fs::copy(m_folder / "set", folder);
        const fs::path file = folder / c.file;
        // The file is read and changed in full before the write opens it again.
        WriteWholeFile(file, c.change(ReadWholeFile(file)));
        const Outcome run = Convert({"check", folder.string()});
        std::string expected;
        // Each finding begins with the file's name, so joining it to the folder as a path gives
        // the exact text the check prints.
        for (const std::string& finding : c.findings) expected += (folder / finding).string() + "\n";
        // The output is compared whole, so an extra finding, a missing one or another order fails
        // the case.
        EXPECT_EQ(run.out, expected + Summary(6, static_cast<int>(c.findings.size())) + "\n");
        // Findings give exit status 1, a check without any gives 0; the cases that must be
        // accepted depend on this as well.
        EXPECT_EQ(run.status, c.findings.empty() ? 0 : 1);
    }
}

// A folder's other text files are told and skipped; one named is a finding.
TEST_F(CheckTest, FilesThatAreNoImportFiles) {
    WriteSmallSet(m_folder / "set");
    const std::string notes = (m_folder / "set" / "notes.txt").string();
    WriteWholeFile(notes, "Ask about the opening balances.\r\n");
    WriteWholeFile(Path("empty.txt"), "");
    WriteWholeFile(Path("data.csv"), "ITEMNO,ITEMNAME\r\n");
    // As part of a folder, the notes file is only mentioned: it is left out of the 6 checked
    // files, adds no finding and leaves the status at 0.
    const Outcome folder = Convert({"check", (m_folder / "set").string()});
    EXPECT_EQ(folder.out, notes + ": not a Talvero import file this program writes; skipped\n6 files checked, 1 "
                                  "skipped (not import files), 0 findings.\n");
    EXPECT_EQ(folder.status, 0);
    // The same notes file named on the command line counts as checked and as a finding, as do the
    // empty file and the CSV one, which makes 3 and 3.
    const Outcome named = Convert({"check", notes, Path("empty.txt"), Path("data.csv")});
    EXPECT_EQ(named.out, notes + ": not a Talvero import file this program writes (its first line is no header "
                                 "line of one)\n" +
                             Path("empty.txt") + ": is empty; an import file begins with its header line\n" +
                             Path("data.csv") + ": not a Talvero import file this program writes (its first line "
                                                "is no header line of one)\n" + Summary(3, 3) + "\n");
    EXPECT_EQ(named.status, 1);
    fs::create_directories(m_folder / "none" / "sub");
    // The set lies one level below the folder that is checked, so this also shows that the check
    // does not go down into subfolders.
    WriteSmallSet(m_folder / "none" / "sub");
    const Outcome none = Convert({"check", (m_folder / "none").string()});
    // A folder without import files is itself one finding with no file checked, hence the counts 0
    // and 1 and the failing status.
    EXPECT_EQ(none.out, (m_folder / "none").string() +
                            ": holds no import file this program writes (its *.txt files; subfolders are not "
                            "read)\n" + Summary(0, 1) + "\n");
    EXPECT_EQ(none.status, 1);
}

// Items are held against the accounts of their own folder, and only where
// it has an accounts file; a file named twice is checked once.
TEST_F(CheckTest, ItemAccountsAgainstTheirFolder) {
    WriteSmallSet(m_folder / "set");
    const fs::path alone = m_folder / "alone";
    fs::create_directories(alone);
    // The account number is changed to one that the set's accounts lack, but no accounts file
    // stands beside this copy, so there is nothing to hold it against.
    WriteWholeFile(alone / "items.txt", ReplaceFirst(ReadWholeFile(m_folder / "set" / "items.txt"), "4-1100", "4-1199"));
    // The file is named by itself and again through its folder, yet the summary must count one
    // file.
    const Outcome run = Convert({"check", (alone / "items.txt").string(), alone.string()});
    EXPECT_EQ(run.out, Summary(1, 0) + "\n");
    EXPECT_EQ(run.status, 0);
    const fs::path items = m_folder / "set" / "items.txt";
    WriteWholeFile(items, ReplaceFirst(ReadWholeFile(items), "5-5100", "5-5199"));
    // Just items.txt is named. The check still looks up accounts.txt beside it for the numbers,
    // without counting that file as checked.
    const Outcome named = Convert({"check", items.string()});
    EXPECT_EQ(named.out, items.string() + ":2: COSEXP: \"5-5199\" is no account number in accounts.txt\n" +
                             Summary(1, 1) + "\n");
    EXPECT_EQ(named.status, 1);
}

// Findings that cannot all be written are told on stderr; the limit
// holds stderr's message but not the findings.
TEST_F(CheckTest, AFullDiskForTheFindings) {
    WriteSmallSet(m_folder / "set");
    const fs::path accounts = m_folder / "set" / "accounts.txt";
    std::string lines = ReadWholeFile(accounts);
    // Each added line repeats a number already in the file and so causes a finding. At more than
    // 60 characters apiece, twenty of them come to over 1200 and cannot fit the limit of 512.
    for (int i = 0; i < 20; ++i) lines += "1-1300\tChecking\t\t0.00\tC\t\r\n";
    WriteWholeFile(accounts, lines);
    const Outcome run = ConvertLimited({"check", (m_folder / "set").string()}, 512);
    // The lost output must not pass for success.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("listxfr-convert check: the findings could not be written"), std::string::npos) << run.err;
}

// Wrong arguments end with status 64, distinct from the 1 that findings give.
TEST_F(CheckTest, UsageErrors) {
    WriteSmallSet(m_folder / "set");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {"no path", {"check"}, "PATH is required"},
        {"a missing path", {"check", (m_folder / "set").string(), Path("missing.txt")},
         "listxfr-convert check: "},
        {"an unknown option", {"check", "--fast", (m_folder / "set").string()}, "--fast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Convert(c.arguments);
        EXPECT_EQ(run.status, 64);
        // Nothing may be printed even where a good folder comes before the missing path: the
        // arguments are refused before any result is written.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_NE(Convert({"check", Path("missing.txt")}).err.find(Path("missing.txt") + ": No such file"),
              std::string::npos);
    // Help was asked for, so its text is expected on standard output, not among the errors.
    const Outcome help = Convert({"--help"});
    EXPECT_NE(help.out.find("listxfr-convert check PATH..."), std::string::npos);
}

// Values longer than every column: each file's header line is its table's
// names, the text columns are cut at exactly the table's widths, the
// columns without one stay empty, and the check finds nothing.
TEST_F(CheckTest, ConvertersCutAtTheTablesWidths) {
    // Rows stay short of the reader's line room: the notes alone pass 255.
    const auto row = [](int notes) {
        std::string fields;
        // Writes fields 2 to 30, each with its tab in front. With 28 fields of 70, one of 300 and
        // 29 tabs, a row comes to 2289 characters.
        for (int i = 2; i <= 30; ++i) fields.append(1, '\t').append(i == notes ? 300 : 70, 'w');
        return fields;
    };
    const std::string text(300, 'w');
    // Text fields get 300 characters, but the numeric ones get long numbers, which go through
    // number formatting and not through a plain cut.
    std::string items = "\t" + text + "\t\t\tPART\t" + text + "\t\t" + text + "\t" + text + "\t" + text +
                        "\t12345678901.123\t\tY" + Tabs(5) + "1234567.123\n";
    WriteWholeFile(Path("long.iif"),
                   "!HDR\tPROD\tVER\nHDR\tQuickBooks Pro\tVersion 4.0\n!ACCNT\nACCNT\t" + text +
                       "\t\t\tBANK\t123456789012345678\n!CUST\nCUST" + row(27) + "\n!VEND\nVEND" + row(21) +
                       "\n!EMP\nEMP" + row(14) + "\n!OTHERNAME\nOTHERNAME" + row(14) + "\n!INVITEM\nINVITEM" + items);
    fs::create_directories(m_folder / "set");
    ASSERT_EQ(Convert({"-q", "all", Path("long.iif"), (m_folder / "set").string()}).status, 0);
    // Ties each output name to the list whose column table the file must follow.
    const std::map<std::string, ListKind> files = {
        {"accounts.txt", ListKind::Accounts},   {"customer.txt", ListKind::Customers},
        {"vendors.txt", ListKind::Vendors},     {"employee.txt", ListKind::Employees},
        {"othnames.txt", ListKind::OtherNames}, {"items.txt", ListKind::Items}};
    // The longest value seen in each column. The key is the column's address and not its name, so
    // columns with equal names in different files stay apart; the addresses must stay valid after
    // the loop's local table is gone.
    std::map<const ImportColumn*, std::size_t> longest;
    for (const auto& [name, kind] : files) {
        SCOPED_TRACE(name);
        const ImportColumns table = ImportColumnsOf(kind);
        std::string header;
        // Rebuilds the header from the table with tabs between the names and none at the ends.
        for (int i = 0; i < table.count; ++i) header += std::string(i == 0 ? "" : "\t") + table.columns[i].name;
        const std::vector<std::string> lines = Lines(ReadWholeFile(m_folder / "set" / name));
        // A header and at least one more line are needed, because the values are read from the
        // last line.
        ASSERT_GE(lines.size(), 2u);
        // The CR of the line end is still there, as Lines removes the LF alone.
        EXPECT_EQ(lines[0], header + "\r");
        // The last line is the one measured, without its CR, which would otherwise add one
        // character to the final value.
        std::istringstream values(lines.back().substr(0, lines.back().size() - 1));
        std::string value;
        // getline gives nothing for an empty field after the last tab, so the loop can stop before
        // table.count and such a column gets no entry.
        for (int i = 0; i < table.count && std::getline(values, value, '\t'); ++i) {
            longest[&table.columns[i]] = std::max(longest[&table.columns[i]], value.size());
        }
    }
    for (const auto& [column, length] : longest) {
        // A column without a width is one the converters leave empty.
        if (column->width == NoColumnWidth) {
            EXPECT_EQ(length, 0u) << column->name;
            continue;
        }
        // Clean numbers and one-letter flags stay short of their columns.
        if (column->width < 13 || std::string(column->name) == "SELLPRICE" ||
            std::string(column->name) == "MINLVL") {
            // For these columns the test can set just an upper limit, since their values need not
            // fill the width.
            EXPECT_LE(static_cast<int>(length), column->width) << column->name;
            continue;
        }
        // Equality catches both errors: a longer value was not cut, and a shorter one was cut too
        // early or by another table's width.
        EXPECT_EQ(static_cast<int>(length), column->width) << column->name;
    }
    // The check must accept values that exactly fill their columns, so the converters and the
    // check agree on the same widths.
    const Outcome run = Convert({"check", (m_folder / "set").string()});
    EXPECT_EQ(run.out, Summary(6, 0) + "\n");
}

TEST_F(CheckTest, EveryCorpusExportsFilesHoldNothing) {
    const fs::path corpus = LISTXFR_CORPUS_DIR;
    // The corpus is optional; without it the test is reported as skipped and not as passed.
    if (CorpusIsMissing()) GTEST_SKIP() << "corpus folder " << corpus << " is absent";
    std::vector<std::string> arguments = {"check"};
    int written = 0;
    for (const fs::path& file : IifFilesIn(corpus)) {
        // Named after the export without its extension, so two exports need different stems to get
        // separate folders.
        const fs::path folder = m_folder / file.stem();
        fs::create_directories(folder);
        (void)Convert({"-q", "all", file.string(), folder.string()});
        const auto count = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
        // An export that produced no files is left out, because its empty folder would itself
        // count as a finding.
        if (count == 0) continue;
        // Adds up the files really written, whatever their number per export; the summary must
        // later show the same total, so a file that was skipped would be noticed.
        written += static_cast<int>(count);
        arguments.push_back(folder.string());
    }
    // Guards against an empty success: if no export gave any file, the check below would have
    // nothing to look at.
    ASSERT_GT(written, 0);
    // One call for all the folders together, so the command also has to keep the files of
    // different exports apart.
    const Outcome run = Convert(arguments);
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    // The summary is the last line of the output. Once it is taken off, any remaining line is a
    // finding or a note about a skipped file.
    const std::string summary = lines.back();
    lines.pop_back();
    // Each line becomes a failure of its own, so one run shows all the findings and not merely
    // that the totals differ.
    for (const std::string& line : lines) ADD_FAILURE() << line;
    EXPECT_EQ(summary, Summary(written, 0));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

}  // namespace
