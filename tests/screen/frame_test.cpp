/*
 * Drives the frame window from start-up to shut-down and checks how it routes commands and greys
 * menu items. Most tests call Start, act on the frame through platform messages, and read the
 * outcome back from the platform, the registries and the font, picture, brush and pen lookups.
 * Handlers are plain functions, so they report through g_calls and g_shutdown, which SetUp clears
 * before each test. A test that starts the framework several times must shut it down, then stop
 * and restart the platform, before the next round.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_fixture.h"
#include "platform/gdi.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "screen/screenproc.h"

namespace {

// What the handlers of one test saw, in order.
struct CallLog {
    // Entries read "screen 1040", "application 1040" or just "table", so comparing one vector
    // checks both who was called and in what order.
    std::vector<std::string> calls;
    // What ScreenCommandHandler returns: 0 passes the command on to the next step, 1 ends the
    // routing. applicationAnswer works the same way.
    int screenAnswer = 0;
    int applicationAnswer = 0;
    // Last screen handed to the table routine.
    Screen* routineScreen = nullptr;
};
CallLog g_calls;

// The command id arrives in the first word, a, and becomes part of the log entry. The answer is
// set by the test beforehand.
std::int16_t ScreenCommandHandler(Screen*, std::int16_t, ScrWord a, ScrWord, ScrWord, ScrWord) {
    g_calls.calls.push_back("screen " + std::to_string(a));
    return static_cast<std::int16_t>(g_calls.screenAnswer);
}

// The application's handler is given a null screen even while a screen is active, and the check
// inside runs on every call.
int ApplicationCommandHandler(Screen* screen, std::uint16_t commandId) {
    EXPECT_EQ(screen, nullptr);
    g_calls.calls.push_back("application " + std::to_string(commandId));
    return g_calls.applicationAnswer;
}

// Logs no command id, so the entry is the same whichever table row led here. The screen is kept so
// that a test can see which one the routing passed on.
std::int16_t TableRoutine(Screen* screen, std::int16_t, ScrWord, ScrWord, ScrWord, ScrWord) {
    g_calls.calls.push_back("table");
    g_calls.routineScreen = screen;
    return 1;
}

// The close handler of the shut-down test checks what still exists.
struct ShutdownView {
    int closeCalls = 0;
    // Starts at 99 so that a handler that never ran cannot be mistaken for one that was told 0.
    ScrWord mayRefuse = 99;
    int fontsAtClose = 0;
    bool atomsAtClose = false;
};
ShutdownView g_shutdown;

// Takes its readings during the close call, because the tables are empty by the time ScrShutdown
// returns. The 0 it returns is a refusal.
std::int16_t ShutdownCloseHandler(Screen*, std::int16_t, ScrWord a, ScrWord, ScrWord, ScrWord) {
    ++g_shutdown.closeCalls;
    g_shutdown.mayRefuse = a;
    g_shutdown.fontsAtClose = FontTable().Count();
    g_shutdown.atomsAtClose = AtomExists("TrellisBaseObjAtomLow");
    return 0;
}

// A 0 keeps the screen open when the exit command asks it to close.
std::int16_t RefusingCloseHandler(Screen*, std::int16_t, ScrWord, ScrWord, ScrWord, ScrWord) { return 0; }

// The filter looks at WM_QUIT alone, so other waiting messages stay queued. PM_REMOVE takes the
// quit out, so asking twice gives true only once for a single quit.
bool QuitIsPosted() {
    MSG message{};
    return PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

// In the Windows API GetMenuState answers -1 for an id the menu lacks; that value has the
// MF_GRAYED bit set, so a missing item would also read as greyed.
bool IsGreyed(HMENU menu, UINT commandId) {
    return (GetMenuState(menu, commandId, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// Prepares resources and clears the logs but leaves the framework unstarted, so a test can still
// change the resources or the reported version before it calls Start. Screen 200 is a popup and
// screen 300 an MDI child.
class FrameTest : public StartedFrameTest {
protected:
    void SetUp() override {
        StartedFrameTest::SetUp();
        // Classes outlive a platform restart; start each test without ours.
        for (const char* name : {"LISTXFR", "LISTXFRSCREEN", "LISTXFRMDISCREEN", "LISTXFRGENOBJ"}) {
            // The result is ignored, since a class that is not registered at this point is no
            // problem.
            UnregisterClass(name, nullptr);
        }
        g_calls = CallLog{};
        g_shutdown = ShutdownView{};
        m_resources.AddProgramTexts();
        m_resources.AddScreen(200, PopupWithButtons("Popup"));
        m_resources.AddScreen(300, PopupWithButtons("Child", KindMdiFixed));
    }

    // Null until ScrSetMainMenu has succeeded.
    HMENU FrameMenu() const { return GetMenu(ScrFrameWindow()); }
    // Sends what the platform sends before a menu opens, with the menu handle in wParam, so the
    // greying runs without a click.
    void OpenFrameMenu() const {
        SendMessage(ScrFrameWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(FrameMenu()), 0);
    }
    // SendMessage returns only after the frame has dealt with the command, so a test can read the
    // log on its next line. The zero high word is what a menu choice carries.
    void SendCommand(std::uint16_t commandId) const {
        SendMessage(ScrFrameWindow(), WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
    }
};

TEST_F(FrameTest, StartupMakesTheMaximizedFrameWithItsClassesAtomsAndTables) {
    Start();
    ASSERT_EQ(m_started, 1);
    const HWND frame = ScrFrameWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_TRUE(IsZoomed(frame));
    char title[128] = {};
    GetWindowText(frame, title, sizeof title);
    EXPECT_STREQ(title, TestFrameTitle);
    char className[64] = {};
    GetClassName(frame, className, sizeof className);
    EXPECT_STREQ(className, TestClassName);
    ASSERT_NE(ScrMdiClient(), nullptr);
    EXPECT_EQ(GetParent(ScrMdiClient()), frame);
    EXPECT_EQ(GetDlgCtrlID(ScrMdiClient()), 1);

    struct Expected {
        const char* name;
        WNDPROC procedure;
        UINT style;
    };
    // Three of the classes have CS_DBLCLKS and so receive double-click messages; the frame's class
    // does without.
    const Expected classes[] = {
        {"LISTXFR", &SCRMAINPROC, CS_HREDRAW | CS_VREDRAW},
        {"LISTXFRSCREEN", &SCRSCREENPROC, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS},
        {"LISTXFRMDISCREEN", &SCRMDISCREENPROC, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS},
        {"LISTXFRGENOBJ", &SCRGENOBJPROC, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS},
    };
    for (const Expected& c : classes) {
        SCOPED_TRACE(c.name);
        WNDCLASS info{};
        ASSERT_TRUE(GetClassInfo(ScrInstance(), c.name, &info));
        EXPECT_EQ(info.lpfnWndProc, c.procedure);
        EXPECT_EQ(info.style, c.style);
    }
    for (const char* atom : PropertyAtomNames) EXPECT_TRUE(AtomExists(atom)) << atom;
    EXPECT_TRUE(HasFrameworkFlag(FlagPlatform3D));
    // Font 0 is always there; the test table has no SCRF or SCRB records.
    EXPECT_EQ(FontTable().Count(), 1);
    EXPECT_EQ(PictureTable().Count(), 0);
    for (int index : {COLOR_WINDOWFRAME, COLOR_BTNFACE}) EXPECT_NE(FrameworkBrush(index), nullptr) << index;
    for (int index : {COLOR_WINDOWFRAME, COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}) {
        EXPECT_NE(FrameworkPen(index), nullptr) << index;
    }
    // A colour without an object gives null, and the two lookups cover different colours:
    // COLOR_BTNSHADOW has a pen but no brush, and COLOR_WINDOW has no pen.
    EXPECT_EQ(FrameworkBrush(COLOR_BTNSHADOW), nullptr);
    EXPECT_EQ(FrameworkPen(COLOR_WINDOW), nullptr);
}

TEST_F(FrameTest, ShutdownClosesScreensFirstThenFreesTablesAtomsAndFrame) {
    Start();
    ASSERT_EQ(m_started, 1);
    Screen* screen = LoadScreen(200);
    ASSERT_NE(screen, nullptr);
    ScrSetScreenHandler(screen, HandlerClose, &ShutdownCloseHandler);
    // Kept from before the shut-down, so that IsWindow can be asked about the very same window
    // afterwards.
    const HWND frame = ScrFrameWindow();

    EXPECT_NE(ScrShutdown(), 0);
    // The close handler ran first, told it may not refuse, with everything
    // still in place; its refusal was ignored.
    EXPECT_EQ(g_shutdown.closeCalls, 1);
    EXPECT_EQ(g_shutdown.mayRefuse, 0u);
    EXPECT_EQ(g_shutdown.fontsAtClose, 1);
    EXPECT_TRUE(g_shutdown.atomsAtClose);
    EXPECT_EQ(ScreenRegistry().Count(), 0);
    EXPECT_EQ(FontTable().Count(), 0);
    EXPECT_EQ(PictureTable().Count(), 0);
    for (const char* atom : PropertyAtomNames) EXPECT_FALSE(AtomExists(atom)) << atom;
    EXPECT_EQ(FrameworkBrush(COLOR_BTNFACE), nullptr);
    EXPECT_EQ(FrameworkPen(COLOR_BTNSHADOW), nullptr);
    EXPECT_FALSE(IsWindow(frame));
    // A second shut-down finds no frame.
    EXPECT_EQ(ScrShutdown(), 0);
}

// The flag is set from version 3.90 up, with the major number deciding first: 4.0 has it although
// its minor number 0 is below 90, and 2.99 lacks it although 99 is above.
TEST_F(FrameTest, PlatformVersionDecidesTheThreeDimensionalFlag) {
    struct Case {
        const char* name;
        int major;
        int minor;
        bool platform3D;
    };
    const Case cases[] = {
        {"3.89", 3, 89, false}, {"3.90", 3, 90, true}, {"3.95", 3, 95, true},
        {"4.0", 4, 0, true},    {"2.99", 2, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before Start, because the flag is decided during start-up.
        SetReportedVersion(c.major, c.minor);
        Start();
        ASSERT_EQ(m_started, 1);
        EXPECT_EQ(HasFrameworkFlag(FlagPlatform3D) != 0, c.platform3D);
        // The framework goes down while the platform still runs; only then is the platform
        // restarted for the next version.
        static_cast<void>(ScrShutdown());
        StopPlatform();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, DesktopWidth, DesktopHeight));
    }
}

// A refusal leaves only FlagCtl3d clear and start-up still answers 1. The second half allows the
// registration and expects the flag, which shows that the first check does not hold merely because
// nothing ever sets it.
TEST_F(FrameTest, RefusedThreeDimensionalLibraryIsNoError) {
    Ctl3dRefuseRegistration(TRUE);
    Start();
    ASSERT_EQ(m_started, 1);
    EXPECT_FALSE(HasFrameworkFlag(FlagCtl3d));
    static_cast<void>(ScrShutdown());
    StopPlatform();
    ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, DesktopWidth, DesktopHeight));
    Ctl3dRefuseRegistration(FALSE);
    Start();
    ASSERT_EQ(m_started, 1);
    EXPECT_TRUE(HasFrameworkFlag(FlagCtl3d));
}

// The test sends no message itself: the SetSysColors call alone must lead to new objects. Brush
// and pen are therefore fetched after the call, since handles from before it could be stale.
TEST_F(FrameTest, SystemColourChangeRemakesTheDrawingObjects) {
    Start();
    ASSERT_EQ(m_started, 1);
    const COLORREF red = RGB(200, 0, 0);
    const int index = COLOR_BTNFACE;
    ASSERT_TRUE(SetSysColors(1, &index, &red));
    EXPECT_EQ(FrameworkFaceColor(), red);
    LOGBRUSH brush{};
    // GetObject reads the colour out of the brush itself, which a check of FrameworkFaceColor
    // alone would not cover.
    ASSERT_NE(GetObject(FrameworkBrush(COLOR_BTNFACE), sizeof brush, &brush), 0);
    EXPECT_EQ(brush.lbColor, red);
    LOGPEN pen{};
    ASSERT_NE(GetObject(FrameworkPen(COLOR_BTNFACE), sizeof pen, &pen), 0);
    EXPECT_EQ(pen.lopnColor, red);
}

TEST_F(FrameTest, MissingClassNameStopsBeforeAnyClassIsRegistered) {
    ResourceTable withoutName;
    // SetUp has already added the full texts, so the whole table is replaced instead of changed.
    // The false argument leaves out the class name; screens 200 and 300 are gone as well, but
    // start-up never gets that far.
    withoutName.AddProgramTexts(false);
    m_resources = std::move(withoutName);
    Start();
    EXPECT_EQ(m_started, 0);
    WNDCLASS info{};
    // Both prefixed and bare names are tried, so a class registered with nothing in front of
    // "SCREEN" or "GENOBJ" would be noticed too.
    for (const char* name : {"LISTXFR", "SCREEN", "LISTXFRSCREEN", "MDISCREEN", "GENOBJ"}) {
        EXPECT_FALSE(GetClassInfo(ScrInstance(), name, &info)) << name;
    }
    for (const char* atom : PropertyAtomNames) EXPECT_FALSE(AtomExists(atom)) << atom;
    EXPECT_EQ(ScrFrameWindow(), nullptr);
    // Shutting down after a failed start is allowed and answers 0, as it does whenever there is no
    // frame.
    EXPECT_EQ(ScrShutdown(), 0);
}

// Adds no behaviour of its own, so a change in the first copy's window comes from the second
// start-up and the default handling.
LRESULT FirstCopyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// Builds by hand what a running first copy shows to others: a visible window of class
// TestClassName, next to an unrelated window. Start-up must find the first one, bring it up and
// answer 0, without making a frame, classes or atoms.
TEST_F(FrameTest, SecondInstanceRaisesTheFirstAndCreatesNothing) {
    struct Case {
        const char* name;
        bool minimized;
    };
    for (const Case c : {Case{"minimized first copy is restored", true}, Case{"first copy is activated", false}}) {
        SCOPED_TRACE(c.name);
        // The first copy's frame, as the platform shows it to a second copy.
        WNDCLASS firstClass{};
        firstClass.lpfnWndProc = &FirstCopyProc;
        firstClass.lpszClassName = TestClassName;
        ASSERT_NE(RegisterClass(&firstClass), 0);
        const HWND first = CreateWindowEx(0, TestClassName, "First", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                          200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(first, nullptr);
        WNDCLASS otherClass{};
        otherClass.lpfnWndProc = &FirstCopyProc;
        otherClass.lpszClassName = "OTHERPROGRAM";
        ASSERT_NE(RegisterClass(&otherClass), 0);
        const HWND other = CreateWindowEx(0, "OTHERPROGRAM", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                          200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(other, nullptr);
        // Activating the unrelated window matters for the second case, where the check for the
        // first window being active could otherwise pass without start-up doing anything.
        SetActiveWindow(other);
        if (c.minimized) ShowWindow(first, SW_SHOWMINIMIZED);
        // An atom the first copy holds must survive the second copy's end.
        const ATOM held = GlobalAddAtom(PropertyAtomNames[0]);

        m_resources.Install();
        ScrSetInstance(GetModuleInstance(), GetModuleInstance(), "", SW_SHOWDEFAULT);
        EXPECT_EQ(ScrStartup(), 0);
        // Start-up also answers 0 when the class name is missing, so this call is what tells the
        // two outcomes apart.
        EXPECT_EQ(ScrIsSecondInstance(), 1);
        if (c.minimized) {
            EXPECT_FALSE(IsIconic(first));
        } else {
            EXPECT_EQ(GetActiveWindow(), first);
        }
        EXPECT_EQ(ScrFrameWindow(), nullptr);
        WNDCLASS info{};
        EXPECT_FALSE(GetClassInfo(ScrInstance(), "LISTXFRSCREEN", &info));
        // The test itself holds the atom at index 0, so a different one is needed to show that the
        // second copy added none.
        EXPECT_EQ(GlobalFindAtom(PropertyAtomNames[1]), 0);

        EXPECT_EQ(ScrShutdown(), 0);
        // Global atoms are counted. This one was added once, so a single stray delete during the
        // shut-down would bring its count to 0 and the lookup would no longer return the held
        // value.
        EXPECT_EQ(GlobalFindAtom(PropertyAtomNames[0]), held);
        EXPECT_TRUE(IsWindow(first));
        GlobalDeleteAtom(held);
        StopPlatform();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, DesktopWidth, DesktopHeight));
    }
}

// Menu 99 is not in the resources, so the call answers 0 and must leave everything as it was; menu
// 1 then succeeds with the same arguments.
TEST_F(FrameTest, MainMenuNeedsTheMenuResourceAndTheFrame) {
    Start();
    ASSERT_EQ(m_started, 1);
    EXPECT_EQ(ScrSetMainMenu(99, &ApplicationCommandHandler, nullptr), 0);
    EXPECT_EQ(FrameMenu(), nullptr);
    // The handler was not stored: the command goes on to the table.
    const CommandEntry table[] = {{1040, &TableRoutine}};
    ScrSetCommandTable(table, 1);
    // Had the failed call kept its handler, the log would start with "application 1040" before
    // "table".
    SendCommand(1040);
    EXPECT_EQ(g_calls.calls, std::vector<std::string>({"table"}));

    ASSERT_EQ(ScrSetMainMenu(1, &ApplicationCommandHandler, nullptr), 1);
    ASSERT_NE(FrameMenu(), nullptr);
    EXPECT_EQ(GetMenuItemCount(FrameMenu()), 2);
}

// Each row lets the command get one step further. An answer of 0 passes it on and 1 stops it; for
// 1041 the table has a row, but its null routine counts as no match, so "table" is not logged.
TEST_F(FrameTest, CommandRoutingTriesScreenApplicationExitTableInOrder) {
    struct Case {
        const char* name;
        int screenAnswer;
        int applicationAnswer;
        std::uint16_t command;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"active screen handles", 1, 1, 1040, {"screen 1040"}},
        {"application handles", 0, 1, 1040, {"screen 1040", "application 1040"}},
        {"table handles", 0, 0, 1040, {"screen 1040", "application 1040", "table"}},
        {"entry without routine falls through", 0, 0, 1041, {"screen 1041", "application 1041"}},
    };
    Start();
    ASSERT_EQ(m_started, 1);
    ASSERT_EQ(ScrSetMainMenu(1, &ApplicationCommandHandler, nullptr), 1);
    const CommandEntry table[] = {{1041, nullptr}, {1040, &TableRoutine}, {1032, &TableRoutine}};
    ScrSetCommandTable(table, 3);
    Screen* active = LoadScreen(200);
    ASSERT_NE(active, nullptr);
    ScrSetScreenHandler(active, HandlerCommand, &ScreenCommandHandler);
    // Makes the screen active and returns at once, which leaves the test free to send commands.
    ScrShowModeless(active);
    ASSERT_EQ(ScrActiveScreen(), active);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties only the list. Resetting all of g_calls would also wipe routineScreen, which is
        // checked after the loop.
        g_calls.calls.clear();
        g_calls.screenAnswer = c.screenAnswer;
        g_calls.applicationAnswer = c.applicationAnswer;
        SendCommand(c.command);
        EXPECT_EQ(g_calls.calls, c.expected);
    }
    // Set by the "table handles" row: the routine receives the active screen, where the
    // application's handler received null.
    EXPECT_EQ(g_calls.routineScreen, active);
    // Nothing took 1041, and no screen 1041 exists to be loaded.
    EXPECT_EQ(ScreenRegistry().Count(), 1);
    // Undoes the modeless show, which had disabled the frame and raised the modal depth.
    ScrHideModeless(active);
}

// The exit command and the close box take the same course. At first two screens are loaded, 300
// closes and 200 refuses, so the count drops from 2 to 1 and no quit is posted. With the handler
// cleared, the close box takes the count to 0 and the quit follows.
TEST_F(FrameTest, ExitClosesEveryScreenAndQuitsUnlessOneRefuses) {
    Start();
    ASSERT_EQ(m_started, 1);
    ASSERT_EQ(ScrSetMainMenu(1, &ApplicationCommandHandler, nullptr), 1);
    const CommandEntry table[] = {{CommandExit, &TableRoutine}};
    ScrSetCommandTable(table, 1);
    Screen* keeper = LoadScreen(200);
    ASSERT_NE(keeper, nullptr);
    ScrSetScreenHandler(keeper, HandlerClose, &RefusingCloseHandler);
    ASSERT_NE(LoadScreen(300), nullptr);

    // The application's answer is still 0 from SetUp, so it is asked, declines, and the
    // framework's own exit handling takes over.
    SendCommand(CommandExit);
    // The later screen went; the refusing one stays, and nothing quits.
    EXPECT_EQ(ScreenRegistry().Count(), 1);
    EXPECT_TRUE(ScrIsScreen(keeper));
    EXPECT_FALSE(QuitIsPosted());
    // Exit counts as handled even when refused: the table never sees it.
    EXPECT_EQ(g_calls.calls, std::vector<std::string>({"application 1032"}));

    ScrSetScreenHandler(keeper, HandlerClose, nullptr);
    SendMessage(ScrFrameWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(ScreenRegistry().Count(), 0);
    EXPECT_TRUE(QuitIsPosted());
    // The close box does not destroy the frame itself.
    EXPECT_TRUE(IsWindow(ScrFrameWindow()));
}

// With no menu, handler or table set, the command falls through to the last step, which looks for
// a screen with that number. The first 300 loads it; the second finds it loaded and only shows and
// focuses it.
TEST_F(FrameTest, CommandEqualToAScreenIdLoadsItThenOnlyActivatesIt) {
    Start();
    ASSERT_EQ(m_started, 1);
    SendCommand(300);
    ASSERT_EQ(ScreenRegistry().Count(), 1);
    Screen* child = ScreenRegistry().At(0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->ResourceId(), 300);
    EXPECT_TRUE(IsWindowVisible(child->WindowHandle()));

    // Hides the child but keeps it loaded, so that the second command has something to bring back.
    ScrShowScreen(child, 0);
    SendCommand(300);
    EXPECT_EQ(ScreenRegistry().Count(), 1);
    EXPECT_TRUE(ScrIsScreen(child));
    EXPECT_TRUE(IsWindowVisible(child->WindowHandle()));
    EXPECT_EQ(GetFocus(), child->WindowHandle());

    // An id with neither a handler nor a screen does nothing.
    SendCommand(301);
    EXPECT_EQ(ScreenRegistry().Count(), 1);
}

// With no handlers and no command table nothing speaks for 1033 to 1038, so opening the menu greys
// them all. Exit needs nobody to speak for it.
TEST_F(FrameTest, MenuEnablingKeepsExitEnabledAndAsksEachSource) {
    Start();
    ASSERT_EQ(m_started, 1);
    ASSERT_EQ(ScrSetMainMenu(1, nullptr, nullptr), 1);
    OpenFrameMenu();
    const HMENU menu = FrameMenu();
    EXPECT_FALSE(IsGreyed(menu, CommandExit));
    for (UINT id = 1033; id <= 1038; ++id) EXPECT_TRUE(IsGreyed(menu, id)) << id;
    // The popups on the bar are never changed, even with nothing enabled.
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED, 0u);
}

// Each source in the next test vouches for a different item, so an enabled item names the source
// that was asked: 1033 the screen, 1035 the application, 1036 the table.
std::int16_t EnablesUndo(Screen*, std::int16_t, ScrWord a, ScrWord, ScrWord, ScrWord) { return a == 1033 ? 1 : 0; }
int EnablesCopy(Screen*, std::uint16_t commandId) { return commandId == 1035 ? 1 : 0; }

// One source is enough to enable an item. Nobody vouches for 1034 and 1038, and 1037 stays grey
// because its table row has no routine.
TEST_F(FrameTest, MenuEnablingAsksScreenApplicationAndTable) {
    Start();
    ASSERT_EQ(m_started, 1);
    ASSERT_EQ(ScrSetMainMenu(1, nullptr, &EnablesCopy), 1);
    const CommandEntry table[] = {{1036, &TableRoutine}, {1037, nullptr}};
    ScrSetCommandTable(table, 2);
    Screen* active = LoadScreen(200);
    ASSERT_NE(active, nullptr);
    ScrSetScreenHandler(active, HandlerCommandEnabled, &EnablesUndo);
    ScrShowModeless(active);
    OpenFrameMenu();
    const HMENU menu = FrameMenu();
    EXPECT_FALSE(IsGreyed(menu, 1033));
    EXPECT_TRUE(IsGreyed(menu, 1034));
    EXPECT_FALSE(IsGreyed(menu, 1035));
    EXPECT_FALSE(IsGreyed(menu, 1036));
    EXPECT_TRUE(IsGreyed(menu, 1037));
    EXPECT_TRUE(IsGreyed(menu, 1038));
    ScrHideModeless(active);
}

// No source would enable 1033 here, so the frame's own menu would have it greyed on opening. The
// handle in wParam belongs to another menu, though, and so neither that popup nor the menu bar is
// touched.
TEST_F(FrameTest, InitMenuForAnotherMenuChangesNothing) {
    Start();
    ASSERT_EQ(m_started, 1);
    ASSERT_EQ(ScrSetMainMenu(1, nullptr, nullptr), 1);
    const HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 1033, "&Undo"));
    SendMessage(ScrFrameWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_FALSE(IsGreyed(popup, 1033));
    EXPECT_FALSE(IsGreyed(FrameMenu(), 1033));
    // The popup was never attached to a window, so no window destroys it along with itself.
    DestroyMenu(popup);
}

}  // namespace
