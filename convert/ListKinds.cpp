#include "convert/ListKinds.h"

#include <cstring>
#include <string_view>

#include "convert/ImportColumns.h"

namespace {

constexpr const char* CardHeader =
    "COLASTNAME\tFIRSTNAME\tADDR1LINE1\tADDR1LINE2\tADDR1LINE3\tADDR1LINE4\tADDR1CITY\t"
    "ADDR1STATE\tADDR1ZIP\tADDR2LINE1\tADDR2LINE2\tADDR2LINE3\tADDR2LINE4\tADDR2CITY\t"
    "ADDR2STATE\tADDR2ZIP\tPHONE1\tPHONE2\tFAXNUM\tIDENTIFIER\tSALU\tCONTACT\tNOTES\n";

constexpr ListColumn AccountColumns[] = {
    {"NAME", 2, 2, 0, false},
    {"ACCNTTYPE", 5, 5, 0, false},
    {"OBAMOUNT", 6, 6, 0, false},
};

constexpr ListColumn CustomerColumns[] = {
    {"NAME", 2, 2, 0, false},        {"BADDR1", 5, 5, 0, false},      {"BADDR2", 6, 6, 0, false},
    {"BADDR3", 7, 7, 0, false},      {"BADDR4", 8, 8, 0, false},      {"BADDR5", 9, 9, 0, false},
    {"SADDR1", 10, 10, 0, false},    {"SADDR2", 11, 11, 0, false},    {"SADDR3", 12, 12, 0, false},
    {"SADDR4", 13, 13, 0, false},    {"SADDR5", 14, 14, 0, false},    {"PHONE1", 15, 15, 0, false},
    {"PHONE2", 16, 16, 0, false},    {"FAXNUM", 17, 17, 0, false},    {"CONT1", 18, 19, 0, false},
    {"NOTEPAD", 27, 28, 0, false},   {"SALUTATION", 28, 29, 0, true},
};

constexpr ListColumn VendorColumns[] = {
    {"NAME", 2, 2, 0, false},     {"ADDR1", 6, 6, 0, false},    {"ADDR2", 7, 7, 0, false},
    {"ADDR3", 8, 8, 0, false},    {"ADDR4", 9, 9, 0, false},    {"ADDR5", 10, 10, 0, false},
    {"CONT1", 12, 12, 0, false},  {"PHONE1", 13, 13, 1, false}, {"PHONE2", 14, 14, 1, false},
    {"FAXNUM", 15, 15, 1, false}, {"NOTEPAD", 20, 20, 1, false}, {"SALUTATION", 22, 22, 0, true},
};

// NAME stands in for the last name of a card that has neither name.
constexpr ListColumn EmployeeColumns[] = {
    {"NAME", 2, 2, 0, false},       {"ADDR1", 6, 6, 0, false},      {"ADDR2", 7, 7, 0, false},    {"ADDR3", 8, 8, 0, false},
    {"ADDR4", 9, 9, 0, false},      {"ADDR5", 10, 10, 0, false},  {"PHONE1", 12, 12, 0, false},
    {"PHONE2", 13, 13, 0, false},   {"NOTEPAD", 14, 15, 0, false}, {"FIRSTNAME", 15, 16, 0, false},
    {"MIDINIT", 16, 17, 0, false},  {"LASTNAME", 17, 18, 0, false}, {"SALUTATION", 18, 19, 0, true},
};

constexpr ListColumn OtherNameColumns[] = {
    {"NAME", 2, 2, 0, false},    {"BADDR1", 5, 5, 0, false},   {"BADDR2", 6, 6, 0, false},
    {"BADDR3", 7, 7, 0, false},  {"BADDR4", 8, 8, 0, false},   {"BADDR5", 9, 9, 0, false},
    {"PHONE1", 10, 10, 0, false}, {"PHONE2", 11, 11, 0, false}, {"FAXNUM", 12, 12, 0, false},
    {"NOTEPAD", 14, 14, 0, false}, {"SALUTATION", 15, 15, 0, true},
};

constexpr ListColumn ItemColumns[] = {
    {"NAME", 2, 2, 0, false},       {"INVITEMTYPE", 5, 5, 0, false}, {"DESC", 6, 6, 0, false},
    {"ACCNT", 8, 8, 0, false},      {"ASSETACCNT", 9, 9, 0, false},  {"COGSACCNT", 10, 10, 0, false},
    {"PRICE", 11, 13, 0, false},    {"TAXABLE", 13, 15, 0, false},   {"REORDERPOINT", 18, 20, 0, false},
};

// A name that a row below gives but its table lacks: calling this stops
// the table's constant evaluation, so the build fails.
int NameNotInTable() { return NoValue; }

template <int N>
constexpr std::int8_t ValueOf(const ListColumn (&columns)[N], const char* name) {
    if (name == nullptr) return NoValue;
    for (int i = 0; i < N; ++i) {
        if (std::string_view(columns[i].name) == name) return static_cast<std::int8_t>(i);
    }
    return static_cast<std::int8_t>(NameNotInTable());
}

// The output column named output: its width from the import file's
// columns, the values it takes from the list's.
template <int Outputs, int Values>
constexpr OutputColumn Output(const ImportColumn (&columns)[Outputs], const ListColumn (&values)[Values],
                              const char* output, const char* value, const char* joined, ColumnJoin join) {
    for (const ImportColumn& column : columns) {
        if (std::string_view(column.name) != output) continue;
        const auto width = static_cast<std::int16_t>(column.width < 0 ? 0 : column.width);
        return {column.name, width, ValueOf(values, value), ValueOf(values, joined), join};
    }
    return {nullptr, static_cast<std::int16_t>(NameNotInTable()), NoValue, NoValue, join};
}

constexpr ColumnJoin WhenPresent = ColumnJoin::WhenPresent;
constexpr ColumnJoin Always = ColumnJoin::Always;

constexpr auto Account = [](const char* output, const char* value = nullptr) {
    return Output(import_columns::Accounts, AccountColumns, output, value, nullptr, ColumnJoin::None);
};
// The number, the header flag and the check flag are the accounts' own.
constexpr OutputColumn AccountOutputs[] = {
    Account("ACCNTNO"),          Account("NAME", "NAME"),         Account("HEADER"),
    Account("BALANCE", "OBAMOUNT"), Account("CHECKPRIV", "ACCNTTYPE"), Account("LASTCHECK"),
};

constexpr auto Customer = [](const char* output, const char* value = nullptr, const char* joined = nullptr,
                             ColumnJoin join = ColumnJoin::None) {
    return Output(import_columns::Cards, CustomerColumns, output, value, joined, join);
};
constexpr OutputColumn CustomerOutputs[] = {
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

constexpr auto Vendor = [](const char* output, const char* value = nullptr, const char* joined = nullptr,
                           ColumnJoin join = ColumnJoin::None) {
    return Output(import_columns::Cards, VendorColumns, output, value, joined, join);
};
constexpr OutputColumn VendorOutputs[] = {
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

constexpr auto Employee = [](const char* output, const char* value = nullptr, const char* joined = nullptr,
                             ColumnJoin join = ColumnJoin::None) {
    return Output(import_columns::Employees, EmployeeColumns, output, value, joined, join);
};
constexpr OutputColumn EmployeeOutputs[] = {
    Employee("LASTNAME", "LASTNAME"), Employee("FIRSTNAME", "FIRSTNAME"),
    Employee("ADDR1LINE1", "ADDR1"),  Employee("ADDR1LINE2", "ADDR2"),
    Employee("ADDR1LINE3", "ADDR3"),  Employee("ADDR1LINE4", "ADDR4", "ADDR5", Always),
    Employee("ADDR1CITY"),            Employee("ADDR1STATE"),
    Employee("ADDR1ZIP"),             Employee("PHONE1", "PHONE1"),
    Employee("PHONE2", "PHONE2"),     Employee("FAXNO"),
    Employee("IDENTIFIER"),           Employee("SALU", "SALUTATION"),
    Employee("NOTES", "NOTEPAD"),
};

constexpr auto OtherName = [](const char* output, const char* value = nullptr, const char* joined = nullptr,
                              ColumnJoin join = ColumnJoin::None) {
    return Output(import_columns::OtherNames, OtherNameColumns, output, value, joined, join);
};
constexpr OutputColumn OtherNameOutputs[] = {
    OtherName("LASTNAME", "NAME"),    OtherName("FIRSTNAME"),
    OtherName("ADDR1LINE1", "BADDR1"), OtherName("ADDR1LINE2", "BADDR2"),
    OtherName("ADDR1LINE3", "BADDR3"), OtherName("ADDR1LINE4", "BADDR4", "BADDR5", Always),
    OtherName("ADDR1CITY"),           OtherName("ADDR1STATE"),
    OtherName("ADDR1ZIP"),            OtherName("PHONE1", "PHONE1"),
    OtherName("PHONE2", "PHONE2"),    OtherName("FAXNUM", "FAXNUM"),
    OtherName("IDENTIFIER"),          OtherName("SALU", "SALUTATION"),
    OtherName("NOTES", "NOTEPAD"),
};

constexpr auto Item = [](const char* output, const char* value = nullptr) {
    return Output(import_columns::Items, ItemColumns, output, value, nullptr, ColumnJoin::None);
};
// The item number, the flags and the amounts are the items' own.
constexpr OutputColumn ItemOutputs[] = {
    Item("ITEMNO", "NAME"),        Item("ITEMNAME", "DESC"),     Item("BUY", "COGSACCNT"),
    Item("SELL", "ACCNT"),         Item("INVENTORY", "ASSETACCNT"), Item("ASSETACCT", "ASSETACCNT"),
    Item("INCACCT", "ACCNT"),      Item("COSEXP", "COGSACCNT"),  Item("PRIMVEND"),
    Item("VENDITEMNO"),            Item("TAXBOUGHT"),            Item("BUYUOM"),
    Item("NUMITEMBUY"),            Item("REORDER"),              Item("MINLVL", "REORDERPOINT"),
    Item("SELLPRICE", "PRICE"),    Item("SELLUOM"),              Item("TRACK", "ACCNT"),
    Item("TAXSOLD", "TAXABLE"),    Item("NUMITEMSELL"),
};

// The indices the accounts' and the items' code reads their values by.
static_assert(ValueOf(AccountColumns, "NAME") == static_cast<int>(AccountValue::Name));
static_assert(ValueOf(AccountColumns, "ACCNTTYPE") == static_cast<int>(AccountValue::Type));
static_assert(ValueOf(AccountColumns, "OBAMOUNT") == static_cast<int>(AccountValue::Balance));
static_assert(ValueOf(ItemColumns, "NAME") == static_cast<int>(ItemValue::Name));
static_assert(ValueOf(ItemColumns, "INVITEMTYPE") == static_cast<int>(ItemValue::Type));
static_assert(ValueOf(ItemColumns, "DESC") == static_cast<int>(ItemValue::Description));
static_assert(ValueOf(ItemColumns, "ACCNT") == static_cast<int>(ItemValue::SoldAccount));
static_assert(ValueOf(ItemColumns, "ASSETACCNT") == static_cast<int>(ItemValue::HeldAccount));
static_assert(ValueOf(ItemColumns, "COGSACCNT") == static_cast<int>(ItemValue::BoughtAccount));
static_assert(ValueOf(ItemColumns, "PRICE") == static_cast<int>(ItemValue::Price));
static_assert(ValueOf(ItemColumns, "TAXABLE") == static_cast<int>(ItemValue::Taxable));
static_assert(ValueOf(ItemColumns, "REORDERPOINT") == static_cast<int>(ItemValue::Reorder));

template <class Row, int N>
constexpr int CountOf(const Row (&)[N]) {
    return N;
}

constexpr ListKindInfo Kinds[ListKindCount] = {
    {ListKind::Accounts, "accounts", "Accounts", "accounts.txt",
     "ACCNTNO\tNAME\tHEADER\tBALANCE\tCHECKPRIV\tLASTCHECK\n", "!ACCNT", "ACCNT", 0, AccountColumns,
     CountOf(AccountColumns), 1, 1, 29, false, AccountOutputs, CountOf(AccountOutputs), CardName::NotACard},
    {ListKind::Customers, "customers", "Customers", "customer.txt", CardHeader, "!CUST", "CUST", 18,
     CustomerColumns, CountOf(CustomerColumns), 0, 2, 31, true, CustomerOutputs, CountOf(CustomerOutputs),
     CardName::CustomerOrJob},
    {ListKind::Vendors, "vendors", "Vendors", "vendors.txt", CardHeader, "!VEND", "VEND", 18, VendorColumns,
     CountOf(VendorColumns), 0, 2, 31, true, VendorOutputs, CountOf(VendorOutputs), CardName::AsRead},
    {ListKind::Employees, "employees", "Employees", "employee.txt",
     "LASTNAME\tFIRSTNAME\tADDR1LINE1\tADDR1LINE2\tADDR1LINE3\tADDR1LINE4\tADDR1CITY\t"
     "ADDR1STATE\tADDR1ZIP\tPHONE1\tPHONE2\tFAXNO\tIDENTIFIER\tSALU\tNOTES\n",
     "!EMP", "EMP", 18, EmployeeColumns, CountOf(EmployeeColumns), 0, 2, 15, true, EmployeeOutputs,
     CountOf(EmployeeOutputs), CardName::PersonNames},
    {ListKind::OtherNames, "other-names", "Other Names", "othnames.txt",
     "LASTNAME\tFIRSTNAME\tADDR1LINE1\tADDR1LINE2\tADDR1LINE3\tADDR1LINE4\tADDR1CITY\t"
     "ADDR1STATE\tADDR1ZIP\tPHONE1\tPHONE2\tFAXNUM\tIDENTIFIER\tSALU\tNOTES\n",
     "!OTHERNAME", "OTHERNAME", 0, OtherNameColumns, CountOf(OtherNameColumns), 0, 2, 31, true, OtherNameOutputs,
     CountOf(OtherNameOutputs), CardName::AsRead},
    {ListKind::Items, "items", "Items", "items.txt",
     "ITEMNO\tITEMNAME\tBUY\tSELL\tINVENTORY\tASSETACCT\tINCACCT\tCOSEXP\tPRIMVEND\t"
     "VENDITEMNO\tTAXBOUGHT\tBUYUOM\tNUMITEMBUY\tREORDER\tMINLVL\tSELLPRICE\tSELLUOM\t"
     "TRACK\tTAXSOLD\tNUMITEMSELL\n",
     "!INVITEM", "INVITEM", 8, ItemColumns, CountOf(ItemColumns), 0, 1, 13, true, ItemOutputs, CountOf(ItemOutputs),
     CardName::NotACard},
};

// The output columns name the column header's columns, in its order; the
// key is as wide as its column; NAME is the first value; no list has more
// values or output columns than the converters keep room for.
constexpr bool OutputsMatchHeader(const ListKindInfo& info) {
    std::string_view header(info.columnHeader);
    for (int k = 0; k < info.outputCount; ++k) {
        const std::string_view name(info.outputs[k].name);
        if (header.substr(0, name.size()) != name) return false;
        header.remove_prefix(name.size());
        const char separator = k + 1 < info.outputCount ? '\t' : '\n';
        if (header.empty() || header[0] != separator) return false;
        header.remove_prefix(1);
    }
    return header.empty();
}

constexpr bool KindIsWhole(const ListKindInfo& info) {
    return OutputsMatchHeader(info) && info.outputs[info.keyColumn].width == info.keyWidth &&
           std::string_view(info.columns[0].name) == "NAME" && info.columnCount <= ListKindMostColumns &&
           info.outputCount <= ListKindMostOutputs;
}

static_assert(KindIsWhole(Kinds[0]) && KindIsWhole(Kinds[1]) && KindIsWhole(Kinds[2]));
static_assert(KindIsWhole(Kinds[3]) && KindIsWhole(Kinds[4]) && KindIsWhole(Kinds[5]));

}  // namespace

const ListKindInfo* AllListKinds() { return Kinds; }

const ListKindInfo* FindListKind(ListKind kind) {
    const int index = static_cast<int>(kind);
    return index >= 0 && index < ListKindCount ? &Kinds[index] : nullptr;
}

const ListKindInfo* FindListKind(const char* commandName) {
    if (commandName == nullptr) return nullptr;
    for (const ListKindInfo& info : Kinds) {
        if (std::strcmp(info.commandName, commandName) == 0) return &info;
    }
    return nullptr;
}

int FindListValue(const ListKindInfo& info, const char* name) {
    for (int i = 0; i < info.columnCount; ++i) {
        if (std::strcmp(info.columns[i].name, name) == 0) return i;
    }
    return NoValue;
}

const ListKindInfo* FindListKindByHeaderTag(const char* tag) {
    if (tag == nullptr) return nullptr;
    for (const ListKindInfo& info : Kinds) {
        if (std::strcmp(info.headerTag, tag) == 0) return &info;
    }
    return nullptr;
}
