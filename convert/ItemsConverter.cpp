#include "convert/ItemsConverter.h"

#include <cstring>
#include <initializer_list>

#include "convert/TextOutput.h"
#include "convert/OutputLine.h"
#include "convert/iif_reader.h"
#include "support/text.h"

namespace {

// Read widths; sizes hold the terminator too.
constexpr int ItemNameRead = 41;
constexpr int ItemTypeSize = 12;
constexpr int DescriptionRead = 255;
constexpr int AccountFieldRead = 31;
constexpr int AmountSize = 24;
constexpr int TaxableSize = 4;

bool IsConvertedItemType(const char* type) {
    return std::strncmp(type, "INVENTORY", 9) == 0 || std::strncmp(type, "PART", 4) == 0 ||
           std::strncmp(type, "SERV", 4) == 0;
}

}  // namespace

ItemsConverter::ItemsConverter(ProgressSink& progressSink, const ConversionRequest& request)
    : ListConverter(progressSink, ListKind::Items) {
    CopyTextPrefix(assetAccount, RequestAccountSize, request.assetAccount, RequestAccountSize);
    CopyTextPrefix(incomeAccount, RequestAccountSize, request.incomeAccount, RequestAccountSize);
    CopyTextPrefix(costAccount, RequestAccountSize, request.costAccount, RequestAccountSize);
    for (const char* account : {assetAccount, incomeAccount, costAccount}) {
        if (std::strchr(account, '\n') != nullptr) accountsOneLine = false;
    }
}

void ItemsConverter::WriteColumnHeader(TextOutput& output) {
    output.Write(info.columnHeader);
}

ConversionResult ItemsConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, info.headerTag, info.extraRows);
}

bool ItemsConverter::IsRecordTag(const char* text) const { return std::strcmp(text, "INVITEM") == 0; }

static bool IsRemovedFromNumber(char c) { return c == '"' || c == ',' || c == '$'; }

void CleanNumber(const char* text, char* destination, int size, int mostInteger) {
    if (text == nullptr) text = "";
    // Counted in the cleaned text, so any length of input is handled; the
    // kept characters are the cleaned text's beginning, stored on the way.
    char kept[CleanNumberSize];
    std::size_t cleanLength = 0;
    std::size_t integerCount = 0;
    std::size_t fractionCount = 0;
    std::size_t lastPoint = 0;
    bool seenPoint = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (IsRemovedFromNumber(*c)) continue;
        if (cleanLength < sizeof kept - 1) kept[cleanLength] = *c;
        if (*c == '.') {
            seenPoint = true;
            lastPoint = cleanLength;
        } else if (seenPoint) {
            ++fractionCount;
        } else {
            ++integerCount;
        }
        ++cleanLength;
    }
    std::size_t keep = cleanLength;
    if (integerCount > static_cast<std::size_t>(mostInteger)) {
        keep = 0;
    } else if (fractionCount > 3 && cleanLength - lastPoint - 1 > 3) {
        keep = lastPoint + 4;
    }
    const std::size_t stored = keep < sizeof kept - 1 ? keep : sizeof kept - 1;
    // As CopyText stores it (the rest of destination zero), without
    // measuring again what was just counted.
    if (destination == nullptr || size <= 0) return;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t length = stored < room ? stored : room;
    std::memcpy(destination, kept, length);
    std::memset(destination + length, 0, static_cast<std::size_t>(size) - length);
}

// A number that cleaning cut: a digit other than a trailing zero was
// dropped with the places or the whole value.
static bool NumberWasCut(const char* text, const char* cleaned) {
    std::size_t left = std::strlen(cleaned);
    for (const char* c = text; *c != '\0'; ++c) {
        if (IsRemovedFromNumber(*c)) continue;
        if (left > 0) {
            --left;
        } else if (*c != '0') {
            return true;
        }
    }
    return false;
}

ConversionResult ItemsConverter::ConvertRecord(const char* line, char* output, int size) {
    FieldReader fields(*this, line);
    const FieldText name = fields.Text(2, ItemNameRead);
    char type[ItemTypeSize];
    fields.Take(5, type, sizeof type);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();
    if (!IsConvertedItemType(type)) {
        // The rows up to the group's end row list its members, each an
        // item of its own elsewhere in the file.
        if (groupEndsDeclared == 1 && (std::strcmp(type, "GRP") == 0 || std::strcmp(type, "STAX") == 0)) groupOpen = 1;
        return Skip(SkipReason::ItemType, fields.Text(5, ItemTypeSize - 1));
    }

    // Version 5 inserts two fields after the third account field.
    const int shift = isVersion5 == 1 ? 2 : 0;
    const FieldText description = fields.Text(6, DescriptionRead);
    const bool isSold = !fields.Text(8, AccountFieldRead).IsEmpty();
    const bool isHeld = !fields.Text(9, AccountFieldRead).IsEmpty();
    const bool isBought = !fields.Text(10, AccountFieldRead).IsEmpty();
    char price[AmountSize];
    char taxable[TaxableSize];
    char reorder[AmountSize];
    const bool priceCut = fields.Take(11 + shift, price, sizeof price);
    fields.Take(13 + shift, taxable, sizeof taxable);
    const bool reorderCut = fields.Take(18 + shift, reorder, sizeof reorder);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    // The part after the last colon, taken into a 14-byte destination; the
    // whole name when that is empty.
    const FieldText last = LastNamePart(name);
    const FieldText itemNumber = last.IsEmpty() ? name : last;
    char minimum[CleanNumberSize];
    char sellPrice[CleanNumberSize];
    CleanNumber(reorder, minimum, sizeof minimum, 7);
    CleanNumber(price, sellPrice, sizeof sellPrice, 11);

    OutputLine out(output, size, cutLog);
    out.Column(itemNumber, 13);
    out.Column(description, 30);
    out.Column(isBought ? "B" : "", 3);
    out.Column(isSold ? "S" : "", 3);
    out.Column(isHeld ? "I" : "", 3);
    out.Column(isHeld ? assetAccount : "", 7);
    out.Column(isSold ? incomeAccount : "", 7);
    out.Column(isBought ? costAccount : "", 7);
    out.EmptyColumns(6);
    out.Column(TerminatedText(minimum, reorderCut || NumberWasCut(reorder, minimum)), 19);
    out.Column(TerminatedText(sellPrice, priceCut || NumberWasCut(price, sellPrice)), 19);
    out.EmptyColumns(1);
    out.Column(isSold ? "T" : "", 3);
    out.Column(std::strcmp(taxable, "Y") == 0 ? "Y" : "", 3);
    out.EmptyColumns(1);
    out.End();
    valuesCut = out.Cuts();
    outputLength = accountsOneLine ? out.Length() : -1;
    return ConversionResult::Converted;
}
