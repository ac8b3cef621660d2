/*
 * Turns each row of the accounts list into one output line of six columns. ConvertRecord reads the
 * name, type and balance, draws a number from the type's counter, takes the last part of the name
 * and turns the balance to the target's sign. The counters carry over from row to row, so the rows
 * must come in order through one converter. WriteColumnHeader puts the fixed accounts first, and
 * MakeAccountNumber avoids their numbers. When numbers is set, each account is also kept there
 * under its full name.
 */
#include "convert/AccountsConverter.h"

#include <cstdio>
#include <cstring>

#include "convert/AccountNumbers.h"
#include "convert/TextOutput.h"
#include "convert/OutputLine.h"
#include "convert/amounts.h"
#include "convert/iif_reader.h"
#include "support/text.h"

namespace {

// Each prefix takes 4 of a number's 7 characters, which leaves 3 for the counter: 0 to 999 fit,
// and 1000 makes the number fail.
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

// The types whose balances change sign. The names must be spelled as in AccountTypes, since both
// tables are compared with the same field.
constexpr const char* CreditBalanceTypes[] = {"OCLIAB", "EQUITY", "EXINC", "INC",
                                              "LTLIAB", "AP",     "CCARD"};

bool IsCreditBalanceType(const char* type) {
    for (const char* credit : CreditBalanceTypes) {
        if (std::strcmp(type, credit) == 0) return true;
    }
    return false;
}

// The accounts the items list uses unless told otherwise. Their numbers
// stay theirs: the running numbers of the types step over them.
struct FixedAccount {
    const char* number;
    const char* rest;
};
// Each rest starts with the tab that ends the number column; its five tabs make the same six
// columns that ConvertRecord writes.
constexpr FixedAccount FixedAccounts[] = {{DefaultAssetAccount, "\tLinked Item Inventory\t\t0.00\t\t\n"},
                                          {DefaultIncomeAccount, "\tLinked Item Sales\t\t0.00\t\t\n"},
                                          {DefaultCostAccount, "\tLinked Item Cost of Sales\t\t0.00\t\t\n"}};

bool IsFixedNumber(const char* number) {
    for (const FixedAccount& fixed : FixedAccounts) {
        if (std::strcmp(number, fixed.number) == 0) return true;
    }
    return false;
}

// The index serves both AccountTypes and typeCounters; -1 leads to the row being skipped. The
// match is exact, case included.
int FindAccountType(const char* type) {
    for (int i = 0; i < AccountTypeCount; ++i) {
        if (std::strcmp(type, AccountTypes[i].name) == 0) return i;
    }
    return -1;
}

// No sign to reverse: empty, or digits that are all 0 ("0", "0.00").
bool IsZeroOrEmpty(const char* amount) {
    // A text with characters but no digit, such as "-", is not zero: only an empty text or a 0
    // sets the flag, and a digit from 1 to 9 settles it at once, as the 5 in "0.05" does.
    bool zero = amount[0] == '\0';
    for (const char* c = amount; *c != '\0'; ++c) {
        if (*c >= '1' && *c <= '9') return false;
        if (*c == '0') zero = true;
    }
    return zero;
}

}  // namespace

void AccountsConverter::WriteColumnHeader(TextOutput& output) {
    output.Write(info.columnHeader);
    for (const FixedAccount& fixed : FixedAccounts) {
        output.Write(fixed.number);
        output.Write(fixed.rest);
    }
}

ConversionResult AccountsConverter::MakeAccountNumber(const char* type, char* destination) {
    const int index = FindAccountType(type);
    if (index < 0) return ConversionResult::Skipped;
    char number[32];
    // The import keys accounts by number: one that a fixed line holds
    // would merge two accounts.
    do {
        // The counter is padded to at least two digits: for BANK, 0 gives "1-1300", 7 gives
        // "1-1307" and 100 gives "1-13100".
        std::snprintf(number, sizeof number, "%s%.2d", AccountTypes[index].prefix, typeCounters[index]);
        // Counted up before the loop's test, so that a number held by a fixed account is passed
        // over for good and the next try differs.
        ++typeCounters[index];
    } while (IsFixedNumber(number));
    if (std::strlen(number) >= AccountNumberSize) {
        FailureDetail& failure = sink.progress.failure;
        failure.Set(FailureCause::AccountNumbers);
        // The type is written only when this cause is the one on record, so that the text never
        // stands beside another cause.
        if (failure.cause == FailureCause::AccountNumbers) CopyText(failure.text, sizeof failure.text, type);
        return ConversionResult::Failed;
    }
    CopyText(destination, AccountNumberSize, number);
    return ConversionResult::Converted;
}

// For INC, "-250.00" becomes "250.00" and "250.00" becomes "-250.00". The zero test is on the
// exact text "0.00"; ConvertBalanceNumber judges zero by the digits instead.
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
        // The added minus takes a character too: a balance of 14 characters still fits, one of 15
        // loses its last.
        return std::strlen(balance) + 1 < BalanceSize;
    } else {
        CopyText(destination, BalanceSize, "0.00");
    }
    return std::strlen(kept) < BalanceSize;
}

bool ConvertBalanceNumber(char* destination, FieldText balance, const char* type) {
    char stripped[FieldBufferSize];
    // Leaves a byte of stripped for the terminator that the next line sets.
    const int count = balance.length < FieldBufferSize - 1 ? balance.length : FieldBufferSize - 1;
    stripped[StripAmountMarks(balance.text, count, stripped).length] = '\0';
    const char* kept = stripped;
    bool minus = false;
    // The sign is judged after the marks are gone, on the text that will be written: for AP,
    // "-1250.50" gives "1250.50", "1250.50" gives "-1250.50", and "0.00" stays as it is.
    if (IsCreditBalanceType(type)) {
        if (stripped[0] == '-') {
            ++kept;
        } else {
            minus = !IsZeroOrEmpty(stripped);
        }
    }
    // Even without a minus this copy is needed: it leaves a terminated text for AppendText to add
    // to.
    CopyText(destination, BalanceSize, minus ? "-" : "");
    AppendText(destination, BalanceSize, kept);
    return std::strlen(kept) + (minus ? 1 : 0) < BalanceSize;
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
    // Add returns 0 in both cases; only Full tells a passed limit from refused memory.
    sink.progress.failure.Set(numbers.Full() ? FailureCause::AccountNames : FailureCause::NoMemory);
    return ConversionResult::Failed;
}

}  // namespace

bool AccountsConverter::BalanceColumn(char* destination, const char* balance, FieldText wholeBalance,
                                      const char* type) const {
    // By names, the number is made from the whole field, so only that field's own cut or the
    // result's length counts.
    if (state.readByPosition == 0) return wholeBalance.cut != 0 || !ConvertBalanceNumber(destination, wholeBalance, type);
    const bool fits = ConvertBalance(destination, balance, type);
    // By position, balance holds just the first 15 characters, so a field of 16 or more was cut
    // even when ConvertBalance reports a fit.
    return wholeBalance.cut != 0 || wholeBalance.length >= BalanceSize || !fits;
}

ConversionResult AccountsConverter::ConvertRecord(const char* line, char* output, int size) {
    char name[124];
    char type[16];
    char balance[16];
    FieldReader fields(*this, line);
    const FieldText wholeName = TakeWhole(fields, Position(AccountValue::Name), name, sizeof name);
    const FieldText wholeType = TakeWhole(fields, Position(AccountValue::Type), type, sizeof type);
    const FieldText wholeBalance = TakeWhole(fields, Position(AccountValue::Balance), balance, sizeof balance);
    // One check after the three reads covers them all; nothing read is used before it.
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    char number[AccountNumberSize];
    // This draws the number before the name is checked, so a row skipped for its empty name uses
    // one up and leaves a gap in the type's numbers.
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
    // For "Bank:Checking" the start is 5, giving "Checking". With nothing after the last colon, as
    // in "Bank:", the whole name is written. The offset found in name holds in wholeName too, as
    // name is a copy of its beginning.
    const int start = colon != nullptr && colon[1] != '\0' ? static_cast<int>(colon + 1 - name) : 0;
    // The colon was looked for in the first 123 characters only, so a longer name is marked as
    // cut.
    const bool nameCut = wholeName.cut || wholeName.length >= static_cast<int>(sizeof name);
    const FieldText writtenName{wholeName.text + start, wholeName.length - start, nameCut ? 1 : 0};

    char converted[BalanceSize];
    const bool balanceCut = BalanceColumn(converted, balance, wholeBalance, type);
    const bool checks = std::strcmp(type, "BANK") == 0 || std::strcmp(type, "CCARD") == 0;

    // Comes after every check that can skip the row, so that items never find the number of an
    // account that was not written. The full name is kept, since last parts can repeat under
    // different parents.
    if (numbers != nullptr && numbers->Add(wholeName, number) != 1) return NumbersFailed(*numbers, sink);

    OutputLine out(output, size, cutLog, info.outputs);
    out.Next(TerminatedText(number, false));
    out.Next(writtenName);
    out.Next(FieldText{});
    out.Next(TerminatedText(converted, balanceCut), wholeBalance);
    out.Next(checks ? FieldText{"C", 1, 0} : FieldText{});
    out.Next(FieldText{});
    out.End();
    valuesCut = out.Cuts();
    outputLength = out.Length();
    return ConversionResult::Converted;
}
