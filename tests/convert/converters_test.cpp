// Each list's ConvertRecord: which fields it reads, how the Pro and
// version-5 flags move them, and every column rule.
#include <cstring>
#include <map>
#include <string>

#include "convert/AccountsConverter.h"
#include "convert/ItemsConverter.h"
#include "convert/NameListConverter.h"
#include "convert_fixture.h"
#include "support/text.h"

namespace {

// Discards progress; it is here because the converters take a sink when they are built, while
// these tests look at return values and output only.
class NullSink : public ProgressSink {
public:
    void ReportProgress(const ProgressStatusInfo&) override {}
};

using Fields = std::map<int, std::string>;

// A row: field 1 is the tag, the others by position, up to the last given.
std::string Row(const char* tag, const Fields& fields) {
    std::string row = tag;
    // With no fields last is 1, the loop does not run and the row is the bare tag. Positions left
    // out still get their TAB: tag CUST with fields 2 = A and 5 = X gives CUST, TAB, A, three
    // TABs, X. The row ends at the highest position given, so a short map also tests a row that
    // stops early.
    const int last = fields.empty() ? 1 : fields.rbegin()->first;
    for (int position = 2; position <= last; ++position) {
        row += '\t';
        const auto found = fields.find(position);
        if (found != fields.end()) row += found->second;
    }
    return row;
}

// An output line of count columns, the given ones filled.
std::string Columns(int count, const Fields& columns) {
    std::string line;
    // Unlike Row, this fills the line up to count, so an expected line has count - 1 TABs however
    // few columns are named. Columns(15, {}) is 14 TABs and the newline. A column numbered above
    // count would be dropped without notice.
    for (int column = 1; column <= count; ++column) {
        if (column > 1) line += '\t';
        const auto found = columns.find(column);
        if (found != columns.end()) line += found->second;
    }
    return line + "\n";
}

// The constants below fill this by position, so the order of the members is part of their meaning:
// {0, 0, 0, 1} sets readByPosition.
struct Flags {
    std::int16_t isPro = 0;
    std::int16_t isVersion5 = 0;
    std::int16_t jobCards = 0;
    std::int16_t readByPosition = 0;
};

// Converts one row; "Skipped" or "Failed" stands for those results.
std::string ConvertOne(ListKind kind, Flags flags, const std::string& row) {
    NullSink sink;
    ConversionRequest request{};
    CopyText(request.assetAccount, RequestAccountSize, "1-4100");
    CopyText(request.incomeAccount, RequestAccountSize, "4-1100");
    CopyText(request.costAccount, RequestAccountSize, "5-5100");
    char output[OutputBufferSize];
    auto run = [&](ListConverter& converter) {
        // The state is set by hand because the single row comes without header rows to derive it
        // from. It must be in place before ConvertRecord, as the flags decide which fields are
        // read.
        converter.state.isPro = flags.isPro;
        converter.state.isVersion5 = flags.isVersion5;
        converter.state.headerChecked = 1;
        converter.state.readByPosition = flags.readByPosition;
        const ConversionResult result = converter.ConvertRecord(row.c_str(), output, OutputBufferSize);
        // The output buffer is read only after Converted; for the other results a word takes its
        // place, so that one string comparison covers both the line and the result.
        if (result == ConversionResult::Skipped) return std::string("Skipped");
        if (result != ConversionResult::Converted) return std::string("Failed");
        return std::string(output);
    };
    // Each case gets a converter of its own, so nothing such as account numbers carries over from
    // one row to the next. Only the name lists receive jobCards; the items take the accounts of
    // the request instead.
    switch (kind) {
        case ListKind::Accounts: { AccountsConverter c(sink); return run(c); }
        case ListKind::Customers:
        case ListKind::Vendors:
        case ListKind::Employees:
        case ListKind::OtherNames: { NameListConverter c(sink, kind, flags.jobCards); return run(c); }
        case ListKind::Items: { ItemsConverter c(sink, request); return run(c); }
    }
    return "Failed";
}

struct Case {
    const char* name;
    Flags flags;
    std::string row;
    std::string expected;
};

// EXPECT_EQ lets the remaining cases run after a mismatch, and the trace names the case that
// failed.
void RunCases(ListKind kind, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertOne(kind, c.flags, c.row), c.expected);
    }
}

// Constants that name three members leave readByPosition at its default 0, so only Positional
// applies the fixed rules.
const Flags Plain{};
const Flags Pro{1, 0, 0};
const Flags Version5{0, 1, 0};
const Flags ProVersion5{1, 1, 0};
const Flags Jobs{0, 0, 1};
const Flags Positional{0, 0, 0, 1};

// The letter changes after 250 characters, so a cut to 255 must show 250 n and then 5 m. A cut at
// another width, or one that kept the end of the text, would give a different string.
const std::string Notes300 = std::string(250, 'n') + std::string(50, 'm');
// Far longer than the 43 characters the address column keeps, to show that the rest of a field is
// passed over and not taken for the fields after it.
const std::string Long6000(6000, 'L');

TEST(CustomersConverter, ConvertsRecords) {
    // Neighbouring positions hold different texts, so a column read one field too early or too
    // late shows up. Fields 18 and 19, and 28 and 29, are filled in pairs because version 5 reads
    // the second of each.
    const Fields full = {{2, "Smith"}, {5, "B1"}, {6, "B2"}, {7, "B3"}, {8, "B4"}, {9, "B5"},
                         {10, "S1"}, {11, "S2"}, {12, "S3"}, {13, "S4"}, {14, "S5"}, {15, "P1"},
                         {16, "P2"}, {17, "FX"}, {18, "Contact18"}, {19, "Contact19"},
                         {27, "Notes27"}, {28, "Mr."}, {29, "Dr."}};
    // Column 6 joins fields 8 and 9 with a space, and column 13 joins 13 and 14; the phones in
    // fields 15 to 17 go to columns 17 to 19.
    const std::string fullOlder = Columns(23, {{1, "Smith"}, {3, "B1"}, {4, "B2"}, {5, "B3"}, {6, "B4 B5"},
                                               {10, "S1"}, {11, "S2"}, {12, "S3"}, {13, "S4 S5"},
                                               {17, "P1"}, {18, "P2"}, {19, "FX"}, {22, "Contact18"},
                                               {23, "Notes27"}});
    std::string fullPro = fullOlder;
    // Replacing zero characters inserts. The TAB found is the one that ends column 21, so Mr.
    // lands in column 21, just before the contact in column 22.
    fullPro.replace(fullPro.find("\tContact18"), 0, "Mr.");
    // Version 5 reads contact, notes and salutation one field later, so column 23 receives field
    // 28, here Mr., and column 21 field 29. The space between fields 8 and 9 depends on field 9
    // alone: with only 9 given the column begins with a space, with only 8 it has none at the end.
    // The joined column can be 63 characters long, 43 + 1 + 19. A colon splits off a job only if
    // text follows it, so Smith: stays a customer's name.
    RunCases(ListKind::Customers, {
        {"every column of an older export", Plain, Row("CUST", full), fullOlder},
        {"Pro export adds the salutation", Pro, Row("CUST", full), fullPro},
        {"version 5 moves contact, notes and salutation", ProVersion5, Row("CUST", full),
         Columns(23, {{1, "Smith"}, {3, "B1"}, {4, "B2"}, {5, "B3"}, {6, "B4 B5"}, {10, "S1"}, {11, "S2"},
                      {12, "S3"}, {13, "S4 S5"}, {17, "P1"}, {18, "P2"}, {19, "FX"}, {21, "Dr."},
                      {22, "Contact19"}, {23, "Mr."}})},
        {"job with job cards is named by its own part", Jobs, Row("CUST", {{2, "Smith:Kitchen"}}),
         Columns(23, {{1, "Kitchen"}})},
        {"job without job cards is skipped", Plain, Row("CUST", {{2, "Smith:Kitchen"}}), "Skipped"},
        {"colon last keeps the whole name", Plain, Row("CUST", {{2, "Smith:"}}), Columns(23, {{1, "Smith:"}})},
        {"empty name is skipped", Jobs, Row("CUST", {{5, "B1"}}), "Skipped"},
        {"empty fourth line, fifth present", Plain, Row("CUST", {{2, "A"}, {9, "Springfield"}}),
         Columns(23, {{1, "A"}, {6, " Springfield"}})},
        {"fourth line only, no trailing space", Plain, Row("CUST", {{2, "A"}, {8, "Apt 4"}}),
         Columns(23, {{1, "A"}, {6, "Apt 4"}})},
        {"widths cut values", Plain,
         Row("CUST", {{2, std::string(40, 'N')}, {5, std::string(50, 'a')}, {8, std::string(43, 'b')},
                      {9, std::string(43, 'c')}, {15, std::string(30, '5')}, {27, Notes300}}),
         Columns(23, {{1, std::string(31, 'N')}, {3, std::string(43, 'a')},
                      {6, std::string(43, 'b') + " " + std::string(19, 'c')}, {17, std::string(21, '5')},
                      {23, Notes300.substr(0, 255)}})},
        {"over-long field moves no later column", Plain,
         Row("CUST", {{2, "A"}, {5, Long6000}, {6, "B2"}, {15, "P1"}}),
         Columns(23, {{1, "A"}, {3, std::string(43, 'L')}, {4, "B2"}, {17, "P1"}})},
        {"quotes vanish", Plain, Row("CUST", {{2, "\"Andres, Cristina\""}}),
         Columns(23, {{1, "Andres, Cristina"}})},
    });
}

TEST(VendorsConverter, ConvertsRecords) {
    // The name holds a colon on purpose: for vendors it splits nothing and must come out whole.
    // Fields 13 to 16 are named after their positions, which makes the shift of a Pro export
    // visible.
    const Fields full = {{2, "Acme:East"}, {6, "A1"}, {7, "A2"}, {8, "A3"}, {9, "A4"}, {10, "A5"},
                         {12, "Contact"}, {13, "F13"}, {14, "F14"}, {15, "F15"}, {16, "F16"},
                         {20, "N20"}, {21, "N21"}, {22, "Ms."}};
    // Pro is the flag that matters here: the phones move from fields 13 to 15 to fields 14 to 16,
    // the notes from 20 to 21, and the salutation is read from 22. The contact stays at field 12.
    // A bare tag read by position still gives a full line of empty columns.
    RunCases(ListKind::Vendors, {
        {"older export", Plain, Row("VEND", full),
         Columns(23, {{1, "Acme:East"}, {3, "A1"}, {4, "A2"}, {5, "A3"}, {6, "A4 A5"}, {17, "F13"},
                      {18, "F14"}, {19, "F15"}, {22, "Contact"}, {23, "N20"}})},
        {"Pro export shifts phones and notes", Pro, Row("VEND", full),
         Columns(23, {{1, "Acme:East"}, {3, "A1"}, {4, "A2"}, {5, "A3"}, {6, "A4 A5"}, {17, "F14"},
                      {18, "F15"}, {19, "F16"}, {21, "Ms."}, {22, "Contact"}, {23, "N21"}})},
        {"version 5 moves nothing", Version5, Row("VEND", full),
         Columns(23, {{1, "Acme:East"}, {3, "A1"}, {4, "A2"}, {5, "A3"}, {6, "A4 A5"}, {17, "F13"},
                      {18, "F14"}, {19, "F15"}, {22, "Contact"}, {23, "N20"}})},
        {"empty name converts by position", Positional, Row("VEND", {}), Columns(23, {})},
        {"name read with 41, written with 31", Plain, Row("VEND", {{2, std::string(50, 'v')}}),
         Columns(23, {{1, std::string(31, 'v')}})},
    });
}

TEST(EmployeesConverter, ConvertsRecords) {
    // Fields 14 to 19 all hold different texts, since version 5 moves everything after the two
    // phones by one field.
    const Fields full = {{2, "Full"}, {6, "A1"}, {7, "A2"}, {8, "A3"}, {9, "Apt 4"}, {10, "City"},
                         {12, "P1"}, {13, "P2"}, {14, "N14"}, {15, "First15"}, {16, "M"},
                         {17, "Last17"}, {18, "Sal18"}, {19, "Sal19"}};
    // An older export takes notes, first name and last name from fields 14, 15 and 17; with Pro
    // and version 5 they come from 15, 16 and 18, so the M of field 16 appears as the first name.
    // Unlike the customers' column, column 6 gets its joining space even when one or both of
    // fields 9 and 10 are empty, which is why rows without an address expect a single space there.
    RunCases(ListKind::Employees, {
        {"older export", Plain, Row("EMP", full),
         Columns(15, {{1, "Last17"}, {2, "First15"}, {3, "A1"}, {4, "A2"}, {5, "A3"}, {6, "Apt 4 City"},
                      {10, "P1"}, {11, "P2"}, {15, "N14"}})},
        {"Pro salutation", Pro, Row("EMP", full),
         Columns(15, {{1, "Last17"}, {2, "First15"}, {3, "A1"}, {4, "A2"}, {5, "A3"}, {6, "Apt 4 City"},
                      {10, "P1"}, {11, "P2"}, {14, "Sal18"}, {15, "N14"}})},
        {"version 5 inserts a field after the phones", ProVersion5, Row("EMP", full),
         Columns(15, {{1, "Sal18"}, {2, "M"}, {3, "A1"}, {4, "A2"}, {5, "A3"}, {6, "Apt 4 City"},
                      {10, "P1"}, {11, "P2"}, {14, "Sal19"}, {15, "First15"}})},
        {"always joined: trailing space", Plain, Row("EMP", {{9, "Apt 4"}, {17, "L"}}),
         Columns(15, {{1, "L"}, {6, "Apt 4 "}})},
        {"always joined: leading space", Plain, Row("EMP", {{10, "City"}, {17, "L"}}),
         Columns(15, {{1, "L"}, {6, " City"}})},
        {"row ends after field 13, by position", Positional, Row("EMP", {{12, "P1"}, {13, "P2"}}),
         Columns(15, {{6, " "}, {10, "P1"}, {11, "P2"}})},
        {"names written with 15", Plain, Row("EMP", {{15, std::string(25, 'f')}, {17, std::string(30, 'l')}}),
         Columns(15, {{1, std::string(15, 'l')}, {2, std::string(15, 'f')}, {6, " "}})},
    });
}

TEST(OtherNamesConverter, ConvertsRecords) {
    // Field 13 is left out and no column takes it; the notes follow at 14 and the salutation at
    // 15.
    const Fields full = {{2, "Owner"}, {5, "A1"}, {6, "A2"}, {7, "A3"}, {8, "A4"}, {9, "A5"},
                         {10, "P1"}, {11, "P2"}, {12, "FX"}, {14, "Notes"}, {15, "Sir"}};
    // The salutation case sets version 5 as well as Pro, and phones, fax and notes still come from
    // the same fields. As with employees, the join of fields 8 and 9 leaves a space in column 6
    // when both are empty.
    RunCases(ListKind::OtherNames, {
        {"older export", Plain, Row("OTHERNAME", full),
         Columns(15, {{1, "Owner"}, {3, "A1"}, {4, "A2"}, {5, "A3"}, {6, "A4 A5"}, {10, "P1"}, {11, "P2"},
                      {12, "FX"}, {15, "Notes"}})},
        {"Pro salutation", ProVersion5, Row("OTHERNAME", full),
         Columns(15, {{1, "Owner"}, {3, "A1"}, {4, "A2"}, {5, "A3"}, {6, "A4 A5"}, {10, "P1"}, {11, "P2"},
                      {12, "FX"}, {14, "Sir"}, {15, "Notes"}})},
        {"always joined", Plain, Row("OTHERNAME", {{2, "X"}}), Columns(15, {{1, "X"}, {6, " "}})},
    });
}

// Outside the fixed rules a card needs a name: an employee without first
// and last name takes the full name as last name, and a card whose name
// columns stay empty is skipped. By position every row converts.
TEST(NameListConverters, CardsWithoutAName) {
    // Unlike Case, this carries the kind in each row, because the rule about names is compared
    // across the lists.
    struct NameCase {
        const char* name;
        ListKind kind;
        Flags flags;
        std::string row;
        std::string expected;
    } cases[] = {
        {"employee named by NAME alone", ListKind::Employees, Plain, Row("EMP", {{2, "John Smith"}, {12, "P1"}}),
         Columns(15, {{1, "John Smith"}, {6, " "}, {10, "P1"}})},
        {"the full name cut to the last name's width", ListKind::Employees, Plain,
         Row("EMP", {{2, "Maria-Theresa von Habsburg"}}), Columns(15, {{1, "Maria-Theresa v"}, {6, " "}})},
        {"the full name by position is not written", ListKind::Employees, Positional,
         Row("EMP", {{2, "John Smith"}, {12, "P1"}}), Columns(15, {{6, " "}, {10, "P1"}})},
        {"a first name alone keeps the last name empty", ListKind::Employees, Plain,
         Row("EMP", {{2, "Cher"}, {15, "Cher"}}), Columns(15, {{2, "Cher"}, {6, " "}})},
        {"a last name alone is kept", ListKind::Employees, Plain, Row("EMP", {{2, "Bono"}, {17, "Hewson"}}),
         Columns(15, {{1, "Hewson"}, {6, " "}})},
        {"employee without any name", ListKind::Employees, Plain, Row("EMP", {{12, "P1"}}), "Skipped"},
        {"employee whose name is only quotes", ListKind::Employees, Plain, Row("EMP", {{2, "\"\""}, {12, "P1"}}),
         "Skipped"},
        {"vendor without a name", ListKind::Vendors, Plain, Row("VEND", {{13, "P1"}}), "Skipped"},
        {"vendor without a name, Pro version 5", ListKind::Vendors, ProVersion5, Row("VEND", {{14, "P1"}}),
         "Skipped"},
        {"vendor without a name by position", ListKind::Vendors, Positional, Row("VEND", {{13, "P1"}}),
         Columns(23, {{17, "P1"}})},
        {"other name without a name", ListKind::OtherNames, Plain, Row("OTHERNAME", {{10, "P1"}}), "Skipped"},
        {"other name without a name by position", ListKind::OtherNames, Positional,
         Row("OTHERNAME", {{10, "P1"}}), Columns(15, {{6, " "}, {10, "P1"}})},
        {"a blank name is a name", ListKind::OtherNames, Plain, Row("OTHERNAME", {{2, " "}}),
         Columns(15, {{1, " "}, {6, " "}})},
        {"customer without a name, either way", ListKind::Customers, Positional, Row("CUST", {{5, "B1"}}),
         "Skipped"},
    };
    // The full name steps in only when both name columns would be empty: Cher as a first name
    // leaves the last name empty, and Hewson wins over Bono. The borrowed name is cut to the same
    // 15 characters, so Maria-Theresa von Habsburg ends at Maria-Theresa v. Quotes are removed
    // before the test for emptiness, while a single space counts as a name. Customers are the
    // exception by position: a row without a name is skipped there too.
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertOne(c.kind, c.flags, c.row), c.expected);
    }
}

// Skipped types are counted by their whole text; one longer than the room
// keeps its beginning and its length, so that no message cuts it silently.
TEST(SkipCounts, TypesAreCountedWhole) {
    // 70 characters, longer than the room for a type's text; the second type adds two more at its
    // end, where the cut hides them.
    const std::string longType = "T_VERY_LONG_ACCOUNT_TYPE_VERY_LONG_ACCOUNT_TYPE_VERY_LONG_ACCOUNT_TYPE";
    const std::string longer = longType + "_2";
    // The full length is passed beside the text, since the kept text alone could not tell the two
    // long types apart.
    auto add = [](SkipCounts& counts, const std::string& type) {
        counts.Add(SkipReason::AccountType, type.c_str(), static_cast<int>(type.size()));
    };
    SkipCounts counts;
    add(counts, "MISC_LABOR_INCOME");
    add(counts, longType);
    add(counts, "MISC_LABOR_INCOME");
    // ASSERT ends the test here if the count is wrong, before the entries are looked at by index.
    ASSERT_EQ(counts.typeCount, 2);
    EXPECT_STREQ(counts.types[0].text, "MISC_LABOR_INCOME");
    EXPECT_EQ(counts.types[0].count, 2);
    EXPECT_FALSE(counts.types[0].IsCut());
    // One place of the room goes to the terminator, so SkipTypeTextSize - 1 characters are kept,
    // while length still gives all 70.
    EXPECT_EQ(std::string(counts.types[1].text), longType.substr(0, SkipTypeTextSize - 1));
    EXPECT_EQ(counts.types[1].length, static_cast<int>(longType.size()));
    EXPECT_TRUE(counts.types[1].IsCut());

    // Two long types that share their kept beginning stay apart by their
    // lengths, also when counts taken apart are merged.
    SkipCounts apart;
    // Added in the opposite order to counts, so that a merge pairing entries by index instead of
    // by text and length would be caught.
    add(apart, longer);
    add(apart, longType);
    SkipCounts merged = counts;
    // Merging twice covers both paths: the first merge appends the longer type as a new entry, the
    // second finds it again. The 70-character type goes from 1 to 3, the longer one from none to
    // 2, and MISC_LABOR_INCOME keeps its place at index 0.
    merged.Merge(apart);
    merged.Merge(apart);
    ASSERT_EQ(merged.typeCount, 3);
    EXPECT_EQ(merged.types[1].count, 3);
    EXPECT_EQ(merged.types[2].count, 2);
    EXPECT_EQ(merged.types[2].length, static_cast<int>(longer.size()));
}

TEST(ItemsConverter, ConvertsRecords) {
    // Fields 8 to 10 name accounts of the export. Their names reach no output column; that they
    // are filled is what counts.
    const Fields inventory = {{2, "Hardware:Bolts"}, {5, "INVENTORY"}, {6, "Bolts, zinc"}, {8, "Sales"},
                              {9, "Inventory Asset"}, {10, "COGS"}, {11, "$1,250.00"}, {13, "Y"},
                              {18, "1234567"}};
    // Hardware:Bolts is reduced to its last part. Columns 6 to 8 hold the three accounts
    // ConvertOne put into the request, in place of the names in the row, and the price loses its
    // dollar sign and comma.
    const std::string inventoryLine =
        Columns(20, {{1, "Bolts"}, {2, "Bolts, zinc"}, {3, "B"}, {4, "S"}, {5, "I"}, {6, "1-4100"},
                     {7, "4-1100"}, {8, "5-5100"}, {15, "1234567"}, {16, "1250.00"}, {18, "T"}, {19, "Y"}});
    // Field 8 alone brings S, the income account and the T of column 18, as the service shows. The
    // version 5 row fills the older positions as well: price 2 must come from field 13, not 1 from
    // field 11, and reorder 4 from field 20, not 3 from field 18. An item without a name is still
    // written, unlike a card, but a type outside the accepted ones, or an empty one, skips the
    // row.
    RunCases(ListKind::Items, {
        {"inventory part with three accounts", Plain, Row("INVITEM", inventory), inventoryLine},
        {"service sold only", Plain, Row("INVITEM", {{2, "Design"}, {5, "SERV"}, {8, "Income"}, {11, "55"}}),
         Columns(20, {{1, "Design"}, {4, "S"}, {7, "4-1100"}, {16, "55"}, {18, "T"}})},
        {"part type compared as a prefix", Plain, Row("INVITEM", {{2, "P"}, {5, "PARTS"}}),
         Columns(20, {{1, "P"}})},
        {"other type skipped", Plain, Row("INVITEM", {{2, "G"}, {5, "GRP"}, {8, "x"}}), "Skipped"},
        {"empty type skipped", Plain, Row("INVITEM", {{2, "G"}}), "Skipped"},
        {"empty name still written", Plain, Row("INVITEM", {{5, "SERV"}}), Columns(20, {})},
        {"version 5 takes price, tax and reorder two later", Version5,
         Row("INVITEM", {{2, "V"}, {5, "SERV"}, {11, "1"}, {13, "2"}, {15, "Y"}, {18, "3"}, {20, "4"}}),
         Columns(20, {{1, "V"}, {15, "4"}, {16, "2"}, {19, "Y"}})},
        {"names cut to 13", Plain, Row("INVITEM", {{2, std::string(20, 'i')}, {5, "SERV"}}),
         Columns(20, {{1, std::string(13, 'i')}})},
        {"description cut to 30", Plain, Row("INVITEM", {{2, "D"}, {5, "SERV"}, {6, std::string(40, 'd')}}),
         Columns(20, {{1, "D"}, {2, std::string(30, 'd')}})},
        {"taxable only when exactly Y", Plain, Row("INVITEM", {{2, "T"}, {5, "SERV"}, {13, "YES"}}),
         Columns(20, {{1, "T"}})},
    });
}

TEST(ItemsConverter, CleanAmount) {
    struct Case {
        const char* text;
        // The limit covers what stands before the point, sign included: with 7, 1234567 passes,
        // but -1234567 has eight characters and the result is empty. A number too large is dropped
        // whole, since its first digits would be a different amount.
        int mostInteger;
        const char* expected;
        // Tells whether a part of the value was lost, not whether the text got shorter: 12.34567
        // to 12.345 is a cut, 1.25000 to 1.250 is not, and neither are eight zeros that come out
        // empty.
        bool cut;
    } cases[] = {
        {"$1,250.00", 11, "1250.00", false}, {"12.34567", 11, "12.345", true},
        {"123456789012", 11, "", true},      {"12345678901", 11, "12345678901", false},
        {"12345678", 7, "", true},           {"1234567", 7, "1234567", false},
        {"-1234567", 7, "", true},           {"\"99,250.02\"", 11, "99250.02", false},
        {"1.2.3456", 11, "1.2.345", true},   {"1.2345.6", 11, "1.2345.6", false},
        {"", 7, "", false},                  {"0.125", 7, "0.125", false},
        // Only trailing zeros dropped: nothing of the value lost.
        {"1.25000", 7, "1.250", false},      {"00000000", 7, "", false},
        {"1234567.8901234567890", 7, "1234567.890", true},
        // More cleaned characters than the destination holds.
        {"1.2.3.4.5.6.7.8.9.0.1.2", 11, "1.2.3.4.5.6.7.8.9.0", true},
    };
    // At most three digits stay after the last point, and earlier points do not count: 1.2.3456
    // becomes 1.2.345, while 1.2345.6 has one digit after its last point and stays as it is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char destination[CleanNumberSize];
        const FieldText cleaned =
            CleanAmount(FieldText{c.text, static_cast<int>(std::strlen(c.text)), 0}, destination, c.mostInteger);
        // The result is a text with a length, so the string is built from both and does not rely
        // on a terminator.
        EXPECT_EQ(std::string(cleaned.text, static_cast<std::size_t>(cleaned.length)), c.expected);
        EXPECT_EQ(cleaned.cut != 0, c.cut);
    }
}

TEST(AccountsConverter, ConvertsRecords) {
    // Only name, type and balance vary. The description in field 7 is filled in each row, though
    // no expected line contains it.
    auto account = [](const char* name, const char* type, const char* balance) {
        return Row("ACCNT", {{2, name}, {3, "7"}, {4, "0"}, {5, type}, {6, balance}, {7, "Desc"}});
    };
    // As each case starts with a new converter, the numbers shown are the first of their type.
    // Both ways of reading drop the quotes around the balance, but by position the comma stays:
    // 99,250.02 against 99250.02. The credit card's balance changes its sign, the bank's and the
    // expense account's do not.
    RunCases(ListKind::Accounts, {
        {"bank account", Plain, account("Checking", "BANK", "\"99,250.02\""), "1-1300\tChecking\t\t99250.02\tC\t\n"},
        {"bank account by position", Positional, account("Checking", "BANK", "\"99,250.02\""),
         "1-1300\tChecking\t\t99,250.02\tC\t\n"},
        {"sub-account named by its last part", Plain, account("Utilities:Gas", "EXP", "-75.00"),
         "6-1100\tGas\t\t-75.00\t\t\n"},
        {"credit card", Plain, account("Visa", "CCARD", "-250.00"), "2-1100\tVisa\t\t250.00\tC\t\n"},
        {"unknown type", Plain, account("Memo", "NONPOSTING", "0.00"), "Skipped"},
        {"empty name", Plain, account("", "BANK", "0.00"), "Skipped"},
        {"colon last keeps the whole name", Plain, account("Loans:", "LTLIAB", "0.00"), "2-7100\tLoans:\t\t0.00\t\t\n"},
        {"name cut to 29", Plain, account(std::string(40, 'a').c_str(), "AR", ""),
         "1-2100\t" + std::string(29, 'a') + "\t\t\t\t\n"},
    });
}

TEST(AccountsConverter, ConvertBalance) {
    struct Case {
        const char* type;
        const char* balance;
        const char* expected;
    } cases[] = {
        {"INC", "1200.00", "-1200.00"}, {"EQUITY", "0.00", "0.00"}, {"EQUITY", "0", "-0"},
        {"OCLIAB", "", "-"},            {"EXP", "-75.00", "-75.00"}, {"CCARD", "-250.00", "250.00"},
        {"AP", "123456789012345", "-12345678901234"}, {"BANK", "", ""}, {"EXINC", "-", ""},
    };
    // For the types that change sign the work is done on the text: a leading minus is removed,
    // otherwise one is put in front, and 0.00 stays without a sign. The minus takes up room in the
    // destination, so the 15 digits of the AP case come out as a minus and 14 digits. BANK and EXP
    // pass through unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.balance);
        char destination[BalanceSize];
        ConvertBalance(destination, c.balance, c.type);
        EXPECT_STREQ(destination, c.expected);
    }
}

TEST(AccountsConverter, NumbersPerTypeInRowOrder) {
    NullSink sink;
    // One converter serves the whole test, because the count of each type lives in it from call to
    // call.
    AccountsConverter converter(sink);
    char number[AccountNumberSize];
    const char* types[] = {"BANK", "BANK", "AR", "NONPOSTING", "BANK", "EXEXP"};
    // A null marks a type that gets no number. The skipped row uses none up either: the BANK after
    // it continues with 1-1302.
    const char* expected[] = {"1-1300", "1-1301", "1-2100", nullptr, "1-1302", "9-1100"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(types[i]);
        const ConversionResult result = converter.MakeAccountNumber(types[i], number);
        if (expected[i] == nullptr) {
            EXPECT_EQ(result, ConversionResult::Skipped);
            continue;
        }
        ASSERT_EQ(result, ConversionResult::Converted);
        EXPECT_STREQ(number, expected[i]);
    }
    // Three BANK numbers are taken, 00 to 02, so these 97 calls use up 03 to 99. The next count,
    // 100, has three digits and makes the number one character longer: 1-13 followed by 100.
    for (int i = 3; i < 100; ++i) ASSERT_EQ(converter.MakeAccountNumber("BANK", number), ConversionResult::Converted);
    ASSERT_EQ(converter.MakeAccountNumber("BANK", number), ConversionResult::Converted);
    EXPECT_STREQ(number, "1-13100");
    // 898 calls take 101 to 998, and the one after them 999, the last count that fits. Count 1000
    // would give 1-131000, and cut to seven characters that reads 1-13100, which the 101st account
    // already has.
    for (int i = 101; i < 999; ++i) ASSERT_EQ(converter.MakeAccountNumber("BANK", number), ConversionResult::Converted);
    ASSERT_EQ(converter.MakeAccountNumber("BANK", number), ConversionResult::Converted);
    EXPECT_STREQ(number, "1-13999");
    // The 1001st would need eight characters: refused, not cut into a duplicate.
    EXPECT_EQ(converter.MakeAccountNumber("BANK", number), ConversionResult::Failed);
}

}  // namespace
