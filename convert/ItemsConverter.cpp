#include "convert/ItemsConverter.h"

#include <cstring>
#include <initializer_list>

#include "convert/AccountNumbers.h"
#include "convert/TextOutput.h"
#include "convert/OutputLine.h"
#include "convert/amounts.h"
#include "convert/iif_reader.h"
#include "support/text.h"

namespace {

// Read widths; sizes hold the terminator too.
constexpr int ItemNameRead = 41;
// Values copied or compared as they stand are read whole: a column cuts
// them, and a report of the cut or of a skipped type shows all of it.
constexpr int WholeField = FieldBufferSize - 1;

bool BeginsWith(FieldText text, const char* prefix, int count) {
    return text.length >= count && std::memcmp(text.text, prefix, static_cast<std::size_t>(count)) == 0;
}

bool Is(FieldText text, const char* word, int count) {
    return text.length == count && std::memcmp(text.text, word, static_cast<std::size_t>(count)) == 0;
}

constexpr int AccountWidth = 7;

// An account as OutputLine::Column takes a terminated text of its width.
FieldText AccountText(const char* account) {
    const int length = static_cast<int>(std::strlen(account));
    return {account, length < AccountWidth ? length : AccountWidth, length > AccountWidth ? 1 : 0};
}

// The one-letter flags of an item.
constexpr FieldText Flag(const char* letter) { return {letter, 1, 0}; }

bool IsConvertedItemType(FieldText type) {
    return BeginsWith(type, "INVENTORY", 9) || BeginsWith(type, "PART", 4) || BeginsWith(type, "SERV", 4);
}

// ITEMNO: the part after the last colon of the name's first 41
// characters (taken into a 14-byte destination), or those 41 when that is
// empty; a report of its cut has the rest of the field too.
struct ItemNumber {
    FieldText written;
    FieldText asRead;
};
ItemNumber ItemNumberOf(FieldText wholeName) {
    const FieldText name = FirstCharacters(wholeName, ItemNameRead);
    const FieldText last = LastNamePart(name);
    const FieldText written = last.IsEmpty() ? name : last;
    const int start = static_cast<int>(written.text - name.text);
    return {written, {wholeName.text + start, wholeName.length - start, 0}};
}

}  // namespace

ItemsConverter::ItemsConverter(ProgressSink& progressSink, const ConversionRequest& request,
                               const AccountNumbers* accounts)
    : ListConverter(progressSink, ListKind::Items), ownAccounts(accounts) {
    CopyTextPrefix(assetAccount, RequestAccountSize, request.assetAccount, RequestAccountSize);
    CopyTextPrefix(incomeAccount, RequestAccountSize, request.incomeAccount, RequestAccountSize);
    CopyTextPrefix(costAccount, RequestAccountSize, request.costAccount, RequestAccountSize);
    for (const char* account : {assetAccount, incomeAccount, costAccount}) {
        if (std::strchr(account, '\n') != nullptr) accountsOneLine = false;
    }
    assetText = AccountText(assetAccount);
    incomeText = AccountText(incomeAccount);
    costText = AccountText(costAccount);
}

void ItemsConverter::WriteColumnHeader(TextOutput& output) {
    output.Write(info.columnHeader);
}

ConversionResult ItemsConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, info.headerTag, info.extraRows);
}

bool ItemsConverter::IsRecordTag(const char* text) const { return std::strcmp(text, "INVITEM") == 0; }

FieldText CleanAmount(FieldText amount, char* destination, int mostInteger) {
    char cleaned[AmountRead];
    const int count = amount.length < AmountRead ? amount.length : AmountRead;
    const AmountParts parts = StripAmountMarks(amount.text, count, cleaned);
    const int cleanLength = parts.length;
    int keep = cleanLength;
    if (parts.integerCount > mostInteger) {
        keep = 0;
    } else if (parts.fractionCount > 3 && cleanLength - parts.lastPoint - 1 > 3) {
        keep = parts.lastPoint + 4;
    }
    const int stored = keep < CleanNumberSize - 1 ? keep : CleanNumberSize - 1;
    std::memcpy(destination, cleaned, static_cast<std::size_t>(stored));
    bool cut = amount.cut != 0 || amount.length > AmountRead;
    for (int i = stored; i < cleanLength && !cut; ++i) cut = cleaned[i] != '0';
    return {destination, stored, cut ? 1 : 0};
}

// The account columns, as OutputLine counts them from 0.
constexpr int AssetColumn = 5;
constexpr int IncomeColumn = 6;
constexpr int CostColumn = 7;

ItemsConverter::AccountTexts ItemsConverter::Accounts(FieldText held, FieldText sold, FieldText bought) {
    if (ownAccounts == nullptr) {
        return {held.IsEmpty() ? FieldText{} : assetText, sold.IsEmpty() ? FieldText{} : incomeText,
                bought.IsEmpty() ? FieldText{} : costText};
    }
    // In column order, so that the report's notes of a record are too.
    const FieldText asset = OwnAccount(AssetColumn, held, assetText);
    const FieldText income = OwnAccount(IncomeColumn, sold, incomeText);
    return {asset, income, OwnAccount(CostColumn, bought, costText)};
}

// Whether a column is written still depends only on its field's being
// empty; a name that the accounts list lacks takes the stand-in, and the
// report says so.
FieldText ItemsConverter::OwnAccount(int column, FieldText name, FieldText standIn) {
    if (name.IsEmpty()) return {};
    const char* number = ownAccounts->Find(name);
    if (number != nullptr) return AccountText(number);
    if (cutLog != nullptr) cutLog->Add(column, name, ValueNote::DefaultAccount);
    return standIn;
}

ConversionResult ItemsConverter::ConvertRecord(const char* line, char* output, int size) {
    FieldReader fields(*this, line);
    const FieldText name = fields.Text(2, WholeField);
    const FieldText type = fields.Text(5, WholeField);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();
    if (!IsConvertedItemType(type)) {
        // The rows up to the group's end row list its members, each an
        // item of its own elsewhere in the file.
        if (groupEndsDeclared == 1 && (Is(type, "GRP", 3) || Is(type, "STAX", 4))) groupOpen = 1;
        return Skip(SkipReason::ItemType, type);
    }

    // Version 5 inserts two fields after the third account field.
    const int shift = isVersion5 == 1 ? 2 : 0;
    const FieldText description = fields.Text(6, WholeField);
    const FieldText sold = fields.Text(8, WholeField);
    const FieldText held = fields.Text(9, WholeField);
    const FieldText bought = fields.Text(10, WholeField);
    const FieldText price = fields.Text(11 + shift, WholeField);
    const FieldText taxable = fields.Text(13 + shift, WholeField);
    const FieldText reorder = fields.Text(18 + shift, WholeField);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    const ItemNumber itemNumber = ItemNumberOf(name);
    char minimum[CleanNumberSize];
    char sellPrice[CleanNumberSize];

    OutputLine out(output, size, cutLog);
    out.Column(itemNumber.written, 13, itemNumber.asRead);
    out.Column(description, 30);
    const bool isSold = !sold.IsEmpty();
    out.Column(bought.IsEmpty() ? FieldText{} : Flag("B"), 3);
    out.Column(isSold ? Flag("S") : FieldText{}, 3);
    out.Column(held.IsEmpty() ? FieldText{} : Flag("I"), 3);
    const AccountTexts accounts = Accounts(held, sold, bought);
    out.Column(accounts.asset, AccountWidth);
    out.Column(accounts.income, AccountWidth);
    out.Column(accounts.cost, AccountWidth);
    out.EmptyColumns(6);
    out.Column(CleanAmount(reorder, minimum, 7), 19, reorder);
    out.Column(CleanAmount(price, sellPrice, 11), 19, price);
    out.EmptyColumns(1);
    out.Column(isSold ? Flag("T") : FieldText{}, 3);
    out.Column(Is(taxable, "Y", 1) ? Flag("Y") : FieldText{}, 3);
    out.EmptyColumns(1);
    out.End();
    valuesCut = out.Cuts();
    outputLength = accountsOneLine ? out.Length() : -1;
    return ConversionResult::Converted;
}
