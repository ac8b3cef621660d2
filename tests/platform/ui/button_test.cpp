/*
 * Drives BUTTON windows of several styles with scripted mouse and keyboard input and checks the
 * notifications, states and pixels that result. The Script calls queue their input, and Pump then
 * plays it and lets the windows paint. What the parent receives collects in the fixture's records,
 * which Notifications filters by control id and Of by message. Tests clear the records between
 * steps so that each check sees just the latest step. Pixel checks use client coordinates and
 * compare with system colours passed through Pixel.
 */
#include "fixture.h"

namespace {

constexpr int ButtonId = 11;

class ButtonTest : public UiTest {};

TEST_F(ButtonTest, ClickAndSpaceEachGiveOneClicked) {
    HWND button = Child("BUTTON", "&Go", BS_PUSHBUTTON | WS_TABSTOP, 20, 20, 80, 24, ButtonId);
    ScriptClickAt(WindowCentre(button));
    Pump();
    EXPECT_EQ(Notifications(ButtonId), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(GetFocus(), button);
    records.clear();
    // The key goes to the window with the focus, which the click above gave to the button.
    ScriptKey(VK_SPACE);
    Pump();
    EXPECT_EQ(Notifications(ButtonId), std::vector<WORD>{BN_CLICKED});
}

TEST_F(ButtonTest, ReleaseOutsideCancelsTheClick) {
    HWND button = Child("BUTTON", "Go", BS_PUSHBUTTON, 20, 20, 80, 24, ButtonId);
    const POINT inside = WindowCentre(button);
    ScriptMouseDown(inside);
    // The button is 80 wide, so its centre is 40 from the right edge and this point lies 160
    // pixels beyond it.
    ScriptMouseMove(POINT{inside.x + 200, inside.y});
    ScriptMouseUp(POINT{inside.x + 200, inside.y});
    Pump();
    EXPECT_TRUE(Notifications(ButtonId).empty());
    // An empty notification list alone would not show that the button came up again, so the pushed
    // bit is tested as well.
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(ButtonTest, SetStateDrawsPushedAtOnce) {
    HWND button = Child("BUTTON", "Go", BS_PUSHBUTTON, 20, 20, 80, 24, ButtonId);
    Pump();
    // Raised: highlight just inside the frame; pushed: shadow there.
    EXPECT_EQ(ClientPixel(button, 1, 1), Pixel(GetSysColor(COLOR_BTNHIGHLIGHT)));
    // No Pump runs before the next pixel is read, so the message itself has to bring the new look
    // to the screen.
    SendMessage(button, BM_SETSTATE, 1, 0);
    EXPECT_EQ(ClientPixel(button, 1, 1), Pixel(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_NE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    SendMessage(button, BM_SETSTATE, 0, 0);
    EXPECT_EQ(ClientPixel(button, 1, 1), Pixel(GetSysColor(COLOR_BTNHIGHLIGHT)));
}

TEST_F(ButtonTest, DefaultButtonHasTheHeavierFrame) {
    HWND normal = Child("BUTTON", "A", BS_PUSHBUTTON, 20, 20, 80, 24, 1);
    HWND heavy = Child("BUTTON", "B", BS_DEFPUSHBUTTON, 120, 20, 80, 24, 2);
    Pump();
    const std::uint32_t frame = Pixel(GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(ClientPixel(normal, 1, 0), frame);
    EXPECT_NE(ClientPixel(normal, 1, 1), frame);
    // The normal frame is one pixel thick, so (1, 1) is already inside it. The default frame still
    // covers row 1, and its corner pixel is filled too.
    EXPECT_EQ(ClientPixel(heavy, 2, 1), frame);
    EXPECT_EQ(ClientPixel(heavy, 0, 0), frame);
}

TEST_F(ButtonTest, ManualMarksChangeOnlyThroughSetCheck) {
    struct Case {
        const char* name;
        DWORD style;
    };
    const Case cases[] = {{"check box", BS_CHECKBOX}, {"radio button", BS_RADIOBUTTON}};
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records.clear();
        // The id also sets the place: id 20 goes to y 60 and id 21 to y 90, so the two buttons do
        // not overlap.
        HWND button = Child("BUTTON", c.name, c.style, 20, 60 + (id - 20) * 30, 150, 18, id);
        // The control is 18 high, so y 9 is its middle and x 6 falls on the mark instead of the
        // caption.
        ScriptClickAt(ClientPoint(button, 6, 9));
        Pump();
        EXPECT_EQ(Notifications(id), std::vector<WORD>{BN_CLICKED});
        // These styles report the click and leave the mark to the owner, so it stays unchecked
        // until BM_SETCHECK.
        EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), BST_CHECKED);
        ScriptKey(VK_SPACE);
        Pump();
        // Space acts on the focused button and must not clear a mark that was set by message.
        EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), BST_CHECKED);
        ++id;
    }
}

TEST_F(ButtonTest, CheckMarkIsDrawnWhenSet) {
    HWND box = Child("BUTTON", "Mark", BS_CHECKBOX, 20, 20, 100, 17, ButtonId);
    Pump();
    // Counts the text-coloured pixels in a 7 by 7 area that stays clear of the box's own frame, so
    // an empty box gives 0.
    auto inkInBox = [&] {
        int ink = 0;
        // The box is 13 pixels, centred: its white inside is rows 4 to 12.
        for (int y = 5; y < 12; ++y)
            for (int x = 3; x < 10; ++x) ink += ClientPixel(box, x, y) == Pixel(GetSysColor(COLOR_WINDOWTEXT)) ? 1 : 0;
        return ink;
    };
    EXPECT_EQ(inkInBox(), 0);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_GT(inkInBox(), 10);
}

TEST_F(ButtonTest, OwnerDrawAsksForEntireSelectAndFocus) {
    HWND button = Child("BUTTON", "", BS_OWNERDRAW, 20, 20, 71, 74, ButtonId);
    Pump();
    // A fatal check, since calling back() on an empty vector is undefined.
    ASSERT_FALSE(Of(WM_DRAWITEM).empty());
    EXPECT_EQ(Of(WM_DRAWITEM).back().action, ODA_DRAWENTIRE);
    records.clear();
    const POINT centre = WindowCentre(button);
    ScriptMouseDown(centre);
    // Runs between the scripted press and release, the one moment when the button is held down and
    // has the focus.
    ScriptCall([&] {
        const std::vector<Record> draws = Of(WM_DRAWITEM);
        bool focused = false;
        bool selected = false;
        for (const Record& r : draws) {
            // Focus and selection may arrive in either order and among other draws, so the whole
            // list is searched for each.
            focused |= r.action == ODA_FOCUS && (r.state & ODS_FOCUS) != 0;
            selected |= r.action == ODA_SELECT && (r.state & ODS_SELECTED) != 0;
        }
        EXPECT_TRUE(focused);
        EXPECT_TRUE(selected);
    });
    ScriptMouseUp(centre);
    Pump();
    EXPECT_EQ(Notifications(ButtonId), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(Of(WM_DRAWITEM).back().action, ODA_SELECT);
    // After the release the last request is again a selection change, this time with the selected
    // bit off.
    EXPECT_EQ(Of(WM_DRAWITEM).back().state & ODS_SELECTED, 0u);
    records.clear();
    EnableWindow(button, FALSE);
    UpdateWindow(button);
    Pump();
    ASSERT_FALSE(Of(WM_DRAWITEM).empty());
    EXPECT_NE(Of(WM_DRAWITEM).back().state & ODS_DISABLED, 0u);
}

TEST_F(ButtonTest, GroupFrameAndDisabledCaptionAreEtched) {
    HWND group = Child("BUTTON", "Group", BS_GROUPBOX, 20, 20, 200, 100, 30);
    HWND off = Child("BUTTON", "Disabled", BS_PUSHBUTTON | WS_DISABLED, 240, 20, 100, 26, 31);
    Pump();
    const std::uint32_t shadow = Pixel(GetSysColor(COLOR_BTNSHADOW));
    const std::uint32_t light = Pixel(GetSysColor(COLOR_BTNHIGHLIGHT));
    // Below the caption the frame is a shadow line with highlight inside it.
    EXPECT_EQ(ClientPixel(group, 0, 60), shadow);
    EXPECT_EQ(ClientPixel(group, 1, 60), light);
    // The group is 200 by 100, so its last two columns are 198 and 199 and its last two rows 98
    // and 99. On each side the shadow comes first and the highlight lies one pixel right of it or
    // below it.
    EXPECT_EQ(ClientPixel(group, 198, 60), shadow);
    EXPECT_EQ(ClientPixel(group, 199, 60), light);
    EXPECT_EQ(ClientPixel(group, 100, 98), shadow);
    EXPECT_EQ(ClientPixel(group, 100, 99), light);
    // A disabled caption has highlight and shadow ink and no black.
    int lightInk = 0;
    int shadowInk = 0;
    int black = 0;
    // The button is 100 by 26. Scanning x 10 to 89 and y 6 to 19 keeps its frame and edges out of
    // the ink counts.
    for (int y = 6; y < 20; ++y)
        for (int x = 10; x < 90; ++x) {
            const std::uint32_t pixel = ClientPixel(off, x, y);
            lightInk += pixel == light ? 1 : 0;
            shadowInk += pixel == shadow ? 1 : 0;
            black += pixel == 0 ? 1 : 0;
        }
    EXPECT_GT(lightInk, 10);
    EXPECT_GT(shadowInk, 10);
    EXPECT_EQ(black, 0);
}

TEST_F(ButtonTest, GroupBoxLeavesItsInsideToWhatLiesThere) {
    UniqueGdiObject black(CreateSolidBrush(RGB(0, 0, 0)));
    // A black brush for the controls makes the static easy to tell from the button face around it.
    controlBrush = static_cast<HBRUSH>(black.Get());
    // Created first, so above the group box, as screens hold them.
    HWND label = Child("STATIC", "", SS_LEFT, 40, 50, 60, 30, 31);
    HWND group = Child("BUTTON", "", BS_GROUPBOX, 20, 20, 200, 100, 30);
    // Parent and children are repainted together, so a group box that filled its inside would show
    // up over the static.
    RedrawWindow(m_parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Pump();
    EXPECT_EQ(ClientPixel(label, 30, 15), 0u) << "the static stays visible";
    // This is (170, 80) in the parent, inside the group but right of the static, which ends at x
    // 100.
    EXPECT_EQ(ClientPixel(group, 150, 60), Pixel(GetSysColor(COLOR_BTNFACE))) << "the parent's background";
    // The brush object goes out of scope when the test body ends, before the fixture is torn down,
    // so the fixture must not keep its handle.
    controlBrush = nullptr;
}

TEST_F(ButtonTest, GroupBoxAndStaticTakeNoClicks) {
    Child("BUTTON", "Group", BS_GROUPBOX, 20, 20, 200, 100, 30);
    Child("STATIC", "Label", SS_LEFT, 240, 20, 100, 20, 31);
    // Both points are given in parent coordinates: (60, 60) lies inside the group box and (250,
    // 25) inside the static.
    ScriptClickAt(ClientPoint(m_parent, 60, 60));
    ScriptClickAt(ClientPoint(m_parent, 250, 25));
    Pump();
    EXPECT_TRUE(Notifications(30).empty());
    EXPECT_TRUE(Notifications(31).empty());
}

}  // namespace
