/*
 * Follows screens through their whole life: loading from a record, placing and styling the window,
 * changing it through the Scr functions, writing it back, closing and sweeping. Tests build a
 * record with RecordBuilder and pass it to the loader, either through Load or by adding and
 * installing it themselves. Handlers report into the shared g_log, which outlives a test and so is
 * reset before a handler is set. A closed screen stays registered until a sweep or ScrCloseAll, so
 * tests of what remains look at ScreenRegistry, the live windows and the memory block count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/EditFieldObject.h"
#include "objects/FormattedListColumn.h"
#include "objects/ListBoxObject.h"
#include "objects/RadioButtonObject.h"
#include "objects/ScreenObject.h"
#include "platform/menu.h"
#include "screen_fixture.h"
#include "support/ItemArray.h"
#include "support/MemoryStream.h"

namespace {

constexpr std::uint32_t EveryScreen = 0x0002;

class ScreenTest : public FrameworkTest {
protected:
    // Returns null when the load fails. Earlier records stay in the table, so a test may call this
    // repeatedly with different ids. The caller does not free the screen; closing it does, at the
    // latest in TearDown.
    Screen* Load(int id, const RecordBuilder& record, int userDataSize = 0) {
        m_resources.Add("SCRS", id, record);
        m_resources.Install();
        return ScrLoadScreen(id, userDataSize);
    }

    // A popup with one static text.
    static RecordBuilder SimpleScreen(std::uint32_t flags = EveryScreen) {
        RecordBuilder record;
        record.Header5(2, flags, "Simple", 1).Object(7, 1, 5, 5, 20, 100, 0, 0, 0, 0, "Hello");
        return record;
    }

    // This is the whole window with its frame, in desktop coordinates, while the record's
    // rectangle gives the area inside the frame.
    static RECT WindowRectOf(const Screen* screen) {
        RECT rect{};
        GetWindowRect(screen->WindowHandle(), &rect);
        return rect;
    }
};

// What the close and notify handlers saw, in order.
struct HandlerLog {
    // Each entry holds the screen and the first word passed to the handler; the other arguments
    // are dropped.
    std::vector<std::pair<Screen*, ScrWord>> calls;
    // What the handler returns: 0 refuses a close, 1 allows it. Assigning {} to the log brings
    // back 1.
    std::int16_t answer = 1;
};
HandlerLog g_log;

std::int16_t RecordingHandler(Screen* screen, std::int16_t, ScrWord a, ScrWord, ScrWord, ScrWord) {
    g_log.calls.emplace_back(screen, a);
    return g_log.answer;
}

TEST_F(ScreenTest, MissingRecordLoadsNothing) {
    m_resources.Install();
    EXPECT_EQ(ScrLoadScreen(42, 0), nullptr);
    EXPECT_EQ(ScreenRegistry().Count(), 0);
}

TEST_F(ScreenTest, LoadedScreenIsRegisteredWithAHiddenWindow) {
    Screen* screen = Load(2, SimpleScreen(), 12);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(ScrIsScreen(screen));
    EXPECT_EQ(screen->ResourceId(), 2);
    ASSERT_NE(screen->WindowHandle(), nullptr);
    EXPECT_FALSE(IsWindowVisible(screen->WindowHandle()));
    EXPECT_EQ(reinterpret_cast<Screen*>(GetWindowLongPtr(screen->WindowHandle(), 0)), screen);
    const auto* data = static_cast<const unsigned char*>(ScrGetUserData(screen));
    ASSERT_NE(data, nullptr);
    // The user data block has the size asked for in Load and starts out zeroed.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(data[i], 0);
    char title[4];
    // Four bytes hold three characters and the terminator, so "Simple" is cut to "Sim".
    ScrGetScreenTitle(screen, title, sizeof title);
    EXPECT_STREQ(title, "Sim");
    // -1 stands for no object.
    EXPECT_EQ(screen->FocusIndex(), -1);
}

TEST_F(ScreenTest, VersionFourRecordHasNoLimits) {
    RecordBuilder record;
    record.I16(4).Rect(20, 30, 120, 230);
    record.I16(2).I16(7).U8(-1).U8(-1).U32(EveryScreen).Str("Old").I16(0);  // kind at offset 10
    Screen* screen = Load(3, record);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Version(), 4);
    EXPECT_EQ(screen->Kind(), 2);
    EXPECT_EQ(screen->NextObjectId(), 7);
    // With no limits in the record they come from the position: 120 - 20 = 100 high and 230 - 30 =
    // 200 wide, each used twice.
    EXPECT_EQ(screen->Limits(), (ScrRect{100, 200, 100, 200}));
    EXPECT_STREQ(screen->Title(), "Old");
}

TEST_F(ScreenTest, OlderVersionsSkipTheTailFieldsTheyLack) {
    struct Case {
        const char* name;
        int version;
        int group;
        int style;
    };
    // The last two columns are the values expected after loading, with 0 where the version lacks
    // the field. Version 2, for example, stores the style 6 but no group, so the group must come
    // out as 0.
    const Case cases[] = {{"version 1", 1, 0, 0}, {"version 2", 2, 0, 6}, {"version 3", 3, 2, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBuilder record;
        record.I16(c.version).Rect(10, 10, 110, 210).I16(2).I16(9).U8(-1).U8(-1).U32(EveryScreen).Str("T").I16(4);
        record.Object(0, 1, 5, 5, 20, 100).U8(1).U8(2).I16(25).U8(1).U8(0);
        // The style byte and the byte after it exist from version 2 on.
        if (c.version >= 2) record.U8(6).U8(0);
        record.Object(3, 2, 25, 5, 40, 100, 0, 0, 0, 0, "Radio");
        // The group byte and the byte after it exist from version 3 on.
        if (c.version >= 3) record.U8(2).U8(0);
        record.Object(5, 3, 45, 5, 90, 100).I16(0).I16(1).I16(0).Rect(0, 0, 16, 50).I16(0).I16(0x100).Str("Amount");
        // A version-5 record has one more word at the end of a column. It is left out here, and
        // the width is expected to be 0.
        record.U8(3).U8(2).U8(2).U8(1);
        record.Object(7, 4, 95, 5, 105, 100, 0, 0, 0, 0, "After");
        // Ids 11, 12 and 13 keep the records apart, since adding never replaces an entry.
        Screen* screen = Load(10 + c.version, record);
        ASSERT_NE(screen, nullptr);
        auto* field = static_cast<EditFieldObject*>(ScrFindObject(screen, 1));
        EXPECT_EQ(field->MaxLength(), 25);
        EXPECT_EQ(field->Style(), c.style);
        EXPECT_EQ(static_cast<RadioButtonObject*>(ScrFindObject(screen, 2))->Group(), c.group);
        auto* list = static_cast<ListBoxObject*>(ScrFindObject(screen, 3));
        ASSERT_EQ(list->ColumnCount(), 1);
        auto* column = static_cast<FormattedListColumn*>(list->ColumnAt(0));
        EXPECT_STREQ(column->Heading(), "Amount");
        EXPECT_EQ(column->Width(), 0);
        // The object after the tails starts exactly where they end.
        EXPECT_STREQ(ScrFindObject(screen, 4)->Caption(), "After");
    }
}

TEST_F(ScreenTest, BadObjectTypeFailsTheWholeScreen) {
    struct Case {
        const char* name;
        int type;
    };
    // The codes used by good records are 0, 1 and 3 to 9, so 2 is a hole inside the range, and 10
    // and -1 lie just outside it.
    const Case cases[] = {{"code 2", 2}, {"code 10", 10}, {"negative", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBuilder record;
        // A good object comes first, so the failure strikes when part of the screen has already
        // been read and there is something to undo.
        record.Header5(2, EveryScreen, "Bad", 2).Object(7, 1, 5, 5, 20, 100, 0, 0, 0, 0, "Before");
        record.Object(c.type, 2, 25, 5, 40, 100);
        EXPECT_EQ(Load(20 + c.type, record), nullptr);
        EXPECT_EQ(ScreenRegistry().Count(), 0);
        EXPECT_EQ(CountWindowsOfClass(ScrScreenClassName()), 0);
        // The good object is a static text; its control must not survive the failed load.
        EXPECT_EQ(CountWindowsOfClass("STATIC"), 0);
    }
}

TEST_F(ScreenTest, BadColumnTypeOrTruncatedRecordFailsTheScreen) {
    RecordBuilder badColumn;
    // The last word is the column's type, 0 in the records that load and 1 here.
    badColumn.Header5(2, EveryScreen, "List", 1).Object(5, 1, 5, 5, 90, 100).I16(0).I16(1).I16(1);
    EXPECT_EQ(Load(30, badColumn), nullptr);

    RecordBuilder whole = SimpleScreen();
    std::vector<unsigned char> truncated = whole.Bytes();
    // "Hello" has an odd length and no pad, so this drops the final letter: the count says 5 and
    // only 4 characters follow.
    truncated.pop_back();
    m_resources.Add("SCRS", 31, truncated);
    m_resources.Install();
    EXPECT_EQ(ScrLoadScreen(31, 0), nullptr);
    EXPECT_EQ(ScreenRegistry().Count(), 0);
}

// Repeats the same load, refusing one allocation later each round, until a round gets through with
// none refused. Every round must end with as many live blocks as before, whether the load failed
// or succeeded.
TEST_F(ScreenTest, RefusedAllocationsLeaveNothingBehind) {
    RecordBuilder record;
    record.Header5(3, EveryScreen | ScreenSysMenu, "Memory", 4);
    // An edit field, a combo box with items, a list with a column and a button together make the
    // load pass through many kinds of allocation.
    record.Object(0, 1, 5, 5, 22, 100, 0, 0, 0, 0, "Field").U8(1).U8(0).I16(20).U8(1).U8(0).U8(0).U8(0);
    record.Object(6, 2, 25, 5, 50, 100).I16(4).I16(2).Str("one").Str("two");
    record.Object(5, 3, 55, 5, 95, 100).I16(0).I16(1).I16(0).Rect(0, 0, 16, 50).I16(0).I16(0).Str("Head").U8(1).U8(0).U8(0).U8(0).I16(0);
    record.Object(1, 4, 100, 5, 125, 100, 0, 0, 0, 0, "OK");
    m_resources.Add("SCRS", 2, record);
    m_resources.Install();
    // Let the platform make whatever it keeps for good first.
    ASSERT_NE(ScrLoadScreen(2, 12), nullptr);
    ScrCloseAll(0);
    const std::int64_t liveBefore = MemLiveBlocks();
    int refusedLoads = 0;
    for (int attempt = 1;; ++attempt) {
        SCOPED_TRACE(attempt);
        MemSetFaultPlan(MemFaultPlan{attempt, -1, 0});
        Screen* screen = ScrLoadScreen(2, 12);
        // Read before the faults are cleared, so the count still belongs to this load.
        const bool refused = MemRefusedCount() > 0;
        MemClearFaults();
        // A refusal need not fail the load, but a failed load must have had a refusal. That is why
        // the loop ends on the refusal count and not on the first screen that loads.
        if (screen == nullptr) {
            ++refusedLoads;
            EXPECT_TRUE(refused);
            EXPECT_EQ(ScreenRegistry().Count(), 0);
            EXPECT_EQ(CountWindowsOfClass(ScrScreenClassName()), 0);
        } else {
            ScrCloseAll(0);
        }
        EXPECT_EQ(MemLiveBlocks(), liveBefore);
        if (!refused) break;
    }
    // Guards against a test that passes without testing: if the plan never took effect, the loop
    // would end in its first round with no failed load.
    EXPECT_GT(refusedLoads, 3);
}

// One object of each type code the loader accepts goes in, and the same bytes must come out. The
// comparison includes pad bytes and the fields that belong to one type only.
TEST_F(ScreenTest, WriteReproducesTheRecord) {
    RecordBuilder record;
    record.Header5(3, EveryScreen | ScreenSysMenu, "Every kind", 9, 40, 50, 340, 450, 3, 4);
    record.Object(0, 1, 5, 5, 20, 100, 3, FieldBlankZero | ObjMarksModified, 'A', 4).U8(0).U8(0).I16(4).U8(1).U8(2).U8(0).U8(0);
    record.Object(1, 3, 25, 5, 40, 100, 4, 0, 'O', 8, "&OK");
    record.Object(3, 4, 45, 5, 60, 100, 0, 4, 0, 0, "Radio").U8(1).U8(0);
    record.Object(4, 5, 65, 5, 80, 100, 0, 0, 0, 0, "Check");
    record.Object(5, 6, 85, 5, 140, 100, 0, ListSingleSelect).I16(16).I16(1).I16(0).Rect(0, 0, 16, 50).I16(2).I16(0x400).Str("Col").U8(1).U8(0).U8(0).U8(0).I16(8);
    record.Object(6, 7, 145, 5, 160, 100).I16(5).I16(2).Str("one").Str("two");
    record.Object(7, 8, 165, 5, 180, 100, 1, 0, 0, 2, "Static");
    record.Object(8, 9, 185, 5, 240, 100, 0, 0, 0, 0, "Group");
    record.Object(9, 10, 245, 5, 319, 76, 0, 0, 0, 0, "Untitled").I16(3);
    Screen* screen = Load(40, record);
    ASSERT_NE(screen, nullptr);
    // The combo box gave its items to its control; write them from there.
    MemoryBlock block;
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    ASSERT_TRUE(screen->Write(stream));
    // Has to stop the test on a mismatch, because the read below puts stream.Size() bytes into a
    // buffer sized from the record.
    ASSERT_EQ(stream.Size(), static_cast<int>(record.Size()));
    std::vector<unsigned char> written(record.Size());
    // Writing leaves the position at the end, so the stream is rewound before reading.
    ASSERT_TRUE(stream.Seek(0) == 0 && stream.ReadBytes(written.data(), stream.Size()));
    EXPECT_EQ(written, record.Bytes());
}

TEST_F(ScreenTest, ClosingTwiceAsksTheHandlerOnce) {
    Screen* screen = Load(2, SimpleScreen());
    ASSERT_NE(screen, nullptr);
    g_log = {};
    ScrSetScreenHandler(screen, HandlerClose, &RecordingHandler);
    EXPECT_EQ(ScrCloseScreen(screen), 1);
    // The screen is already marked closed, so the call succeeds without asking the handler again.
    EXPECT_EQ(ScrCloseScreen(screen), 1);
    ASSERT_EQ(g_log.calls.size(), 1u);
    EXPECT_EQ(g_log.calls[0].second, 1u);  // the close may be refused
    // The flags are passed as two 16-bit words. ScreenClosed lies in the upper half, so it is
    // shifted down and given as the second word.
    EXPECT_TRUE(ScrTestScreenFlags(screen, 0, ScreenClosed >> 16));
    // The window stays until the sweep.
    EXPECT_TRUE(IsWindow(screen->WindowHandle()));
}

// ScrCloseScreen and ScrCloseAll(1) ask the handler and respect a 0. ScrCloseAll(0) still calls
// it, but ignores the answer and removes the screen at once.
TEST_F(ScreenTest, RefusingHandlerKeepsTheScreenUnlessTheCloseIsForced) {
    Screen* screen = Load(2, SimpleScreen());
    ASSERT_NE(screen, nullptr);
    g_log = {};
    g_log.answer = 0;
    ScrSetScreenHandler(screen, HandlerClose, &RecordingHandler);
    EXPECT_EQ(ScrCloseScreen(screen), 0);
    EXPECT_FALSE(screen->HasFlag(ScreenClosed));
    EXPECT_EQ(ScrCloseAll(1), 0);
    EXPECT_TRUE(ScrIsScreen(screen));
    EXPECT_EQ(ScrCloseAll(0), 1);
    EXPECT_FALSE(ScrIsScreen(screen));
    EXPECT_EQ(ScreenRegistry().Count(), 0);
    // One call for each of the three attempts, the forced one included.
    ASSERT_EQ(g_log.calls.size(), 3u);
    EXPECT_EQ(g_log.calls[2].second, 0u);  // forced: a = 0
}

TEST_F(ScreenTest, CloseAllStartsWithTheLastLoadedScreen) {
    m_resources.Add("SCRS", 2, SimpleScreen());
    m_resources.Install();
    Screen* first = ScrLoadScreen(2, 0);
    Screen* second = ScrLoadScreen(2, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    g_log = {};
    g_log.answer = 0;
    ScrSetScreenHandler(first, HandlerClose, &RecordingHandler);
    ScrSetScreenHandler(second, HandlerClose, &RecordingHandler);
    EXPECT_EQ(ScrCloseAll(1), 0);
    // The first refusal ends the walk, so the screen loaded first is never asked.
    ASSERT_EQ(g_log.calls.size(), 1u);
    EXPECT_EQ(g_log.calls[0].first, second);
    EXPECT_TRUE(ScrIsScreen(first));
    EXPECT_TRUE(ScrIsScreen(second));
    g_log = {};
    EXPECT_EQ(ScrCloseAll(0), 1);
    // A forced close visits both screens, again with the last loaded one first.
    ASSERT_EQ(g_log.calls.size(), 2u);
    EXPECT_EQ(g_log.calls[0].first, second);
    EXPECT_EQ(g_log.calls[1].first, first);
}

TEST_F(ScreenTest, ClosedScreenStaysLiveUntilTheSweep) {
    m_resources.Add("SCRS", 2, SimpleScreen());
    m_resources.Install();
    Screen* open = ScrLoadScreen(2, 0);
    Screen* closed = ScrLoadScreen(2, 8);
    ASSERT_NE(closed, nullptr);
    void* data = ScrGetUserData(closed);
    ASSERT_NE(data, nullptr);
    // Kept aside because the screen must not be dereferenced after the sweep.
    const HWND window = closed->WindowHandle();
    ASSERT_EQ(ScrCloseScreen(closed), 1);
    EXPECT_TRUE(ScrIsScreen(closed));
    // Between close and sweep the user data is still reachable at the same address.
    EXPECT_EQ(ScrGetUserData(closed), data);
    ScrSweepScreens();
    EXPECT_FALSE(ScrIsScreen(closed));
    EXPECT_EQ(ScrGetUserData(closed), nullptr);
    EXPECT_FALSE(IsWindow(window));
    // Functions on the stale pointer touch nothing.
    EXPECT_EQ(ScrCloseScreen(closed), 0);
    EXPECT_EQ(ScrSetScreenTitle(closed, "x"), 0);
    EXPECT_TRUE(ScrIsScreen(open));
}

// Three calls give two notifications: 0 to 1 reports, 1 to 1 does not, and 1 to 0 reports again.
TEST_F(ScreenTest, NotifyHandlerSeesOnlyChanges) {
    Screen* screen = Load(2, SimpleScreen());
    ASSERT_NE(screen, nullptr);
    g_log = {};
    ScrSetScreenHandler(screen, HandlerNotify, &RecordingHandler);
    ScrSetModified(screen, 1);
    ScrSetModified(screen, 1);
    EXPECT_EQ(g_log.calls.size(), 1u);
    EXPECT_TRUE(screen->HasFlag(ScreenModified));
    ScrSetModified(screen, 0);
    EXPECT_EQ(g_log.calls.size(), 2u);
    EXPECT_FALSE(screen->HasFlag(ScreenModified));
}

TEST_F(ScreenTest, HandlerSlotsOutsideZeroToSevenAreIgnored) {
    Screen* screen = Load(2, SimpleScreen());
    ASSERT_NE(screen, nullptr);
    ScrSetScreenHandler(screen, 8, &RecordingHandler);
    ScrSetScreenHandler(screen, -1, &RecordingHandler);
    // Looking through all the slots shows that neither 8 nor -1 was redirected to a valid one.
    for (int slot = 0; slot < ScreenHandlerSlots; ++slot) EXPECT_EQ(screen->Handler(slot), nullptr);
    ScrSetScreenHandler(screen, 7, &RecordingHandler);
    EXPECT_EQ(screen->Handler(7), &RecordingHandler);
}

// A window that would leave the desktop is moved, not shrunk. On the 800 by 600 desktop the right
// edge stops at 801, the bottom edge at 601, and the top and left edges at -1.
TEST_F(ScreenTest, PopupsAreClampedOnePixelOutsideTheDesktop) {
    struct Case {
        const char* name;
        int top, left, bottom, right;
        LONG expectRight, expectBottom;  // -1: not checked
    };
    const Case cases[] = {
        {"beyond the right edge", 100, 700, 200, 900, DesktopWidth + 1, -1},
        {"beyond the bottom edge", 500, 100, 700, 200, -1, DesktopHeight + 1},
        {"above and left of the desktop", -300, -300, -200, -200, -1, -1},
    };
    int id = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBuilder record;
        record.Header5(2, EveryScreen, "Placed", 0, c.top, c.left, c.bottom, c.right);
        Screen* screen = Load(id++, record);
        ASSERT_NE(screen, nullptr);
        const RECT placed = WindowRectOf(screen);
        if (c.expectRight >= 0) {
            EXPECT_EQ(placed.right, c.expectRight);
        }
        if (c.expectBottom >= 0) {
            EXPECT_EQ(placed.bottom, c.expectBottom);
        }
        if (c.top < 0) {
            EXPECT_EQ(placed.top, -1);
            EXPECT_EQ(placed.left, -1);
        }
        // The argument is the screen kind and has to match the 2 in the header. The first case
        // asks for a width of 200, so the window must be 200 plus the left and right frame.
        const ScrRect frame = Screen::FrameThickness(2);
        EXPECT_EQ(placed.right - placed.left, (c.right - c.left) + frame.left + frame.right);
        EXPECT_EQ(placed.bottom - placed.top, (c.bottom - c.top) + frame.top + frame.bottom);
        // Closes the screen so that each case is placed with no other popup open.
        ScrCloseAll(0);
    }
}

TEST_F(ScreenTest, CentredPopupSitsInTheMiddleOfTheFrame) {
    RecordBuilder record;
    // The record places the screen at the top left corner, 200 high and 300 wide; the two centre
    // flags must override that position and keep the size.
    record.Header5(3, EveryScreen | ScreenCenterH | ScreenCenterV | ScreenSysMenu, "Centred", 0, 0, 0, 200, 300);
    Screen* screen = Load(55, record);
    ASSERT_NE(screen, nullptr);
    RECT client{};
    GetClientRect(ScrFrameWindow(), &client);
    POINT centre{client.right / 2, client.bottom / 2};
    // The centre is computed in client coordinates, while the window rectangle is in desktop
    // coordinates, so it has to be converted before they are compared.
    ClientToScreen(ScrFrameWindow(), &centre);
    const RECT placed = WindowRectOf(screen);
    EXPECT_EQ(placed.left + (placed.right - placed.left) / 2, centre.x);
    EXPECT_EQ(placed.top + (placed.bottom - placed.top) / 2, centre.y);
}

TEST_F(ScreenTest, CaptionedPopupKeepsOnlyMoveAndCloseInItsSystemMenu) {
    RecordBuilder record;
    record.Header5(3, EveryScreen | ScreenSysMenu, "Menu", 0);
    Screen* screen = Load(56, record);
    ASSERT_NE(screen, nullptr);
    // FALSE returns the menu the window has now; TRUE would reset it to the default and lose the
    // changes under test.
    const HMENU menu = GetSystemMenu(screen->WindowHandle(), FALSE);
    ASSERT_NE(menu, nullptr);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    // Comparing the whole list checks the order too, and a leftover separator would show up as an
    // extra entry.
    EXPECT_EQ(ids, (std::vector<UINT>{static_cast<UINT>(SC_MOVE), static_cast<UINT>(SC_CLOSE)}));
    EXPECT_NE(GetWindowLong(screen->WindowHandle(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
}

TEST_F(ScreenTest, MdiKindsBecomeChildrenOfTheMdiClient) {
    struct Case {
        const char* name;
        int kind;
        std::uint32_t flags;
        DWORD present;
        DWORD absent;
    };
    const Case cases[] = {
        {"sizable", 0, EveryScreen | ScreenSysMenu | ScreenMaxBox, WS_THICKFRAME | WS_SYSMENU | WS_MAXIMIZEBOX, 0},
        {"fixed", 1, EveryScreen, WS_CAPTION | WS_MINIMIZEBOX, WS_THICKFRAME | WS_SYSMENU | WS_MAXIMIZEBOX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBuilder record;
        record.Header5(c.kind, c.flags, "Child", 1).Object(1, 1, 5, 5, 30, 80, 0, 0, 0, 0, "Go");
        Screen* screen = Load(60 + c.kind, record);
        ASSERT_NE(screen, nullptr);
        const HWND window = screen->WindowHandle();
        EXPECT_EQ(GetParent(window), ScrMdiClient());
        const auto style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
        // Compared with the whole mask, because a nonzero result would already pass with a single
        // bit set; WS_CAPTION alone consists of two.
        EXPECT_EQ(style & c.present, c.present);
        EXPECT_EQ(style & c.absent, 0u);
        const HWND button = ScrFindObject(screen, 1)->WindowHandle();
        EXPECT_EQ(GetParent(button), window);
        ScrCloseAll(0);
        EXPECT_FALSE(IsWindow(window));
        // The button is a child of the screen's window and has to go with it.
        EXPECT_FALSE(IsWindow(button));
    }
}

TEST_F(ScreenTest, UnknownKindFailsToOpen) {
    RecordBuilder record;
    // Kinds 0 to 3 open in the other tests; 4 is the first value beyond them.
    record.Header5(4, EveryScreen, "Odd", 0);
    EXPECT_EQ(Load(70, record), nullptr);
}

// The count goes 1, 2, 1, 0, and the window is enabled again only when it is back at 0. Nested
// callers can therefore each disable and enable without knowing of one another.
TEST_F(ScreenTest, DisableRequestsAreCounted) {
    Screen* screen = Load(2, SimpleScreen());
    ASSERT_NE(screen, nullptr);
    const HWND window = screen->WindowHandle();
    screen->SetDisabled(DisableRequest::Disable);
    screen->SetDisabled(DisableRequest::Disable);
    EXPECT_FALSE(IsWindowEnabled(window));
    screen->SetDisabled(DisableRequest::Enable);
    EXPECT_FALSE(IsWindowEnabled(window));
    screen->SetDisabled(DisableRequest::Enable);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(screen->DisableCount(), 0);
}

TEST_F(ScreenTest, TitleChangesReachTheWindow) {
    Screen* screen = Load(2, SimpleScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ScrSetScreenTitle(screen, "Renamed"));
    char text[32] = {};
    GetWindowText(screen->WindowHandle(), text, sizeof text);
    EXPECT_STREQ(text, "Renamed");
    // Refuses the first allocation the title change makes. The call must then fail and leave the
    // old title in place.
    MemSetFaultPlan(MemFaultPlan{1, -1, 0});
    EXPECT_EQ(ScrSetScreenTitle(screen, "Refused"), 0);
    MemClearFaults();
    EXPECT_STREQ(screen->Title(), "Renamed");
}

TEST_F(ScreenTest, ActiveScreenIsTheTopOfTheModalStackElseTheActiveChild) {
    RecordBuilder child;
    child.Header5(0, EveryScreen, "Child", 0);
    Screen* mdi = Load(80, child);
    Screen* popup = Load(2, SimpleScreen());
    ASSERT_NE(mdi, nullptr);
    ASSERT_NE(popup, nullptr);
    ScrShowScreen(mdi, 1);
    // With nothing on the modal stack the active MDI child counts, although the popup was loaded
    // later.
    EXPECT_EQ(ScrActiveScreen(), mdi);
    const HWND top = popup->WindowHandle();
    // The popup's window is pushed directly, without running it as a modal screen, so only the
    // lookup order is tested.
    ASSERT_TRUE(ModalStack().Push(top));
    EXPECT_EQ(ScrActiveScreen(), popup);
}

}  // namespace
