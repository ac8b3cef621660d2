/*
 * Drives an MDI client window and its children with window messages and checks activation,
 * identifiers, styles, maximizing and closing by keyboard. The fixture builds the client inside
 * the parent window, and the tests create children by sending it WM_MDICREATE. The child procedure
 * logs WM_MDIACTIVATE into a shared list before default handling, so a test that measures
 * activation empties the list just before the step it checks.
 */
#include "fixture.h"
#include "platform/mdi.h"

namespace {

std::vector<std::pair<HWND, HWND>> g_activations;  // (child told, activated)

LRESULT ChildProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // In the message a child receives, lParam is the window gaining activation; wParam, the one
    // losing it, is not recorded.
    if (message == WM_MDIACTIVATE) g_activations.emplace_back(window, reinterpret_cast<HWND>(lParam));
    return DefMDIChildProc(window, message, wParam, lParam);
}

class MdiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The list is global, so entries from an earlier test would otherwise still be in it.
        g_activations.clear();
        WNDCLASS childClass{};
        childClass.lpfnWndProc = ChildProcedure;
        childClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
        childClass.lpszClassName = "UiTestMdiChild";
        ASSERT_NE(RegisterClass(&childClass), 0);
        // The second field is the identifier of the first child. Later children count up from it,
        // which gives 100 and 101 below.
        CLIENTCREATESTRUCT settings{nullptr, 100};
        RECT area{};
        GetClientRect(m_parent, &area);
        // MDIS_ALLCHILDSTYLES makes the client take the requested style bits as they are, instead
        // of adding a caption and sizing frame itself.
        m_client = CreateWindowEx(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES, 0, 0,
                                  area.right, area.bottom, m_parent, ControlId(1), nullptr, &settings);
        ASSERT_NE(m_client, nullptr);
    }
    HWND Create(const char* title) {
        MDICREATESTRUCT request{};
        request.szClass = "UiTestMdiChild";
        request.szTitle = title;
        request.x = request.y = request.cx = request.cy = CW_USEDEFAULT;
        request.style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        return reinterpret_cast<HWND>(SendMessage(m_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&request)));
    }
    HWND Active() const { return reinterpret_cast<HWND>(SendMessage(m_client, WM_MDIGETACTIVE, 0, 0)); }

    HWND m_client = nullptr;
};

TEST_F(MdiTest, CreateActivateAndDestroy) {
    HWND first = Create("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetParent(first), m_client);
    EXPECT_EQ(GetDlgCtrlID(first), 100);
    EXPECT_EQ(Active(), first);
    HWND second = Create("Second");
    EXPECT_EQ(GetDlgCtrlID(second), 101);
    EXPECT_EQ(Active(), second);
    EXPECT_EQ(GetFocus(), second);
    // Creating a child activates it too, so those messages are dropped to leave only the ones from
    // the explicit switch.
    g_activations.clear();
    SendMessage(m_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
    EXPECT_EQ(Active(), first);
    // Both the child losing and the child gaining are told, in that order.
    ASSERT_EQ(g_activations.size(), 2u);
    EXPECT_EQ(g_activations[0], std::make_pair(second, first));
    EXPECT_EQ(g_activations[1], std::make_pair(first, first));
    SendMessage(m_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(first), 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(Active(), second);
    // Closing from the system command goes through the client too.
    SendMessage(second, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, AllChildStylesKeepsTheRequestedStyle) {
    MDICREATESTRUCT request{};
    request.szClass = "UiTestMdiChild";
    request.szTitle = "Plain";
    request.x = 10;
    request.y = 10;
    request.cx = 200;
    request.cy = 100;
    request.style = WS_VISIBLE | WS_CAPTION;
    HWND child = reinterpret_cast<HWND>(SendMessage(m_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&request)));
    ASSERT_NE(child, nullptr);
    const DWORD style = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE));
    // The request has neither of these bits, so they must stay clear, while WS_CHILD was not
    // requested and must still be set by the client.
    EXPECT_EQ(style & WS_THICKFRAME, 0u);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0u);
    EXPECT_NE(style & WS_CHILD, 0u);
}

TEST_F(MdiTest, MaximizeFillsTheClientAndRestoreReturns) {
    HWND child = Create("Child");
    RECT before{};
    GetWindowRect(child, &before);
    SendMessage(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    BOOL maximized = FALSE;
    // lParam may point to a BOOL that receives the maximized state; Active() passes zero because
    // it needs only the handle.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(m_client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized))), child);
    EXPECT_TRUE(maximized);
    RECT inner{};
    GetClientRect(child, &inner);
    RECT area{};
    GetClientRect(m_client, &area);
    // The child's client area is compared, not its outer frame, so its caption and borders may
    // take no room inside the MDI client.
    EXPECT_EQ(inner.right, area.right);
    EXPECT_EQ(inner.bottom, area.bottom);
    SendMessage(child, WM_SYSCOMMAND, SC_RESTORE, 0);
    RECT after{};
    GetWindowRect(child, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(MdiTest, ControlF4ClosesTheActiveChild) {
    HWND child = Create("Child");
    MSG message{};
    message.hwnd = child;
    message.message = WM_KEYDOWN;
    message.wParam = VK_F4;
    ScriptKeyDown(VK_CONTROL);
    // The hand-made message carries no modifier, so the call has to run from the script while Ctrl
    // is held, between the key down and the key up.
    ScriptCall([&] { EXPECT_TRUE(TranslateMDISysAccel(m_client, &message)); });
    ScriptKeyUp(VK_CONTROL);
    Pump();
    EXPECT_FALSE(IsWindow(child));
}

}  // namespace
