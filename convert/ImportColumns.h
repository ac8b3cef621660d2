// The columns of each import file this program writes, in header order,
// with the most characters (bytes) a value holds and what the column is
// for; `listxfr-convert check` measures files against it. Customers and
// vendors write one file layout, so they share one table.
#pragma once

#include <cstdint>

#include "convert/ConversionTypes.h"

// A column the converters always leave empty has no width of its own.
constexpr std::int16_t NoColumnWidth = -1;

enum class ColumnUse : std::int8_t {
    Value,
    Key,           // part of the key that tells the file's lines apart
    Number,        // the accounts' number, which no two lines share
    ItemAccount,   // an account number that the accounts file must hold
};

struct ImportColumn {
    const char* name;
    std::int16_t width;
    ColumnUse use;
};

struct ImportColumns {
    const ImportColumn* columns;
    int count;
};

namespace import_columns {

constexpr ImportColumn Accounts[] = {
    // Talvero keys accounts by their number: sub-accounts of one name under
    // other parents are no clash.
    {"ACCNTNO", 7, ColumnUse::Number},  {"NAME", 29, ColumnUse::Value},
    {"HEADER", 1, ColumnUse::Value},    {"BALANCE", 15, ColumnUse::Value},
    {"CHECKPRIV", 1, ColumnUse::Value}, {"LASTCHECK", NoColumnWidth, ColumnUse::Value},
};

constexpr ImportColumn Cards[] = {
    {"COLASTNAME", 31, ColumnUse::Key},         {"FIRSTNAME", NoColumnWidth, ColumnUse::Key},
    {"ADDR1LINE1", 43, ColumnUse::Value},       {"ADDR1LINE2", 43, ColumnUse::Value},
    {"ADDR1LINE3", 43, ColumnUse::Value},       {"ADDR1LINE4", 63, ColumnUse::Value},
    {"ADDR1CITY", NoColumnWidth, ColumnUse::Value}, {"ADDR1STATE", NoColumnWidth, ColumnUse::Value},
    {"ADDR1ZIP", NoColumnWidth, ColumnUse::Value},  {"ADDR2LINE1", 43, ColumnUse::Value},
    {"ADDR2LINE2", 43, ColumnUse::Value},       {"ADDR2LINE3", 43, ColumnUse::Value},
    {"ADDR2LINE4", 63, ColumnUse::Value},       {"ADDR2CITY", NoColumnWidth, ColumnUse::Value},
    {"ADDR2STATE", NoColumnWidth, ColumnUse::Value}, {"ADDR2ZIP", NoColumnWidth, ColumnUse::Value},
    {"PHONE1", 21, ColumnUse::Value},           {"PHONE2", 21, ColumnUse::Value},
    {"FAXNUM", 21, ColumnUse::Value},           {"IDENTIFIER", NoColumnWidth, ColumnUse::Value},
    {"SALU", 15, ColumnUse::Value},             {"CONTACT", 25, ColumnUse::Value},
    {"NOTES", 255, ColumnUse::Value},
};

constexpr ImportColumn Employees[] = {
    {"LASTNAME", 15, ColumnUse::Key},           {"FIRSTNAME", 15, ColumnUse::Key},
    {"ADDR1LINE1", 43, ColumnUse::Value},       {"ADDR1LINE2", 43, ColumnUse::Value},
    {"ADDR1LINE3", 43, ColumnUse::Value},       {"ADDR1LINE4", 63, ColumnUse::Value},
    {"ADDR1CITY", NoColumnWidth, ColumnUse::Value}, {"ADDR1STATE", NoColumnWidth, ColumnUse::Value},
    {"ADDR1ZIP", NoColumnWidth, ColumnUse::Value},  {"PHONE1", 21, ColumnUse::Value},
    {"PHONE2", 21, ColumnUse::Value},           {"FAXNO", NoColumnWidth, ColumnUse::Value},
    {"IDENTIFIER", NoColumnWidth, ColumnUse::Value}, {"SALU", 15, ColumnUse::Value},
    {"NOTES", 255, ColumnUse::Value},
};

constexpr ImportColumn OtherNames[] = {
    {"LASTNAME", 31, ColumnUse::Key},           {"FIRSTNAME", NoColumnWidth, ColumnUse::Key},
    {"ADDR1LINE1", 43, ColumnUse::Value},       {"ADDR1LINE2", 43, ColumnUse::Value},
    {"ADDR1LINE3", 43, ColumnUse::Value},       {"ADDR1LINE4", 63, ColumnUse::Value},
    {"ADDR1CITY", NoColumnWidth, ColumnUse::Value}, {"ADDR1STATE", NoColumnWidth, ColumnUse::Value},
    {"ADDR1ZIP", NoColumnWidth, ColumnUse::Value},  {"PHONE1", 21, ColumnUse::Value},
    {"PHONE2", 21, ColumnUse::Value},           {"FAXNUM", 21, ColumnUse::Value},
    {"IDENTIFIER", NoColumnWidth, ColumnUse::Value}, {"SALU", 15, ColumnUse::Value},
    {"NOTES", 255, ColumnUse::Value},
};

constexpr ImportColumn Items[] = {
    {"ITEMNO", 13, ColumnUse::Key},              {"ITEMNAME", 30, ColumnUse::Value},
    {"BUY", 3, ColumnUse::Value},                {"SELL", 3, ColumnUse::Value},
    {"INVENTORY", 3, ColumnUse::Value},          {"ASSETACCT", 7, ColumnUse::ItemAccount},
    {"INCACCT", 7, ColumnUse::ItemAccount},      {"COSEXP", 7, ColumnUse::ItemAccount},
    {"PRIMVEND", NoColumnWidth, ColumnUse::Value}, {"VENDITEMNO", NoColumnWidth, ColumnUse::Value},
    {"TAXBOUGHT", NoColumnWidth, ColumnUse::Value}, {"BUYUOM", NoColumnWidth, ColumnUse::Value},
    {"NUMITEMBUY", NoColumnWidth, ColumnUse::Value}, {"REORDER", NoColumnWidth, ColumnUse::Value},
    {"MINLVL", 19, ColumnUse::Value},            {"SELLPRICE", 19, ColumnUse::Value},
    {"SELLUOM", NoColumnWidth, ColumnUse::Value}, {"TRACK", 3, ColumnUse::Value},
    {"TAXSOLD", 3, ColumnUse::Value},            {"NUMITEMSELL", NoColumnWidth, ColumnUse::Value},
};

template <int N>
constexpr ImportColumns Of(const ImportColumn (&columns)[N]) {
    return {columns, N};
}

}  // namespace import_columns

// The columns of kind's import file; none for a kind outside the six.
constexpr ImportColumns ImportColumnsOf(ListKind kind) {
    switch (kind) {
        case ListKind::Accounts: return import_columns::Of(import_columns::Accounts);
        case ListKind::Customers:
        case ListKind::Vendors: return import_columns::Of(import_columns::Cards);
        case ListKind::Employees: return import_columns::Of(import_columns::Employees);
        case ListKind::OtherNames: return import_columns::Of(import_columns::OtherNames);
        case ListKind::Items: return import_columns::Of(import_columns::Items);
    }
    return {nullptr, 0};
}
