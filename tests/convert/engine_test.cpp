// The driver: whole conversions from file to file, progress and cancel,
// and every way a run can fail.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "convert/AccountsConverter.h"
#include "convert/engine.h"
#include "convert_fixture.h"
#include "support/memory.h"
#include "support/text.h"

namespace {

namespace fs = std::filesystem;

// The 23 column names of a customers file, with the CR LF that ends each written line.
// CustomerLine depends on this count: a record has the same 22 tabs between its columns.
const std::string CustomerHeader =
    "COLASTNAME\tFIRSTNAME\tADDR1LINE1\tADDR1LINE2\tADDR1LINE3\tADDR1LINE4\tADDR1CITY\tADDR1STATE\t"
    "ADDR1ZIP\tADDR2LINE1\tADDR2LINE2\tADDR2LINE3\tADDR2LINE4\tADDR2CITY\tADDR2STATE\tADDR2ZIP\t"
    "PHONE1\tPHONE2\tFAXNUM\tIDENTIFIER\tSALU\tCONTACT\tNOTES\r\n";
const std::string AccountsHead =
    "ACCNTNO\tNAME\tHEADER\tBALANCE\tCHECKPRIV\tLASTCHECK\r\n"
    "1-4100\tLinked Item Inventory\t\t0.00\t\t\r\n"
    "4-1100\tLinked Item Sales\t\t0.00\t\t\r\n"
    "5-5100\tLinked Item Cost of Sales\t\t0.00\t\t\r\n";

std::string PlainHeader() { return ExportHeader("QuickBooks", "Version 4.0"); }

// n customer rows named C1, C2, ...
std::string Customers(int count) {
    // Rows end with a bare LF and carry only the name field, so whatever else appears in an output
    // line comes from the converter and not from the input. A count of 0 gives an empty string.
    std::string rows;
    for (int i = 1; i <= count; ++i) rows += "CUST\tC" + std::to_string(i) + "\n";
    return rows;
}

std::string Repeat(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

// A customer record with a name and nothing else: the 22 tabs leave the other 22 of the 23 columns
// empty. It compares equal only if the converter adds no default text to any of them.
std::string CustomerLine(const std::string& name) { return name + std::string(22, '\t') + "\r\n"; }

// Adds checks on the output file and on the whole scratch folder to the fixture. The tests look at
// both, because a run could leave out.txt correct and still forget a temporary file beside it.
class EngineTest : public ScratchTest {
protected:
    bool OutputExists() const { return fs::exists(Path("out.txt")); }
    // Files in the scratch folder: no new file may be left behind.
    int FolderEntries() const {
        // Counts whatever lies directly in the folder, the input file included. A test that wrote
        // in.iif and expects no output therefore expects 1, and one that expects an output as well
        // expects 2.
        int count = 0;
        for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(m_folder)) ++count;
        return count;
    }
    std::string Output() const { return ReadWholeFile(Path("out.txt")); }
};

// Compares whole files, so a changed line end, tab or space fails as surely as a changed value.
// Each export is converted twice, by the fixed positions and by the column names, and both must
// give the same bytes unless the case names a second expected file.
TEST_F(EngineTest, ConvertsFixturesByteForByte) {
    struct Case {
        const char* name;
        ListKind kind;
        std::int16_t jobCards;
        const char* input;
        const char* expected;
        // Left null by most cases, which then hold the by-names run to the positional result. Only
        // give it a file when the two ways of reading are meant to differ, or a difference that
        // slipped in would be accepted.
        const char* expectedByNames = nullptr;  // when it differs
    } cases[] = {
        // By names the balances are numbers: no comma, no sign before 0 or nothing.
        {"accounts, CR LF, older export", ListKind::Accounts, 0, "accounts_older.iif", "accounts_older.expected",
         "accounts_older_by_names.expected"},
        {"customers, Pro version 5", ListKind::Customers, 0, "customers_pro_v5.iif", "customers_pro_v5.expected"},
        {"customers with job cards", ListKind::Customers, 1, "customers_pro_v5.iif",
         "customers_pro_v5_jobs.expected"},
        {"vendors, Pro", ListKind::Vendors, 0, "vendors_pro.iif", "vendors_pro.expected"},
        // The short row has no first or last name: by names its full name is its last.
        {"employees, Pro", ListKind::Employees, 0, "employees_pro.iif", "employees_pro.expected",
         "employees_pro_by_names.expected"},
        {"other names, Pro", ListKind::OtherNames, 0, "othernames_pro.iif", "othernames_pro.expected"},
        {"items, version 5, last row without line end", ListKind::Items, 0, "items_v5.iif",
         "items_v5.expected"},
    };
    // Their header rows name their columns where the fixed positions read
    // them, so reading by names gives the same bytes, but for rows the fixed
    // rules leave without a name.
    for (const Case& c : cases) {
        for (const bool positional : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (positional ? ", positional" : ", by names"));
            RecordingSink sink;
            EXPECT_EQ(Convert(c.kind, ReadWholeFile(DataFile(c.input)), sink, c.jobCards, positional),
                      ConversionResult::EndOfInput);
            // The second file applies to the by-names run alone; the positional run is compared
            // with c.expected in each case.
            const char* expected = !positional && c.expectedByNames != nullptr ? c.expectedByNames : c.expected;
            EXPECT_EQ(Output(), ReadWholeFile(DataFile(expected)));
            EXPECT_TRUE(sink.allWereStatusLines);
        }
    }
}

TEST_F(EngineTest, ReportsAfterTheFirstLineThenEvery25) {
    struct Case {
        const char* name;
        std::string rows;
        int reports;
    } cases[] = {
        {"60 converted lines", Customers(60), 3},
        {"26 converted lines", Customers(26), 2},
        {"25 converted lines", Customers(25), 1},
        {"repeated while lines are skipped at a multiple of 25",
         "CUST\tFirst\n" + Repeat("!CUST\n", 30) + Customers(1), 31},
        {"empty rows are skipped rows too", "CUST\tFirst\n\n\n\n\n" + Customers(1), 3},
        {"each skipped row at counter 0 reports", "CUST\tFirst\n!CUST\n!CUST\n!CUST\nCUST\tLast\n", 4},
        {"skipped rows at counter 3 do not", Customers(4) + "!CUST\n!CUST\n" + Customers(1), 1},
        {"only the header row", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        EXPECT_EQ(Convert(ListKind::Customers, PlainHeader() + "!CUST\n" + c.rows, sink),
                  ConversionResult::EndOfInput);
        // Compared exactly, so a missing report and one too many both fail. The case with only the
        // header row shows that a run without converted lines finishes without any report.
        EXPECT_EQ(sink.reports, c.reports);
    }
}

// Cancel can only be asked for at a report, so the lines left follow the report rhythm: 1 + 25 *
// (n - 1) for the nth report, giving 1, 26 and 51. Unlike a failed run, a canceled one keeps the
// output written so far.
TEST_F(EngineTest, CancelLeavesThePartialOutput) {
    struct Case {
        const char* name;
        int cancelAtReport;
        int linesLeft;
    } cases[] = {{"at the first report", 1, 1}, {"at the second report", 2, 26}, {"at the third", 3, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        sink.cancelAtReport = c.cancelAtReport;
        EXPECT_EQ(Convert(ListKind::Customers, PlainHeader() + "!CUST\n" + Customers(60), sink),
                  ConversionResult::Canceled);
        // The count stops at the report that canceled: a further report would mean that the run
        // went on after it was told to stop.
        EXPECT_EQ(sink.reports, c.cancelAtReport);
        std::string expected = CustomerHeader;
        // linesLeft counts customer records without the column header, which expected already
        // holds. Of the 60 input rows exactly C1 to the last reported one may appear, whole and in
        // order.
        for (int i = 1; i <= c.linesLeft; ++i) expected += CustomerLine(std::string(1, 'C').append(std::to_string(i)));
        EXPECT_EQ(Output(), expected);
    }
}

// These runs end before the output is opened, so a file already there must survive unchanged. The
// last three inputs do contain the list, though not where the fixed rows look for it; read by
// names they are converted after all.
TEST_F(EngineTest, FailuresBeforeTheListLeaveNoOutput) {
    struct Case {
        const char* name;
        ListKind kind;
        std::string input;
        // When searchFinds is false this is the result by names too, since the search then ends in
        // the same error as the fixed rows.
        ConversionResult result;  // by the fixed rows
        bool searchFinds;         // the search through the file finds the list
    } cases[] = {
        {"empty file", ListKind::Accounts, "", ConversionResult::NotExportFile, false},
        {"ends inside the header rows", ListKind::Accounts, "!HDR\tPROD\n", ConversionResult::NotExportFile, false},
        {"ends before the list row", ListKind::Accounts, PlainHeader(), ConversionResult::ListMissing, false},
        {"another list's header row", ListKind::Customers, PlainHeader() + "!ACCNT\tNAME\n",
         ConversionResult::ListMissing, false},
        {"another product's HDR row", ListKind::Accounts, ExportHeader("Other Books", "Version 4.0") + "!ACCNT\n",
         ConversionResult::NotExportFile, false},
        {"no export header", ListKind::Accounts, "!ACCNT\tNAME\nACCNT\tBank\n", ConversionResult::NotExportFile,
         true},
        {"version 5 list row at row 3", ListKind::Customers,
         ExportHeader("QuickBooks", "Version 5.0") + "!CUST\n" + Customers(30), ConversionResult::ListMissing, true},
        {"list row past row 3", ListKind::Vendors, PlainHeader() + "!ACCNT\n!VEND\n", ConversionResult::ListMissing,
         true},
    };
    for (const Case& c : cases) {
        for (const bool positional : {true, false}) {
            // This input succeeds when read by names and would overwrite the marker file, so the
            // failure checks below do not apply to it. The block after the loop checks it instead.
            if (!positional && c.searchFinds) continue;
            SCOPED_TRACE(std::string(c.name) + (positional ? ", positional" : ", by names"));
            // Written anew before each run, so that a file damaged by one run cannot hide or cause
            // a failure in the next. Its text proves more than mere existence would: a file opened
            // and emptied again would still exist.
            WriteWholeFile(Path("out.txt"), "keep me");
            RecordingSink sink;
            EXPECT_EQ(Convert(c.kind, c.input, sink, 0, positional), c.result);
            EXPECT_EQ(Output(), "keep me");
            EXPECT_EQ(sink.reports, 0);
            // Checked besides the file's text, because a run could open an output elsewhere and
            // throw it away without touching this one.
            EXPECT_EQ(sink.progress.outputOpened, 0);
        }
        // The same input that failed by position must now convert, and foundBySearch must say that
        // the list was found by searching, so that this success cannot be mistaken for one by the
        // fixed rows.
        if (c.searchFinds) {
            RecordingSink sink;
            EXPECT_EQ(Convert(c.kind, c.input, sink), ConversionResult::EndOfInput) << c.name;
            EXPECT_EQ(sink.progress.foundBySearch, 1) << c.name;
        }
    }
}

TEST_F(EngineTest, FindsTheListRow) {
    std::string dictionary;
    // The header gives two rows and these give 18 more, so the list row that follows them is row
    // 21, where a version 5 export is expected to have it.
    for (int i = 0; i < 18; ++i) dictionary += "CUSTNAMEDICT\t" + std::to_string(i) + "\n";
    struct Case {
        const char* name;
        ListKind kind;
        bool positional;
        std::string input;
        ConversionResult result;
        std::string expected;
    } cases[] = {
        {"header tag compared as a prefix", ListKind::Customers, true, PlainHeader() + "!CUSTOMERS\n" + Customers(1),
         ConversionResult::EndOfInput, CustomerHeader + CustomerLine("C1")},
        {"by names only the tag itself", ListKind::Customers, false, PlainHeader() + "!CUSTOMERS\n" + Customers(1),
         ConversionResult::ListMissing, ""},
        {"version 5 list row at row 21", ListKind::Customers, false,
         ExportHeader("QuickBooks", "Version 5.0") + dictionary + "!CUST\n" + Customers(1), ConversionResult::EndOfInput,
         CustomerHeader + CustomerLine("C1")},
        {"list row then the end", ListKind::Accounts, false, PlainHeader() + "!ACCNT", ConversionResult::EndOfInput,
         AccountsHead},
        {"Ctrl-Z ends the conversion", ListKind::Customers, true,
         PlainHeader() + "!CUST\nCUST\tA\nCUST\tB\x1a\nCUST\tC\n", ConversionResult::EndOfInput,
         CustomerHeader + CustomerLine("A") + CustomerLine("B")},
        {"by names a Ctrl-Z with text after it is dropped", ListKind::Customers, false,
         PlainHeader() + "!CUST\nCUST\tA\nCUST\tB\x1a\nCUST\tC\n", ConversionResult::EndOfInput,
         CustomerHeader + CustomerLine("A") + CustomerLine("B") + CustomerLine("C")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case that ends in ListMissing expects empty text, and a run that fails this early
        // leaves an old file as it was. Without the removal it would read the output of the case
        // before.
        std::filesystem::remove(Path("out.txt"));
        RecordingSink sink;
        EXPECT_EQ(Convert(c.kind, c.input, sink, 0, c.positional), c.result);
        EXPECT_EQ(Output(), c.expected);
    }
}

// The import format's widths cut long values; the run counts them and
// keeps the output line of the first, so that the user can be told.
TEST_F(EngineTest, CountsTheValuesCutToTheirColumns) {
    // The longest name that still fits: 31 characters count as no cut, 32 as one. Quotes do not
    // count towards the width: the quoted case with 20 + 11 letters passes, and the one with 20 +
    // 12 is one over.
    const std::string n31(31, 'n');
    // With one more character behind it this makes an address line of 44, which is cut. That
    // happens while the row is read, and the cut must still reach the run's count.
    const std::string a43(43, 'a');
    const std::string itemsHead = PlainHeader() + "!INVITEM\n";
    const std::string accountsHead = PlainHeader() + "!ACCNT\n";
    const std::string customersHead = PlainHeader() + "!CUST\n";
    struct Case {
        const char* name;
        ListKind kind;
        std::int16_t jobCards;
        // The balance cases sit on both sides of a width of 15. 1234567890123.45 has 16 characters
        // and is cut; 234567890123.45 has 15, but the minus sign of a credit account makes it 16;
        // 34567890123.45 has 14 and still fits with its sign.
        std::string input;
        // Counts values and not lost characters: notes of 256 and of 500 characters are one cut
        // each, together 2. Trailing zeros lost from 12.50000 change no value and are not counted,
        // while 12.3456 is.
        std::int64_t cut;
        std::int64_t firstLine;  // header lines counted
    } const cases[] = {
        {"names that fit", ListKind::Customers, 0, customersHead + "CUST\t" + n31 + "\nCUST\tB\n", 0, 0},
        {"a name one over", ListKind::Customers, 0, customersHead + "CUST\tA\nCUST\t" + n31 + "x\n", 1, 3},
        {"a quoted name whose quotes leave 31", ListKind::Customers, 0,
         customersHead + "CUST\t\"" + n31.substr(0, 20) + "\"\"" + n31.substr(20) + "\"\n", 0, 0},
        {"a quoted name with inner quotes, one over", ListKind::Customers, 0,
         customersHead + "CUST\t\"" + n31.substr(0, 20) + "\"\"" + n31.substr(19) + "\"\n", 1, 2},
        {"an address line cut when read", ListKind::Customers, 0,
         customersHead + "CUST\tA\t\t\t" + a43 + "b\n", 1, 2},
        {"fourth and fifth lines joined past 63", ListKind::Customers, 0,
         customersHead + "CUST\tA\t\t\t\t\t\t" + std::string(40, 'f') + "\t" + std::string(30, 'g') + "\n", 1,
         2},
        {"notes over 255 and over 399", ListKind::Customers, 0,
         customersHead + "CUST\tA" + std::string(25, '\t') + std::string(256, 'o') + "\nCUST\tB" +
             std::string(25, '\t') + std::string(500, 'o') + "\n",
         2, 2},
        {"a job's own name over 31", ListKind::Customers, 1, customersHead + "CUST\tSmith:" + n31 + "k\n", 1, 2},
        {"an account name over 29", ListKind::Accounts, 0,
         accountsHead + "ACCNT\t" + std::string(30, 'c') + "\t\t\tBANK\t1.00\n", 1, 5},
        {"a sub-account named by a short last part", ListKind::Accounts, 0,
         accountsHead + "ACCNT\t" + std::string(40, 'p') + ":Child\t\t\tBANK\t1.00\n", 0, 0},
        {"a balance of 16 characters", ListKind::Accounts, 0,
         accountsHead + "ACCNT\tBank\t\t\tBANK\t1234567890123.45\n", 1, 5},
        {"a credit balance that its sign makes 16", ListKind::Accounts, 0,
         accountsHead + "ACCNT\tLoan\t\t\tLTLIAB\t234567890123.45\n", 1, 5},
        {"a credit balance of 15 with its sign", ListKind::Accounts, 0,
         accountsHead + "ACCNT\tLoan\t\t\tLTLIAB\t34567890123.45\n", 0, 0},
        {"an item number over 13", ListKind::Items, 0, itemsHead + "INVITEM\t" + std::string(14, 'i') + "\t\t\tPART\n",
         1, 2},
        {"trailing zeros past three places are no cut", ListKind::Items, 0,
         itemsHead + "INVITEM\tWidget\t\t\tPART\t\t\t\t\t\t12.50000\n", 0, 0},
        {"places past three", ListKind::Items, 0, itemsHead + "INVITEM\tWidget\t\t\tPART\t\t\t\t\t\t12.3456\n", 1,
         2},
        {"a price with too many whole digits is emptied", ListKind::Items, 0,
         itemsHead + "INVITEM\tWidget\t\t\tPART\t\t\t\t\t\t123456789012\n", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        ASSERT_EQ(Convert(c.kind, c.input, sink, c.jobCards), ConversionResult::EndOfInput);
        EXPECT_EQ(sink.progress.valuesCut, c.cut);
        EXPECT_EQ(sink.progress.firstCutLine, c.firstLine);
    }
}

// A failed run leaves no output, and an earlier file of that name as it
// was: what it wrote looked like a finished import file.
TEST_F(EngineTest, FailedRunsLeaveNoOutputAndAnEarlierOneAsItWas) {
    // Bank 0 to Bank 1000 are 1001 accounts of one type, so the run gets well under way and
    // converts 999 of them before it meets the one that no number is left for.
    std::string accounts;
    for (int i = 0; i < 1001; ++i) accounts += "ACCNT\tBank " + std::to_string(i) + "\t\t\tBANK\t0.00\n";
    // The tag and its tab add 5 characters to the 8187, so the row is 8192 characters long before
    // its line end. Good rows stand before and after it, to show that the run fails instead of
    // passing over the row.
    const std::string tooLong = "CUST\t" + std::string(8187, 'b') + "\n";
    struct Case {
        const char* name;
        ListKind kind;
        std::string input;
        FailureCause cause;
    } cases[] = {
        {"a row too long", ListKind::Customers, PlainHeader() + "!CUST\n" + Customers(3) + tooLong + Customers(1),
         FailureCause::LineTooLong},
        {"the thousandth account of a type", ListKind::Accounts, PlainHeader() + "!ACCNT\n" + accounts,
         FailureCause::AccountNumbers},
    };
    for (const Case& c : cases) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (earlier ? ", over an earlier file" : ""));
            // The cases share one folder, so the file of the round before must go first; otherwise
            // the round without an earlier file would have one.
            fs::remove(Path("out.txt"));
            if (earlier) WriteWholeFile(Path("out.txt"), "earlier\r\n");
            RecordingSink sink;
            EXPECT_EQ(Convert(c.kind, c.input, sink), ConversionResult::Failed);
            EXPECT_EQ(sink.progress.failure.cause, c.cause);
            // Three customers, or 999 accounts, were converted before the failure. The count still
            // has to be 0, because no file holds those lines any longer.
            EXPECT_EQ(sink.progress.linesWritten, 0);
            EXPECT_EQ(OutputExists(), earlier);
            if (earlier) {
                EXPECT_EQ(Output(), "earlier\r\n");
            }
            // in.iif is one entry and the earlier output the other. A partial file left under some
            // other name would raise the count.
            EXPECT_EQ(FolderEntries(), earlier ? 2 : 1) << "only the input (and the earlier output) is left";
        }
    }
}

// The user has to learn which account type ran out, so the failure carries the type's name from
// the export. The second half drops the rows from Bank 999 on and shows that the limit is not
// reached one account too soon.
TEST_F(EngineTest, AccountTypeThatRunsOutIsNamed) {
    std::string rows;
    for (int i = 0; i < 1001; ++i) rows += "ACCNT\tBank " + std::to_string(i) + "\t\t\tBANK\t0.00\n";
    RecordingSink sink;
    EXPECT_EQ(Convert(ListKind::Accounts, PlainHeader() + "!ACCNT\n" + rows, sink), ConversionResult::Failed);
    EXPECT_STREQ(sink.progress.failure.text, "BANK");
    // 999 numbers fit: the thousandth ends the run.
    rows.resize(rows.rfind("ACCNT\tBank 999\t"));
    RecordingSink fits;
    EXPECT_EQ(Convert(ListKind::Accounts, PlainHeader() + "!ACCNT\n" + rows, fits), ConversionResult::EndOfInput);
    // Bank 998 is the 999th account and the last one left in the rows. Checking its number as well
    // as the result catches a change in how numbers are handed out, even when all of them still
    // fit.
    EXPECT_NE(Output().find("1-13998\tBank 998\t"), std::string::npos);
}

// A sink that makes a file of the output's name at its first report, as a
// second run writing the same new output would.
class RivalSink : public RecordingSink {
public:
    explicit RivalSink(fs::path path) : m_path(std::move(path)) {}
    void ReportProgress(const ProgressStatusInfo& report) override {
        // The base class counts the reports, so reports is still 0 here only during the first one.
        // The rival file must be written before the base call; after it the test for 0 would fail
        // each time.
        if (reports == 0) WriteWholeFile(m_path, "the other run\r\n");
        RecordingSink::ReportProgress(report);
    }

private:
    fs::path m_path;
};

TEST_F(EngineTest, AFileThatAppearsMeanwhileIsKeptUnlessReplacing) {
    // Three rows are enough: the first report comes after the first converted line, so the rival
    // file appears when the run has begun and two rows are still to come.
    WriteWholeFile(Path("in.iif"), PlainHeader() + "!CUST\n" + Customers(3));
    ConversionRequest request;
    ASSERT_EQ(SetRequestPaths(request, Path("in.iif").c_str(), Path("out.txt").c_str()),
              ConversionResult::Converted);
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keeping" : "replacing");
        // The run must start without an output file. What is tested is a file that turns up later,
        // which a check made only at the start would miss.
        fs::remove(Path("out.txt"));
        request.keepExisting = keep ? 1 : 0;
        RivalSink sink(Path("out.txt"));
        const ConversionResult result = CreateAndRunConverter(ListKind::Customers, request, sink);
        // With keepExisting set the run gives up its own finished work and leaves the rival's
        // file; without it the rival's file is replaced by all three customers.
        EXPECT_EQ(result, keep ? ConversionResult::Failed : ConversionResult::EndOfInput);
        EXPECT_EQ(sink.progress.failure.cause, keep ? FailureCause::OutputAppeared : FailureCause::None);
        EXPECT_EQ(Output(), keep ? "the other run\r\n" : CustomerHeader + CustomerLine("C1") + CustomerLine("C2") +
                                                            CustomerLine("C3"));
        // The input and out.txt. In the keeping case this also shows that the lines already
        // converted were not left behind in another file.
        EXPECT_EQ(FolderEntries(), 2);
    }
}

// Replacing a file keeps who may read it.
TEST_F(EngineTest, AReplacedFileKeepsItsPermissions) {
    WriteWholeFile(Path("out.txt"), "earlier\r\n");
    // Read and write for the owner alone is narrower than what a new file commonly gets, so an
    // output created afresh and put in place of the old one without copying its permissions would
    // show.
    fs::permissions(Path("out.txt"), fs::perms::owner_read | fs::perms::owner_write);
    RecordingSink sink;
    EXPECT_EQ(Convert(ListKind::Customers, PlainHeader() + "!CUST\n" + Customers(1), sink),
              ConversionResult::EndOfInput);
    // The mask keeps the nine read, write and execute bits and leaves out the set-id and sticky
    // bits, which this test does not set.
    EXPECT_EQ(fs::status(Path("out.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Output(), CustomerHeader + CustomerLine("C1"));
}

// The values are cast from plain numbers outside the kinds that have a converter. The input is
// valid and the paths are good, so the kind alone can be what stops the run, and it must do so
// before an output appears.
TEST_F(EngineTest, UnknownKindTouchesNoFile) {
    WriteWholeFile(Path("in.iif"), PlainHeader() + "!ACCNT\n");
    ConversionRequest request;
    ASSERT_EQ(SetRequestPaths(request, Path("in.iif").c_str(), Path("out.txt").c_str()),
              ConversionResult::Converted);
    for (int kind : {6, 7, -1}) {
        SCOPED_TRACE(kind);
        RecordingSink sink;
        EXPECT_EQ(CreateAndRunConverter(static_cast<ListKind>(kind), request, sink),
                  ConversionResult::ListNotConverted);
        EXPECT_FALSE(OutputExists());
    }
}

TEST_F(EngineTest, FilesThatCannotBeOpened) {
    const std::string input = PlainHeader() + "!ACCNT\nACCNT\tBank\t\t\tBANK\t1.00\n";
    WriteWholeFile(Path("in.iif"), input);
    // Both links lead to in.iif under other names, so comparing path texts would not show that
    // input and output are one file. They have to be made after in.iif is written, since a hard
    // link needs an existing file.
    fs::create_hard_link(Path("in.iif"), Path("hard.iif"));
    fs::create_symlink(Path("in.iif"), Path("soft.iif"));
    fs::create_directory(Path("folder"));
    struct Case {
        const char* name;
        fs::path input;
        fs::path output;
    } cases[] = {
        {"missing input", Path("missing.iif"), Path("out.txt")},
        {"input is a folder", Path("folder"), Path("out.txt")},
        {"output in a missing folder", Path("in.iif"), Path("none") / "out.txt"},
        {"output is a folder", Path("in.iif"), Path("folder")},
        {"output is a device", Path("in.iif"), "/dev/null"},
        {"output is the input", Path("in.iif"), Path("in.iif")},
        {"output is a hard link to the input", Path("in.iif"), Path("hard.iif")},
        {"output is a symbolic link to the input", Path("in.iif"), Path("soft.iif")},
        {"input through a link, output the file", Path("soft.iif"), Path("in.iif")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        AccountsConverter runner(sink);
        // The paths go straight to RunConverter, without a request, so its own checks have to turn
        // down each pair.
        EXPECT_EQ(RunConverter(runner, c.input.c_str(), c.output.c_str()), ConversionResult::OpenFailed);
        // Opening the output for writing empties it. In the cases where both paths lead to one
        // file that would destroy the export before a row was read, so its text is compared after
        // each run.
        EXPECT_EQ(ReadWholeFile(Path("in.iif")), input);
        EXPECT_FALSE(OutputExists());
    }
}

TEST_F(EngineTest, PathsThatDoNotFitAreRefused) {
    const std::string input = PlainHeader() + "!ACCNT\n";
    WriteWholeFile(Path("in.iif"), input);
    // Grows by "d/" until it has at least RequestPathSize characters, which leaves no room for the
    // closing null. Such a path must be refused whole: cut short, it would name a different place.
    std::string longPath = m_folder.string() + "/";
    while (longPath.size() < RequestPathSize) longPath += "d/";
    ConversionRequest request;
    EXPECT_EQ(SetRequestPaths(request, Path("in.iif").c_str(), longPath.c_str()), ConversionResult::OpenFailed);
    // The input path did fit, yet it is not kept. Either both paths are stored or neither is, so a
    // caller that ignores the result cannot run with half a request.
    EXPECT_EQ(request.inputPath[0], '\0');
    EXPECT_EQ(request.outputPath[0], '\0');
    EXPECT_EQ(SetRequestPaths(request, longPath.c_str(), Path("out.txt").c_str()), ConversionResult::OpenFailed);
    RecordingSink sink;
    AccountsConverter converter(sink);
    // RunConverter takes its paths directly, so the limit has to hold there as well as in
    // SetRequestPaths.
    EXPECT_EQ(RunConverter(converter, Path("in.iif").c_str(), longPath.c_str()), ConversionResult::OpenFailed);
    // The longest path that fits: with its closing null it fills the field exactly. Together with
    // the refusals above it pins the limit from both sides.
    const std::string longest(RequestPathSize - 1, 'x');
    EXPECT_EQ(SetRequestPaths(request, longest.c_str(), longest.c_str()), ConversionResult::Converted);
    EXPECT_EQ(std::string(request.outputPath), longest);
}

// A file size limit makes the disk full at a chosen byte, as a full file
// system does, without touching the machine's disks.
TEST_F(EngineTest, FailedWriteEndsWithFailedAndLeavesNothing) {
    WriteWholeFile(Path("in.iif"), PlainHeader() + "!ACCNT\nACCNT\tBank\t\t\tBANK\t1.00\n");
    RecordingSink sink;
    AccountsConverter converter(sink);
    {
        const FileSizeLimit limit(100);
        // Without the limit in force the run would simply succeed, so the test stops here instead
        // of reporting a misleading failure further down.
        ASSERT_TRUE(limit.Applied());
        EXPECT_EQ(RunConverter(converter, Path("in.iif").c_str(), Path("out.txt").c_str()),
                  ConversionResult::Failed);
    }
    EXPECT_EQ(sink.progress.failure.cause, FailureCause::OutputWrite);
    // The system's error for a write past the file size limit. The run has to pass on the number
    // of the write that failed, not that of a later call made while cleaning up.
    EXPECT_EQ(sink.progress.failure.error, EFBIG);
    EXPECT_EQ(sink.progress.linesWritten, 0);
    EXPECT_FALSE(OutputExists());
    EXPECT_EQ(FolderEntries(), 1);
}

TEST_F(EngineTest, RefusedMemoryEndsWithFailed) {
    // Taken before the run, so that the last check compares only what the run itself took and gave
    // back.
    const std::int64_t liveBefore = MemLiveBlocks();
    MemFaultPlan plan;
    plan.refuseFrom = 1;
    MemSetFaultPlan(plan);
    RecordingSink sink;
    const ConversionResult result = Convert(ListKind::Customers, PlainHeader() + "!CUST\n" + Customers(3), sink);
    // Read before the faults are cleared, and cleared before the checks, so that a failing check
    // cannot leave memory refused for the tests that follow.
    const std::int64_t refused = MemRefusedCount();
    MemClearFaults();
    EXPECT_EQ(result, ConversionResult::Failed);
    // Shows that the run did ask for memory and was refused. Without this, a failure for some
    // other reason would pass as the one meant here.
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(OutputExists());
    EXPECT_EQ(MemLiveBlocks(), liveBefore);
}

TEST_F(EngineTest, ProgressTellsHowFarTheRunIs) {
    const std::string input = PlainHeader() + "!CUST\n" + Customers(30);
    RecordingSink sink;
    EXPECT_EQ(Convert(ListKind::Customers, input, sink), ConversionResult::EndOfInput);
    EXPECT_EQ(sink.progress.inputSize, static_cast<std::int64_t>(input.size()));
    // At the end the offset has to reach the full size, or a progress display worked out from the
    // two would stop short of 100 percent.
    EXPECT_EQ(sink.progress.inputOffset, static_cast<std::int64_t>(input.size()));
    EXPECT_EQ(sink.progress.recordsWritten, 30);
    // The 30 records and the column header: lines count everything written, records only the
    // converted rows.
    EXPECT_EQ(sink.progress.linesWritten, 31);
    EXPECT_EQ(sink.progress.outputOpened, 1);
}

}  // namespace
