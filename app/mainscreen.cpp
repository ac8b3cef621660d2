#include "app/mainscreen.h"

#include <sys/stat.h>

#include <cstring>
#include <iterator>
#include <utility>

#include "app/string_ids.h"
#include "app/press_services.h"
#include "app/conversion_report.h"
#include "app/exportcheck.h"
#include "app/options.h"
#include "convert/FailureText.h"
#include "convert/ListKinds.h"
#include "app/outputcheck.h"
#include "app/shell.h"
#include "screen/object_api.h"
#include "screen/filechoice.h"
#include "screen/messagebox.h"
#include "screen/modal.h"
#include "screen/screens.h"
#include "support/filetypes.h"
#include "support/paths.h"
#include "support/text.h"

namespace {

// The buttons in list order; names and default files come from the lists' table.
struct ListButton {
    std::int16_t id;
    ListKind kind;
};
constexpr ListButton ListButtons[] = {
    {FirstListButtonId, ListKind::Accounts},      {FirstListButtonId + 1, ListKind::Customers},
    {FirstListButtonId + 2, ListKind::Vendors},   {FirstListButtonId + 3, ListKind::Employees},
    {FirstListButtonId + 4, ListKind::OtherNames}, {FirstListButtonId + 5, ListKind::Items},
};
static_assert(std::size(ListButtons) == LastListButtonId - FirstListButtonId + 1);

constexpr const char* ExportTitle = "Open QuickBooks Export File:";
constexpr const char* OutputTitle = "Save Talvero File:";

constexpr int ResultTextSize = 256;

bool g_pressUnderWay = false;

// Holds g_pressUnderWay for as long as it lives, so early returns and exceptions clear it too.
// Create it only after the flag was found false: a nested one would clear the flag while the outer
// press still runs.
struct PressUnderWay {
    PressUnderWay() { g_pressUnderWay = true; }
    ~PressUnderWay() { g_pressUnderWay = false; }
    PressUnderWay(const PressUnderWay&) = delete;
    PressUnderWay& operator=(const PressUnderWay&) = delete;
};

int CheckChosenExport(const char* path, char* message, int size, const void* kind) {
    return CheckExportFile(path, *static_cast<const ListKind*>(kind), message, size);
}

// Fits CheckOutputFile to the save dialog's callback. The untyped last argument is the export path
// that ChooseOutputFile gave the dialog, so it must point to a C string.
int CheckChosenOutput(const char* path, char* message, int size, const void* exportPath) {
    return CheckOutputFile(path, static_cast<const char*>(exportPath), message, size);
}

// The dialogs refuse a path whose parts do not join; told all the same.
bool JoinChosenPath(const char* directory, const char* name, char* out, int size) {
    if (JoinPath(directory, name, out, size)) return true;
    static_cast<void>(ScrMessageBoxId(MsgNote, PathTooLongText));
    return false;
}

}  // namespace

void NameListButtons(Screen* screen) {
    for (const ListButton& button : ListButtons)
        static_cast<void>(ScrSetObjectTooltip(screen, button.id, ListDisplayName(button.kind)));
}

namespace {

const ListButton* FindListButton(std::int16_t id) {
    for (const ListButton& button : ListButtons) {
        if (button.id == id) return &button;
    }
    return nullptr;
}

int ResultTextId(ConversionResult result) {
    switch (result) {
    case ConversionResult::Failed: return FailedResultText;
    case ConversionResult::Converted:
    // Both results read as success, but only EndOfInput leads the handler to offer the counts.
    case ConversionResult::EndOfInput: return ConvertedResultText;
    case ConversionResult::Canceled: return CanceledResultText;
    case ConversionResult::ListMissing: return ListMissingResultText;
    case ConversionResult::OpenFailed: return OpenFailedResultText;
    case ConversionResult::ListNotConverted: return ListNotConvertedResultText;
    case ConversionResult::NotExportFile: return NotExportFileResultText;
    default: return UnknownResultText;
    }
}

// The answers of one press, set afresh every time: the item defaults
// return whatever was typed before.
struct Press {
    char inputPath[RequestPathSize] = {};
    char outputPath[RequestPathSize] = {};
    std::int16_t jobCards = JobCardsSkip;
    char asset[AccountNumberSize] = {};
    char income[AccountNumberSize] = {};
    char cost[AccountNumberSize] = {};
    // Off at every press, as the fields start from the defaults.
    std::int16_t ownAccounts = 0;

    // The account defaults are set for every list, not just items, so the done hook sees them for
    // lists that never ask.
    Press() {
        CopyText(asset, sizeof asset, DefaultAssetAccount);
        CopyText(income, sizeof income, DefaultIncomeAccount);
        CopyText(cost, sizeof cost, DefaultCostAccount);
    }
};

// What the press hands to the engine.
ConversionRequest ChoicesOf(const Press& press) {
    ConversionRequest choices{};
    CopyText(choices.inputPath, sizeof choices.inputPath, press.inputPath);
    CopyText(choices.outputPath, sizeof choices.outputPath, press.outputPath);
    choices.jobCards = press.jobCards;
    CopyText(choices.assetAccount, sizeof choices.assetAccount, press.asset);
    CopyText(choices.incomeAccount, sizeof choices.incomeAccount, press.income);
    CopyText(choices.costAccount, sizeof choices.costAccount, press.cost);
    choices.ownItemAccounts = press.ownAccounts;
    return choices;
}

// Asks for both files and the list's options; false when the press ends
// (canceled, or told why it cannot go on).
bool AskForConversion(const ListButton& list, Press& press) {
    char directory[PathDirectorySize] = {};
    char name[PathNameSize] = {};
    if (!ChooseExportFile(list.kind, directory, name)) return false;
    if (!JoinChosenPath(directory, name, press.inputPath, sizeof press.inputPath)) return false;
    CopyText(directory, sizeof directory, nullptr);
    CopyText(name, sizeof name, nullptr);
    if (!ChooseOutputFile(FindListKind(list.kind)->defaultFile, directory, name, press.inputPath)) return false;
    if (!JoinChosenPath(directory, name, press.outputPath, sizeof press.outputPath)) return false;
    if (list.kind == ListKind::Customers) {
        press.jobCards = AskJobCards();
        if (press.jobCards == JobCardsCanceled) return false;
    }
    if (list.kind == ListKind::Items &&
        AskItemAccounts(press.asset, press.income, press.cost, AccountNumberSize, &press.ownAccounts) == 0) {
        return false;
    }
    return true;
}

// After a Stop once the output file was begun, the note says what is left.
void ShowCanceledKeepingLines(PressServices& services) {
    char text[ResultTextSize];
    static_cast<void>(ScrLoadText(CanceledKeptText, text, sizeof text));
    static_cast<void>(services.TellOutcome(MsgNote, text));
}

// The file and cause of a failure, for the line under its message.
std::string FailureCauseText(ConversionResult result, const ConversionProgress& progress, const Press& press) {
    if (result != ConversionResult::Failed && result != ConversionResult::OpenFailed) return {};
    struct stat info {};
    const bool exists = ::stat(press.outputPath, &info) == 0;
    return FailureText(progress.failure, press.inputPath, press.outputPath, exists);
}

// The "Note" message of the result; displayName fills the missing-list
// text. A failure's file and cause, when given, follow on a second line.
void ShowConversionResult(PressServices& services, ConversionResult result, const char* displayName,
                          const std::string& cause) {
    char first[ResultTextSize];
    static_cast<void>(ScrFormatStringId(first, sizeof first, ResultTextId(result), displayName));
    const std::string text = cause.empty() ? std::string(first) : std::string(first) + "\n" + cause;
    static_cast<void>(services.TellOutcome(MsgNote, text.c_str()));
}

// Whom the screen's presses reach, kept in its user data; null on a
// screen the shell did not set up.
PressServices* ServicesOf(Screen* screen) {
    const void* bytes = ScrGetUserData(screen);
    if (bytes == nullptr) return nullptr;
    MainScreenData data{};
    std::memcpy(&data, bytes, sizeof data);
    return data.services;
}

}  // namespace

void SetMainScreenServices(Screen* screen, PressServices& services) {
    void* bytes = ScrGetUserData(screen);
    if (bytes == nullptr) return;
    const MainScreenData data{&services};
    std::memcpy(bytes, &data, sizeof data);
}

std::int16_t MainScreenHandler(Screen* screen, std::int16_t id, ScrWord, ScrWord, ScrWord, ScrWord) {
    if (!ScrCommitFocus(screen)) return 0;
    if (id == QuitButtonId) {
        static_cast<void>(ScrCloseScreen(screen));
        return 1;
    }
    const ListButton* list = FindListButton(id);
    PressServices* services = ServicesOf(screen);
    if (list == nullptr || services == nullptr) return 0;
    // A press under way takes no second one, whatever input reaches the
    // main screen while its dialogs are up.
    if (g_pressUnderWay) return 0;
    const PressUnderWay underWay;
    Press press;
    if (!AskForConversion(*list, press)) return 0;
    // The program is ending: a dialog that ended on the way out is a cancel.
    if (ScrEnding()) return 0;
    ConversionRun run = services->Convert(list->kind, ChoicesOf(press));
    if (run.result == ConversionResult::Canceled && run.progress.outputOpened != 0) {
        ShowCanceledKeepingLines(*services);
        return 0;
    }
    // A converted run with records skipped or values cut gets one note
    // that counts them and offers their report.
    if (run.result == ConversionResult::EndOfInput &&
        ShowConvertedWithCounts(run.progress, std::move(run.report), *services)) {
        return 0;
    }
    ShowConversionResult(*services, run.result, ListDisplayName(list->kind),
                         FailureCauseText(run.result, run.progress, press));
    return 0;
}

bool ChooseExportFile(ListKind kind, char* directory, char* name) {
    FileTypeList types;
    char extension[FileTypeExtensionSize];
    SetFileTypeExtension(extension, "iif");
    if (AddFileType(types, -1, extension, "QuickBooks Export File") < 0) {
        static_cast<void>(ScrMessageBoxId(MsgNote, NoMemoryForDialogText));
        return false;
    }
    // The file the program was started with, or handed over, is offered once.
    static_cast<void>(TakeStartFile(directory, name));
    return ChooseOpenFile(ScrActiveScreen(), ExportTitle, types, ChooseAllFiles, directory, name, &CheckChosenExport,
                          &kind) == 1;
}

bool ChooseOutputFile(const char* defaultName, char* directory, char* name, const char* exportPath) {
    // exportPath is the context that the dialog hands back to CheckChosenOutput. Only a return of
    // 1 counts as a choice.
    return ChooseSaveFile(ScrActiveScreen(), OutputTitle, defaultName, directory, name, &CheckChosenOutput,
                          exportPath) == 1;
}
