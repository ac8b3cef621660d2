// Makes a list's converter for a request: the run's own, and the helpers'
// of the runs in pieces, which convert with the same rules and options.
#pragma once

#include <memory>

#include "convert/ConversionTypes.h"

class AccountNumbers;
class ListConverter;
class ProgressSink;

// What a run's converters are made from: the list, the request whose
// options they take (job cards, item accounts), and for items on their
// own accounts the accounts' numbers. Borrowed for the run.
struct ConverterRecipe {
    ListKind kind = ListKind::Accounts;
    const ConversionRequest* request = nullptr;
    const AccountNumbers* itemAccounts = nullptr;
};

// The converter of the recipe's list, reporting to sink; null for a kind
// outside the six.
[[nodiscard]] std::unique_ptr<ListConverter> MakeConverter(const ConverterRecipe& recipe, ProgressSink& sink);
