#include "app/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/string_ids.h"
#include "objects/ScreenObject.h"
#include "screen/button_api.h"
#include "screen/edit_api.h"
#include "screen/object_api.h"
#include "screen/messagebox.h"
#include "screen/modal.h"
#include "screen/screens.h"
#include "support/text.h"

namespace {


// Ids count within one screen: 7 is Cancel here but the first account field on the items screen,
// so each screen has its own handler.
constexpr std::int16_t JobCardsCancelId = 7;
constexpr std::int16_t JobCardsOkId = 8;
constexpr std::int16_t SkipJobsRadioId = 9;
constexpr std::int16_t CreateJobsRadioId = 10;
constexpr int JobCardsRadioGroup = 0;

constexpr std::int16_t ItemsCancelId = 13;
constexpr std::int16_t ItemsOkId = 14;
constexpr std::int16_t OwnAccountsCheckId = 15;

// The fields in the order they are checked, with the fixed first digit and
// dash that each number starts with.
struct AccountField {
    std::int16_t id;
    const char* prefix;
};
constexpr int AccountFieldCount = 3;
// Must equal the length of every prefix in AccountFields, as FillAccountField skips this many
// characters.
constexpr int PrefixLength = 2;
constexpr int AccountDigits = 4;
// The row number is also the index that NumberOf takes, so the rows must stay in the order asset,
// income, cost.
const AccountField AccountFields[AccountFieldCount] = {{7, "1-"}, {8, "4-"}, {9, "5-"}};

// The pointer leads into data and lives no longer than it does. field must be 0 to 2; it is not
// checked.
char* NumberOf(ItemAccountsData& data, int field) {
    char* numbers[AccountFieldCount] = {data.asset, data.income, data.cost};
    return numbers[field];
}

ItemAccountsAnswer* AnswerOf(Screen* screen) { return static_cast<ItemAccountsAnswer*>(ScrGetUserData(screen)); }

ItemAccountsData* AccountsOf(Screen* screen) {
    ItemAccountsAnswer* answer = AnswerOf(screen);
    return answer != nullptr ? &answer->numbers : nullptr;
}

bool IsDigitsAndMinus(const char* text) {
    if (text[0] == '\0') return false;
    for (const char* p = text; *p != '\0'; ++p) {
        if ((*p < '0' || *p > '9') && *p != '-') return false;
    }
    return true;
}

void FillAccountField(Screen* screen, int field, const char* number) {
    // Checked first, so that stepping over the prefix cannot pass the end of the text. "1-1200"
    // puts 1200 into the field; a number that does not fit this form leaves the field as it was
    // loaded.
    if (std::strlen(number) < PrefixLength) return;
    const char* digits = number + PrefixLength;
    if (!IsDigitsAndMinus(digits)) return;
    const std::int32_t value = static_cast<std::int32_t>(std::strtol(digits, nullptr, 10));
    static_cast<void>(ScrSetObjectText(screen, AccountFields[field].id, &value, sizeof value));
}

// Builds the three numbers into the user data; on the first field whose
// value is not four digits the user is told and the field gets the focus.
bool ValidateAccounts(Screen* screen) {
    // Collected here first, so a bad second or third field leaves the user data unchanged.
    ItemAccountsData numbers{};
    for (int field = 0; field < AccountFieldCount; ++field) {
        std::int32_t value = 0;
        static_cast<void>(ScrGetObjectText(screen, AccountFields[field].id, &value, sizeof value));
        // Room for the longest 32-bit value, "-2147483648", which needs 12 bytes with its
        // terminator.
        char printed[16];
        std::snprintf(printed, sizeof printed, "%d", static_cast<int>(value));
        // A negative value also prints in four characters ("-100") but
        // would make a number such as "5--100" that no account has.
        if (std::strlen(printed) != AccountDigits || value < 0) {
            static_cast<void>(ScrMessageBoxId(MsgStop, InvalidAccountText));
            static_cast<void>(ScrSetFocusObject(screen, AccountFields[field].id, SelectAll));
            return false;
        }
        CopyText(NumberOf(numbers, field), AccountNumberSize, AccountFields[field].prefix);
        AppendText(NumberOf(numbers, field), AccountNumberSize, printed);
    }
    ItemAccountsData* data = AccountsOf(screen);
    if (data == nullptr) return false;
    for (int field = 0; field < AccountFieldCount; ++field) {
        CopyText(NumberOf(*data, field), AccountNumberSize, NumberOf(numbers, field));
    }
    return true;
}

}  // namespace

std::int16_t AskJobCards() {
    Screen* screen = ScrLoadScreen(JobCardsScreenId, sizeof(std::int16_t));
    if (screen == nullptr) {
        static_cast<void>(ScrMessageBoxId(MsgNote, WindowFailedText));
        return JobCardsCanceled;
    }
    static_cast<void>(ScrSetObjectHandler(screen, JobCardsOkId, HandlerActivate, &JobCardsHandler));
    static_cast<void>(ScrSetObjectHandler(screen, JobCardsCancelId, HandlerActivate, &JobCardsHandler));
    // Skipping jobs is the answer when the user just presses OK.
    static_cast<void>(ScrSelectRadio(screen, SkipJobsRadioId));
    // A screen that ends without OK or Cancel (its close box, a modal
    // stack that could not take it) was not answered: nothing is converted.
    std::int16_t answer = JobCardsCanceled;
    // The user data is plain bytes, so the answer is copied in and out and needs no alignment
    // there.
    std::memcpy(ScrGetUserData(screen), &answer, sizeof answer);
    ScrRunModal(screen);
    // The screen stays live until the next sweep, so its answer can be read.
    if (!ScrIsScreen(screen)) return JobCardsCanceled;
    std::memcpy(&answer, ScrGetUserData(screen), sizeof answer);
    return answer;
}

std::int16_t JobCardsHandler(Screen* screen, std::int16_t id, ScrWord, ScrWord, ScrWord, ScrWord) {
    if (!ScrCommitFocus(screen)) return 0;
    std::int16_t answer = 0;
    if (id == JobCardsOkId) {
        // Anything but the create button, no selection included, means skip.
        answer = ScrGetRadioSelection(screen, JobCardsRadioGroup) == CreateJobsRadioId ? JobCardsCreate : JobCardsSkip;
    } else if (id == JobCardsCancelId) {
        answer = JobCardsCanceled;
    } else {
        return 0;
    }
    // Stored before the close, because the data belongs to the screen.
    std::memcpy(ScrGetUserData(screen), &answer, sizeof answer);
    static_cast<void>(ScrCloseScreen(screen));
    return 1;
}

std::int16_t AskItemAccounts(char* asset, char* income, char* cost, int size, std::int16_t* ownAccounts) {
    Screen* screen = ScrLoadScreen(ItemAccountsScreenId, sizeof(ItemAccountsAnswer));
    if (screen == nullptr) {
        static_cast<void>(ScrMessageBoxId(MsgNote, WindowFailedText));
        return 0;
    }
    static_cast<void>(ScrSetObjectHandler(screen, ItemsOkId, HandlerActivate, &ItemAccountsHandler));
    static_cast<void>(ScrSetObjectHandler(screen, ItemsCancelId, HandlerActivate, &ItemAccountsHandler));
    ItemAccountsData* data = AccountsOf(screen);
    char* callers[AccountFieldCount] = {asset, income, cost};
    for (int field = 0; field < AccountFieldCount; ++field) {
        CopyText(NumberOf(*data, field), AccountNumberSize, callers[field]);
        FillAccountField(screen, field, NumberOf(*data, field));
    }
    data->accepted = 0;
    static_cast<void>(ScrSetCheck(screen, OwnAccountsCheckId, ownAccounts != nullptr ? *ownAccounts : 0));
    static_cast<void>(ScrSetFocusObject(screen, AccountFields[0].id, SelectAll));
    ScrRunModal(screen);
    if (!ScrIsScreen(screen)) return 0;
    data = AccountsOf(screen);
    if (data->accepted != 1) return 0;
    for (int field = 0; field < AccountFieldCount; ++field) {
        CopyText(callers[field], size, NumberOf(*data, field));
    }
    if (ownAccounts != nullptr) *ownAccounts = AnswerOf(screen)->ownAccounts;
    return 1;
}

std::int16_t ItemAccountsHandler(Screen* screen, std::int16_t id, ScrWord, ScrWord, ScrWord, ScrWord) {
    if (!ScrCommitFocus(screen)) return 0;
    if (id == ItemsOkId) {
        if (!ValidateAccounts(screen)) return 1;
        AccountsOf(screen)->accepted = 1;
        AnswerOf(screen)->ownAccounts = ScrGetCheck(screen, OwnAccountsCheckId) != 0 ? 1 : 0;
        static_cast<void>(ScrCloseScreen(screen));
        return 1;
    }
    if (id != ItemsCancelId) return 0;
    static_cast<void>(ScrCloseScreen(screen));
    return 1;
}
