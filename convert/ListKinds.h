// What each of the six lists is, in one table: the command-line name, the
// display name, the default output file, the column header, the section
// and record tags, the version-5 extra rows, the values the list reads (by
// column name or position) and, one row per output column, what each
// column takes, its width and its join rule. The CLI, the messages, the
// main screen and the converters all read it.
#pragma once

#include <cstdint>

#include "convert/ConversionTypes.h"

// A value the converter reads, and where the old single-list exports hold
// it: the position (from 1; the record tag is 1) in an older export, in a
// version-5 export, and how far a Pro export moves it. A Pro-only value is
// read from a non-Pro export only when the header row names it.
struct ListColumn {
    const char* name;
    std::int16_t older;
    std::int16_t version5;
    std::int16_t proShift;
    bool proOnly;
};

// A value index that names no value: a column written empty, or one that
// the list's own code makes.
constexpr std::int8_t NoValue = -1;

// How an output column joins a second value (an address's fifth line) to
// its first: only when the second is there, or always, with its space.
enum class ColumnJoin : std::int8_t { None, WhenPresent, Always };

// One output column, in the order of the column header: its name there,
// the most characters it holds (0 for a column always written empty), the
// list's value it takes (an index into the list's columns) and the value
// joined after it by its join rule.
struct OutputColumn {
    const char* name;
    std::int16_t width;
    std::int8_t value;
    std::int8_t joined;
    ColumnJoin join;
};

// How a name list's record gives its card's name.
enum class CardName : std::int8_t {
    NotACard,       // accounts and items
    AsRead,         // NAME; without one the record is skipped when read by names
    CustomerOrJob,  // NAME, skipped without one; a job (text after the last
                    // colon) is skipped unless job cards are asked for, and
                    // named by its own part
    PersonNames,    // LASTNAME and FIRSTNAME; read by names, NAME stands in for
                    // the last name of a card that has neither, and a card
                    // without any name is skipped
};

struct ListKindInfo {
    ListKind kind;
    const char* commandName;   // "other-names"
    const char* displayName;   // "Other Names"
    const char* defaultFile;   // "othnames.txt"
    const char* columnHeader;  // the output's first line, "\n" included
    const char* headerTag;     // "!OTHERNAME"
    const char* recordTag;     // "OTHERNAME"
    std::int16_t extraRows;    // rows before the header row in a version-5 export
    const ListColumn* columns;
    int columnCount;
    // The key of a written line, which Talvero tells it by: output column
    // keyColumn (from 0), with the one after it for a card; the first is
    // keyWidth wide. keyRenamed false: the lines keep their keys (the
    // accounts, whose numbers are their keys in Talvero).
    std::int16_t keyColumn;
    std::int16_t keyColumnCount;
    std::int16_t keyWidth;
    bool keyRenamed;
    const OutputColumn* outputs;
    int outputCount;
    CardName cardName;
    // False where a row's result depends on every row before it (the
    // accounts' numbers), so that rows cannot be converted apart.
    bool rowsStandAlone;
};

constexpr int ListKindCount = 6;
// The most column names a list has, and the most output columns.
constexpr int ListKindMostColumns = 24;
constexpr int ListKindMostOutputs = 24;

// The values that the accounts' and the items' own code reads, as indices
// into their columns.
enum class AccountValue : std::int8_t { Name, Type, Balance };
enum class ItemValue : std::int8_t {
    Name,
    Type,
    Description,
    SoldAccount,
    HeldAccount,
    BoughtAccount,
    Price,
    Taxable,
    Reorder,
};

// The six lists, in ListKind order.
const ListKindInfo* AllListKinds();
// The row of kind, or null for a kind outside the six.
const ListKindInfo* FindListKind(ListKind kind);
// The row whose command-line name is name, or null.
const ListKindInfo* FindListKind(const char* commandName);
// The row whose header tag ("!CUST") is exactly tag, or null.
const ListKindInfo* FindListKindByHeaderTag(const char* tag);

// Where column reads in an export of these flags.
inline int ColumnPosition(const ListColumn& column, bool isPro, bool isVersion5) {
    return (isVersion5 ? column.version5 : column.older) + (isPro ? column.proShift : 0);
}

// The index of the value named name (exactly, as the table spells it), or
// NoValue.
int FindListValue(const ListKindInfo& info, const char* name);

// The item accounts the accounts list writes as fixed lines, which the
// items list uses unless told otherwise.
constexpr const char* DefaultAssetAccount = "1-4100";
constexpr const char* DefaultIncomeAccount = "4-1100";
constexpr const char* DefaultCostAccount = "5-5100";
