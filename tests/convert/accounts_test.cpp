// The accounts file as the import reads it: every number once, the fixed
// lines with the numbers the items name, balances as numbers by names.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "convert/ListKinds.h"
#include "convert_fixture.h"

namespace {

namespace fs = std::filesystem;

// AccountRow fills these columns in this order. Most tests read the same rows by names and by
// position, so a column moved here must move there too, and the reading by position sees the
// change as well.
const std::string AccountsHeaderRow = "!ACCNT\tNAME\tREFNUM\tTIMESTAMP\tACCNTTYPE\tOBAMOUNT\n";

// The balance goes into the row as it is. One with commas must bring its own quotes, as
// "99,250.02" does in the cases below.
std::string AccountRow(const std::string& name, const char* type, const std::string& balance) {
    return "ACCNT\t" + name + "\t1\t0\t" + type + "\t" + balance + "\n";
}

// The output's lines after its column line, without their CR LF, cut into
// columns.
std::vector<std::vector<std::string>> Lines(const std::string& output) {
    std::vector<std::vector<std::string>> lines;
    // The first CR LF ends the column line, so the cutting starts there. Output without a line end
    // gives no lines.
    std::size_t start = output.find("\r\n");
    // The second condition ends the loop at a CR LF that closes the output, which would otherwise
    // add an empty line to the count.
    while (start != std::string::npos && start + 2 < output.size()) {
        start += 2;
        const std::size_t end = output.find("\r\n", start);
        // For a last line without CR LF, end is npos and substr takes all that is left; start then
        // becomes npos and the loop ends.
        const std::string line = output.substr(start, end - start);
        std::vector<std::string> columns;
        std::size_t from = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from)) {
            columns.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        // What follows the last tab is a column even when it is empty. So "a\t" gives two columns,
        // the places of the columns hold, and every line has a line[0].
        columns.push_back(line.substr(from));
        lines.push_back(columns);
        start = end;
    }
    return lines;
}

// The numbers that stand on more than one line.
std::vector<std::string> RepeatedNumbers(const std::vector<std::vector<std::string>>& lines) {
    std::map<std::string, int> seen;
    std::vector<std::string> repeated;
    for (const auto& line : lines) {
        // Comparing with 2 lists a number once, at its second line, however many more lines bear
        // it.
        if (++seen[line[0]] == 2) repeated.push_back(line[0]);
    }
    return repeated;
}

// The three lines the items' default accounts name come first, as they were.
void ExpectFixedLines(const std::vector<std::vector<std::string>>& lines) {
    // A failed ASSERT leaves only this function, not the test that called it. It is needed here
    // because the loop below indexes three lines.
    ASSERT_GE(lines.size(), 3u);
    const std::vector<std::string> fixed[] = {{DefaultAssetAccount, "Linked Item Inventory", "", "0.00", "", ""},
                                              {DefaultIncomeAccount, "Linked Item Sales", "", "0.00", "", ""},
                                              {DefaultCostAccount, "Linked Item Cost of Sales", "", "0.00", "", ""}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], fixed[i]);
}

class AccountsTest : public ScratchTest {
protected:
    // Gives a whole export: the header rows with product and version, the column row, then the
    // rows of the caller.
    std::string Export(const std::string& rows) const {
        return ExportHeader("QuickBooks Pro", "Version 6.0D") + AccountsHeaderRow + rows;
    }
};

// Income numbers are 4-11 and a count of at least two digits that starts at 01. Income i gets i +
// 1: Income 98 gets 99, and Income 99 gets 100 and with it a longer number, 4-11100.
TEST_F(AccountsTest, IncomeNumbersStepOverTheFixedLinesPastAHundred) {
    std::string rows = AccountRow("Checking", "BANK", "10.00");
    for (int i = 0; i < 150; ++i) rows += AccountRow("Income " + std::to_string(i), "INC", "1.00");
    rows += AccountRow("Cost of Goods Sold", "COGS", "0.00") + AccountRow("Rent", "EXP", "0.00");
    for (const bool positional : {false, true}) {
        SCOPED_TRACE(positional ? "positional" : "by names");
        RecordingSink sink;
        ASSERT_EQ(Convert(ListKind::Accounts, Export(rows), sink, 0, positional), ConversionResult::EndOfInput);
        const auto lines = Lines(ReadWholeFile(Path("out.txt")));
        // Three fixed lines, then 150 income accounts and the three other rows, 153 in all.
        ASSERT_EQ(lines.size(), 3u + 153u);
        ExpectFixedLines(lines);
        EXPECT_EQ(RepeatedNumbers(lines), std::vector<std::string>{});
        std::map<std::string, std::string> names;
        // For a number on two lines the map would keep only the later name, so these lookups mean
        // something only together with the check for repeats above.
        for (const auto& line : lines) names[line[0]] = line[1];
        EXPECT_EQ(names["4-1101"], "Income 0");
        EXPECT_EQ(names["4-1199"], "Income 98");
        EXPECT_EQ(names["4-11100"], "Income 99");
        EXPECT_EQ(names["4-11150"], "Income 149");
        // The count for this type starts at 00, unlike that of income, which starts at 01.
        EXPECT_EQ(names["5-1100"], "Cost of Goods Sold");
    }
}

// The skipped number leaves 999 that fit; the next fails, naming the type.
TEST_F(AccountsTest, IncomeRunsOutAfter999Numbers) {
    std::string rows;
    // The last account here, Income 998, gets the count 999. The income rows are the only ones, so
    // its number is on the last line of the output.
    for (int i = 0; i < 999; ++i) rows += AccountRow("Income " + std::to_string(i), "INC", "0.00");
    for (const bool positional : {false, true}) {
        SCOPED_TRACE(positional ? "positional" : "by names");
        RecordingSink fits;
        ASSERT_EQ(Convert(ListKind::Accounts, Export(rows), fits, 0, positional), ConversionResult::EndOfInput);
        const auto lines = Lines(ReadWholeFile(Path("out.txt")));
        EXPECT_EQ(lines.back()[0], "4-11999");
        EXPECT_EQ(RepeatedNumbers(lines), std::vector<std::string>{});

        // A sink of its own keeps the failure checked below apart from the run that fits.
        RecordingSink sink;
        // The extra row goes last, so all 999 numbers are taken by the time it asks for one.
        const std::string oneMore = Export(rows + AccountRow("One more", "INC", "0.00"));
        EXPECT_EQ(Convert(ListKind::Accounts, oneMore, sink, 0, positional), ConversionResult::Failed);
        EXPECT_EQ(sink.progress.failure.cause, FailureCause::AccountNumbers);
        EXPECT_STREQ(sink.progress.failure.text, "INC");
    }
}

TEST_F(AccountsTest, NoNumberRepeatsInAnyExportOfTheCorpus) {
    const fs::path corpus = LISTXFR_CORPUS_DIR;
    if (CorpusIsMissing()) GTEST_SKIP() << "corpus folder " << corpus << " is absent";
    // These names must match files in the corpus folder exactly, since the count at the end of the
    // test is made from them.
    const std::vector<std::string> allLists = {"qbent34_all_lists_export.iif", "qbmac2019_all_lists_export.iif",
                                               "qbpro6mac_all_lists_export_crlf.iif"};
    int allListsConverted = 0;
    for (const fs::path& file : IifFilesIn(corpus)) {
        const std::string name = file.filename().string();
        for (const bool positional : {false, true}) {
            SCOPED_TRACE(name + (positional ? ", positional" : ", by names"));
            RecordingSink sink;
            // A file whose accounts don't convert to the end is passed over without a failure. The
            // count below is what keeps the test from passing when nothing was converted.
            if (Convert(ListKind::Accounts, ReadWholeFile(file), sink, 0, positional) !=
                ConversionResult::EndOfInput) {
                continue;
            }
            const auto lines = Lines(ReadWholeFile(Path("out.txt")));
            ExpectFixedLines(lines);
            EXPECT_EQ(RepeatedNumbers(lines), std::vector<std::string>{});
            for (const std::string& file : allLists) allListsConverted += file == name ? 1 : 0;
        }
    }
    // Three exports in two modes must give 6. One of them missing, or failing in one mode, makes
    // the count fall short.
    EXPECT_EQ(allListsConverted, 2 * static_cast<int>(allLists.size())) << "each all-lists export, in both modes";
}

// Each balance is read both ways, and the type decides whether its sign is turned: BANK, AR and
// EXP keep it, while INC, CCARD, AP, OCLIAB, LTLIAB and EQUITY turn it.
TEST_F(AccountsTest, BalancesAsNumbersByNamesAndAsTextByPosition) {
    struct Case {
        const char* name;
        const char* type;
        std::string balance;  // as the row holds it
        // By names commas and the dollar sign go first, then the sign is turned: $-1,403.99 on a
        // credit card becomes 1403.99. Empty stays empty, and a 0 gets no minus.
        const char* byNames;
        // By position the text is kept, and a credit account gets a minus in front or loses the
        // one it starts with. So -0 becomes 0, but $-1,403.99 starts with a dollar sign and
        // becomes -$-1,403.99. Empty becomes a lone minus, while 0.00 stays as it is.
        const char* byPosition;
        // The column holds 15 characters, sign included. -12345678901.45 is just 15 and is not
        // cut; -123456789012.45 is 16, loses its last digit and counts as one value cut.
        int cutByNames;
        int cutByPosition;
    } cases[] = {
        {"thousands, debit", "BANK", "\"99,250.02\"", "99250.02", "99,250.02", 0, 0},
        {"thousands, credit", "INC", "\"99,250.02\"", "-99250.02", "-99,250.02", 0, 0},
        {"thousands and dollar, credit below 0", "CCARD", "\"$-1,403.99\"", "1403.99", "-$-1,403.99", 0, 0},
        {"empty, debit", "BANK", "", "", "", 0, 0},
        {"empty, credit", "OCLIAB", "", "", "-", 0, 0},
        {"0, debit", "AR", "0", "0", "0", 0, 0},
        {"0, credit", "EQUITY", "0", "0", "-0", 0, 0},
        {"-0, debit", "EXP", "-0", "-0", "-0", 0, 0},
        {"-0, credit", "EQUITY", "-0", "0", "0", 0, 0},
        {"0.00, credit", "LTLIAB", "0.00", "0.00", "0.00", 0, 0},
        {"zeros with a comma, credit", "AP", "\"0,000.00\"", "0000.00", "-0,000.00", 0, 0},
        {"below 0, debit", "EXP", "-75.00", "-75.00", "-75.00", 0, 0},
        // Taking the commas out first makes room for the sign.
        {"15 with its sign once the commas are out", "LTLIAB", "\"12,345,678,901.45\"", "-12345678901.45",
         "-12,345,678,901", 0, 1},
        {"16 with its sign", "LTLIAB", "\"123,456,789,012.45\"", "-123456789012.4", "-123,456,789,01", 1, 1},
    };
    for (const Case& c : cases) {
        for (const bool positional : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (positional ? ", positional" : ", by names"));
            RecordingSink sink;
            const std::string input = Export(AccountRow("Account", c.type, c.balance));
            ASSERT_EQ(Convert(ListKind::Accounts, input, sink, 0, positional), ConversionResult::EndOfInput);
            const auto lines = Lines(ReadWholeFile(Path("out.txt")));
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_EQ(lines[3][3], positional ? c.byPosition : c.byNames);
            EXPECT_EQ(sink.progress.valuesCut, positional ? c.cutByPosition : c.cutByNames);
        }
    }
}

// QuickBooks' own import examples hold no OBAMOUNT column: by names a
// credit account has no balance, not a lone sign.
TEST_F(AccountsTest, NoBalanceColumn) {
    const std::string input = ExportHeader("QuickBooks Pro", "Version 6.0D") +
                              "!ACCNT\tNAME\tACCNTTYPE\tDESC\nACCNT\tSales\tINC\tIncome\nACCNT\tChecking\tBANK\tBank\n";
    RecordingSink sink;
    ASSERT_EQ(Convert(ListKind::Accounts, input, sink), ConversionResult::EndOfInput);
    const auto lines = Lines(ReadWholeFile(Path("out.txt")));
    ASSERT_EQ(lines.size(), 5u);
    // Sales comes before Checking although 4-1101 is the higher number: the output keeps the order
    // of the rows.
    EXPECT_EQ(lines[3], (std::vector<std::string>{"4-1101", "Sales", "", "", "", ""}));
    EXPECT_EQ(lines[4], (std::vector<std::string>{"1-1300", "Checking", "", "", "C", ""}));
}

}  // namespace
