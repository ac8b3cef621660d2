// Reading by column names: where the list is found, the column map of each
// header row, the value rules of today's exports and what is counted as
// not converted, against the fixed rules kept under readByPosition.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/ConversionReport.h"
#include "convert/ListKinds.h"
#include "convert_fixture.h"

namespace {

// Tests convert a text in memory and then look at out.txt and at the sink's counters. Output reads
// the file again on each call, so it shows the latest run; a test that compares two runs has to
// keep the first text before it converts again.
class NamesTest : public ScratchTest {
protected:
    std::string Output() const { return ReadWholeFile(Path("out.txt")); }
    // The record lines of the output, without the column header lines.
    std::vector<std::string> Records(ListKind kind) const {
        // Only CR LF ends a record here. A bare LF would stay inside the line, and text after the
        // last CR LF is dropped, so a record written without its line end shows up as a missing
        // one.
        std::vector<std::string> lines;
        const std::string output = Output();
        std::size_t start = 0;
        while (start < output.size()) {
            const std::size_t end = output.find("\r\n", start);
            if (end == std::string::npos) break;
            lines.push_back(output.substr(start, end - start));
            start = end + 2;
        }
        // An accounts output opens with four lines that are no records, the other kinds with one.
        // The min keeps erase within the vector when the output has fewer lines than that; the
        // result is then empty.
        const std::size_t fixed = kind == ListKind::Accounts ? 4 : 1;
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(fixed, lines.size())));
        return lines;
    }
};

std::string Header(const char* product = "QuickBooks", const char* version = "Version 4.0") {
    return ExportHeader(product, version);
}

// The column of a card line (customers, vendors) by its header name.
std::string CardColumn(const std::string& line, int column) {
    std::size_t start = 0;
    for (int i = 0; i < column; ++i) start = line.find('\t', start) + 1;
    return line.substr(start, line.find('\t', start) - start);
}
// These are columns of the converted card, counted from 0, not fields of the input row. By
// position, field 5 of a CUST row (counting the tag as 1) becomes CardLine1, column 2.
constexpr int CardName = 0;
constexpr int CardLine1 = 2;
constexpr int CardSalutation = 20;
constexpr int CardContact = 21;
constexpr int CardNotes = 22;

// A header row for kind whose names stand where the fixed positions read
// them, moved by offset, the other fields named by no list, and rows with
// a distinct value in every field, moved with their names: read by names,
// any offset converts as offset 0 does by positions.
std::string OldLayoutExport(const ListKindInfo& info, bool isPro, bool isVersion5, int offset = 0) {
    // Fields count from 1 and the tag is field 1, so indexes 0 and 1 of both vectors stay unused
    // and the size is Fields + 1. A column's position plus offset may not exceed Fields, which
    // holds as long as no fixed position is above 34.
    const int Fields = 34 + offset;
    std::vector<std::string> names(static_cast<std::size_t>(Fields + 1));
    // source[i] is the fixed position whose value field i carries, and 0 marks a field that gets
    // "junk".
    std::vector<int> source(static_cast<std::size_t>(Fields + 1), 0);
    for (int i = 2; i <= Fields; ++i) names[i] = "EXTRA" + std::to_string(i);
    // Without an offset every field carries its own number, also those no column reads, so a read
    // from the wrong field shows in the output. With an offset only the named fields get values;
    // the old positions then hold "junk", which would appear if a column were still read there.
    for (int i = 2; i <= Fields && offset == 0; ++i) source[i] = i;
    for (int i = 0; i < info.columnCount; ++i) {
        const ListColumn& column = info.columns[i];
        // Non-Pro exports have no salutation column.
        if (column.proOnly && !isPro) continue;
        // The position depends on product and version, so the same name can stand in different
        // fields of the four exports made for a kind. With offset 40, a column at position 6 puts
        // its name in field 46, and source[46] = 6 makes row 1 carry "v1f6" there, the same value
        // as in the unmoved export.
        const int position = ColumnPosition(column, isPro, isVersion5);
        names[position + offset] = column.name;
        source[position + offset] = position;
    }
    std::string text = Header(isPro ? "QuickBooks Pro" : "QuickBooks", isVersion5 ? "Version 5.0" : "Version 4.0");
    if (isVersion5) {
        // In a version 5 export these rows stand between the HDR rows and the header row and push
        // it down by extraRows lines.
        for (int i = 0; i < info.extraRows; ++i) text += "DICT\t" + std::to_string(i) + "\n";
    }
    text += info.headerTag;
    for (int i = 2; i <= Fields; ++i) text += "\t" + names[i];
    text += "\n";
    // One type for each of the six rows, so the array and the row loop must stay the same length.
    // Three are item types and three are account types; whichever of the two lists is converted,
    // some rows have a type that belongs to it.
    const char* types[] = {"INVENTORY", "SERV", "BANK", "EXP", "PART", "INC"};
    for (int row = 1; row <= 6; ++row) {
        text += info.recordTag;
        for (int i = 2; i <= Fields; ++i) {
            const int from = source[i];
            std::string value = "junk";
            if (from != 0) value = std::string("v").append(std::to_string(row)).append("f").append(std::to_string(from));
            // The order of these three steps matters: the type replaces the numbered value for
            // position 5 in every kind of list, and in row 4 the name at position 2 becomes
            // "Parent:Sub v4f2", so that a name with a colon is covered too.
            if (from == 5) value = types[row - 1];   // account and item types
            if (from == 2 && row == 4) value = std::string("Parent:Sub ").append(value);
            text += "\t" + value;
        }
        text += "\n";
    }
    return text;
}

// The run by position supplies the expected bytes, so no expected text is kept here. Each kind is
// tried with all four pairs of product and version, because the fixed positions differ between
// them.
TEST_F(NamesTest, NamesWhereThePositionsAreGiveTheSameBytes) {
    for (int k = 0; k < ListKindCount; ++k) {
        const ListKindInfo& info = AllListKinds()[k];
        for (const bool isPro : {false, true}) {
            for (const bool isVersion5 : {false, true}) {
                SCOPED_TRACE(std::string(info.displayName) + (isPro ? " Pro" : "") + (isVersion5 ? " version 5" : ""));
                const std::string input = OldLayoutExport(info, isPro, isVersion5);
                RecordingSink positions;
                ASSERT_EQ(Convert(info.kind, input, positions, 1, true), ConversionResult::EndOfInput);
                // Taken before the next Convert, which leaves its own output in the same file.
                const std::string expected = Output();
                RecordingSink names;
                ASSERT_EQ(Convert(info.kind, input, names, 1), ConversionResult::EndOfInput);
                EXPECT_EQ(Output(), expected);
                // With every name at its fixed position and the header row at its usual line,
                // neither the column map nor the search for the list may report a difference.
                EXPECT_EQ(names.progress.movedByName, 0);
                EXPECT_EQ(names.progress.foundBySearch, 0);
                // Two outputs without records would also be equal; this makes sure that rows were
                // really converted.
                EXPECT_GE(names.progress.recordsWritten, 3);
                // Every value moved 40 fields on, with its name, reads the same.
                RecordingSink moved;
                ASSERT_EQ(Convert(info.kind, OldLayoutExport(info, isPro, isVersion5, 40), moved, 1),
                          ConversionResult::EndOfInput);
                EXPECT_EQ(Output(), expected);
                // All named columns moved, yet the value is 1: it does not count columns.
                EXPECT_EQ(moved.progress.movedByName, 1);
            }
        }
    }
}

TEST_F(NamesTest, EachHeaderRowMapsTheRowsBelowIt) {
    struct Case {
        const char* name;
        std::string header;  // the customers header row, after !CUST
        std::string row;     // the record, after CUST
        int column;
        const char* value;
    } cases[] = {
        {"a bare header row reads by position", "", "\tAnn\t\t\tLine 1", CardLine1, "Line 1"},
        {"another program's names read by position", "\tFOO\tBAR", "\tAnn\t\t\tLine 1", CardLine1, "Line 1"},
        {"NAME alone: the rest by position", "\tNAME", "\tAnn\t\t\tLine 1", CardLine1, "Line 1"},
        {"a moved name", "\tBADDR1\tNAME", "\tLine 1\tAnn", CardName, "Ann"},
        {"names in any case", "\tname\tBaddr1", "\tAnn\tLine 1", CardLine1, "Line 1"},
        {"quoted names", "\t\"NAME\"\t\"BADDR1\"", "\tAnn\tLine 1", CardLine1, "Line 1"},
        {"the first of a repeated name wins", "\tNAME\tNAME", "\tAnn\tBob", CardName, "Ann"},
        {"a missing name falls back to its position", "\tNAME\tREFNUM\tTIMESTAMP",
         "\tAnn\t1\t2\tLine 1", CardLine1, "Line 1"},
        {"unless the row names another column there", "\tNAME\tREFNUM\tTIMESTAMP\tEMAIL",
         "\tAnn\t1\t2\tann@example.com", CardLine1, ""},
        {"the salutation of a non-Pro export is read where named", "\tNAME\tSALUTATION", "\tAnn\tMs.",
         CardSalutation, "Ms."},
        {"and not where it is not", "", "\tAnn" + std::string(27, '\t') + "Ms.", CardSalutation, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        ASSERT_EQ(Convert(ListKind::Customers, Header() + "!CUST" + c.header + "\nCUST" + c.row + "\n", sink),
                  ConversionResult::EndOfInput);
        const std::vector<std::string> records = Records(ListKind::Customers);
        // This has to be an ASSERT, since the next line indexes records[0].
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(CardColumn(records[0], c.column), c.value);
    }
}

// A customers-only export of today's versions, at row 3: read by position,
// its contact would be the e-mail address and its notes the resale number.
TEST_F(NamesTest, EnterpriseColumnOrderAtRowThreeReadsTheContact) {
    // The fixed rules take the contact from field 18 and the notes from field 26. Here these are
    // EMAIL and RESALENUM, while CONT1 is field 20 and NOTEPAD field 29. The row fills all four
    // with different values, so each wrong read can be told apart.
    const std::string input =
        Header("QuickBooks Pro", "Version 34.0D") +
        "!CUST\tNAME\tREFNUM\tTIMESTAMP\tBADDR1\tBADDR2\tBADDR3\tBADDR4\tBADDR5\tSADDR1\tSADDR2\tSADDR3\tSADDR4\t"
        "SADDR5\tPHONE1\tPHONE2\tFAXNUM\tEMAIL\tNOTE\tCONT1\tCONT2\tCTYPE\tTERMS\tTAXABLE\tLIMIT\tRESALENUM\tREP\t"
        "TAXITEM\tNOTEPAD\tSALUTATION\n"
        "CUST\tAnn\t1\t0\t\t\t\t\t\t\t\t\t\t\t555-1\t\t\tann@example.com\t\tAnn Smith\t\t\t\tY\t\tR-1\tJE\t\tMornings"
        "\tMs.\n";
    RecordingSink sink;
    ASSERT_EQ(Convert(ListKind::Customers, input, sink), ConversionResult::EndOfInput);
    const std::string record = Records(ListKind::Customers).at(0);
    EXPECT_EQ(CardColumn(record, CardContact), "Ann Smith");
    EXPECT_EQ(CardColumn(record, CardNotes), "Mornings");
    EXPECT_EQ(CardColumn(record, CardSalutation), "Ms.");
    EXPECT_EQ(sink.progress.movedByName, 1);
    EXPECT_EQ(sink.progress.listLine, 3);

    // The same input by position gives the e-mail address as contact, which proves that the export
    // really differs from the fixed layout and that the checks above do not pass by chance.
    RecordingSink positional;
    ASSERT_EQ(Convert(ListKind::Customers, input, positional, 0, true), ConversionResult::EndOfInput);
    EXPECT_EQ(CardColumn(Records(ListKind::Customers).at(0), CardContact), "ann@example.com");
}

TEST_F(NamesTest, TheListIsFoundWhereverItStands) {
    struct Case {
        const char* name;
        std::string input;
        std::int64_t line;       // of the header row used
        std::vector<std::string> names;  // COLASTNAME of each record written
        std::int64_t above;      // record rows above the header row
    } cases[] = {
        {"after other lists", Header() + "!ACCNT\tNAME\nACCNT\tBank\n!CUST\tNAME\nCUST\tAnn\n", 5, {"Ann"}, 0},
        {"without HDR rows", "!CUST\tNAME\nCUST\tAnn\nCUST\tBob\n", 1, {"Ann", "Bob"}, 0},
        {"a longer tag is no header row", Header() + "!ACCNT\n!CUSTNAMEDICT\tINDEX\nCUST\tLost\n!CUST\nCUST\tAnn\n",
         6, {"Ann"}, 1},
        {"a quoted tag is one", "\"!CUST\"\t\"NAME\"\n\"CUST\"\t\"Ann\"\n", 1, {"Ann"}, 0},
        {"a record row before its header row", "CUST\tEarly\n!CUST\tNAME\nCUST\tAnn\n", 2, {"Ann"}, 1},
        {"a header row repeated with another layout",
         "!CUST\tNAME\tBADDR1\nCUST\tAnn\tOne\n!CUST\tBADDR1\tNAME\nCUST\tTwo\tBob\n", 1, {"Ann", "Bob"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        ASSERT_EQ(Convert(ListKind::Customers, c.input, sink), ConversionResult::EndOfInput);
        std::vector<std::string> names;
        for (const std::string& record : Records(ListKind::Customers)) names.push_back(CardColumn(record, CardName));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(sink.progress.listLine, c.line);
        EXPECT_EQ(sink.progress.foundBySearch, 1);
        EXPECT_EQ(sink.progress.skipped.byReason[static_cast<int>(SkipReason::AboveHeader)], c.above);
    }
    // The repeated header row's layout is used for the rows under it.
    RecordingSink sink;
    ASSERT_EQ(Convert(ListKind::Customers, cases[5].input, sink), ConversionResult::EndOfInput);
    const std::vector<std::string> records = Records(ListKind::Customers);
    EXPECT_EQ(CardColumn(records[0], CardLine1), "One");
    EXPECT_EQ(CardColumn(records[1], CardLine1), "Two");
}

// A field counts as quoted only if its closing quote is followed by a TAB or the end of the row.
// Then TABs inside belong to the value and come out as spaces. In "Six" pipe more text follows the
// closing quote, so the field simply ends at the next TAB. Quote characters are left out of the
// output either way, doubled ones too: 12"" pipe becomes 12 pipe.
TEST_F(NamesTest, ValuesAsTodaysExportsWriteThem) {
    struct Case {
        const char* name;
        std::string row;  // after CUST, under !CUST NAME BADDR1 BADDR2
        const char* line1;
        const char* line2;
    } cases[] = {
        {"a quoted TAB is part of the value", "\tAnn\t\"Suite 4\tFloor 2\"\tNext", "Suite 4 Floor 2", "Next"},
        {"a quoted field runs to the end of the row", "\tAnn\tFirst\t\"Last\tof all\"", "First", "Last of all"},
        {"a lone quote ends at the next TAB", "\tAnn\t\"Open\tNext", "Open", "Next"},
        {"a quote that closes inside the field is lone", "\tAnn\t\"Six\" pipe\t\"Next\"", "Six pipe", "Next"},
        {"doubled quotes stay inside the value", "\tAnn\t\"12\"\" pipe\tx\"\tNext", "12 pipe x", "Next"},
        {"\\n becomes a space", "\tAnn\tOne\\ntwo\tNext", "One two", "Next"},
        {"quoted, with \\n and a TAB", "\tAnn\t\"a\\nb\tc\"\tNext", "a b c", "Next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = Header() + "!CUST\tNAME\tBADDR1\tBADDR2\nCUST" + c.row + "\n";
        RecordingSink sink;
        ASSERT_EQ(Convert(ListKind::Customers, input, sink), ConversionResult::EndOfInput);
        const std::string record = Records(ListKind::Customers).at(0);
        EXPECT_EQ(CardColumn(record, CardLine1), c.line1);
        EXPECT_EQ(CardColumn(record, CardLine1 + 1), c.line2);
    }
    // By position a quoted TAB still ends the field, and \n stays.
    RecordingSink sink;
    ASSERT_EQ(Convert(ListKind::Customers, Header() + "!CUST\nCUST\tAnn\t\t\t\"a\\nb\tc\"\n", sink, 0, true),
              ConversionResult::EndOfInput);
    const std::string record = Records(ListKind::Customers).at(0);
    EXPECT_EQ(CardColumn(record, CardLine1), "a\\nb");
    EXPECT_EQ(CardColumn(record, CardLine1 + 1), "c");
}

TEST_F(NamesTest, CarriageReturnLineEnds) {
    // The empty line between the records is there on purpose: with CR ends it becomes two CR bytes
    // in a row, which must give neither an extra record nor a lost one.
    std::string lf = Header() + "!CUST\tNAME\tBADDR1\nCUST\tAnn\tOne\n\nCUST\tBob\tTwo\n";
    RecordingSink sink;
    ASSERT_EQ(Convert(ListKind::Customers, lf, sink), ConversionResult::EndOfInput);
    const std::string expected = Output();
    std::string cr = lf;
    // Replaces every line end. The two mixed cases below change just one line end instead, the
    // first at or after byte 40: one CR becomes CR LF, or one LF becomes a lone CR.
    for (char& c : cr) c = c == '\n' ? '\r' : c;
    struct Case {
        const char* name;
        std::string input;
    } cases[] = {
        {"CR only", cr},
        {"CR only, one CR LF among them", cr.substr(0, cr.find('\r', 40) + 1) + "\n" + cr.substr(cr.find('\r', 40) + 1)},
        {"LF, one lone CR among them", lf.substr(0, lf.find('\n', 40)) + "\r" + lf.substr(lf.find('\n', 40) + 1)},
        {"CR LF", [&] {
             // Built byte by byte because each LF grows to two bytes, which the replacement in
             // place above could not do.
             std::string text;
             for (char c : lf) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return text;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink again;
        ASSERT_EQ(Convert(ListKind::Customers, c.input, again), ConversionResult::EndOfInput);
        EXPECT_EQ(Output(), expected);
        EXPECT_EQ(again.progress.recordsWritten, 2);
    }
    // By position the CR bytes are dropped: one row, no export.
    RecordingSink positional;
    EXPECT_EQ(Convert(ListKind::Customers, cr, positional, 0, true), ConversionResult::NotExportFile);
}

// The report a run writes, through the writer the --report file uses.
class ReportText {
public:
    // The writer gets the same open file that Text later reads back, so the report passes through
    // a real stream. The file is temporary and vanishes when the destructor closes it.
    ReportText() : m_file(std::tmpfile()), m_writer(m_file) {}
    ~ReportText() { std::fclose(m_file); }
    // A copy would hold the same FILE pointer, and both destructors would close it.
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;
    // The pointer leads into this object, so a sink that holds it must not report notes once the
    // ReportText is gone.
    RecordNotes* Notes() { return &m_writer; }
    std::string Text() {
        // Written text may still be in the stream's buffer, and the file position is at its end.
        // Flushing and going back to the start comes before any read; C requires such a step when
        // a stream changes from writing to reading.
        std::fflush(m_file);
        std::rewind(m_file);
        std::string text;
        char block[4096];
        std::size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, m_file)) > 0) text.append(block, got);
        return text;
    }

private:
    // Members are initialized in the order they are declared. m_file must stay above m_writer,
    // whose constructor is given it.
    std::FILE* m_file;
    ReportWriter m_writer;
};

const std::string ReportHead = "LINE\tNAME\tWHAT\tVALUE\n";
// Longer than the 15 characters read of an account type. The report must still show it whole,
// which tells the raw field from the shortened copy.
const std::string LongAccountType = "T_VERY_LONG_ACCOUNT_TYPE_VERY_LONG_ACCOUNT_TYPE_VERY_LONG_ACCOUNT_TYPE";
const std::string Washers = "WasherWasherWasherWasherWasherWasherWasherWasher";

// Cards without a name, and values longer than the converters read: the
// output by names and by position, the records skipped for an empty name,
// and the report with every value whole.
TEST_F(NamesTest, CardsWithoutANameAndWholeValuesInTheReport) {
    struct Case {
        const char* name;
        ListKind kind;
        const char* fixture;      // in data/, with .iif
        const char* byPosition;   // the expected output by position, when not the same
        std::int64_t emptyNames;
        std::vector<std::string> report;  // lines after its column line
    } cases[] = {
        {"employees whose header row names NAME alone", ListKind::Employees, "employees_name_only",
         "employees_name_only_positional", 1,
         {"5\tMaria-Theresa von Habsburg\tcut: LASTNAME\tMaria-Theresa von Habsburg", "6\t\tskipped: empty name\t"}},
        {"employees with NAME and empty names under a full header row", ListKind::Employees, "employees_full_header",
         "employees_full_header_positional", 1, {"6\t\tskipped: empty name\t"}},
        {"vendors without a name", ListKind::Vendors, "vendors_empty_name", "vendors_empty_name_positional", 2,
         {"5\t\tskipped: empty name\t", "6\t\tskipped: empty name\t",
          "7\tQuoted notes\tcut: NOTES\tSaid call first " + std::string(420, 'x')}},
        {"other names without a name", ListKind::OtherNames, "othernames_empty_name",
         "othernames_empty_name_positional", 1,
         {"5\t\tskipped: empty name\t",
          "6\tLong lines\tcut: ADDR1LINE4\t" + std::string(50, '4') + " " + std::string(50, '5')}},
        {"account types longer than 15 characters", ListKind::Accounts, "accounts_long_type", nullptr, 0,
         {"5\tLabor\tskipped: account type without a number\tMISC_LABOR_INCOME",
          "6\tOdd\tskipped: account type without a number\t" + LongAccountType,
          "7\tLabor 2\tskipped: account type without a number\tMISC_LABOR_INCOME",
          "8\tSales\tcut: BALANCE\t12345678901234567890",
          "9\tLedger:" + std::string(125, 'N') + "\tcut: NAME\t" + std::string(125, 'N')}},
        {"item types longer than 11 characters", ListKind::Items, "items_long_type", nullptr, 0,
         {"4\tDelivery\tskipped: item type not converted\tOTHERCHARGEITEM",
          "5\tBolt\tcut: SELLPRICE\t$123,456,789,012.00", "6\tHardware:" + Washers + "\tcut: ITEMNO\t" + Washers,
          "7\tFreight\tskipped: item type not converted\tOTHERCHARGEITEM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = ReadWholeFile(DataFile((std::string(c.fixture) + ".iif").c_str()));
        RecordingSink sink;
        ReportText report;
        // Must be set before Convert, which reports through it while it runs. The run by position
        // further down has no notes set.
        sink.notes = report.Notes();
        ASSERT_EQ(Convert(c.kind, input, sink), ConversionResult::EndOfInput);
        EXPECT_EQ(Output(), ReadWholeFile(DataFile((std::string(c.fixture) + ".expected").c_str())));
        EXPECT_EQ(sink.progress.skipped.byReason[static_cast<int>(SkipReason::EmptyName)], c.emptyNames);
        // The whole report is compared, so an extra line or another order fails as well as a
        // missing line.
        std::string expected = ReportHead;
        for (const std::string& line : c.report) expected.append(line).append("\n");
        EXPECT_EQ(report.Text(), expected);

        // A null byPosition means that both ways must give the same output, and the file expected
        // by names is used again.
        const std::string byPosition = std::string(c.byPosition != nullptr ? c.byPosition : c.fixture) + ".expected";
        RecordingSink positional;
        ASSERT_EQ(Convert(c.kind, input, positional, 0, true), ConversionResult::EndOfInput);
        EXPECT_EQ(Output(), ReadWholeFile(DataFile(byPosition.c_str())));
        // By position no card is skipped for an empty name, even where reading by names counts one
        // or two.
        EXPECT_EQ(positional.progress.skipped.byReason[static_cast<int>(SkipReason::EmptyName)], 0);
    }
}

// A GRP or STAX row opens a group and is itself skipped for its type, which makes the two ItemType
// skips. The rows up to ENDGRP or ENDTAX are its members: Pump and Stone, then County, which makes
// three GroupMember skips. Only the Pump above the groups and the Hose after them are written. The
// single !ENDGRP row is enough for the ENDTAX group too.
TEST_F(NamesTest, GroupMembersAreSkippedWhereTheFileDeclaresGroupEnds) {
    const std::string items =
        "!INVITEM\tNAME\tREFNUM\tTIMESTAMP\tINVITEMTYPE\tDESC\n"
        "INVITEM\tPump\t1\t0\tINVENTORY\tPump\n"
        "!INVITEM\tNAME\tREFNUM\tTIMESTAMP\tINVITEMTYPE\tDESC\n"
        "!ENDGRP\n"
        "INVITEM\tFountain kit\t2\t0\tGRP\tKit\n"
        "INVITEM\tPump\t1\t0\tINVENTORY\n"
        "INVITEM\tStone\t3\t0\tPART\n"
        "ENDGRP\n"
        "INVITEM\tTax group\t4\t0\tSTAX\tTax\n"
        "INVITEM\tCounty\t5\t0\tCOMPTAX\n"
        "ENDTAX\n"
        "INVITEM\tHose\t6\t0\tPART\tHose\n";
    RecordingSink sink;
    ASSERT_EQ(Convert(ListKind::Items, Header() + items, sink), ConversionResult::EndOfInput);
    std::vector<std::string> numbers;
    // The item number is the first column, so everything before the first TAB is enough.
    for (const std::string& record : Records(ListKind::Items)) numbers.push_back(record.substr(0, record.find('\t')));
    EXPECT_EQ(numbers, (std::vector<std::string>{"Pump", "Hose"}));
    const SkipCounts& skipped = sink.progress.skipped;
    EXPECT_EQ(skipped.byReason[static_cast<int>(SkipReason::GroupMember)], 3);
    EXPECT_EQ(skipped.byReason[static_cast<int>(SkipReason::ItemType)], 2);

    // Without the declared end rows, and by position, a group swallows nothing.
    std::string undeclared = items;
    // 8 is the length of "!ENDGRP" with its LF. The search text starts with the exclamation mark,
    // so the plain ENDGRP row that closes the group stays in the input.
    undeclared.erase(undeclared.find("!ENDGRP\n"), 8);
    for (const bool positional : {false, true}) {
        RecordingSink other;
        ASSERT_EQ(Convert(ListKind::Items, Header() + (positional ? items : undeclared), other, 0, positional),
                  ConversionResult::EndOfInput);
        // Pump twice, Stone and Hose. The members now count as ordinary items, while Fountain kit,
        // Tax group and County are left out for their types. The run by position keeps the !ENDGRP
        // row and must still give four.
        EXPECT_EQ(Records(ListKind::Items).size(), 4u) << positional;
        EXPECT_EQ(other.progress.skipped.byReason[static_cast<int>(SkipReason::GroupMember)], 0);
    }
}

}  // namespace
