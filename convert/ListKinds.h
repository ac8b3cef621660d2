// What each of the six lists is, in one table: the command-line name, the
// display name, the default output file, the column header, the section
// and record tags, the version-5 extra rows and the column names that the
// list's values are read by. The CLI, the messages, the main screen and
// the converters all read it.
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
};

constexpr int ListKindCount = 6;
// The most column names a list has.
constexpr int ListKindMostColumns = 24;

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

// The item accounts the accounts list writes as fixed lines, which the
// items list uses unless told otherwise.
constexpr const char* DefaultAssetAccount = "1-4100";
constexpr const char* DefaultIncomeAccount = "4-1100";
constexpr const char* DefaultCostAccount = "5-5100";
