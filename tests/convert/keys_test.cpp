// The keys of written lines: a line whose key (item number, card name,
// account name, after the width cut, in any case) an earlier line of the
// file has is counted and told with the row of the first; with unique
// names asked for it gets the first free key. Row by row and in pieces
// alike, and never past what the check holds.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "convert/KeyTable.h"
#include "convert/ListKinds.h"
#include "convert/engine.h"
#include "convert_fixture.h"
#include "support/memory.h"
#include "support/text.h"

namespace {

namespace fs = std::filesystem;

// The key notes, as "row|name|what|column|first row|value".
class KeyNotes final : public RecordNotes {
public:
    std::vector<std::string> notes;
    void Note(const RecordNote& note) override {
        // The converter sends other notes through the same interface; dropping them keeps the
        // expected lists to keys alone. Of the kinds that pass, whatever is neither Repeated nor
        // Renamed is written as "stop".
        if (note.key == KeyNote::None) return;
        const char* what = note.key == KeyNote::Repeated ? "duplicate" : note.key == KeyNote::Renamed ? "renamed" : "stop";
        // The texts come as a pointer with a length, so the strings are built from both and no
        // closing null is relied on. A finished note reads "5|Metal
        // Door:Exterior|duplicate|ITEMNO|4|Exterior".
        notes.push_back(std::to_string(note.line) + "|" + std::string(note.name, note.nameLength) + "|" + what + "|" +
                        std::string(note.column, note.columnLength) + "|" + std::to_string(note.firstLine) + "|" +
                        std::string(note.value, note.valueLength));
    }
};

struct Converted {
    ConversionResult result = ConversionResult::Failed;
    std::string output;
    std::vector<std::string> keys;  // the key column of every record's line
    std::vector<std::string> notes;
    KeyCounts counts;
};

// The case table fills this by position, so {true, false, 1} means unique names, reading by names,
// with job cards. A member moved or put in between would silently change the meaning of those
// cases.
struct Settings {
    bool uniqueNames = false;
    bool positional = false;
    std::int16_t jobCards = 0;
    // In pieces of this many bytes, each logging the keys of two lines
    // at most; 0: row by row.
    std::size_t pieceBytes = 0;
};

// The first key column of each line after the column header and, for
// the accounts, the three fixed lines.
std::vector<std::string> KeyColumn(ListKind kind, const std::string& output) {
    const ListKindInfo& info = *FindListKind(kind);
    std::vector<std::string> keys;
    std::istringstream lines(output);
    std::string line;
    // The fixed account lines are written by the converter and stand for no row of the export.
    // Leaving them out makes the first key belong to the first converted row.
    int skip = kind == ListKind::Accounts ? 4 : 1;
    while (std::getline(lines, line)) {
        if (skip-- > 0) continue;
        std::size_t start = 0;
        // Each pass moves start just behind the next tab. With key column 1, the line "1-13998",
        // tab, "Bank 998", tab moves start from 0 to 8, and the text up to the following tab is
        // the key. With key column 0 the loop does not run.
        for (int column = 0; column < info.keyColumn; ++column) start = line.find('\t', start) + 1;
        keys.push_back(line.substr(start, line.find('\t', start) - start));
    }
    return keys;
}

class KeysTest : public ScratchTest {
protected:
    // Runs one conversion and collects all that a test compares. The output is read before it is
    // deleted, and it is deleted so that the next run in the same test starts without an earlier
    // file.
    Converted Convert(ListKind kind, const fs::path& input, const Settings& settings) {
        RecordingSink sink;
        KeyNotes notes;
        sink.notes = &notes;
        ConversionRequest request;
        EXPECT_EQ(SetRequestPaths(request, input.c_str(), Path("out.txt").c_str()), ConversionResult::Converted);
        request.jobCards = settings.jobCards;
        request.readByPosition = settings.positional ? 1 : 0;
        request.uniqueNames = settings.uniqueNames ? 1 : 0;
        CopyText(request.assetAccount, RequestAccountSize, DefaultAssetAccount);
        CopyText(request.incomeAccount, RequestAccountSize, DefaultIncomeAccount);
        CopyText(request.costAccount, RequestAccountSize, DefaultCostAccount);
        RunTuning tuning;
        tuning.helpers = 0;
        // With a piece size the run gets two helpers and a log of two keys, so that repeats have
        // to be found across pieces. Without one, helpers is 0 and the rows are taken one after
        // another.
        if (settings.pieceBytes > 0) tuning = RunTuning{2, settings.pieceBytes, 0, 0, 0, 2};
        Converted run;
        run.result = CreateAndRunConverter(kind, request, sink, tuning);
        run.output = ReadWholeFile(Path("out.txt"));
        run.keys = KeyColumn(kind, run.output);
        run.notes = notes.notes;
        run.counts = sink.progress.keys;
        fs::remove(Path("out.txt"));
        return run;
    }
    // Stores the text as in.iif and hands over to the version above, which real export files use
    // directly without a copy.
    Converted Convert(ListKind kind, const std::string& text, const Settings& settings) {
        WriteWholeFile(Path("in.iif"), text);
        return Convert(kind, Path("in.iif"), settings);
    }
};

std::string Export(const std::string& rows) { return ExportHeader("QuickBooks Pro", "Version 6.0D") + rows; }

// Rows from line 4 on, after the list's header row on line 3.
struct KeyCase {
    const char* name;
    ListKind kind;
    std::string rows;
    Settings settings;
    std::vector<std::string> keys;
    // Also serves as the expected count: each repeat gives exactly one note, so the number of
    // notes must equal the repeats counted.
    std::vector<std::string> notes;
};

const std::string Items = "!INVITEM\tNAME\tINVITEMTYPE\n";
const std::string Cards = "!CUST\tNAME\n";
const std::string People = "!EMP\tNAME\tFIRSTNAME\tLASTNAME\n";
const std::string Accounts = "!ACCNT\tNAME\tACCNTTYPE\n";
// 34 characters, alike in the first 31 that the column keeps.
const std::string LongA = "Northwest Landscaping Supply Co. A";
// The first 31 characters of both end in "Co", so the two keys are equal. Renamed, the second
// keeps 29 characters, up to and including the space after "Supply", and " 2" brings it back to
// 31.
const std::string LongB = "Northwest Landscaping Supply Co. B";

// A renamed key tries 2, 3 and so on until one is free. With Oak, Oak 2, Oak, Oak 2, oak the third
// row finds "Oak 2" taken and becomes "Oak 3", the fourth becomes "Oak 2 2", and the last gets
// "oak 4" but is still told with row 4, where Oak first stood. The fixed account lines take no
// key: an account named "Linked Item Sales" brings no note.
const KeyCase KeyCases[] = {
    {"item numbers are the last part of the name",
     ListKind::Items,
     Items + "INVITEM\tWood Door:Exterior\tPART\nINVITEM\tMetal Door:Exterior\tPART\nINVITEM\tExterior Trim\tPART\n",
     {},
     {"Exterior", "Exterior", "Exterior Trim"},
     {"5|Metal Door:Exterior|duplicate|ITEMNO|4|Exterior"}},
    {"item numbers renamed",
     ListKind::Items,
     Items + "INVITEM\tWood Door:Exterior\tPART\nINVITEM\tMetal Door:Exterior\tPART\n",
     {true},
     {"Exterior", "Exterior 2"},
     {"5|Metal Door:Exterior|renamed|ITEMNO|4|Exterior 2"}},
    {"letters in any case are alike",
     ListKind::Customers,
     Cards + "CUST\tAcme Supply\nCUST\tACME SUPPLY\nCUST\tacme supply\n",
     {true},
     {"Acme Supply", "ACME SUPPLY 2", "acme supply 3"},
     {"5|ACME SUPPLY|renamed|COLASTNAME|4|ACME SUPPLY 2", "6|acme supply|renamed|COLASTNAME|4|acme supply 3"}},
    {"letters beyond ASCII are compared as they stand",
     ListKind::Customers,
     Cards + "CUST\tL\xf3pez\nCUST\tL\xd3PEZ\n",
     {},
     {"L\xf3pez", "L\xd3PEZ"},
     {}},
    {"keys compared after the width cut",
     ListKind::Customers,
     Cards + "CUST\t" + LongA + "\nCUST\t" + LongB + "\n",
     {},
     {LongA.substr(0, 31), LongB.substr(0, 31)},
     {"5|" + LongB + "|duplicate|COLASTNAME|4|" + LongB.substr(0, 31)}},
    {"a renamed key is cut so that its number fits",
     ListKind::Customers,
     Cards + "CUST\t" + LongA + "\nCUST\t" + LongB + "\n",
     {true},
     {LongA.substr(0, 31), LongB.substr(0, 29) + " 2"},
     {"5|" + LongB + "|renamed|COLASTNAME|4|" + LongB.substr(0, 29) + " 2"}},
    {"a renamed key is free of every key before it, and a later one that equals it is renamed too",
     ListKind::Customers,
     Cards + "CUST\tOak\nCUST\tOak 2\nCUST\tOak\nCUST\tOak 2\nCUST\toak\n",
     {true},
     {"Oak", "Oak 2", "Oak 3", "Oak 2 2", "oak 4"},
     {"6|Oak|renamed|COLASTNAME|4|Oak 3", "7|Oak 2|renamed|COLASTNAME|5|Oak 2 2", "8|oak|renamed|COLASTNAME|4|oak 4"}},
    {"job cards of several customers share their job's name",
     ListKind::Customers,
     Cards + "CUST\tBalak, Mike\nCUST\tBalak, Mike:Residential\nCUST\tPretell, Erika:Residential\n",
     {true, false, 1},
     {"Balak, Mike", "Residential", "Residential 2"},
     {"6|Pretell, Erika:Residential|renamed|COLASTNAME|5|Residential 2"}},
    {"skipped jobs write no line and take no key",
     ListKind::Customers,
     Cards + "CUST\tResidential\nCUST\tBalak, Mike:Residential\nCUST\tresidential\n",
     {},
     {"Residential", "residential"},
     {"6|residential|duplicate|COLASTNAME|4|residential"}},
    {"a person's key is the last name with the first",
     ListKind::Employees,
     People + "EMP\tDan Miller\tDan\tMiller\nEMP\tAnn Miller\tAnn\tMiller\nEMP\tD. Miller\tDAN\tMILLER\n",
     {true},
     {"Miller", "Miller", "MILLER 2"},
     {"6|D. Miller|renamed|LASTNAME and FIRSTNAME|4|MILLER 2, DAN"}},
    {"sub-accounts named by their last part keep their names",
     ListKind::Accounts,
     Accounts + "ACCNT\tAuto:Fuel\tEXP\nACCNT\tTruck:Fuel\tEXP\nACCNT\tLinked Item Sales\tINC\n",
     {true},
     {"Fuel", "Fuel", "Linked Item Sales"},
     {"5|Truck:Fuel|duplicate|NAME|4|Fuel"}},
    {"the fixed rules tell repeats too",
     ListKind::Customers,
     "!CUST\nCUST\tOak\nCUST\tOAK\n",
     {true, true},
     {"Oak", "OAK 2"},
     {"5|OAK|renamed|COLASTNAME|4|OAK 2"}},
};

TEST_F(KeysTest, RepeatedKeysAreToldAndRenamedWhenAsked) {
    for (const KeyCase& c : KeyCases) {
        for (const bool inPieces : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inPieces ? ", in pieces" : ", row by row"));
            Settings settings = c.settings;
            // One byte is the smallest piece size that can be asked for, which spreads even these
            // few rows over pieces. The results must not differ from the run that takes them row
            // by row.
            settings.pieceBytes = inPieces ? 1 : 0;
            const Converted run = Convert(c.kind, Export(c.rows), settings);
            EXPECT_EQ(run.result, ConversionResult::EndOfInput);
            EXPECT_EQ(run.keys, c.keys);
            EXPECT_EQ(run.notes, c.notes);
            EXPECT_EQ(run.counts.repeated, static_cast<std::int64_t>(c.notes.size()));
            // Accounts are told about repeats but keep their names even when unique names are
            // asked for, so their renamed count stays 0 while their notes say "duplicate".
            const bool renames = c.settings.uniqueNames && c.kind != ListKind::Accounts;
            EXPECT_EQ(run.counts.renamed, renames ? static_cast<std::int64_t>(c.notes.size()) : 0);
            // 0 means that the check reached the end of the file; any other value is the row from
            // which keys were no longer compared.
            EXPECT_EQ(run.counts.uncheckedFrom, 0);
        }
    }
}

// Unique names change the bytes of the lines they rename only; accounts
// keep theirs.
TEST_F(KeysTest, OnlyRenamingChangesBytes) {
    for (const KeyCase& c : KeyCases) {
        SCOPED_TRACE(c.name);
        Settings told = c.settings;
        told.uniqueNames = false;
        Settings renamed = told;
        renamed.uniqueNames = true;
        const Converted plain = Convert(c.kind, Export(c.rows), told);
        const Converted asked = Convert(c.kind, Export(c.rows), renamed);
        // Holds in both directions: equal output requires that nothing was renamed, and a rename
        // must show in the bytes.
        EXPECT_EQ(plain.output == asked.output, asked.counts.renamed == 0);
        // Finding repeats must not depend on whether they are renamed. The new names take keys of
        // their own, and here they must not turn later rows into additional repeats.
        EXPECT_EQ(plain.counts.repeated, asked.counts.repeated);
    }
}

// Past the keys the check holds it says where it stopped, tells no
// repeat after that (it cannot know them all), and gives its memory back.
// A rename needs a key of its own, so with unique names it stops one
// line sooner.
TEST_F(KeysTest, TheCheckStopsWithANoteWhereItHoldsNoMoreKeys) {
    std::string rows = Items;
    for (int i = 0; i < KeyTable::MostKeys; ++i) rows += "INVITEM\tI" + std::to_string(i) + "\tSERV\n";
    const int firstRow = 4;
    // The keys I0, I1 and so on start on row 4 and fill the table, so this is the number of the
    // first row after them.
    const int fullAt = firstRow + KeyTable::MostKeys;
    // In order: a repeat of a held key, a new key, a repeat that comes too late, and a repeat of
    // the key that found no room. Finding i0 needs no room, so it is still told; New needs some
    // and stops the check.
    rows += "INVITEM\ti0\tSERV\nINVITEM\tNew\tSERV\nINVITEM\tI1\tSERV\nINVITEM\tNew\tSERV\n";
    // A stop note names no column and no first row, so these parts are empty and 0. Its value says
    // how many keys had been held.
    const std::string held = "|stop||0|" + std::to_string(KeyTable::MostKeys) + " names held";
    const struct {
        const char* name;
        bool uniqueNames;
        std::vector<std::string> notes;
        std::int64_t repeated;
        std::int64_t uncheckedFrom;
    } cases[] = {
        {"told",
         false,
         {std::to_string(fullAt) + "|i0|duplicate|ITEMNO|" + std::to_string(firstRow) + "|i0",
          std::to_string(fullAt + 1) + "|New" + held},
         1,
         fullAt + 1},
        {"renamed", true, {std::to_string(fullAt) + "|i0" + held}, 0, fullAt},
    };
    for (const auto& c : cases) {
        for (const bool inPieces : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inPieces ? ", in pieces" : ", row by row"));
            const std::int64_t liveBefore = MemLiveBlocks();
            Settings settings;
            settings.uniqueNames = c.uniqueNames;
            settings.pieceBytes = inPieces ? 4096 : 0;
            const Converted run = Convert(ListKind::Items, Export(rows), settings);
            // Compared as soon as the run is over: the table's memory has to be returned although
            // the check was given up halfway.
            EXPECT_EQ(MemLiveBlocks(), liveBefore);
            EXPECT_EQ(run.result, ConversionResult::EndOfInput);
            EXPECT_EQ(run.notes, c.notes);
            EXPECT_EQ(run.counts.repeated, c.repeated);
            EXPECT_EQ(run.counts.renamed, 0);
            EXPECT_EQ(run.counts.uncheckedFrom, c.uncheckedFrom);
            // The end of the check does not end the conversion. All rows are written, the four
            // after the full table included, and their names stay as they were in the export.
            ASSERT_EQ(run.keys.size(), static_cast<std::size_t>(KeyTable::MostKeys + 4));
            EXPECT_EQ(run.keys[KeyTable::MostKeys], "i0");
            EXPECT_EQ(run.keys[KeyTable::MostKeys + 2], "I1");
            EXPECT_EQ(run.keys[KeyTable::MostKeys + 3], "New");
        }
    }
}

// The widest keys fill the table's room before its count: the check
// stops there all the same, with the count it held.
TEST_F(KeysTest, TheCheckStopsWhereTheWidestKeysFillItsRoom) {
    std::string rows = Cards;
    char name[48];
    for (int i = 0; i < KeyTable::MostKeys; ++i) {
        // "Customer " and 22 digits make 31 characters, the full width of the column, and the
        // numbers keep the keys distinct. With the tag, tab, line end and closing null this takes
        // 38 of the 48 bytes.
        std::snprintf(name, sizeof name, "CUST\tCustomer %022d\n", i);
        rows += name;
    }
    Settings settings;
    settings.pieceBytes = 8192;
    const Converted run = Convert(ListKind::Customers, Export(rows), settings);
    EXPECT_EQ(run.result, ConversionResult::EndOfInput);
    // Only a range is tested, because the exact number depends on how the table lays out its keys.
    // It must stop below its count limit, but not so early that the check would be of little use.
    EXPECT_LT(run.counts.held, KeyTable::MostKeys);
    EXPECT_GT(run.counts.held, KeyTable::MostKeys / 2);
    // Keys are held from row 4 on without a gap, so the first row that found no room is 4 plus the
    // number held.
    EXPECT_EQ(run.counts.uncheckedFrom, 4 + run.counts.held);
    EXPECT_EQ(run.counts.repeated, 0);
    ASSERT_EQ(run.notes.size(), 1u);
    const std::string held = std::to_string(run.counts.held);
    // The first row without room has index held among the written keys. Its card name equals the
    // name in the export, because 31 characters are not cut.
    EXPECT_EQ(run.notes[0], std::to_string(4 + run.counts.held) + "|" + run.keys[run.counts.held] + "|stop||0|" + held +
                                " names held");
}

// A card's name as the customers list writes it, worked out from a CUST
// row: the job's part after the last colon, 31 characters at most.
struct CardRow {
    int line;
    std::string name;
    std::string card;
};

// Takes off one pair of outer quotes, as around a name with a comma in it; quotes inside stay as
// they are. The size test keeps a field that is a single quote character from counting as a pair.
std::string Unquoted(const std::string& field) {
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') return field.substr(1, field.size() - 2);
    return field;
}

// Changes only A to Z, as the check does: letters beyond ASCII stay different in upper and lower
// case. Doing it by hand keeps the locale out of it.
std::string Folded(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Works the expected cards out apart from the converter, so that an error in its reading cannot
// appear on both sides of the comparison.
std::vector<CardRow> CardRows(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<CardRow> rows;
    std::string line;
    // The number grows with each line, also with those passed over below, so it is the row number
    // that the notes give.
    for (int number = 1; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("CUST\t", 0) != 0) continue;
        const std::size_t end = line.find('\t', 5);
        // The name starts at 5, right behind the tag and its tab. If no tab follows, npos goes to
        // substr as the length and takes the rest of the line.
        const std::string name = Unquoted(line.substr(5, end == std::string::npos ? end : end - 5));
        if (name.empty()) continue;
        const std::size_t colon = name.rfind(':');
        // "Balak, Mike:Residential" gives "Residential". A colon at the very end has no job name
        // after it, so such a name is kept whole and does not become an empty card.
        const std::string card = colon == std::string::npos || colon + 1 == name.size() ? name : name.substr(colon + 1);
        rows.push_back({number, name, card.substr(0, 31)});
    }
    return rows;
}

// Every real all-lists export, worked out from its CUST rows: each card
// whose name an earlier card has is told with the first one's row, the
// three "Residential" job cards among them, and renamed they are
// "Residential", "Residential 2" and "Residential 3".
TEST_F(KeysTest, JobCardsOfRealExportsAreToldAndRenamed) {
    if (CorpusIsMissing()) GTEST_SKIP() << "corpus folder " << LISTXFR_CORPUS_DIR << " is absent";
    int exports = 0;
    for (const fs::path& file : IifFilesIn(LISTXFR_CORPUS_DIR)) {
        const std::vector<CardRow> rows = CardRows(file);
        if (file.filename().string().find("all_lists") == std::string::npos || rows.empty()) continue;
        SCOPED_TRACE(file.filename().string());
        ++exports;
        std::map<std::string, int> first;
        std::vector<std::string> expected;
        std::vector<int> residential;
        for (const CardRow& row : rows) {
            if (row.card == "Residential") residential.push_back(row.line);
            // emplace leaves an existing entry alone, so the map keeps the row of the first card
            // with a name, and a third card is told with that same row and not with the second
            // one's.
            const auto [at, added] = first.emplace(Folded(row.card), row.line);
            if (!added) {
                expected.push_back(std::to_string(row.line) + "|" + row.name + "|duplicate|COLASTNAME|" +
                                   std::to_string(at->second) + "|" + row.card);
            }
        }
        // The loop further down compares exactly three names, so an export with another number of
        // these cards ends the test here.
        ASSERT_EQ(residential.size(), 3u);
        // Job cards are switched on, so each CUST row with a name becomes a card. The index into
        // rows is then also the index into the keys of the output, which the loop below depends
        // on.
        const Converted told = Convert(ListKind::Customers, file, Settings{false, false, 1});
        EXPECT_EQ(told.notes, expected);
        const Converted renamed = Convert(ListKind::Customers, file, Settings{true, false, 1});
        std::vector<std::string> residentialCards;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].card == "Residential") residentialCards.push_back(renamed.keys[i]);
        }
        EXPECT_EQ(residentialCards, (std::vector<std::string>{"Residential", "Residential 2", "Residential 3"}));
        // Each card told as a duplicate in the first run has to be renamed in the second, no more
        // and no fewer.
        EXPECT_EQ(renamed.counts.renamed, static_cast<std::int64_t>(expected.size()));
    }
    // Without this the test would pass with nothing compared if the folder held no matching
    // export.
    EXPECT_GE(exports, 2);
}

}  // namespace
