/*
 * Loads menus and accelerator tables from text, then plays scripted keys and clicks against them
 * and checks the commands that result. The fixture attaches the sample menu to the parent window
 * and clears the message records, so each test starts counting from zero. Input is queued first
 * and plays when messages are pumped or a modal loop runs; ScriptCall slips checks in between the
 * keys, while a popup is still open. Results are read from the recorded WM_COMMAND and
 * WM_SYSCOMMAND messages.
 */
#include <string>

#include "fixture.h"
#include "platform/menu.h"
#include "platform/resources.h"

namespace {

// The tab inside a label parts the item's name from its shortcut text. The tests rely on these
// positions: Edit holds Undo, a separator, the greyed Cut and Copy.
const char* const MenuText =
    "POPUP \"&File\"\n"
    "    MENUITEM \"E&xit\", 1032\n"
    "END\n"
    "POPUP \"&Edit\"\n"
    "    MENUITEM \"&Undo\\tCtrl+Z\", 1033\n"
    "    MENUITEM SEPARATOR\n"
    "    MENUITEM \"Cu&t\\tCtrl+X\", 1034, GRAYED\n"
    "    MENUITEM \"&Copy\\tCtrl+C\", 1035\n"
    "END\n";

// Command 1036 has no menu item, so its accelerator works without one.
const char* const AcceleratorText =
    "VK_DELETE, 1034, VIRTKEY, SHIFT\n"
    "VK_INSERT, 1035, VIRTKEY, CONTROL\n"
    "VK_INSERT, 1036, VIRTKEY, SHIFT\n";

class MenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_menu = LoadMenuText(MenuText, static_cast<int>(std::string(MenuText).size()));
        ASSERT_NE(m_menu, nullptr);
        ASSERT_TRUE(SetMenu(m_parent, m_menu));
        DrawMenuBar(m_parent);
        Pump();
        // Must come last: attaching and drawing the menu can itself cause messages, which would
        // spoil the counts.
        records.clear();
    }
    // Gives the identifiers in order of arrival. The low word is the identifier; the high word
    // tells an accelerator from a menu choice.
    std::vector<WORD> Commands() const {
        std::vector<WORD> ids;
        for (const Record& r : Of(WM_COMMAND)) ids.push_back(LOWORD(r.wParam));
        return ids;
    }
    // The bar's rectangle is relative to the window's corner, so the frame's position is added to
    // get screen coordinates. A bar from 20 to 40 gives a point 30 below the frame's top.
    POINT BarPoint(int x) const {
        RECT bar = NonClientBarRect();
        RECT frame{};
        GetWindowRect(m_parent, &frame);
        return POINT{frame.left + bar.left + x, frame.top + (bar.top + bar.bottom) / 2};
    }
    RECT NonClientBarRect() const;

    HMENU m_menu = nullptr;
};

}  // namespace

#include "platform/detail/nonclient.h"

namespace {

// Defined down here because NonClientMenuBarRect is used only after its header has been included.
RECT MenuTest::NonClientBarRect() const { return NonClientMenuBarRect(m_parent); }

TEST_F(MenuTest, LoadedStructure) {
    ASSERT_EQ(GetMenuItemCount(m_menu), 2);
    HMENU edit = GetSubMenu(m_menu, 1);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetMenuItemCount(edit), 4);
    EXPECT_EQ(GetMenuItemID(edit, 0), 1033u);
    EXPECT_NE(GetMenuState(edit, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    // A lookup by command also searches the popups, so the bar's handle finds an item inside Edit.
    EXPECT_NE(GetMenuState(m_menu, 1034, MF_BYCOMMAND) & MF_GRAYED, 0u);
    char label[32] = {};
    GetMenuString(m_menu, 1033, label, sizeof label, MF_BYCOMMAND);
    EXPECT_STREQ(label, "&Undo\tCtrl+Z");
    // EnableMenuItem returns the state before the change, hence MF_GRAYED from a call that
    // enables.
    EXPECT_EQ(EnableMenuItem(m_menu, 1034, MF_BYCOMMAND | MF_ENABLED), static_cast<int>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(m_menu, 1034, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // The length cuts the text short: 14 characters for the first line and 10 for the space,
    // keyword and space after it make 24, so the item has no label and the popup no END.
    EXPECT_EQ(LoadMenuText("POPUP \"&File\"\n MENUITEM \"x\"\n", 24), nullptr);
}

TEST_F(MenuTest, MenuAndAcceleratorsFromResources) {
    // The resource entries point into these two strings, so the strings must stay alive and
    // unchanged while the entries are registered.
    const std::string menu = MenuText;
    const std::string keys = AcceleratorText;
    const ResourceEntry entries[] = {
        {RT_MENU, nullptr, 1, reinterpret_cast<const unsigned char*>(menu.data()), static_cast<std::uint32_t>(menu.size())},
        {RT_ACCELERATOR, nullptr, 1, reinterpret_cast<const unsigned char*>(keys.data()), static_cast<std::uint32_t>(keys.size())},
    };
    RegisterResources(entries, 2);
    HMENU loaded = LoadMenu(nullptr, 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GetMenuItemCount(loaded), 2);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(loaded, 0), 0), 1032u);
    // This menu is attached to no window, so the test has to destroy it itself.
    DestroyMenu(loaded);
    HACCEL table = LoadAccelerators(nullptr, 1);
    EXPECT_NE(table, nullptr);
    DestroyAcceleratorTable(table);
    EXPECT_EQ(LoadMenu(nullptr, 2), nullptr);
    EXPECT_EQ(LoadAccelerators(nullptr, 2), nullptr);
    // Withdraws the entries before the local array and strings they depend on go out of scope.
    RegisterResources(nullptr, 0);
}

TEST_F(MenuTest, AltLetterOpensWithInitMenuAndEnterChooses) {
    ScriptAltKey('E');
    ScriptCall([&] {
        // A failed ASSERT here leaves only the lambda; the test itself goes on with the Enter key.
        ASSERT_EQ(Count(WM_INITMENU), 1);
        EXPECT_EQ(reinterpret_cast<HMENU>(Of(WM_INITMENU)[0].wParam), m_menu);
        EXPECT_NE(FindWindow("#MenuPopup", nullptr), nullptr);
    });
    ScriptKey(VK_RETURN);
    Pump();
    // Opening by keyboard selects the first item, so Enter alone chooses Undo.
    EXPECT_EQ(Commands(), std::vector<WORD>{1033});
    EXPECT_EQ(FindWindow("#MenuPopup", nullptr), nullptr);
}

TEST_F(MenuTest, ArrowsSkipSeparatorsAndGreyedItemsGiveNoCommand) {
    ScriptAltKey('E');
    ScriptKey(VK_DOWN);  // the separator is skipped: Cut
    ScriptKey(VK_RETURN);
    Pump();
    EXPECT_TRUE(Commands().empty());
    ScriptAltKey('E');
    // The selection goes from Undo to Cut to Copy: a greyed item still takes a step, unlike a
    // separator.
    ScriptKey(VK_DOWN);
    ScriptKey(VK_DOWN);  // Copy
    ScriptKey(VK_RETURN);
    ScriptAltKey('F');
    ScriptType("x");     // the mnemonic chooses at once
    Pump();
    EXPECT_EQ(Commands(), (std::vector<WORD>{1035, 1032}));
}

TEST_F(MenuTest, EscapeAndLeftRightMoveBetweenPopups) {
    ScriptAltKey('F');
    ScriptKey(VK_RIGHT);
    ScriptKey(VK_RETURN);  // Undo in Edit
    ScriptAltKey('E');
    // The first Escape closes the popup and leaves the bar selected; the second leaves the bar.
    // Neither adds a command.
    ScriptKey(VK_ESCAPE);
    ScriptKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(Commands(), std::vector<WORD>{1033});
    // Alt alone selects the bar; a letter then opens its popup.
    ScriptKey(VK_MENU);
    ScriptType("f");
    ScriptKey(VK_RETURN);
    // F10 selects the bar as Alt does. Right moves to Edit, Down opens it and two Escapes back
    // out, so only the earlier File choice adds 1032.
    ScriptKey(VK_F10);
    ScriptKey(VK_RIGHT);
    ScriptKey(VK_DOWN);
    ScriptKey(VK_ESCAPE);
    ScriptKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(Commands(), (std::vector<WORD>{1033, 1032}));
    EXPECT_EQ(FindWindow("#MenuPopup", nullptr), nullptr);
}

TEST_F(MenuTest, MouseOpensTheBarAndChooses) {
    ScriptClickAt(BarPoint(40));  // "Edit" after "File"
    ScriptCall([&] {
        EXPECT_EQ(Count(WM_INITMENU), 1);
        HWND popup = FindWindow("#MenuPopup", nullptr);
        ASSERT_NE(popup, nullptr);
        RECT frame{};
        GetWindowRect(popup, &frame);
        // The click is queued from inside the script because the popup's position is not known
        // until it is open.
        ScriptClickAt(POINT{frame.left + 30, frame.top + 10});  // Undo, the first row
    });
    Pump();
    EXPECT_EQ(Commands(), std::vector<WORD>{1033});
    EXPECT_EQ(FindWindow("#MenuPopup", nullptr), nullptr);
}

TEST_F(MenuTest, AcceleratorsSendCommands) {
    HACCEL table = LoadAcceleratorsText(AcceleratorText, static_cast<int>(std::string(AcceleratorText).size()));
    ASSERT_NE(table, nullptr);
    // The sample menu greys 1034, and TranslateAccelerator sends no command for a disabled menu
    // item, so Shift+Delete would otherwise yield nothing.
    EnableMenuItem(m_menu, 1034, MF_BYCOMMAND | MF_ENABLED);
    struct Case {
        const char* name;
        int key;
        int modifiers;
        // Zero means that no command may arrive.
        int expected;
    };
    const Case cases[] = {
        {"Shift+Delete", VK_DELETE, ScriptShift, 1034},
        {"Ctrl+Insert", VK_INSERT, ScriptControl, 1035},
        {"Shift+Insert", VK_INSERT, ScriptShift, 1036},
        {"Delete alone", VK_DELETE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records.clear();
        ScriptKey(c.key, c.modifiers);
        MSG message{};
        // Replaces Pump, since TranslateAccelerator has to see each message before it is
        // dispatched. The loop runs until both the script and the queue are empty; a moment
        // without a message just tries again.
        while (ScriptRemaining() > 0 || PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) continue;
            if (TranslateAccelerator(m_parent, table, &message)) continue;
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        const std::vector<WORD> ids = Commands();
        if (c.expected == 0) {
            EXPECT_TRUE(ids.empty());
        } else {
            ASSERT_EQ(ids.size(), 1u);
            EXPECT_EQ(ids[0], c.expected);
            // A high word of 1 marks a command from an accelerator; a menu choice has 0.
            EXPECT_EQ(HIWORD(Of(WM_COMMAND)[0].wParam), 1);
        }
    }
    DestroyAcceleratorTable(table);
}

TEST_F(MenuTest, SystemMenuItemsByStyleAndDeletion) {
    HMENU system = GetSystemMenu(m_parent, FALSE);
    ASSERT_NE(system, nullptr);
    EXPECT_NE(GetMenuState(system, SC_MOVE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    const int count = GetMenuItemCount(system);
    EXPECT_TRUE(DeleteMenu(system, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(system), count - 1);
    EXPECT_EQ(GetSystemMenu(m_parent, FALSE), system);
    // TRUE discards the window's changed copy and returns null. The next call with FALSE makes a
    // fresh one with the deleted item back, so the old handle must not be used after this.
    EXPECT_EQ(GetSystemMenu(m_parent, TRUE), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(m_parent, FALSE)), count);
    HWND plain = CreateWindowEx(0, "UiTestParent", "Plain", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // Without WS_SYSMENU the window has no system menu.
    EXPECT_EQ(GetSystemMenu(plain, FALSE), nullptr);
}

TEST_F(MenuTest, SystemMenuFromAltSpaceSendsSysCommand) {
    ScriptAltKey(VK_SPACE);
    ScriptCall([&] { EXPECT_NE(FindWindow("#MenuPopup", nullptr), nullptr); });
    ScriptType("m");  // Move
    ScriptKey(VK_ESCAPE);
    Pump();
    bool moved = false;
    // The system uses the low four bits of wParam itself, so they are masked off: 0xF012 still
    // counts as SC_MOVE, 0xF010.
    for (const Record& r : Of(WM_SYSCOMMAND)) moved |= (r.wParam & 0xFFF0) == SC_MOVE;
    EXPECT_TRUE(moved);
}

TEST_F(MenuTest, CloseFromAltF4AndTheSystemMenuReachesTheProcedureFirst) {
    ScriptKey(VK_F4, ScriptAlt);
    Pump();
    ASSERT_FALSE(Of(WM_SYSCOMMAND).empty());
    EXPECT_EQ(Of(WM_SYSCOMMAND)[0].wParam & 0xFFF0, SC_CLOSE);
    EXPECT_FALSE(IsWindow(m_parent));
    // Alt+F4 has destroyed the parent, so the system menu half needs a window of its own, made
    // active to receive the keys.
    HWND other = CreateWindowEx(0, "UiTestParent", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    SetActiveWindow(other);
    records.clear();
    ScriptAltKey(VK_SPACE);
    ScriptType("c");
    Pump();
    ASSERT_FALSE(Of(WM_SYSCOMMAND).empty());
    // The last record is checked because opening the menu with Alt+Space can record a
    // WM_SYSCOMMAND of its own first.
    EXPECT_EQ(Of(WM_SYSCOMMAND).back().wParam & 0xFFF0, SC_CLOSE);
    EXPECT_FALSE(IsWindow(other));
}

TEST_F(MenuTest, TrackPopupMenuReturnsTheCommand) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 7, "&Seven");
    AppendMenu(popup, MF_STRING, 8, "&Eight");
    // The keys are queued beforehand because TrackPopupMenu does not return until the menu closes.
    // One Down reaches the second item, so the selection starts on the first.
    ScriptKey(VK_DOWN);
    ScriptKey(VK_RETURN);
    const BOOL chosen = TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, m_parent, nullptr);
    EXPECT_EQ(chosen, 8);
    // TPM_RETURNCMD hands the identifier back as the result instead of sending WM_COMMAND.
    EXPECT_TRUE(Commands().empty());
    DestroyMenu(popup);
}

}  // namespace
