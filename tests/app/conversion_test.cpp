// The program end to end, headless: a list button, the two file dialogs,
// the option screen, the wait window and the result message, with the
// output compared to what listxfr-convert writes for the same input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/conversion_report.h"
#include "app/options.h"
#include "app/shell.h"
#include "conversion_fixture.h"
#include "objects/ScreenObject.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/script.h"
#include "platform/window.h"
#include "resources/embedded.h"
#include "screen/button_api.h"
#include "screen/edit_api.h"
#include "screen/frame.h"
#include "screen/framework.h"
#include "screen/messagebox.h"
#include "screen/modal.h"
#include "screen/screens.h"
#include "support/memory.h"

// posix_spawn takes the environment as an argument, and POSIX leaves this declaration to the
// program. The second copy started below gets the variables set with setenv through it.
extern char** environ;

namespace {

// One run of the program per case, in one scratch folder that is kept for the whole test. The
// typed names differ from case to case for that reason: a name already written would bring up the
// save dialog's question about replacing, for which ScriptPress has no step.
TEST_F(ConversionTest, EveryListButtonConvertsAsTheCommandLineDoes) {
    struct Case {
        const char* name;
        std::int16_t button;
        const char* fixture;
        const char* list;
        const char* defaultName;
        const char* typedName;  // null: the proposal is accepted
        Press::Option option;
        const char* cliOptions;
    } const cases[] = {
        {"accounts", 2, "accounts.iif", "accounts", "accounts.txt", nullptr, Press::Option::None, ""},
        {"customers without jobs", 3, "customers.iif", "customers", "customer.txt", nullptr,
         Press::Option::JobCardsDefault, ""},
        {"issue 9: customers with jobs under a name of more than 33 characters", 3, "customers.iif", "customers",
         "customer.txt", "customers with cards for every job, June.txt", Press::Option::JobCardsCreate,
         "--job-cards"},
        {"vendors", 4, "vendors.iif", "vendors", "vendors.txt", "suppliers.txt", Press::Option::None, ""},
        {"employees", 5, "employees.iif", "employees", "employee.txt", nullptr, Press::Option::None, ""},
        {"other names", 6, "othernames.iif", "other-names", "othnames.txt", nullptr, Press::Option::None, ""},
        {"items with defaults", 7, "items.iif", "items", "items.txt", nullptr, Press::Option::ItemsDefault, ""},
        {"items with income 4-1200", 7, "items.iif", "items", "items.txt", "items2.txt",
         Press::Option::ItemsIncome1200, "--income-account 4-1200"},
        {"items on their own accounts, the box clicked", 7, "items_accounts.iif", "items", "items.txt", "own.txt",
         Press::Option::ItemsOwnByMouse, "--item-accounts own"},
        {"items on their own accounts, by Alt+U", 7, "items_accounts.iif", "items", "items.txt", "alt.txt",
         Press::Option::ItemsOwnByMnemonic, "--item-accounts own"},
        {"items on their own accounts, by Tab and Space", 7, "items_accounts.iif", "items", "items.txt", "tab.txt",
         Press::Option::ItemsOwnByTab, "--item-accounts own"},
        {"the box clicked on and off again", 7, "items_accounts.iif", "items", "items.txt", "twice.txt",
         Press::Option::ItemsOwnTwice, "--item-accounts fixed"},
    };
    // SetUp ran once, before the first case, so each round clears what was seen and ends by
    // setting up the context and the platform for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script calls add to these fields, so without the reset the second case would find
        // two results and two wait windows.
        g_seen = Seen{};
        const std::string input = CopyIn(c.fixture);
        const std::string output = m_folder + "/" + (c.typedName != nullptr ? c.typedName : c.defaultName);
        // An empty name makes ScriptPress type nothing, so that Enter accepts the proposal. The
        // null has to be turned into "" here, since a std::string cannot be made from a null
        // pointer.
        RunPresses({Press{c.button, input, c.typedName != nullptr ? c.typedName : "", c.option, true}});
        EXPECT_EQ(g_seen.openType, "QuickBooks Export File (*.iif)");
        EXPECT_EQ(g_seen.proposedName, c.defaultName);
        // Jobs skipped and item names cut are counted in the same one note.
        ASSERT_EQ(g_seen.results.size(), 1u);
        // The note's counts differ between fixtures, so beyond the plain text only the start is
        // compared: rfind with position 0 finds the prefix at the very beginning or not at all.
        // The blank line in it tells a note with counts from the plain one, which goes on with two
        // spaces.
        EXPECT_TRUE(g_seen.results[0] == Converted ||
                    g_seen.results[0].rfind("The export file has been converted.\n\n", 0) == 0)
            << g_seen.results[0];
        EXPECT_EQ(g_seen.waitWindows, 1);
        EXPECT_TRUE(g_seen.waitGoneAtResult);
        // The converter writes to cli-<list>.txt in the same folder, so the program's own output
        // stays as it is. Cases that share a list overwrite that file, which --force allows.
        const std::string expected = ConvertWithCli(c.list, input, m_folder, c.cliOptions);
        // ReadFile gives an empty string for a file it cannot open, so two missing outputs would
        // otherwise compare as equal.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ReadFile(output), expected);
        // The context goes first, while the platform still runs, as in TearDown. The resources
        // registered in SetUp are not registered again; they have to outlast the restart.
        m_context.Renew();
        StopPlatform();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 1024, 768));
    }
}

// Records skipped and values cut to the import file's columns are counted
// in the one note after the result, which offers their report: Yes saves
// it beside the output file, No (also Enter) writes nothing.
TEST_F(ConversionTest, CountsAndTheReportAreOfferedInTheResultNote) {
    const std::string input = m_folder + "/long.iif";
    std::ofstream(input) << "!HDR\tPROD\tVER\nHDR\tQuickBooks Pro\tVersion 4.0\n!ACCNT\tNAME\n"
                            "ACCNT\tChecking\t\t\tBANK\nACCNT\tAnderson Construction Company Northwest\t\t\tEXP\n"
                            "ACCNT\tMemo\t\t\tNONPOSTING\nACCNT\t\t\t\tBANK\n";
    // The first press answers Yes and the second No to the same question, on the same input; the
    // third has nothing to count and is asked nothing.
    RunPresses({
        Press{2, input, "saved.txt", Press::Option::None, false, Press::Stop::None, true},
        Press{2, input, "unsaved.txt", Press::Option::None, false},
        Press{4, CopyIn("vendors.iif"), "whole.txt", Press::Option::None, false},
    });
    // KeptTogether puts no-break spaces inside each entry, so the expected text has to be built
    // with it as well. The spaces between entries stay plain, and there the line may break.
    const std::string counts = "The export file has been converted.\n\nRecords not converted: 2 (" +
                               KeptTogether("with an empty name: 1") + ", " +
                               KeptTogether("accounts of type NONPOSTING: 1") +
                               ").\nValues cut to fit their columns: 1, the first on line 6 of the output file.\n\n"
                               "Save a report of them beside the output file?";
    // The press that saves its report shows two notes, the result and where the report went, and
    // the other two show one each: 2 + 1 + 1.
    ASSERT_EQ(g_seen.results.size(), 4u);
    EXPECT_EQ(g_seen.results[0], counts);
    EXPECT_EQ(g_seen.results[1], "The report was saved as " + m_folder + "/saved-report.txt.");
    EXPECT_EQ(g_seen.results[2], counts);
    EXPECT_EQ(g_seen.results[3], Converted);
    EXPECT_EQ(ReadFile(m_folder + "/saved-report.txt"),
              "LINE\tNAME\tWHAT\tVALUE\n"
              "5\tAnderson Construction Company Northwest\tcut: NAME\tAnderson Construction Company Northwest\n"
              "6\tMemo\tskipped: account type without a number\tNONPOSTING\n"
              "7\t\tskipped: empty name\t\n");
    EXPECT_FALSE(Exists(m_folder + "/unsaved-report.txt"));
    EXPECT_FALSE(Exists(m_folder + "/whole-report.txt"));
    EXPECT_EQ(ReadFile(m_folder + "/saved.txt"), ConvertWithCli("accounts", input, m_folder, ""));
}

// Lines that repeat a name of an earlier line are counted in the same
// note, and their report names the first line of each name; job cards of
// two customers that share the job's name are such lines.
TEST_F(ConversionTest, RepeatedNamesAreCountedInTheResultNote) {
    const std::string items = m_folder + "/doors.iif";
    std::ofstream(items) << "!HDR\tPROD\tVER\nHDR\tQuickBooks Pro\tVersion 4.0\n!INVITEM\tNAME\tINVITEMTYPE\n"
                            "INVITEM\tWood Door:Exterior\tPART\nINVITEM\tMetal Door:Exterior\tPART\n";
    const std::string cards = m_folder + "/jobs.iif";
    std::ofstream(cards) << "!HDR\tPROD\tVER\nHDR\tQuickBooks Pro\tVersion 4.0\n!CUST\tNAME\n"
                            "CUST\tBalak, Mike:Residential\nCUST\tPretell, Erika:Residential\nCUST\tresidential\n";
    RunPresses({
        Press{7, items, "items.txt", Press::Option::ItemsDefault, false, Press::Stop::None, true},
        Press{3, cards, "cards.txt", Press::Option::JobCardsCreate, false},
    });
    // Index 1 is the note on the saved report of the first press, so the second press's counts are
    // at index 2.
    ASSERT_EQ(g_seen.results.size(), 3u);
    EXPECT_EQ(g_seen.results[0],
              "The export file has been converted.\n\nLines that repeat the name of an earlier line: 1.\n\n"
              "Save a report of them beside the output file?");
    EXPECT_EQ(ReadFile(m_folder + "/items-report.txt"),
              "LINE\tNAME\tWHAT\tVALUE\n5\tMetal Door:Exterior\tduplicate: ITEMNO, as on line 4\tExterior\n");
    EXPECT_EQ(g_seen.results[2],
              "The export file has been converted.\n\nLines that repeat the name of an earlier line: 2.\n\n"
              "Save a report of them beside the output file?");
    EXPECT_EQ(ReadFile(m_folder + "/items.txt"), ConvertWithCli("items", items, m_folder, ""));
    EXPECT_EQ(ReadFile(m_folder + "/cards.txt"), ConvertWithCli("customers", cards, m_folder, "--job-cards"));

    // Past the names the check holds, the note says where it stopped.
    ConversionProgress progress;
    // The progress is filled in by hand and formatted directly, with no conversion run.
    // uncheckedFrom is a line of the export and held is a number of names, so the two differ.
    progress.keys.repeated = 3;
    progress.keys.uncheckedFrom = 131080;
    progress.keys.held = 131072;
    char counts[1024] = {};
    // This gives only the middle part of the result note: entries parted by a single line break,
    // without the opening sentence or the question about the report.
    FormatConversionCounts(progress, counts, sizeof counts);
    EXPECT_EQ(std::string(counts),
              "Lines that repeat the name of an earlier line: 3.\nNames were not checked for repeats from line 131080 "
              "of the export on: the check held 131072 names.");
}

// Resume and Cancel name what becomes of the conversion, not the button pressed: Resume answers
// the question with Escape, Cancel with Enter.
TEST_F(ConversionTest, StopAnsweredWithCancelGoesOnAndWithOkEndsWithAPartialFile) {
    const std::string input = CopyIn("customers_many.iif");
    const std::string expected = ConvertWithCli("customers", input, m_folder, "");
    RunPresses({
        Press{3, input, "resumed.txt", Press::Option::JobCardsDefault, true, Press::Stop::Resume},
        Press{3, input, "stopped.txt", Press::Option::JobCardsDefault, true, Press::Stop::Cancel},
    });
    // The counters run on over both presses, as g_seen is cleared only in SetUp. waitGoneAtResult
    // starts as true and can only be turned to false, so one check covers both results.
    EXPECT_EQ(g_seen.stopQuestions, 2);
    EXPECT_EQ(g_seen.waitWindows, 2);
    EXPECT_TRUE(g_seen.waitGoneAtResult);
    ASSERT_EQ(g_seen.results.size(), 2u);
    EXPECT_EQ(g_seen.results[0], Converted);
    // Its file was begun, so the note says what stays of it.
    EXPECT_EQ(g_seen.results[1], "Conversion has been canceled. The lines written so far stay in the output file.");
    EXPECT_EQ(ReadFile(m_folder + "/resumed.txt"), expected);
    // Stopped at the first report: the column header and the first record.
    const std::string partial = ReadFile(m_folder + "/stopped.txt");
    // This has to stop the test: for an empty string size() - 2 below would wrap round to a huge
    // position and substr would throw.
    ASSERT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), expected.size());
    // The stopped file must be an exact beginning of the full one and, by the next check, end with
    // a whole line.
    EXPECT_EQ(expected.compare(0, partial.size(), partial), 0);
    EXPECT_EQ(partial.substr(partial.size() - 2), "\r\n");
}

TEST_F(ConversionTest, EveryCancelConvertsNothingAndTheItemDefaultsReturn) {
    // Each press opens an export of its own list: the open dialog refuses others.
    static std::string accounts, customers, typedInput;
    // The strings are static so that the lambdas can use them without a capture. They are assigned
    // here rather than initialized, because a static keeps its old folder's path when the test is
    // repeated in one process.
    accounts = CopyIn("accounts.iif");
    customers = CopyIn("customers.iif");
    typedInput = CopyIn("items.iif");
    ScriptWaitVisible(MainTitle);
    // This call only appends steps, which play after it returns. It runs while the main screen is
    // up, so ScriptClickMainButton can look up each button's place now, also for presses that come
    // much later.
    ScriptCall([] {
        // Save dialog canceled.
        ScriptClickMainButton(2);
        ScriptType(accounts.c_str());
        ScriptKey(VK_RETURN);
        ScriptWaitVisible(SaveTitle);
        ScriptKey(VK_ESCAPE);
        // Job-card screen canceled.
        ScriptClickMainButton(3);
        ScriptType(customers.c_str());
        ScriptKey(VK_RETURN);
        ScriptWaitVisible(SaveTitle);
        ScriptType("jobs.txt");
        ScriptKey(VK_RETURN);
        ScriptWaitVisible("Conversion Utility");
        ScriptClickWindow("BUTTON", "&Cancel");
        // Item accounts: a number of three digits is refused, then Cancel,
        // with the check box ticked.
        ScriptClickMainButton(7);
        ScriptType(typedInput.c_str());
        ScriptKey(VK_RETURN);
        ScriptWaitVisible(SaveTitle);
        ScriptType("items.txt");
        ScriptKey(VK_RETURN);
        ScriptWaitVisible("Item Accounts");
        // Tab leads to the field with id 8, which is why the focus is expected there after the
        // refusal.
        ScriptKey(VK_TAB);
        ScriptType("999");
        // The click takes the focus away from the number field, so finding it on field 8 later
        // shows that the refusal put it there.
        ScriptClickWindow("BUTTON", OwnAccountsCaption);
        ScriptClickWindow("BUTTON", "&OK");
        ScriptWaitVisible("Stop");
        ScriptKey(VK_RETURN);
        // Nested, so that it looks at the screen after Enter has closed the message, not while the
        // steps are being appended.
        ScriptCall([] {
            Screen* accounts = FindScreen(ItemAccountsScreenId);
            ASSERT_NE(accounts, nullptr);
            EXPECT_EQ(GetFocus(), ScrFindObject(accounts, 8)->WindowHandle());
        });
        ScriptClickWindow("BUTTON", "&Cancel");
        // Items again: the defaults are proposed, whatever was typed.
        ScriptClickMainButton(7);
        ScriptType(typedInput.c_str());
        ScriptKey(VK_RETURN);
        ScriptWaitVisible(SaveTitle);
        ScriptType("items.txt");
        ScriptKey(VK_RETURN);
        ScriptWaitVisible("Item Accounts");
        ScriptCall([] {
            Screen* accounts = FindScreen(ItemAccountsScreenId);
            ASSERT_NE(accounts, nullptr);
            // The values are noted in the order 7, 8, 9 and then the check box, which gives 4100,
            // 1100, 5100, 0. If the canceled entries had stayed, the second would be 999 and the
            // last would not be 0.
            for (int id = 7; id <= 9; ++id) {
                std::int32_t value = 0;
                EXPECT_EQ(ScrGetObjectText(accounts, id, &value, sizeof value), 1);
                g_seen.proposedAccounts.push_back(value);
            }
            // Ticked before the cancel, off again.
            g_seen.proposedAccounts.push_back(ScrGetCheck(accounts, 15));
        });
        ScriptClickWindow("BUTTON", "&Cancel");
        ScriptAltKey('Q');
    });
    EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
    EXPECT_EQ(ScriptExhaustedCount(), 0);
    EXPECT_TRUE(g_seen.results.empty());
    EXPECT_EQ(g_seen.proposedAccounts, (std::vector<std::int32_t>{4100, 1100, 5100, 0}));
    // Two of the three runs were canceled after the save dialog had taken a name, so this also
    // holds that choosing a name does not yet create the file.
    for (const char* name : {"accounts.txt", "jobs.txt", "items.txt"}) {
        EXPECT_FALSE(Exists(m_folder + "/" + name)) << name;
    }
}

// The entry point is called directly, with no screen or script. The fault plan is global, so it is
// cleared before the result is checked and cannot reach a later test.
TEST(ConversionEntry, CustomersWithoutMemoryForTheRequestFail) {
    MemSetFaultPlan(MemFaultPlan{1, -1, 0});
    const ConversionResult result = ConvertCustomers("in.iif", "out.txt", 0).result;
    MemClearFaults();
    EXPECT_EQ(result, ConversionResult::Failed);
}

TEST(ConversionEntry, PathsTooLongForTheRequestAreRefused) {
    // A path of RequestPathSize characters needs one more byte for its closing zero, so it is the
    // shortest that no longer fits in a buffer of that size.
    const std::string longPath(RequestPathSize, 'p');
    EXPECT_EQ(ConvertVendors(longPath.c_str(), "out.txt").result, ConversionResult::OpenFailed);
}

// A second copy started while a conversion runs is answered by the
// conversion's own pumping: it raises this copy and ends.
TEST_F(ConversionTest, SecondCopyDuringAConversionRaisesTheFirst) {
    // The folder serves as the runtime directory below, which by convention only its owner may
    // enter.
    ASSERT_EQ(chmod(m_folder.c_str(), 0700), 0);
    // The second copy inherits this variable and so looks in the same place as the first. The old
    // value comes back when the test is left, also through a failed assertion.
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", m_folder);
    HINSTANCE previous = nullptr;
    // This copy has to be entered as the first before the other starts; a null previous shows that
    // none was there. RunPresses is not used here because it runs the shell without this instance.
    const HINSTANCE instance = InitInstance("LISTXFR", &previous);
    ASSERT_EQ(previous, nullptr);
    const std::string input = CopyIn("customers_many.iif");
    static std::vector<Press> planned;
    planned = {Press{3, input, "out.txt", Press::Option::JobCardsDefault, true}};
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        ScriptPress(planned[0]);
        ScriptAltKey('Q');
    });
    // Runs inside the wait window's first pump, while the conversion waits.
    static std::function<void()> startSecond;
    // NoteWaitWindow calls this through g_afterWaitWindow. The frame is minimized first, so that a
    // window no longer iconic at the end must have been raised by the second copy's start.
    startSecond = [] {
        ShowWindow(ScrFrameWindow(), SW_SHOWMINIMIZED);
        char program[] = LISTXFR_PROGRAM;
        char* arguments[] = {program, nullptr};
        setenv("LISTXFR_BACKEND", "headless", 1);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, program, nullptr, nullptr, arguments, environ), 0);
        int status = -1;
        // The loop polls with WNOHANG and pumps in between, since the first copy can answer only
        // from its message pump. A blocking waitpid would wait for a child that is itself waiting
        // for that answer. After ten seconds the loop gives up.
        const DWORD deadline = GetTickCount() + 10000;
        while (waitpid(child, &status, WNOHANG) == 0 && GetTickCount() < deadline) static_cast<void>(ScrPumpMessages());
        // A copy still running at the deadline leaves status at -1, which WIFEXITED does not take
        // for a normal exit, so -1 is noted, as for one ended by a signal.
        g_seen.secondCopyStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        g_seen.firstRaised = !IsIconic(ScrFrameWindow());
    };
    g_afterWaitWindow = [] { startSecond(); };
    EXPECT_EQ(RunRecordedShell(instance), ShellOutcome::Finished);
    // The hook is global and would otherwise start another copy in the wait window of a later
    // test.
    g_afterWaitWindow = nullptr;
    ReleaseInstance();
    EXPECT_EQ(g_seen.waitWindows, 1);
    EXPECT_EQ(g_seen.secondCopyStatus, 0);
    EXPECT_TRUE(g_seen.firstRaised);
    ASSERT_EQ(g_seen.results.size(), 1u);
    EXPECT_EQ(g_seen.results[0], Converted);
}

// Writes the steps of one customers conversion as the program shows them,
// for the documentation.
TEST_F(ConversionTest, ScreenshotsOfOneConversion) {
    static std::string input;
    static_cast<void>(CopyIn("customers_many.iif"));
    static_cast<void>(CopyIn("customers.iif"));
    // The dialogs open in the exports' folder, where the name alone will do.
    ASSERT_EQ(chdir(m_folder.c_str()), 0);
    // A bare name works only because of the chdir above; TearDown returns to the directory noted
    // in SetUp before it removes the folder.
    input = "customers_many.iif";
    static int saved = 0;
    saved = 0;
    // Static, so that the nested lambdas can call it without a capture. Each picture is a script
    // step of its own, placed after the typing or click it shows and before the key that closes
    // that window.
    static const auto shot = [](const char* name) {
        // Steps play only once the queue has run dry, so everything is drawn.
        const std::string path = std::string(LISTXFR_SCREENSHOT_DIR) + "/" + name;
        saved += SaveDesktopPng(path.c_str());
    };
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        ScriptClickMainButton(3);
        ScriptType(input.c_str());
        ScriptCall([] { shot("open-dialog.png"); });
        ScriptKey(VK_RETURN);
        ScriptWaitVisible(SaveTitle);
        ScriptType("customer.txt");
        ScriptCall([] { shot("save-dialog.png"); });
        ScriptKey(VK_RETURN);
        ScriptWaitVisible("Conversion Utility");
        ScriptClickWindow("BUTTON", "Create Cards for Jobs.");
        ScriptCall([] { shot("job-cards.png"); });
        ScriptClickWindow("BUTTON", "&OK");
        ScriptWaitVisible(WaitTitle);
        ScriptCall([] { shot("wait-window.png"); });
        ScriptWaitVisible("Note");
        ScriptCall([] { shot("result.png"); });
        ScriptKey(VK_RETURN);
        ScriptAltKey('Q');
    });
    EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
    EXPECT_EQ(saved, 5);
}

// Each invalid number is refused with the Stop message and the focus on
// the first invalid field in the order 7, 8, 9.
TEST_F(ConversionTest, ItemAccountsRefuseNumbersThatAreNotFourDigits) {
    struct Case {
        const char* name;
        std::int32_t values[3];
        int focus;
    };
    // The inner step below keeps a reference to its case and plays after the loop has ended, so
    // the array must outlive the outer call. The values belong to fields 7, 8 and 9. In the
    // negative case, -100 is four characters long but has three digits, so counting characters
    // would let it pass.
    static const Case cases[] = {
        {"three digits", {999, 1100, 5100}, 7},
        {"five digits", {4100, 10000, 5100}, 8},
        {"empty is zero", {4100, 1100, 0}, 9},
        {"leading zero is dropped", {4100, 412, 5100}, 8},
        {"issue 9: a negative value prints in four characters", {4100, 1100, -100}, 9},
        {"first of two", {4100, 99, 5}, 8},
    };
    static std::string input;
    input = CopyIn("items.iif");
    static std::vector<int> focused;
    static int refusals = 0;
    focused.clear();
    refusals = 0;
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        for (const Case& c : cases) {
            ScriptClickMainButton(7);
            ScriptType(input.c_str());
            ScriptKey(VK_RETURN);
            ScriptWaitVisible(SaveTitle);
            ScriptType("items.txt");
            ScriptKey(VK_RETURN);
            ScriptWaitVisible("Item Accounts");
            // The numbers are set in the fields directly instead of being typed, once the screen
            // is up and has its own defaults in place.
            ScriptCall([&c] {
                Screen* accounts = FindScreen(ItemAccountsScreenId);
                ASSERT_NE(accounts, nullptr);
                for (int i = 0; i < 3; ++i) ScrSetObjectText(accounts, 7 + i, &c.values[i], sizeof c.values[i]);
            });
            ScriptClickWindow("BUTTON", "&OK");
            ScriptCall([] {
                const HWND box = FindWindow(MessageBoxClassName, "Stop");
                refusals += box != nullptr && IsWindowVisible(box) ? 1 : 0;
            });
            ScriptKey(VK_RETURN);
            ScriptCall([] {
                Screen* accounts = FindScreen(ItemAccountsScreenId);
                ASSERT_NE(accounts, nullptr);
                // Stays 0 when none of the three fields has the focus, which matches no expected
                // value.
                int id = 0;
                for (int i = 7; i <= 9; ++i) {
                    if (GetFocus() == ScrFindObject(accounts, i)->WindowHandle()) id = i;
                }
                focused.push_back(id);
            });
            // Leaves the option screen without converting, so that the next case finds the main
            // screen again.
            ScriptClickWindow("BUTTON", "&Cancel");
        }
        ScriptAltKey('Q');
    });
    EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
    EXPECT_EQ(ScriptExhaustedCount(), 0);
    EXPECT_EQ(refusals, 6);
    // Checked before the loop, which reads one entry of focused for each case.
    ASSERT_EQ(focused.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(focused[i], cases[i].focus) << cases[i].name;
    EXPECT_TRUE(g_seen.results.empty());
    EXPECT_FALSE(Exists(m_folder + "/items.txt"));
}

// The open dialog takes only an existing file; the save dialog asks before
// it replaces one, and No leaves the file alone.
TEST_F(ConversionTest, OpenNeedsAnExistingFileAndSaveAsksBeforeReplacing) {
    static std::string input;
    static std::string missing;
    input = CopyIn("vendors.iif");
    missing = m_folder + "/missing.iif";
    std::ofstream(m_folder + "/kept.txt", std::ios::binary) << "keep me";
    static int complaints = 0;
    static int questions = 0;
    complaints = 0;
    questions = 0;
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        ScriptClickMainButton(4);
        ScriptType(missing.c_str());
        ScriptKey(VK_RETURN);
        // The complaint is told from other boxes by its caption, which is the dialog's own title.
        // The Enter that follows closes the box and the Escape closes the dialog, which is still
        // open behind it.
        ScriptCall([] { complaints += FindWindow(MessageBoxClassName, OpenTitle) != nullptr ? 1 : 0; });
        ScriptKey(VK_RETURN);
        ScriptKey(VK_ESCAPE);
        ScriptClickMainButton(4);
        ScriptType(input.c_str());
        ScriptKey(VK_RETURN);
        ScriptWaitVisible(SaveTitle);
        ScriptType("kept.txt");
        ScriptKey(VK_RETURN);
        ScriptCall([] { questions += FindWindow(MessageBoxClassName, SaveTitle) != nullptr ? 1 : 0; });
        // No leads back to the save dialog rather than to the main screen, so one more Escape is
        // needed before Quit.
        ScriptClickWindow("BUTTON", "&No");
        ScriptKey(VK_ESCAPE);
        ScriptAltKey('Q');
    });
    EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
    EXPECT_EQ(ScriptExhaustedCount(), 0);
    EXPECT_EQ(complaints, 1);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(g_seen.results.empty());
    EXPECT_EQ(ReadFile(m_folder + "/kept.txt"), "keep me");
}

TEST_F(ConversionTest, NoMemoryForTheFileTypeShowsNoOpenDialogButSaysSo) {
    char directory[1024] = "untouched";
    char name[256] = "untouched";
    static std::vector<std::string> boxes;
    boxes.clear();
    // The listener notes each box's text, or a marker if a file dialog is up at that moment. One
    // comparison of boxes thus checks the text, the number of boxes and that no dialog was open.
    m_context.Listen([](std::uint16_t, const char* text) {
        boxes.emplace_back(FindWindow(FileDialogClassName, nullptr) != nullptr ? "(with a dialog)" : text);
    });
    // The steps are queued before the call, because ChooseExportFile is called directly here and
    // the note has to be answered while it runs.
    ScriptWaitVisible("Note");
    ScriptKey(VK_RETURN);
    MemSetFaultPlan(MemFaultPlan{-1, 1, 0});
    const bool chosen = ChooseExportFile(ListKind::Accounts, directory, name);
    MemClearFaults();
    m_context.Listen(nullptr);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(ScriptExhaustedCount(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"There is not enough memory to show the file dialog."});
    // Both buffers must keep their contents when nothing was chosen.
    EXPECT_STREQ(directory, "untouched");
    EXPECT_STREQ(name, "untouched");
}

}  // namespace
