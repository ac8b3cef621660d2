// listxfr-convert from the outside: exit status, messages, what it writes
// and what it refuses to touch.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "convert/ProgressSink.h"

namespace {

namespace fs = std::filesystem;

// The stream holds expected; an empty expectation means nothing at all.
void ExpectStreamHolds(const std::string& stream, const char* expected) {
    // find("") matches at 0 in a stream of whatever content, so an empty expectation gets its own
    // branch and demands an empty stream.
    if (expected[0] == '\0') {
        EXPECT_EQ(stream, "");
        return;
    }
    // A substring is enough here: the converter may put its own name or further lines around the
    // expected text. The stream is printed on failure.
    EXPECT_NE(stream.find(expected), std::string::npos) << stream;
}

// One table drives the command line through its results. The rows share one folder and its three
// input files, so a row must leave the inputs as they were for the rows after it.
TEST_F(CliTest, ExitStatusAndMessagePerResult) {
    // The !ACCNT row has no column names, so the values count by place: the name, two empty
    // fields, the type, the amount.
    WriteWholeFile(Path("accounts.iif"), Header + "!ACCNT\nACCNT\tChecking\t\t\tBANK\t10.00\n");
    WriteWholeFile(Path("plain.txt"), "hello\nworld\n");
    WriteWholeFile(Path("empty.iif"), "");
    // The same-file row passes --force because its output exists already, and an existing output
    // without --force ends in 64 before the clash of names could show as 7.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // In this table 0 is success, 4 an export without the wanted list, 5 a file that is no
        // export, 7 a file that cannot be opened or is named twice, and 64 a command line that is
        // refused.
        int status;
        const char* out;  // empty: nothing on that stream
        const char* err;
    } cases[] = {
        {"converted", {"accounts", Path("accounts.iif"), Path("out.txt")}, 0,
         "The export file has been converted.\n5 lines written", ""},
        {"quiet keeps the message only", {"-q", "accounts", Path("accounts.iif"), Path("out.txt")}, 0,
         "The export file has been converted.\n", ""},
        {"list missing names the list", {"other-names", Path("accounts.iif"), Path("out.txt")}, 4, "",
         "The file you have chosen does not contain QuickBooks Other Names list information.\n"},
        {"not an export", {"items", Path("plain.txt"), Path("out.txt")}, 5, "",
         "The file you have chosen is not a QuickBooks export file.\n"},
        {"an empty file is no export", {"vendors", Path("empty.iif"), Path("out.txt")}, 5, "",
         "The file you have chosen is not a QuickBooks export file.\n"},
        {"missing input", {"accounts", Path("missing.iif"), Path("out.txt")}, 7, "",
         "There was a problem opening one fo the files.\n"},
        {"same file", {"--force", "accounts", Path("accounts.iif"), Path("accounts.iif")}, 7, "",
         "There was a problem opening one fo the files.\n"},
        {"unknown list", {"jobs", Path("accounts.iif"), Path("out.txt")}, 64, "", "jobs"},
        {"missing output argument", {"accounts", Path("accounts.iif")}, 64, "", "OUTPUT"},
        {"asset account of the wrong kind", {"--asset-account", "2-1000", "items", Path("accounts.iif"), Path("out.txt")},
         64, "", "--asset-account"},
        {"income account too short", {"--income-account", "4-11", "items", Path("accounts.iif"), Path("out.txt")}, 64,
         "", "--income-account"},
        {"cost account with letters", {"--cost-account", "5-51OO", "items", Path("accounts.iif"), Path("out.txt")}, 64,
         "", "--cost-account"},
        {"unknown option", {"--fast", "accounts", Path("accounts.iif"), Path("out.txt")}, 64, "", "--fast"},
        {"version", {"--version"}, 0, "Version 1.0.1\n", ""},
        {"help", {"--help"}, 0, "Usage: listxfr-convert", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An out.txt left by an earlier row would make the next run end in 64 for want of --force,
        // and would defeat the check below that a failed run leaves no output. Removing a file
        // that is not there is no error.
        fs::remove(Path("out.txt"));
        const Outcome run = Convert(c.arguments);
        EXPECT_EQ(run.status, c.status);
        ExpectStreamHolds(run.out, c.out);
        ExpectStreamHolds(run.err, c.err);
        // Holds for each failing row whatever its text: a caller that reads stdout or looks for
        // the output file must not take a failure for a result.
        if (c.status != 0) {
            EXPECT_EQ(run.out, "");
            EXPECT_FALSE(fs::exists(Path("out.txt")));
        }
    }
    // Checked after the loop to cover all rows at once, above all the same-file one, where --force
    // must not let the converter truncate its own input.
    EXPECT_EQ(ReadWholeFile(Path("accounts.iif")), Header + "!ACCNT\nACCNT\tChecking\t\t\tBANK\t10.00\n");
}

// Values cut to the import format's widths are told on stderr, quiet or
// not; a file where everything fits says nothing of it.
TEST_F(CliTest, TellsOfValuesCutToTheirColumns) {
    const std::string longName(40, 'L');
    WriteWholeFile(Path("long.iif"), Header + "!CUST\nCUST\tShort\nCUST\t" + longName + "\nCUST\t" + longName + "\n");
    WriteWholeFile(Path("short.iif"), Header + "!CUST\nCUST\tShort\n");
    const std::string told = "2 values did not fit their columns and were cut; the first is on line 3 of " +
                             Path("out.txt") + ".\n";
    // Both passes write the same out.txt, so the arguments carry --force; without it the second
    // pass would be refused.
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "not quiet");
        std::vector<std::string> arguments = {"--force", "customers", Path("long.iif"), Path("out.txt")};
        if (quiet) arguments.insert(arguments.begin(), "-q");
        const Outcome run = Convert(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
    }
    const Outcome clean = Convert({"--force", "customers", Path("short.iif"), Path("out.txt")});
    EXPECT_EQ(clean.status, 0);
    // Empty to the last byte: this !CUST row names no columns, so the line about reading by column
    // names is not expected either.
    EXPECT_EQ(clean.err, "");
}

// The same command is run twice over a file that exists, first without --force and then with it,
// so the flag alone makes the difference.
TEST_F(CliTest, ExistingOutputNeedsForce) {
    WriteWholeFile(Path("accounts.iif"), Header + "!ACCNT\nACCNT\tChecking\t\t\tBANK\t10.00\n");
    WriteWholeFile(Path("out.txt"), "precious");
    Outcome run = Convert({"accounts", Path("accounts.iif"), Path("out.txt")});
    EXPECT_EQ(run.status, 64);
    EXPECT_NE(run.err.find("--force"), std::string::npos);
    // The status is not enough: the old content must survive, which shows that the refusal comes
    // before the output is opened for truncation.
    EXPECT_EQ(ReadWholeFile(Path("out.txt")), "precious");

    run = Convert({"--force", "accounts", Path("accounts.iif"), Path("out.txt")});
    EXPECT_EQ(run.status, 0);
    // The match runs to the end of the row and so pins the \r\n, although the input rows end in a
    // bare \n.
    EXPECT_NE(ReadWholeFile(Path("out.txt")).find("1-1300\tChecking\t\t10.00\tC\t\r\n"), std::string::npos);
}

// A write that fails midway must end in an error, a message with the system's reason, and no
// partial output under the requested name.
TEST_F(CliTest, FailedWriteIsNoSuccess) {
    std::string rows;
    // The output has to outgrow the 1024 bytes allowed below. The names alone do: 10 of 10
    // characters, 90 of 11 and 100 of 12 make 2290 bytes.
    for (int i = 0; i < 200; ++i) rows += "ACCNT\tChecking " + std::to_string(i) + "\t\t\tBANK\t10.00\n";
    // Written before the limit is set, since the input is itself larger than 1024 bytes and the
    // limit holds for the test process too while it is in force.
    WriteWholeFile(Path("accounts.iif"), Header + "!ACCNT\n" + rows);
    // Room for the messages, not for the output.
    const Outcome run = ConvertLimited({"accounts", Path("accounts.iif"), Path("out.txt")}, 1024);
    // Exactly 1 also rules out death by SIGXFSZ, which Finish would report as 1000 plus the signal
    // number. The ignored signal stays ignored in the child, so the write returns an error
    // instead.
    EXPECT_EQ(run.status, 1);
    // "File too large" is the system's text for EFBIG, the error of a write past the limit; a file
    // system that is really full would give another reason.
    EXPECT_NE(run.err.find("The Utility was unable to convert the export file.\n"
                           "listxfr-convert: Cannot write " + Path("out.txt") + ": File too large; nothing was written to " +
                           Path("out.txt") + ".\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(Path("out.txt")));
}

// Each option is compared with a run that lacks it. The runs write to different files, as none of
// them passes --force.
TEST_F(CliTest, OptionsReachTheConverters) {
    WriteWholeFile(Path("customers.iif"), Header + "!CUST\nCUST\tSmith\nCUST\tSmith:Kitchen\n");
    WriteWholeFile(Path("items.iif"), Header + "!INVITEM\nINVITEM\tBolt\t\t\tPART\t\t\tS\tI\tC\n");
    Outcome run = Convert({"customers", Path("customers.iif"), Path("jobs-skipped.txt")});
    EXPECT_EQ(run.status, 0);
    // Without --job-cards the row with a colon in its name is left out, and the run still counts
    // as a success.
    EXPECT_EQ(ReadWholeFile(Path("jobs-skipped.txt")).find("Kitchen"), std::string::npos);
    run = Convert({"--job-cards", "customers", Path("customers.iif"), Path("jobs.txt")});
    EXPECT_EQ(run.status, 0);
    // The leading \r\n anchors the name to the start of a row: the job stands there under the part
    // after the colon, without the customer's name before it.
    EXPECT_NE(ReadWholeFile(Path("jobs.txt")).find("\r\nKitchen\t"), std::string::npos);
    run = Convert({"--asset-account", "1-2000", "--income-account", "4-3000", "--cost-account", "5-4000", "items",
                   Path("items.iif"), Path("items.txt")});
    EXPECT_EQ(run.status, 0);
    // The three accounts differ from the defaults and from each other, so a mix-up of two options
    // would show. They stand in the order asset, income, cost.
    EXPECT_NE(ReadWholeFile(Path("items.txt")).find("\r\nBolt\t\tB\tS\tI\t1-2000\t4-3000\t5-4000\t"), std::string::npos);
    run = Convert({"items", Path("items.iif"), Path("defaults.txt")});
    EXPECT_NE(ReadWholeFile(Path("defaults.txt")).find("\t1-4100\t4-1100\t5-5100\t"), std::string::npos);
}

}  // namespace

namespace {

// A customers export with the columns where today's versions write them,
// at row 3: E-mail before the contact, the notes far after.
const std::string ModernCustomers =
    Header +
    "!CUST\tNAME\tREFNUM\tTIMESTAMP\tBADDR1\tBADDR2\tBADDR3\tBADDR4\tBADDR5\tSADDR1\tSADDR2\tSADDR3\tSADDR4\t"
    "SADDR5\tPHONE1\tPHONE2\tFAXNUM\tEMAIL\tNOTE\tCONT1\tCONT2\tCTYPE\tTERMS\tTAXABLE\tLIMIT\tRESALENUM\tREP\t"
    "TAXITEM\tNOTEPAD\tSALUTATION\n"
    "CUST\t\"Andres, Cristina\"\t1\t0\tCristina Andres\t\t\t\t\t\t\t\t\t\t415-555-2174\t\t\tcris@example.com\t\t"
    "Cristina Andres\t\t\t\tY\t\tR-1234\tJE\t\tPrefers mornings\tMs.\n"
    "CUST\tAndres, Cristina:Kitchen\t2\t0\n"
    "CUST\t\t3\t0\n";

}  // namespace

// The same file is read both ways. Its columns are not where the positional reading expects them,
// so the two outputs must differ in a known way.
TEST_F(CliTest, ReadsByColumnNamesUnlessPositional) {
    WriteWholeFile(Path("modern.iif"), ModernCustomers);
    Outcome run = Convert({"customers", Path("modern.iif"), Path("names.txt")});
    EXPECT_EQ(run.status, 0);
    const std::string byNames = ReadWholeFile(Path("names.txt"));
    // SALU, CONTACT and NOTES are the last three columns.
    EXPECT_NE(byNames.find("\t415-555-2174\t\t\t\tMs.\tCristina Andres\tPrefers mornings\r\n"), std::string::npos)
        << byNames;
    EXPECT_NE(run.err.find("Customers list read by column names from line 3.\n"), std::string::npos) << run.err;
    // Of the three CUST rows the first is converted, the second is a job by its colon and the
    // third has no name: 1 + 1 = 2.
    EXPECT_NE(run.err.find("2 records were not converted: 1 with an empty name, 1 job (--job-cards converts it).\n"),
              std::string::npos)
        << run.err;

    run = Convert({"--positional", "customers", Path("modern.iif"), Path("positions.txt")});
    EXPECT_EQ(run.status, 0);
    // By position the e-mail address lands in CONTACT and the REP value JE in NOTES, while SALU
    // stays empty. This pins the positional reading as it is, misplaced values included.
    EXPECT_NE(ReadWholeFile(Path("positions.txt")).find("\t415-555-2174\t\t\t\t\tcris@example.com\tJE\r\n"),
              std::string::npos);
    EXPECT_EQ(run.err.find("column names"), std::string::npos) << run.err;
}

TEST_F(CliTest, ReportHoldsEverySkippedRecordAndCutValue) {
    const std::string longName(40, 'L');
    WriteWholeFile(Path("in.iif"), ModernCustomers + "CUST\t" + longName + "\n");
    Outcome run = Convert({"-q", "--report", Path("report.txt"), "customers", Path("in.iif"), Path("out.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole text is compared, so an extra row would fail too. LINE counts input lines: the
    // header row is 3, the converted customer on 4 needs no entry, and the appended long name is
    // 7. VALUE holds the name before the cut.
    EXPECT_EQ(ReadWholeFile(Path("report.txt")),
              "LINE\tNAME\tWHAT\tVALUE\n"
              "5\tAndres, Cristina:Kitchen\tskipped: job\tAndres, Cristina:Kitchen\n"
              "6\t\tskipped: empty name\t\n"
              "7\t" + longName + "\tcut: COLASTNAME\t" + longName + "\n");
    // Nothing is replaced unasked, and a report that cannot be written is no success.
    run = Convert({"--report", Path("report.txt"), "customers", Path("in.iif"), Path("other.txt")});
    EXPECT_EQ(run.status, 64);
    // The existing report stops the run before the conversion, so no output is left without its
    // report.
    EXPECT_FALSE(fs::exists(Path("other.txt")));
    // The folder "missing" is never created, so the report cannot be opened. That is a file
    // problem, 7, not a refused command line, 64.
    run = Convert({"--report", Path("missing/report.txt"), "customers", Path("in.iif"), Path("other.txt")});
    EXPECT_EQ(run.status, 7);
    EXPECT_NE(run.err.find("cannot write the report"), std::string::npos);
}

// The summary names a skipped type as read, and says when it keeps only
// the beginning of a longer one; the report has every type whole.
TEST_F(CliTest, SummaryShowsWholeTypes) {
    // 80 characters here and 1000 below, the lengths that the summary must give in brackets
    // although it shows only the beginning.
    const std::string longType = std::string("T").append(79, 'X');
    const std::string longerType = std::string("U").append(999, 'Y');
    WriteWholeFile(Path("accounts.iif"), Header + "!ACCNT\tNAME\tREFNUM\tTIMESTAMP\tACCNTTYPE\n" +
                                             "ACCNT\tLabor\t1\t0\tMISC_LABOR_INCOME\nACCNT\tOdd\t2\t0\t" + longType + "\n" +
                                             "ACCNT\tOdder\t3\t0\t" + longerType + "\n");
    Outcome run = Convert({"--report", Path("report.txt"), "accounts", Path("accounts.iif"), Path("accounts.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The expected text is cut with the converter's own SkipTypeTextSize. It holds while that
    // constant is from 18 to 80: MISC_LABOR_INCOME has 17 characters and must stay whole, and the
    // type of 80 must be cut.
    EXPECT_NE(run.err.find("1 account of type MISC_LABOR_INCOME, 1 of type " +
                           longType.substr(0, SkipTypeTextSize - 1) + "... (80 characters), 1 of type " +
                           longerType.substr(0, SkipTypeTextSize - 1) + "... (1000 characters)."),
              std::string::npos)
        << run.err;
    const std::string report = ReadWholeFile(Path("report.txt"));
    // The tab before and the line end after prove that the type fills its column whole, with
    // nothing cut off.
    EXPECT_NE(report.find("\t" + longType + "\n"), std::string::npos);
    EXPECT_NE(report.find("\t" + longerType + "\n"), std::string::npos);

    WriteWholeFile(Path("items.iif"), Header + "!INVITEM\tNAME\tREFNUM\tTIMESTAMP\tINVITEMTYPE\n" +
                                          "INVITEM\tDelivery\t1\t0\tOTHERCHARGEITEM\n");
    run = Convert({"items", Path("items.iif"), Path("items.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("1 item of type OTHERCHARGEITEM."), std::string::npos) << run.err;
}

// Under "all" the last argument is a folder that receives one file per list found, and stdout has
// one line per list, found or not.
TEST_F(CliTest, AllConvertsEveryListTheFileHolds) {
    WriteWholeFile(Path("two.iif"), Header + "!ACCNT\tNAME\tREFNUM\tTIMESTAMP\tACCNTTYPE\tOBAMOUNT\n"
                                             "ACCNT\tChecking\t1\t0\tBANK\t10.00\nACCNT\tMemo\t2\t0\tNONPOSTING\t\n"
                                             "!VEND\tNAME\nVEND\tAcme\n");
    WriteWholeFile(Path("none.iif"), Header + "!CLASS\tNAME\n");
    WriteWholeFile(Path("plain.txt"), "hello\n");
    fs::create_directory(Path("out"));
    Outcome run = Convert({"--report", "r.txt", "all", Path("two.iif"), Path("out")});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string folder = Path("out") + "/";
    // Compared as a whole, so the order of the lists and the counts are pinned. Memo is the one
    // skipped account, as its type has no number.
    EXPECT_EQ(run.out, "Accounts: converted into " + folder + "accounts.txt: 1 records written, 1 skipped, 0 cut.\n"
                       "Customers: not in the file.\n"
                       "Vendors: converted into " + folder + "vendors.txt: 1 records written, 0 skipped, 0 cut.\n"
                       "Employees: not in the file.\n"
                       "Other Names: not in the file.\n"
                       "Items: not in the file.\n");
    // The relative report name r.txt turns into one report per list, placed in the output folder
    // with the list's name added.
    EXPECT_NE(ReadWholeFile(folder + "r-accounts.txt").find("\tMemo\tskipped: account type without a number\tNONPOSTING\n"),
              std::string::npos);
    // Nothing was skipped or cut among the vendors, yet their report is there; a list that is not
    // in the file gets none.
    EXPECT_TRUE(fs::exists(folder + "r-vendors.txt"));
    EXPECT_FALSE(fs::exists(folder + "r-customers.txt"));
    // The singular is right: the customers' output is customer.txt, unlike vendors.txt or
    // accounts.txt.
    EXPECT_FALSE(fs::exists(folder + "customer.txt"));

    // Any file of the run already there stops it before anything is written.
    run = Convert({"all", Path("two.iif"), Path("out")});
    EXPECT_EQ(run.status, 64);
    EXPECT_NE(run.err.find("accounts.txt exists"), std::string::npos);
    run = Convert({"--force", "all", Path("two.iif"), Path("out")});
    EXPECT_EQ(run.status, 0);

    // One folder serves both failing runs, so a file left by either would show in the is_empty
    // check.
    fs::create_directory(Path("empty"));
    run = Convert({"all", Path("none.iif"), Path("empty")});
    EXPECT_EQ(run.status, 4);
    run = Convert({"all", Path("plain.txt"), Path("empty")});
    EXPECT_EQ(run.status, 5);
    EXPECT_NE(run.err.find("The file you have chosen is not a QuickBooks export file.\n"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(Path("empty")));
    run = Convert({"all", Path("two.iif"), Path("two.iif")});
    // The output named here is a plain file, the input itself. Under "all" that ends in 64,
    // whereas a single list with the same file twice ends in 7.
    EXPECT_EQ(run.status, 64);
}

// Rows the reader changed are told on stderr, quiet or not, and counted
// under all; a list is found by its own tag, not one that begins with it.
TEST_F(CliTest, TellsOfBytesChangedAndFindsListsByTheirOwnTag) {
    // Built by count, because a NUL inside a literal would end the text when it is turned into a
    // std::string.
    const std::string nul(1, '\0');
    WriteWholeFile(Path("bytes.iif"), Header + "!CUSTNAMEDICT\tINDEX\n!ENDCUSTNAMEDICT\nCUSTNAMEDICT\t0\n"
                                              "!CUST\tNAME\tBADDR1\nCUST\tAnn\tOne" + nul + "Main\n"
                                              "CUST\tB\x1a" "ob\tTwo\rCUST\tCy\tThree\n\x1a");
    Outcome run = Convert({"-q", "customers", Path("bytes.iif"), Path("out.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    // Equality shows what is not counted: neither the lone \r nor the Ctrl-Z at the end of the
    // file adds to the two changed records.
    EXPECT_EQ(run.err,
              "listxfr-convert: Customers list read by column names from line 6.\n"
              "listxfr-convert: 2 records had bytes changed: 1 with a NUL read as a space, 1 with a Ctrl-Z dropped.\n");
    const std::string output = ReadWholeFile(Path("out.txt"));
    EXPECT_NE(output.find("\r\nAnn\t\tOne Main\t"), std::string::npos) << output;
    EXPECT_NE(output.find("\r\nBob\t\tTwo\t"), std::string::npos) << output;
    // A row of its own proves that the lone \r before it was taken as a line end.
    EXPECT_NE(output.find("\r\nCy\t\tThree\t"), std::string::npos) << output;
    // By position the old rules stand: the list at row 3, nothing told.
    run = Convert({"-q", "--positional", "customers", Path("bytes.iif"), Path("old.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    WriteWholeFile(Path("items.iif"), Header + "!CUSTITEMDICT\tINDEX\tLABEL\n!ENDCUSTITEMDICT\nCUSTITEMDICT\t0\tColor\n"
                                              "ENDCUSTITEMDICT\n!INVITEM\tNAME\tINVITEMTYPE\nINVITEM\tPump\tPART\n");
    fs::create_directory(Path("out"));
    run = Convert({"all", Path("items.iif"), Path("out")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The file has CUSTITEMDICT rows but no !CUST, so a search by prefix alone would wrongly
    // report a customers list.
    EXPECT_NE(run.out.find("Customers: not in the file.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Items: converted into " + Path("out") + "/items.txt: 1 records written, 0 skipped, 0 cut.\n"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(Path("out") + "/customer.txt"));
    fs::create_directory(Path("changed"));
    run = Convert({"all", Path("bytes.iif"), Path("changed")});
    // The same bytes.iif as above: three records written, two of them changed. The changed count
    // is an extra part of the line, absent from the items line above, where no bytes were changed.
    EXPECT_NE(run.out.find("/customer.txt: 3 records written, 0 skipped, 0 cut, 2 with bytes changed.\n"),
              std::string::npos)
        << run.out;
}
