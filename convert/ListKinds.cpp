#include "convert/ListKinds.h"

#include <cstring>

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

template <int N>
constexpr int CountOf(const ListColumn (&)[N]) {
    return N;
}

constexpr ListKindInfo Kinds[ListKindCount] = {
    {ListKind::Accounts, "accounts", "Accounts", "accounts.txt",
     "ACCNTNO\tNAME\tHEADER\tBALANCE\tCHECKPRIV\tLASTCHECK\n", "!ACCNT", "ACCNT", 0, AccountColumns,
     CountOf(AccountColumns), 1, 1, 29, false},
    {ListKind::Customers, "customers", "Customers", "customer.txt", CardHeader, "!CUST", "CUST", 18,
     CustomerColumns, CountOf(CustomerColumns), 0, 2, 31, true},
    {ListKind::Vendors, "vendors", "Vendors", "vendors.txt", CardHeader, "!VEND", "VEND", 18, VendorColumns,
     CountOf(VendorColumns), 0, 2, 31, true},
    {ListKind::Employees, "employees", "Employees", "employee.txt",
     "LASTNAME\tFIRSTNAME\tADDR1LINE1\tADDR1LINE2\tADDR1LINE3\tADDR1LINE4\tADDR1CITY\t"
     "ADDR1STATE\tADDR1ZIP\tPHONE1\tPHONE2\tFAXNO\tIDENTIFIER\tSALU\tNOTES\n",
     "!EMP", "EMP", 18, EmployeeColumns, CountOf(EmployeeColumns), 0, 2, 15, true},
    {ListKind::OtherNames, "other-names", "Other Names", "othnames.txt",
     "LASTNAME\tFIRSTNAME\tADDR1LINE1\tADDR1LINE2\tADDR1LINE3\tADDR1LINE4\tADDR1CITY\t"
     "ADDR1STATE\tADDR1ZIP\tPHONE1\tPHONE2\tFAXNUM\tIDENTIFIER\tSALU\tNOTES\n",
     "!OTHERNAME", "OTHERNAME", 0, OtherNameColumns, CountOf(OtherNameColumns), 0, 2, 31, true},
    {ListKind::Items, "items", "Items", "items.txt",
     "ITEMNO\tITEMNAME\tBUY\tSELL\tINVENTORY\tASSETACCT\tINCACCT\tCOSEXP\tPRIMVEND\t"
     "VENDITEMNO\tTAXBOUGHT\tBUYUOM\tNUMITEMBUY\tREORDER\tMINLVL\tSELLPRICE\tSELLUOM\t"
     "TRACK\tTAXSOLD\tNUMITEMSELL\n",
     "!INVITEM", "INVITEM", 8, ItemColumns, CountOf(ItemColumns), 0, 1, 13, true},
};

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

const ListKindInfo* FindListKindByHeaderTag(const char* tag) {
    if (tag == nullptr) return nullptr;
    for (const ListKindInfo& info : Kinds) {
        if (std::strcmp(info.headerTag, tag) == 0) return &info;
    }
    return nullptr;
}
