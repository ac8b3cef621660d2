// Items: inventory, part and service items, with the three account numbers
// that the user confirmed before the run, or the numbers of each item's
// own accounts.
#pragma once

#include "convert/ConversionTypes.h"
#include "convert/FieldText.h"
#include "convert/ListConverter.h"

class AccountNumbers;

class ItemsConverter final : public ListConverter {
public:
    char assetAccount[RequestAccountSize] = {};
    char incomeAccount[RequestAccountSize] = {};
    char costAccount[RequestAccountSize] = {};
    // No account holds a "\n", so a written line holds only its last one.
    bool accountsOneLine = true;
    // The three as their columns take them, measured once.
    FieldText assetText;
    FieldText incomeText;
    FieldText costText;
    // Null: every item takes the three above. Else the numbers of the
    // accounts that the item names, the three standing in for names that
    // the accounts list lacks. Borrowed, and only read.
    const AccountNumbers* ownAccounts = nullptr;

    ItemsConverter(ProgressSink& progressSink, const ConversionRequest& request,
                   const AccountNumbers* accounts = nullptr);

    [[nodiscard]] ConversionResult ConvertRecord(const char* line, char* output, int size) override;

private:
    struct AccountTexts {
        FieldText asset;
        FieldText income;
        FieldText cost;
    };
    // The three written, for the account fields as read (empty: none).
    AccountTexts Accounts(FieldText held, FieldText sold, FieldText bought);
    FieldText OwnAccount(int column, FieldText name, FieldText standIn);
};

constexpr int CleanNumberSize = 20;

// An amount read with at most AmountRead characters, without " , and $;
// empty when it has more than mostInteger characters before its first
// decimal point; else cut to three characters after the last decimal point
// when more than three fraction characters follow the first. Stored in
// destination (CleanNumberSize bytes, not terminated); cut when the amount
// was cut as read or cleaning dropped a character other than a trailing 0.
constexpr int AmountRead = 23;
FieldText CleanAmount(FieldText amount, char* destination, int mostInteger);
