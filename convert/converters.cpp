/*
 * Maps a list kind to its converter class; the four name lists share one class, which is told its
 * kind.
 */
#include "convert/converters.h"

#include "convert/AccountsConverter.h"
#include "convert/ItemsConverter.h"
#include "convert/NameListConverter.h"

std::unique_ptr<ListConverter> MakeConverter(const ConverterRecipe& recipe, ProgressSink& sink) {
    // Dereferenced before the switch, so even an accounts recipe, which takes nothing from it,
    // needs a request.
    const ConversionRequest& request = *recipe.request;
    switch (recipe.kind) {
        case ListKind::Accounts:
            return std::make_unique<AccountsConverter>(sink);
        case ListKind::Customers:
        case ListKind::Vendors:
        case ListKind::Employees:
        case ListKind::OtherNames:
            return std::make_unique<NameListConverter>(sink, recipe.kind, request.jobCards);
        case ListKind::Items:
            return std::make_unique<ItemsConverter>(sink, request, recipe.itemAccounts);
    }
    return nullptr;
}
