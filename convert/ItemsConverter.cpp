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

// The text is not terminated, so the length test must come before memcmp. count has to be the
// length of prefix.
bool BeginsWith(FieldText text, const char* prefix, int count) {
    return text.length >= count && std::memcmp(text.text, prefix, static_cast<std::size_t>(count)) == 0;
}

// Matches the whole value: "Y" passes for a taxable field, "YES" does not.
bool Is(FieldText text, const char* word, int count) {
    return text.length == count && std::memcmp(text.text, word, static_cast<std::size_t>(count)) == 0;
}

// An account as OutputLine::Column takes a terminated text of its
// column's width.
FieldText AccountText(const char* account, int width) {
    const int length = static_cast<int>(std::strlen(account));
    return {account, length < width ? length : width, length > width ? 1 : 0};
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

// The account columns of the output, as OutputLine counts them from 0.
constexpr int AssetColumn = 5;
constexpr int IncomeColumn = 6;
constexpr int CostColumn = 7;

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
    assetText = AccountText(assetAccount, info.outputs[AssetColumn].width);
    incomeText = AccountText(incomeAccount, info.outputs[IncomeColumn].width);
    costText = AccountText(costAccount, info.outputs[CostColumn].width);
}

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
    if (number != nullptr) return AccountText(number, info.outputs[column].width);
    if (cutLog != nullptr) cutLog->Add(column, name, ValueNote::DefaultAccount);
    return standIn;
}

ConversionResult ItemsConverter::ConvertRecord(const char* line, char* output, int size) {
    FieldReader fields(*this, line);
    const FieldText name = fields.Text(Position(ItemValue::Name), WholeField);
    const FieldText type = fields.Text(Position(ItemValue::Type), WholeField);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();
    if (!IsConvertedItemType(type)) {
        // The rows up to the group's end row list its members, each an
        // item of its own elsewhere in the file.
        if (state.rows.groupEndsDeclared == 1 && (Is(type, "GRP", 3) || Is(type, "STAX", 4))) state.rows.groupOpen = 1;
        return Skip(SkipReason::ItemType, type);
    }

    const FieldText description = fields.Text(Position(ItemValue::Description), WholeField);
    const FieldText sold = fields.Text(Position(ItemValue::SoldAccount), WholeField);
    const FieldText held = fields.Text(Position(ItemValue::HeldAccount), WholeField);
    const FieldText bought = fields.Text(Position(ItemValue::BoughtAccount), WholeField);
    const FieldText price = fields.Text(Position(ItemValue::Price), WholeField);
    const FieldText taxable = fields.Text(Position(ItemValue::Taxable), WholeField);
    const FieldText reorder = fields.Text(Position(ItemValue::Reorder), WholeField);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    const ItemNumber itemNumber = ItemNumberOf(name);
    char minimum[CleanNumberSize];
    char sellPrice[CleanNumberSize];

    OutputLine out(output, size, cutLog, info.outputs);
    out.Next(itemNumber.written, itemNumber.asRead);
    out.Next(description);
    const bool isSold = !sold.IsEmpty();
    out.Next(bought.IsEmpty() ? FieldText{} : Flag("B"));
    out.Next(isSold ? Flag("S") : FieldText{});
    out.Next(held.IsEmpty() ? FieldText{} : Flag("I"));
    const AccountTexts accounts = Accounts(held, sold, bought);
    out.Next(accounts.asset);
    out.Next(accounts.income);
    out.Next(accounts.cost);
    out.EmptyColumns(6);
    out.Next(CleanAmount(reorder, minimum, 7), reorder);
    out.Next(CleanAmount(price, sellPrice, 11), price);
    out.EmptyColumns(1);
    out.Next(isSold ? Flag("T") : FieldText{});
    out.Next(Is(taxable, "Y", 1) ? Flag("Y") : FieldText{});
    out.EmptyColumns(1);
    out.End();
    valuesCut = out.Cuts();
    outputLength = accountsOneLine ? out.Length() : -1;
    return ConversionResult::Converted;
}
