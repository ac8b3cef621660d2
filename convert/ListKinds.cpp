#include "convert/ListKinds.h"

#include <cstring>
#include <string_view>

#include "convert/list_tables.h"

namespace {

using namespace list_tables;

// Customers and vendors share this text, so a change here alters the first line of both output
// files.
constexpr const char* CardHeader =
    "COLASTNAME\tFIRSTNAME\tADDR1LINE1\tADDR1LINE2\tADDR1LINE3\tADDR1LINE4\tADDR1CITY\t"
    "ADDR1STATE\tADDR1ZIP\tADDR2LINE1\tADDR2LINE2\tADDR2LINE3\tADDR2LINE4\tADDR2CITY\t"
    "ADDR2STATE\tADDR2ZIP\tPHONE1\tPHONE2\tFAXNUM\tIDENTIFIER\tSALU\tCONTACT\tNOTES\n";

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
     CountOf(AccountColumns), 1, 1, 29, false, AccountOutputs, CountOf(AccountOutputs), CardName::NotACard, false},
    {ListKind::Customers, "customers", "Customers", "customer.txt", CardHeader, "!CUST", "CUST", 18,
     CustomerColumns, CountOf(CustomerColumns), 0, 2, 31, true, CustomerOutputs, CountOf(CustomerOutputs),
     CardName::CustomerOrJob, true},
    {ListKind::Vendors, "vendors", "Vendors", "vendors.txt", CardHeader, "!VEND", "VEND", 18, VendorColumns,
     CountOf(VendorColumns), 0, 2, 31, true, VendorOutputs, CountOf(VendorOutputs), CardName::AsRead, true},
    {ListKind::Employees, "employees", "Employees", "employee.txt",
     "LASTNAME\tFIRSTNAME\tADDR1LINE1\tADDR1LINE2\tADDR1LINE3\tADDR1LINE4\tADDR1CITY\t"
     "ADDR1STATE\tADDR1ZIP\tPHONE1\tPHONE2\tFAXNO\tIDENTIFIER\tSALU\tNOTES\n",
     "!EMP", "EMP", 18, EmployeeColumns, CountOf(EmployeeColumns), 0, 2, 15, true, EmployeeOutputs,
     CountOf(EmployeeOutputs), CardName::PersonNames, true},
    {ListKind::OtherNames, "other-names", "Other Names", "othnames.txt",
     "LASTNAME\tFIRSTNAME\tADDR1LINE1\tADDR1LINE2\tADDR1LINE3\tADDR1LINE4\tADDR1CITY\t"
     "ADDR1STATE\tADDR1ZIP\tPHONE1\tPHONE2\tFAXNUM\tIDENTIFIER\tSALU\tNOTES\n",
     "!OTHERNAME", "OTHERNAME", 0, OtherNameColumns, CountOf(OtherNameColumns), 0, 2, 31, true, OtherNameOutputs,
     CountOf(OtherNameOutputs), CardName::AsRead, true},
    {ListKind::Items, "items", "Items", "items.txt",
     "ITEMNO\tITEMNAME\tBUY\tSELL\tINVENTORY\tASSETACCT\tINCACCT\tCOSEXP\tPRIMVEND\t"
     "VENDITEMNO\tTAXBOUGHT\tBUYUOM\tNUMITEMBUY\tREORDER\tMINLVL\tSELLPRICE\tSELLUOM\t"
     "TRACK\tTAXSOLD\tNUMITEMSELL\n",
     "!INVITEM", "INVITEM", 8, ItemColumns, CountOf(ItemColumns), 0, 1, 13, true, ItemOutputs, CountOf(ItemOutputs),
     CardName::NotACard, true},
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
    // The range is checked before indexing, but the ListConverter constructor dereferences the
    // result unchecked, so converters must pass one of the six kinds.
    return index >= 0 && index < ListKindCount ? &Kinds[index] : nullptr;
}

const ListKindInfo* FindListKind(const char* commandName) {
    if (commandName == nullptr) return nullptr;
    for (const ListKindInfo& info : Kinds) {
        // The match is exact and case-sensitive: "other-names" is found, "Other-Names" gives null.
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
