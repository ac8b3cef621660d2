// The chart of accounts: new numbers per account type, balances in the
// target's sign convention, and three fixed accounts that items refer to.
#pragma once

#include <cstdint>

#include "convert/ListConverter.h"

class AccountNumbers;

constexpr int AccountTypeCount = 15;
constexpr int AccountNumberSize = 8;  // at most 7 characters
constexpr int BalanceSize = 16;       // at most 15 characters

class AccountsConverter final : public ListConverter {
public:
    std::int16_t typeCounters[AccountTypeCount] = {};
    // When set, every account written is kept there by its full name, for
    // items on their own accounts.
    AccountNumbers* numbers = nullptr;

    // Each type's numbers count up through the whole list, so that its
    // rows do not stand alone (the table row says so).
    explicit AccountsConverter(ProgressSink& progressSink) : ListConverter(progressSink, ListKind::Accounts) {}

    void WriteColumnHeader(TextOutput& output) override;
    [[nodiscard]] ConversionResult ConvertRecord(const char* line, char* output, int size) override;

    // The type's next number into destination (AccountNumberSize bytes),
    // stepping over the numbers of the fixed lines: Skipped for a type
    // outside the table, Failed once a number no longer fits in 7
    // characters (past a three-digit counter) rather than cut it into a
    // duplicate.
    [[nodiscard]] ConversionResult MakeAccountNumber(const char* type, char* destination);

private:
    // BALANCE into destination (BalanceSize bytes) from its first 15
    // characters and the whole field; true when it was cut.
    [[nodiscard]] bool BalanceColumn(char* destination, const char* balance, FieldText wholeBalance,
                                     const char* type) const;
};

// The fixed rules: reverses the sign of credit-balance types, the text
// otherwise as it stands; destination holds BalanceSize bytes. False when
// the balance had to be cut to fit them.
bool ConvertBalance(char* destination, const char* balance, const char* type);

// Read by names, the balance as a number: without the marks that item
// amounts lose, the sign of credit-balance types reversed, but no sign put
// before an empty balance or one whose digits are all 0. False when cut.
bool ConvertBalanceNumber(char* destination, FieldText balance, const char* type);
