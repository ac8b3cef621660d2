// The engine's request, list kinds and result codes, shared by the shell,
// the command-line converter and the converters.
#pragma once

#include <cstdint>

enum class ListKind : std::int16_t {
    Accounts = 0,
    Customers = 1,
    Vendors = 2,
    Employees = 3,
    OtherNames = 4,
    Items = 5,
};

// Step functions use the same codes: Converted means the step succeeded.
enum class ConversionResult : std::int16_t {
    Failed = 0,
    Converted = 1,
    Canceled = 2,
    Skipped = 3,
    ListMissing = 4,
    NotExportFile = 5,
    EndOfInput = 6,
    OpenFailed = 7,
    ListNotConverted = 8,
};

constexpr int RequestPathSize = 1024;
constexpr int RequestAccountSize = 8;

// Filled by zeroing all bytes, then copying each text in bounded.
struct ConversionRequest {
    char inputPath[RequestPathSize];
    char outputPath[RequestPathSize];
    std::int16_t jobCards;
    char assetAccount[RequestAccountSize];
    char incomeAccount[RequestAccountSize];
    char costAccount[RequestAccountSize];
    // 1: the fixed rows and positions only (no search, no column names, no
    // quote, group or CR line-end rules), for results as older runs gave.
    std::int16_t readByPosition;
    // 1: a file of the output's name that exists when the run ends (made
    // by another run meanwhile) is kept and the run fails; 0 replaces it.
    std::int16_t keepExisting;
    // 1: the lines go to standard output; outputPath only names it.
    std::int16_t toStandardOutput;
    // 1: an item's accounts are the numbers that the accounts list of the
    // same export gives the accounts it names; the three above stand in
    // for names the list lacks. 0: every item takes the three.
    std::int16_t ownItemAccounts;
    // 1: the run ends once it has found the list, opening no output; a
    // check of the export before its output is chosen.
    std::int16_t findListOnly;
    // 1: a line whose key an earlier line has gets the first free key.
    std::int16_t uniqueNames;
};

// "Accounts", "Customers", ...; null for a kind outside the six.
const char* ListDisplayName(ListKind kind);

// Zeroes the request and copies both paths in. A path that does not fit
// (1024 characters or more) would name another file once cut, so it is
// refused with OpenFailed and both paths stay empty.
[[nodiscard]] ConversionResult SetRequestPaths(ConversionRequest& request, const char* inputPath,
                                               const char* outputPath);
