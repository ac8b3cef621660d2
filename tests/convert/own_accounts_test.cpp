// Items on their own accounts: each item takes the numbers that the
// accounts list of the same export gives the accounts it names, the
// request's three standing in (and told in the report) for names that
// list lacks. Income accounts of type EXINC keep these cases' numbers
// apart from the fixed lines' 4-1100.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "convert/AccountNumbers.h"
#include "convert/ConversionReport.h"
#include "convert/engine.h"
#include "convert_fixture.h"
#include "support/memory.h"
#include "support/text.h"

namespace {

// Account() fills its fields in the order of these column names, and Item() does the same for
// ItemsHeader, so a column added here needs its field there.
const std::string AccountsHeader = "!ACCNT\tNAME\tACCNTTYPE\tOBAMOUNT\n";
const std::string ItemsHeader = "!INVITEM\tNAME\tINVITEMTYPE\tDESC\tACCNT\tASSETACCNT\tCOGSACCNT\tPRICE\n";

std::string Account(const char* name, const char* type) {
    return std::string("ACCNT\t") + name + "\t" + type + "\t0.00\n";
}

// An item with its income, asset and cost-of-sales account fields.
std::string Item(const char* name, const char* income, const char* asset, const char* cost) {
    // The arguments follow the input's columns: income, asset, cost. The output puts the asset
    // account first, so expected lines read asset, income, cost: a Bolt on Sales:Parts,
    // Stock:Parts and Costs is expected as 1-6101|8-1101|5-1100.
    return std::string("INVITEM\t") + name + "\tINVENTORY\tdescription\t" + income + "\t" + asset + "\t" + cost +
           "\t1.00\n";
}

const std::string Chart = AccountsHeader + Account("Stock", "OCASSET") + Account("Stock:Parts", "OCASSET") +
                          Account("Sales", "EXINC") + Account("Sales:Parts", "EXINC") +
                          Account("Costs", "COGS") + Account("Estimates", "NONPOSTING");

// Holds copies, so that a result outlives the sink, the stream and the files of the run that gave
// it.
struct ItemsRun {
    ConversionResult result = ConversionResult::Failed;
    std::string output;
    std::string report;
    ConversionProgress progress;
};

class OwnAccountsTest : public ScratchTest {
protected:
    // Runs one whole items conversion over the text. The three request accounts differ from every
    // number that Chart gives out, so an expected line shows for each column whether its number
    // was looked up or stood in.
    ItemsRun Items(const std::string& input, std::int16_t own = 1, std::int16_t positional = 0) {
        WriteWholeFile(Path("in.iif"), input);
        ConversionRequest request;
        EXPECT_EQ(SetRequestPaths(request, Path("in.iif").c_str(), Path("out.txt").c_str()),
                  ConversionResult::Converted);
        CopyText(request.assetAccount, RequestAccountSize, "1-4100");
        CopyText(request.incomeAccount, RequestAccountSize, "4-1100");
        CopyText(request.costAccount, RequestAccountSize, "5-5100");
        request.ownItemAccounts = own;
        request.readByPosition = positional;
        char* bytes = nullptr;
        std::size_t size = 0;
        // The stream sets bytes and size when it is flushed or closed, so they are read only after
        // fclose. The buffer is allocated for the caller, who has to free it.
        std::FILE* file = open_memstream(&bytes, &size);
        ItemsRun run;
        {
            // The writer lives in an inner block so that it is gone before the stream it writes to
            // is closed.
            ReportWriter writer(file);
            RecordingSink sink;
            sink.notes = &writer;
            run.result = CreateAndRunConverter(ListKind::Items, request, sink);
            // The sink ends with the block, so its progress is copied out here.
            run.progress = sink.progress;
        }
        std::fclose(file);
        run.report = std::string(bytes, size);
        std::free(bytes);
        run.output = ReadWholeFile(Path("out.txt"));
        // Tests call this more than once in one folder. Without the removal, a later run that
        // writes nothing could be given the output of an earlier one.
        std::filesystem::remove(Path("out.txt"));
        return run;
    }
};

// ITEMNO, ASSETACCT, INCACCT and COSEXP of every line after the header.
std::vector<std::string> AccountColumns(const std::string& output) {
    std::vector<std::string> lines;
    std::size_t start = output.find("\r\n");
    // The bound ends the walk at the CR LF of the last line. A last line without one is still
    // taken: end is then npos, substr stops at the end of the text, and the loop ends on the next
    // test of start.
    while (start != std::string::npos && start + 2 < output.size()) {
        const std::size_t end = output.find("\r\n", start + 2);
        const std::string line = output.substr(start + 2, end - start - 2);
        std::vector<std::string> columns;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) {
            columns.push_back(line.substr(from, tab - from));
        }
        columns.push_back(line.substr(from));
        // A row with fewer than eight columns makes at() throw, which fails the test instead of
        // reading past the vector.
        lines.push_back(columns.at(0) + "|" + columns.at(5) + "|" + columns.at(6) + "|" + columns.at(7));
        start = end;
    }
    return lines;
}

// A run with nothing to tell still writes this line, so cases with empty notes expect it alone.
const std::string ReportHead = "LINE\tNAME\tWHAT\tVALUE\n";

TEST_F(OwnAccountsTest, ItemsTakeTheNumbersOfTheAccountsTheyName) {
    const std::string header = ExportHeader("QuickBooks Pro", "Version 6.0D");
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> lines;
        std::string notes;  // the report after its column line
    };
    // Nut names Parts, which is only the last part of Sales:Parts, so its income account falls
    // back to 4-1100 and is told. In the second case Estimates is in the list but has no number,
    // and costs differs from Costs by its case, so all three columns fall back. Notes come in the
    // output's column order, not the input's. With two accounts named Sales, the item gets 8-1100,
    // the number of the first.
    const Case cases[] = {
        {"a sub-account by its full name, not by its last part",
         header + Chart + ItemsHeader + Item("Bolt", "Sales:Parts", "Stock:Parts", "Costs") +
             Item("Nut", "Parts", "Stock", "Costs"),
         {"Bolt|1-6101|8-1101|5-1100", "Nut|1-6100|4-1100|5-1100"},
         "12\tNut\tdefault account: INCACCT\tParts\n"},
        {"names the accounts lack, also one of a type without a number",
         header + Chart + ItemsHeader + Item("Bolt", "Nowhere", "Estimates", "costs"),
         {"Bolt|1-4100|4-1100|5-5100"},
         "11\tBolt\tdefault account: ASSETACCT\tEstimates\n11\tBolt\tdefault account: INCACCT\tNowhere\n"
         "11\tBolt\tdefault account: COSEXP\tcosts\n"},
        {"a file without accounts", header + ItemsHeader + Item("Bolt", "Sales", "", ""),
         {"Bolt||4-1100|"}, "4\tBolt\tdefault account: INCACCT\tSales\n"},
        {"empty columns stay empty, unlooked-up",
         header + Chart + ItemsHeader + Item("Bolt", "", "Stock", "") + Item("Nut", "", "", ""),
         {"Bolt|1-6100||", "Nut|||"}, ""},
        {"accounts after the items, and names in quotes",
         header + ItemsHeader + Item("Bolt", "\"Sales:Parts\"", "Stock", "\"Costs\"") + Chart,
         {"Bolt|1-6100|8-1101|5-1100"}, ""},
        {"of two accounts of one name, the first",
         header + AccountsHeader + Account("Sales", "EXINC") + Account("Sales", "EXINC") + ItemsHeader +
             Item("Bolt", "Sales", "", ""),
         {"Bolt||8-1100|"}, ""},
        {"a name cut to its column still found whole",
         header + Chart + Account(std::string(40, 'L').c_str(), "EXINC") + ItemsHeader +
             Item("Bolt", std::string(40, 'L').c_str(), "", ""),
         {"Bolt||8-1102|"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemsRun run = Items(c.input);
        EXPECT_EQ(run.result, ConversionResult::EndOfInput);
        EXPECT_EQ(AccountColumns(run.output), c.lines);
        EXPECT_EQ(run.report, ReportHead + c.notes);
        // The account name of 40 characters is cut in the accounts pass, which leaves the items
        // run's own count at 0.
        EXPECT_EQ(run.progress.valuesCut, 0);
    }
}

// Only the three account columns change; what the accounts pass counts
// or skips is not the items run's.
TEST_F(OwnAccountsTest, OtherColumnsAndCountsStayAsTheyWere) {
    // Both items with accounts name ones that Chart numbers, so the run on own accounts has no
    // fallback to tell and its report can equal the fixed one. The group has empty account fields,
    // and the last name is long enough to be cut, which gives the counts something to differ in.
    const std::string input = ExportHeader("QuickBooks Pro", "Version 6.0D") + Chart + ItemsHeader +
                              Item("Hardware:Bolt", "Sales", "Stock:Parts", "Costs") +
                              "INVITEM\tGroup\tGRP\tdescription\t\t\t\t\n" +
                              Item("A name longer than thirteen", "Sales", "Stock", "Costs");
    const ItemsRun fixed = Items(input, 0);
    const ItemsRun own = Items(input, 1);
    ASSERT_EQ(fixed.result, ConversionResult::EndOfInput);
    ASSERT_EQ(own.result, ConversionResult::EndOfInput);
    std::string expected = fixed.output;
    for (const auto& [from, to] : {std::pair{"1-4100\t4-1100\t5-5100", "1-6101\t8-1100\t5-1100"},
                                   std::pair{"1-4100\t4-1100\t5-5100", "1-6100\t8-1100\t5-1100"}}) {
        // Each turn changes the first triple still holding the request's accounts, so the pairs
        // must stand in the order of the output lines: 1-6101 for the item on Stock:Parts, then
        // 1-6100 for the one on Stock. A triple that is not found makes replace throw.
        expected.replace(expected.find(from), std::string(from).size(), to);
    }
    EXPECT_EQ(own.output, expected);
    EXPECT_EQ(own.report, fixed.report);
    EXPECT_EQ(own.progress.recordsWritten, fixed.progress.recordsWritten);
    EXPECT_EQ(own.progress.skipped.total, fixed.progress.skipped.total);
    EXPECT_EQ(own.progress.valuesCut, fixed.progress.valuesCut);
    EXPECT_EQ(own.progress.listLine, fixed.progress.listLine);
}

// Read by position, the accounts pass finds accounts only where a
// single-list accounts export holds them, so an items export's items
// take the three, each name told.
TEST_F(OwnAccountsTest, PositionalRunsTakeTheThreeForEveryName) {
    const std::string input = ExportHeader("QuickBooks Pro", "Version 6.0D") +
                              "!INVITEM\tNAME\tREFNUM\tTIMESTAMP\tINVITEMTYPE\tDESC\tPURCHASEDESC\tACCNT\t"
                              "ASSETACCNT\tCOGSACCNT\tPRICE\n"
                              "INVITEM\tBolt\t1\t2\tINVENTORY\tdescription\t\tSales\tStock\t\t1.00\n";
    // The fixed run shows what the output must be, since falling back for every name gives the
    // same numbers. Only the report differs. The empty cost field stays empty and is not told.
    const ItemsRun fixed = Items(input, 0, 1);
    const ItemsRun own = Items(input, 1, 1);
    EXPECT_EQ(own.result, ConversionResult::EndOfInput);
    EXPECT_EQ(own.output, fixed.output);
    EXPECT_EQ(AccountColumns(own.output), std::vector<std::string>{"Bolt|1-4100|4-1100|"});
    EXPECT_EQ(own.report, ReportHead + "4\tBolt\tdefault account: ASSETACCT\tStock\n" +
                              "4\tBolt\tdefault account: INCACCT\tSales\n");
}

// What ends the accounts run ends the items run, with its cause, and no
// items file is written.
TEST_F(OwnAccountsTest, AFailedAccountsPassFailsTheItemsRun) {
    const std::string header = ExportHeader("QuickBooks Pro", "Version 6.0D");
    std::string tooMany = header + AccountsHeader;
    // Counts from 0 to 1000 inclusive, which makes 1001 accounts of one type, more than it has
    // numbers for.
    for (int i = 0; i <= 1000; ++i) tooMany += Account(("Bank " + std::to_string(i)).c_str(), "BANK");
    std::string longNames = header + AccountsHeader;
    // The division loses less than one byte a name, under 1000 in all, while the added 100 gives
    // 100,000 over the 1000 names. Their sum therefore passes MostNameBytes whatever its value,
    // and the number in front keeps the names distinct.
    const int nameLength = AccountNumbers::MostNameBytes / 1000 + 100;
    for (int i = 0; i < 1000; ++i) {
        longNames += Account((std::to_string(i) + std::string(nameLength, 'n')).c_str(), "EXP");
    }
    const std::string items = ItemsHeader + Item("Bolt", "Sales", "", "");
    const struct {
        const char* name;
        std::string input;
        FailureCause cause;
    } cases[] = {
        {"a type out of numbers", tooMany + items, FailureCause::AccountNumbers},
        {"names past the limit", longNames + items, FailureCause::AccountNames},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemsRun run = Items(c.input);
        EXPECT_EQ(run.result, ConversionResult::Failed);
        EXPECT_EQ(run.progress.failure.cause, c.cause);
        EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));
        // Still 0 because the accounts pass comes before the output is opened.
        EXPECT_EQ(run.progress.outputOpened, 0);
    }
}

TEST_F(OwnAccountsTest, NoMemoryForTheNamesFailsTheRun) {
    const std::string input = ExportHeader("QuickBooks Pro", "Version 6.0D") + Chart + ItemsHeader +
                              Item("Bolt", "Sales", "", "");
    MemFaultPlan plan;
    // One below the size of the names' buffer, so that a request of MostNameBytes is refused while
    // smaller ones are granted.
    plan.refuseOver = static_cast<std::uint32_t>(AccountNumbers::MostNameBytes - 1);
    MemSetFaultPlan(plan);
    const ItemsRun run = Items(input);
    // The plan outlasts the run, so it is cleared before anything else can allocate under it.
    MemClearFaults();
    EXPECT_EQ(run.result, ConversionResult::Failed);
    EXPECT_EQ(run.progress.failure.cause, FailureCause::NoMemory);
}

TEST_F(OwnAccountsTest, AStopDuringTheAccountsPassCancels) {
    std::string input = ExportHeader("QuickBooks Pro", "Version 6.0D") + AccountsHeader;
    // 900 accounts are fewer than the 1001 that run out of numbers, yet enough rows for a progress
    // report to come during the accounts pass.
    for (int i = 0; i < 900; ++i) input += Account(("Bank " + std::to_string(i)).c_str(), "BANK");
    input += ItemsHeader + Item("Bolt", "Sales", "", "");
    WriteWholeFile(Path("in.iif"), input);
    ConversionRequest request;
    ASSERT_EQ(SetRequestPaths(request, Path("in.iif").c_str(), Path("out.txt").c_str()),
              ConversionResult::Converted);
    request.ownItemAccounts = 1;
    RecordingSink sink;
    sink.cancelAtReport = 1;
    EXPECT_EQ(CreateAndRunConverter(ListKind::Items, request, sink), ConversionResult::Canceled);
    // One report in all: the run stops at the report that cancels it and sends no further one.
    EXPECT_EQ(sink.reports, 1);
    EXPECT_EQ(sink.progress.outputOpened, 0);
    EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));
}

TEST(AccountNumbers, FindsWholeNamesOnly) {
    AccountNumbers numbers;
    const auto text = [](const char* name) { return FieldText{name, static_cast<int>(std::strlen(name)), 0}; };
    // Add answers 1 also for a name it already holds and for an empty one. The calls come in no
    // sorted order, and Seal() stands between the last Add and the first Find.
    ASSERT_EQ(numbers.Add(text("Sales:Parts"), "4-1101"), 1);
    ASSERT_EQ(numbers.Add(text("Sales"), "4-1100"), 1);
    ASSERT_EQ(numbers.Add(text("Sales"), "4-1102"), 1);
    ASSERT_EQ(numbers.Add(text(""), "1-1300"), 1);
    numbers.Seal();
    const struct {
        const char* name;
        const char* number;
    } cases[] = {{"Sales:Parts", "4-1101"}, {"Sales", "4-1100"}, {"", "1-1300"},
                 {"Sale", nullptr},         {"sales", nullptr}, {"Sales:Parts:", nullptr}, {"Parts", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* found = numbers.Find(text(c.name));
        // A null result is turned into text first, because a std::string cannot be built from a
        // null pointer. It also makes the check compare characters and not addresses.
        EXPECT_EQ(found == nullptr ? std::string("null") : std::string(found),
                  c.number == nullptr ? std::string("null") : std::string(c.number));
    }
    // A table sealed with no names in it answers null.
    AccountNumbers none;
    none.Seal();
    EXPECT_EQ(none.Find(text("Sales")), nullptr);
}

}  // namespace
