#include "convert/AccountsConverter.h"

#include <cstdio>
#include <cstring>

#include "convert/AccountNumbers.h"
#include "convert/TextOutput.h"
#include "convert/OutputLine.h"
#include "convert/iif_reader.h"
#include "support/text.h"

namespace {

struct AccountType {
    const char* name;
    const char* prefix;
};

// Index i uses typeCounters[i].
constexpr AccountType AccountTypes[AccountTypeCount] = {
    {"BANK", "1-13"},   {"AR", "1-21"},     {"OCASSET", "1-61"}, {"FIXASSET", "1-71"},
    {"OASSET", "1-81"}, {"AP", "2-21"},     {"CCARD", "2-11"},   {"OCLIAB", "2-61"},
    {"LTLIAB", "2-71"}, {"EQUITY", "3-11"}, {"INC", "4-11"},     {"COGS", "5-11"},
    {"EXP", "6-11"},    {"EXINC", "8-11"},  {"EXEXP", "9-11"},
};

constexpr const char* CreditBalanceTypes[] = {"OCLIAB", "EQUITY", "EXINC", "INC",
                                              "LTLIAB", "AP",     "CCARD"};

bool IsCreditBalanceType(const char* type) {
    for (const char* credit : CreditBalanceTypes) {
        if (std::strcmp(type, credit) == 0) return true;
    }
    return false;
}

}  // namespace

void AccountsConverter::WriteColumnHeader(TextOutput& output) {
    output.Write(info.columnHeader);
    // The accounts the items list uses unless told otherwise.
    const char* const fixed[][2] = {{DefaultAssetAccount, "\tLinked Item Inventory\t\t0.00\t\t\n"},
                                    {DefaultIncomeAccount, "\tLinked Item Sales\t\t0.00\t\t\n"},
                                    {DefaultCostAccount, "\tLinked Item Cost of Sales\t\t0.00\t\t\n"}};
    for (const auto& line : fixed) {
        output.Write(line[0]);
        output.Write(line[1]);
    }
}

ConversionResult AccountsConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, info.headerTag, info.extraRows);
}

bool AccountsConverter::IsRecordTag(const char* text) const { return std::strcmp(text, "ACCNT") == 0; }

ConversionResult AccountsConverter::MakeAccountNumber(const char* type, char* destination) {
    for (int i = 0; i < AccountTypeCount; ++i) {
        if (std::strcmp(type, AccountTypes[i].name) != 0) continue;
        char number[32];
        std::snprintf(number, sizeof number, "%s%.2d", AccountTypes[i].prefix, typeCounters[i]);
        ++typeCounters[i];
        if (std::strlen(number) >= AccountNumberSize) {
            FailureDetail& failure = sink.progress.failure;
            failure.Set(FailureCause::AccountNumbers);
            if (failure.cause == FailureCause::AccountNumbers) CopyText(failure.text, sizeof failure.text, type);
            return ConversionResult::Failed;
        }
        CopyText(destination, AccountNumberSize, number);
        return ConversionResult::Converted;
    }
    return ConversionResult::Skipped;
}

bool ConvertBalance(char* destination, const char* balance, const char* type) {
    const char* kept = balance;
    if (!IsCreditBalanceType(type)) {
        CopyText(destination, BalanceSize, balance);
    } else if (balance[0] == '-') {
        kept = balance + 1;
        CopyText(destination, BalanceSize, kept);
    } else if (std::strcmp(balance, "0.00") != 0) {
        CopyText(destination, BalanceSize, "-");
        AppendText(destination, BalanceSize, balance);
        return std::strlen(balance) + 1 < BalanceSize;
    } else {
        CopyText(destination, BalanceSize, "0.00");
    }
    return std::strlen(kept) < BalanceSize;
}

namespace {

// Reads a field whole, keeping its first size - 1 characters terminated in
// destination, as the rules read it; the whole text is for a report.
FieldText TakeWhole(FieldReader& fields, int position, char* destination, int size) {
    const FieldText whole = fields.Text(position, FieldBufferSize - 1);
    const int kept = whole.length < size - 1 ? whole.length : size - 1;
    if (kept > 0) CopyBytes(destination, whole.text, static_cast<std::size_t>(kept));
    destination[kept > 0 ? kept : 0] = '\0';
    return whole;
}

// The accounts kept for items passed a limit, or had no memory.
ConversionResult NumbersFailed(const AccountNumbers& numbers, ProgressSink& sink) {
    sink.progress.failure.Set(numbers.Full() ? FailureCause::AccountNames : FailureCause::NoMemory);
    return ConversionResult::Failed;
}

}  // namespace

ConversionResult AccountsConverter::ConvertRecord(const char* line, char* output, int size) {
    char name[124];
    char type[16];
    char balance[16];
    FieldReader fields(*this, line);
    const FieldText wholeName = TakeWhole(fields, 2, name, sizeof name);
    const FieldText wholeType = TakeWhole(fields, 5, type, sizeof type);
    const FieldText wholeBalance = TakeWhole(fields, 6, balance, sizeof balance);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    char number[AccountNumberSize];
    ConversionResult result = MakeAccountNumber(type, number);
    if (result == ConversionResult::Skipped) return Skip(SkipReason::AccountType, wholeType);
    if (result != ConversionResult::Converted) return result;
    // A sub-account written with its parents is named by its last part.
    char shortName[30] = "";
    result = LastNameComponent(*this, name, shortName, sizeof shortName);
    if (result == ConversionResult::Skipped) return Skip(SkipReason::EmptyName);
    if (result != ConversionResult::Converted) return result;

    // The part written, as above: the last component, or the whole name;
    // passed with the rest of the field, so that a report shows all of it.
    const char* colon = std::strrchr(name, ':');
    const int start = colon != nullptr && colon[1] != '\0' ? static_cast<int>(colon + 1 - name) : 0;
    const bool nameCut = wholeName.cut || wholeName.length >= static_cast<int>(sizeof name);
    const FieldText writtenName{wholeName.text + start, wholeName.length - start, nameCut ? 1 : 0};

    char converted[BalanceSize];
    const bool balanceCut = wholeBalance.cut || wholeBalance.length >= BalanceSize;
    const bool balanceFits = ConvertBalance(converted, balance, type);
    const bool checks = std::strcmp(type, "BANK") == 0 || std::strcmp(type, "CCARD") == 0;

    if (numbers != nullptr && numbers->Add(wholeName, number) != 1) return NumbersFailed(*numbers, sink);

    OutputLine out(output, size, cutLog);
    out.Column(number, 7);
    out.Column(writtenName, 29);
    out.Column("", 1);
    out.Column(TerminatedText(converted, balanceCut || !balanceFits), 15, wholeBalance);
    out.Column(checks ? "C" : "", 1);
    out.Column("", 0);
    out.End();
    valuesCut = out.Cuts();
    outputLength = out.Length();
    return ConversionResult::Converted;
}
