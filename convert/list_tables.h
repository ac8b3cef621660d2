// The rows of ListKinds' table that the converters also compile from:
// each list's values (by column name and position) and its output
// columns. ListKinds builds the table from them; the name lists' converter
// writes its columns from them with their widths known to the compiler.
#pragma once

#include <cstdint>
#include <string_view>

#include "convert/ImportColumns.h"
#include "convert/ListKinds.h"

namespace list_tables {

// ValueOf turns a name into its row's index in this table, not into the numbers beside it:
// OBAMOUNT is value 2 here although its row says 6. Inserting or moving a row therefore renumbers
// the values after it, and the output rows follow because they look values up by name.
inline constexpr ListColumn AccountColumns[] = {
    {"NAME", 2, 2, 0, false},
    {"ACCNTTYPE", 5, 5, 0, false},
    {"OBAMOUNT", 6, 6, 0, false},
};

// The two numbers of a row agree up to FAXNUM and then differ by one (CONT1 has 18 and 19), so a
// new row needs both worked out; neither can be copied from the other.
inline constexpr ListColumn CustomerColumns[] = {
    {"NAME", 2, 2, 0, false},        {"BADDR1", 5, 5, 0, false},      {"BADDR2", 6, 6, 0, false},
    {"BADDR3", 7, 7, 0, false},      {"BADDR4", 8, 8, 0, false},      {"BADDR5", 9, 9, 0, false},
    {"SADDR1", 10, 10, 0, false},    {"SADDR2", 11, 11, 0, false},    {"SADDR3", 12, 12, 0, false},
    {"SADDR4", 13, 13, 0, false},    {"SADDR5", 14, 14, 0, false},    {"PHONE1", 15, 15, 0, false},
    {"PHONE2", 16, 16, 0, false},    {"FAXNUM", 17, 17, 0, false},    {"CONT1", 18, 19, 0, false},
    {"NOTEPAD", 27, 28, 0, false},   {"SALUTATION", 28, 29, 0, true},
};

// The phone, fax and notepad rows carry 1 as their fourth entry, where the other lists' tables
// have 0 throughout, so a row copied from another list does not fit here unchanged.
inline constexpr ListColumn VendorColumns[] = {
    {"NAME", 2, 2, 0, false},     {"ADDR1", 6, 6, 0, false},    {"ADDR2", 7, 7, 0, false},
    {"ADDR3", 8, 8, 0, false},    {"ADDR4", 9, 9, 0, false},    {"ADDR5", 10, 10, 0, false},
    {"CONT1", 12, 12, 0, false},  {"PHONE1", 13, 13, 1, false}, {"PHONE2", 14, 14, 1, false},
    {"FAXNUM", 15, 15, 1, false}, {"NOTEPAD", 20, 20, 1, false}, {"SALUTATION", 22, 22, 0, true},
};

// NAME stands in for the last name of a card that has neither name.
inline constexpr ListColumn EmployeeColumns[] = {
    {"NAME", 2, 2, 0, false},       {"ADDR1", 6, 6, 0, false},      {"ADDR2", 7, 7, 0, false},    {"ADDR3", 8, 8, 0, false},
    {"ADDR4", 9, 9, 0, false},      {"ADDR5", 10, 10, 0, false},  {"PHONE1", 12, 12, 0, false},
    {"PHONE2", 13, 13, 0, false},   {"NOTEPAD", 14, 15, 0, false}, {"FIRSTNAME", 15, 16, 0, false},
    {"MIDINIT", 16, 17, 0, false},  {"LASTNAME", 17, 18, 0, false}, {"SALUTATION", 18, 19, 0, true},
};

// Same address names as the customers' billing lines, but from PHONE1 on the numbers are this
// list's own: PHONE1 is 10 here and 15 there.
inline constexpr ListColumn OtherNameColumns[] = {
    {"NAME", 2, 2, 0, false},    {"BADDR1", 5, 5, 0, false},   {"BADDR2", 6, 6, 0, false},
    {"BADDR3", 7, 7, 0, false},  {"BADDR4", 8, 8, 0, false},   {"BADDR5", 9, 9, 0, false},
    {"PHONE1", 10, 10, 0, false}, {"PHONE2", 11, 11, 0, false}, {"FAXNUM", 12, 12, 0, false},
    {"NOTEPAD", 14, 14, 0, false}, {"SALUTATION", 15, 15, 0, true},
};

// From PRICE on, the second number runs two ahead of the first (11 and 13, then 18 and 20 for
// REORDERPOINT), while the rows before it have equal numbers.
inline constexpr ListColumn ItemColumns[] = {
    {"NAME", 2, 2, 0, false},       {"INVITEMTYPE", 5, 5, 0, false}, {"DESC", 6, 6, 0, false},
    {"ACCNT", 8, 8, 0, false},      {"ASSETACCNT", 9, 9, 0, false},  {"COGSACCNT", 10, 10, 0, false},
    {"PRICE", 11, 13, 0, false},    {"TAXABLE", 13, 15, 0, false},   {"REORDERPOINT", 18, 20, 0, false},
};

// A name that a row below gives but its table lacks: calling this stops
// the table's constant evaluation, so the build fails.
inline int NameNotInTable() { return NoValue; }

// N is deduced from the table, so the search covers a new row without further change. The index is
// returned as an int8_t, which limits a table to 128 rows; the longest here has 17.
template <int N>
constexpr std::int8_t ValueOf(const ListColumn (&columns)[N], const char* name) {
    // A null name means that the output column takes no value from the list. It has to be caught
    // before the comparison below, since a string_view cannot be compared with a null pointer.
    if (name == nullptr) return NoValue;
    for (int i = 0; i < N; ++i) {
        // The string_view compares the characters; comparing two literals by pointer would not
        // tell whether the names match. The first match wins, so a name given twice would always
        // yield the earlier row.
        if (std::string_view(columns[i].name) == name) return static_cast<std::int8_t>(i);
    }
    // Only a constexpr table turns a misspelt name into a build error. Evaluated at run time, this
    // would quietly give NoValue, so the output tables below must stay constexpr.
    return static_cast<std::int8_t>(NameNotInTable());
}

// The output column named output: its width from the import file's
// columns, the values it takes from the list's.
template <int Outputs, int Values>
inline constexpr OutputColumn Output(const ImportColumn (&columns)[Outputs], const ListColumn (&values)[Values],
                              const char* output, const char* value, const char* joined, ColumnJoin join) {
    // The width is looked up in the import file's own table, so it is stated in one place and the
    // rows below give names alone.
    for (const ImportColumn& column : columns) {
        if (std::string_view(column.name) != output) continue;
        // A negative width is stored as 0; other widths pass through unchanged.
        const auto width = static_cast<std::int16_t>(column.width < 0 ? 0 : column.width);
        // Both values are looked up in the same list. ADDR1LINE4 of a customer gets 4 for BADDR4
        // and 5 for BADDR5; a row without a joined name gets NoValue there.
        return {column.name, width, ValueOf(values, value), ValueOf(values, joined), join};
    }
    // Reached when no import column has the name. The call sits in the width only because
    // evaluating any member is enough to stop the build.
    return {nullptr, static_cast<std::int16_t>(NameNotInTable()), NoValue, NoValue, join};
}

// The joining space and the fifth address line are added only if the fifth line has text, so a
// lone fourth line gets no trailing space.
inline constexpr ColumnJoin WhenPresent = ColumnJoin::WhenPresent;
// The space is added even when the fifth line is empty: "Unit 4" with no fifth line becomes "Unit
// 4 " with a space at its end.
inline constexpr ColumnJoin Always = ColumnJoin::Always;

// Binds the accounts' two tables, so a row names only its output and value. There is no joined
// parameter: an account column takes one value at most, as BALANCE takes value 2.
inline constexpr auto Account = [](const char* output, const char* value = nullptr) {
    return Output(import_columns::Accounts, AccountColumns, output, value, nullptr, ColumnJoin::None);
};
// The number, the header flag and the check flag are the accounts' own.
inline constexpr OutputColumn AccountOutputs[] = {
    Account("ACCNTNO"),          Account("NAME", "NAME"),         Account("HEADER"),
    Account("BALANCE", "OBAMOUNT"), Account("CHECKPRIV", "ACCNTTYPE"), Account("LASTCHECK"),
};

// The joined name and its rule go together: a row that gives a fifth address line must also give
// the join, which otherwise stays None.
inline constexpr auto Customer = [](const char* output, const char* value = nullptr, const char* joined = nullptr,
                             ColumnJoin join = ColumnJoin::None) {
    // The output name comes before the value name. Swapped, a row such as COLASTNAME from NAME
    // fails to build, because COLASTNAME is no value of the list.
    return Output(import_columns::Cards, CustomerColumns, output, value, joined, join);
};
// The whole NAME goes to COLASTNAME, and FIRSTNAME takes no value. Billing lines fill the first
// address and shipping lines the second, each with its own joined fourth line (SADDR4 and SADDR5
// are values 9 and 10).
inline constexpr OutputColumn CustomerOutputs[] = {
    Customer("COLASTNAME", "NAME"),   Customer("FIRSTNAME"),
    Customer("ADDR1LINE1", "BADDR1"), Customer("ADDR1LINE2", "BADDR2"),
    Customer("ADDR1LINE3", "BADDR3"), Customer("ADDR1LINE4", "BADDR4", "BADDR5", WhenPresent),
    Customer("ADDR1CITY"),            Customer("ADDR1STATE"),
    Customer("ADDR1ZIP"),             Customer("ADDR2LINE1", "SADDR1"),
    Customer("ADDR2LINE2", "SADDR2"), Customer("ADDR2LINE3", "SADDR3"),
    Customer("ADDR2LINE4", "SADDR4", "SADDR5", WhenPresent), Customer("ADDR2CITY"),
    Customer("ADDR2STATE"),           Customer("ADDR2ZIP"),
    Customer("PHONE1", "PHONE1"),     Customer("PHONE2", "PHONE2"),
    Customer("FAXNUM", "FAXNUM"),     Customer("IDENTIFIER"),
    Customer("SALU", "SALUTATION"),   Customer("CONTACT", "CONT1"),
    Customer("NOTES", "NOTEPAD"),
};

// Vendors share the cards' import columns with the customers, but their values are looked up in
// their own table: PHONE1 is value 7 here and 11 there.
inline constexpr auto Vendor = [](const char* output, const char* value = nullptr, const char* joined = nullptr,
                           ColumnJoin join = ColumnJoin::None) {
    return Output(import_columns::Cards, VendorColumns, output, value, joined, join);
};
// The same output names in the same order as the customers' rows. Vendors have one address, so the
// ADDR2 columns take no value.
inline constexpr OutputColumn VendorOutputs[] = {
    Vendor("COLASTNAME", "NAME"), Vendor("FIRSTNAME"),
    Vendor("ADDR1LINE1", "ADDR1"), Vendor("ADDR1LINE2", "ADDR2"),
    Vendor("ADDR1LINE3", "ADDR3"), Vendor("ADDR1LINE4", "ADDR4", "ADDR5", WhenPresent),
    Vendor("ADDR1CITY"),          Vendor("ADDR1STATE"),
    Vendor("ADDR1ZIP"),           Vendor("ADDR2LINE1"),
    Vendor("ADDR2LINE2"),         Vendor("ADDR2LINE3"),
    Vendor("ADDR2LINE4"),         Vendor("ADDR2CITY"),
    Vendor("ADDR2STATE"),         Vendor("ADDR2ZIP"),
    Vendor("PHONE1", "PHONE1"),   Vendor("PHONE2", "PHONE2"),
    Vendor("FAXNUM", "FAXNUM"),   Vendor("IDENTIFIER"),
    Vendor("SALU", "SALUTATION"), Vendor("CONTACT", "CONT1"),
    Vendor("NOTES", "NOTEPAD"),
};

// Names must match this import table's spelling, which is not the cards': the fax column is FAXNO
// here and FAXNUM there.
inline constexpr auto Employee = [](const char* output, const char* value = nullptr, const char* joined = nullptr,
                             ColumnJoin join = ColumnJoin::None) {
    return Output(import_columns::Employees, EmployeeColumns, output, value, joined, join);
};
// LASTNAME is tied to value 11 alone; the fallback to NAME is not expressed by any row. The fourth
// address line joins with Always, unlike that of the cards.
inline constexpr OutputColumn EmployeeOutputs[] = {
    Employee("LASTNAME", "LASTNAME"), Employee("FIRSTNAME", "FIRSTNAME"),
    Employee("ADDR1LINE1", "ADDR1"),  Employee("ADDR1LINE2", "ADDR2"),
    Employee("ADDR1LINE3", "ADDR3"),  Employee("ADDR1LINE4", "ADDR4", "ADDR5", Always),
    Employee("ADDR1CITY"),            Employee("ADDR1STATE"),
    Employee("ADDR1ZIP"),             Employee("PHONE1", "PHONE1"),
    Employee("PHONE2", "PHONE2"),     Employee("FAXNO"),
    Employee("IDENTIFIER"),           Employee("SALU", "SALUTATION"),
    Employee("NOTES", "NOTEPAD"),
};

inline constexpr auto OtherName = [](const char* output, const char* value = nullptr, const char* joined = nullptr,
                              ColumnJoin join = ColumnJoin::None) {
    return Output(import_columns::OtherNames, OtherNameColumns, output, value, joined, join);
};
// The whole NAME goes to LASTNAME, as customers' names go to COLASTNAME, but the fourth and fifth
// address lines join with Always.
inline constexpr OutputColumn OtherNameOutputs[] = {
    OtherName("LASTNAME", "NAME"),    OtherName("FIRSTNAME"),
    OtherName("ADDR1LINE1", "BADDR1"), OtherName("ADDR1LINE2", "BADDR2"),
    OtherName("ADDR1LINE3", "BADDR3"), OtherName("ADDR1LINE4", "BADDR4", "BADDR5", Always),
    OtherName("ADDR1CITY"),           OtherName("ADDR1STATE"),
    OtherName("ADDR1ZIP"),            OtherName("PHONE1", "PHONE1"),
    OtherName("PHONE2", "PHONE2"),    OtherName("FAXNUM", "FAXNUM"),
    OtherName("IDENTIFIER"),          OtherName("SALU", "SALUTATION"),
    OtherName("NOTES", "NOTEPAD"),
};

// As with accounts, no joined value is possible. One value may still feed several outputs: ACCNT,
// value 3, is given to SELL, INCACCT and TRACK, so changing its row affects all three.
inline constexpr auto Item = [](const char* output, const char* value = nullptr) {
    return Output(import_columns::Items, ItemColumns, output, value, nullptr, ColumnJoin::None);
};
// The item number, the flags and the amounts are the items' own.
inline constexpr OutputColumn ItemOutputs[] = {
    Item("ITEMNO", "NAME"),        Item("ITEMNAME", "DESC"),     Item("BUY", "COGSACCNT"),
    Item("SELL", "ACCNT"),         Item("INVENTORY", "ASSETACCNT"), Item("ASSETACCT", "ASSETACCNT"),
    Item("INCACCT", "ACCNT"),      Item("COSEXP", "COGSACCNT"),  Item("PRIMVEND"),
    Item("VENDITEMNO"),            Item("TAXBOUGHT"),            Item("BUYUOM"),
    Item("NUMITEMBUY"),            Item("REORDER"),              Item("MINLVL", "REORDERPOINT"),
    Item("SELLPRICE", "PRICE"),    Item("SELLUOM"),              Item("TRACK", "ACCNT"),
    Item("TAXSOLD", "TAXABLE"),    Item("NUMITEMSELL"),
};

}  // namespace list_tables
