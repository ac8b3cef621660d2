// The check of one import file's bytes: what file it is by its header
// line, and what in it the import would take amiss. The command
// (cli/check.cpp) adds what needs other files, the items' accounts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ConversionTypes.h"

enum class FindingKind : std::int8_t {
    NotImportFile,
    Unreadable,
    NoImportFiles,
    ByteOrderMark,
    Columns,
    LineEnd,
    Width,
    Tab,
    CarriageReturn,
    LineFeed,
    DoubleQuote,
    RepeatedNumber,
    DuplicateKey,
    MissingAccount,
};

struct Finding {
    FindingKind kind;
    std::int64_t line;   // from 1; 0 for the file as a whole
    std::string column;  // empty for the line as a whole
    std::string what;
};

// An item's account number, to be found in its folder's accounts file.
struct AccountUse {
    std::int64_t line;
    std::string column;
    std::string number;
};

struct FileCheck {
    bool isImportFile = false;
    ListKind kind = ListKind::Accounts;  // the first list of this header line
    std::vector<Finding> findings;
    std::vector<AccountUse> accountUses;      // items files
    std::vector<std::string> accountNumbers;  // accounts files
};

// Everything found in bytes, the whole of one file.
FileCheck CheckImportFile(std::string_view bytes);

// text in double quotes, with control characters written as \t, \r, \n
// or \xNN, so that a finding stays on one line.
std::string QuotedForMessage(std::string_view text);
