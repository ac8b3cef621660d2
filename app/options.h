// The option screens asked before a conversion: cards for jobs (customers)
// and the three item account numbers (items). Owned by the application.
#pragma once

#include <cstdint>

#include "objects/handlers.h"

class Screen;

constexpr int JobCardsScreenId = 129;
constexpr int ItemAccountsScreenId = 130;

// Answers of AskJobCards.
constexpr std::int16_t JobCardsSkip = 0;
constexpr std::int16_t JobCardsCreate = 1;
constexpr std::int16_t JobCardsCanceled = 2;

// An account number: a first digit, a dash and four digits.
constexpr int AccountNumberSize = 8;

// The item accounts screen's user data, 26 bytes.
struct ItemAccountsData {
    char asset[AccountNumberSize];
    char income[AccountNumberSize];
    char cost[AccountNumberSize];
    std::int16_t accepted;
};
static_assert(sizeof(ItemAccountsData) == 26);

// The screen's user data: the numbers, then the check box's answer.
struct ItemAccountsAnswer {
    ItemAccountsData numbers;
    std::int16_t ownAccounts;
};

// 0, 1 or 2 (canceled, also when the screen cannot be loaded).
[[nodiscard]] std::int16_t AskJobCards();
// 1 when the user confirmed the numbers, which are then in the three
// buffers (size bytes each), and *ownAccounts 1 when each item is to take
// its own accounts; 0 on cancel with everything unchanged. The check box
// starts from *ownAccounts, as the fields from the buffers.
[[nodiscard]] std::int16_t AskItemAccounts(char* asset, char* income, char* cost, int size,
                                           std::int16_t* ownAccounts = nullptr);

// The activation handlers of the two screens' OK and Cancel buttons.
std::int16_t JobCardsHandler(Screen* screen, std::int16_t id, ScrWord a, ScrWord b, ScrWord c, ScrWord d);
std::int16_t ItemAccountsHandler(Screen* screen, std::int16_t id, ScrWord a, ScrWord b, ScrWord c, ScrWord d);
