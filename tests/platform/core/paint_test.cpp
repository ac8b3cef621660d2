/*
 * Checks painting from the message level down to the pixels on the desktop framebuffer. Most tests
 * create windows, pump the queue until pending paints are done, then compare either the recorded
 * message order or single pixels. Handlers installed through s_handler replace the default
 * painting where a test needs known colours. Client points are converted to screen coordinates
 * before a pixel is read, unless the window is a borderless popup whose client starts at its own
 * corner. Control colours and the number of presents to the display are checked the same way,
 * through results and counters.
 */
#include <algorithm>

#include "CoreFixture.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

using Painting = CoreTest;

// Takes screen coordinates, not client ones; the caller must keep them inside the desktop.
std::uint32_t Pixel(int x, int y) {
    Framebuffer* desktop = GetDesktopFramebuffer();
    return desktop->Row(y)[x];
}

// COLORREF keeps red in its lowest byte, while the framebuffer keeps blue there, so the two ends
// are swapped: RGB(255, 0, 0) is 0x0000FF as a COLORREF and becomes 0xFF0000.
constexpr std::uint32_t ToPixel(COLORREF colour) {
    return static_cast<std::uint32_t>((GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
}

TEST_F(Painting, EraseThenPaintWhenTheQueueIsEmpty) {
    HWND frame = Frame();
    s_log.clear();
    Pump();
    // WM_PAINT is logged first because the erase message is sent from inside its handling, when
    // BeginPaint runs.
    EXPECT_EQ((std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}), MessagesAmong({WM_PAINT, WM_ERASEBKGND}, frame));
    POINT inside{10, 10};
    ClientToScreen(frame, &inside);
    EXPECT_EQ(ToPixel(GetSysColor(COLOR_WINDOW)), Pixel(inside.x, inside.y)) << "the class brush erased the client";
    s_log.clear();
    Pump();
    EXPECT_TRUE(MessagesAmong({WM_PAINT}).empty()) << "nothing is invalid any more";
}

TEST_F(Painting, ParentsPaintBeforeTheirChildren) {
    HWND frame = Frame();
    HWND child = Child(frame, 1, 10, 10, 40, 40);
    HWND grandchild = Child(child, 2, 5, 5, 10, 10);
    HWND sibling = Child(frame, 3, 60, 10, 40, 40);
    Pump();
    s_log.clear();
    InvalidateRect(frame, nullptr, TRUE);
    Pump();
    std::vector<HWND> order;
    for (const Recorded& r : s_log) {
        if (r.message == WM_PAINT) order.push_back(r.window);
    }
    ASSERT_EQ(4u, order.size()) << "without WS_CLIPCHILDREN the children paint again too";
    EXPECT_EQ(frame, order[0]);
    // Gives a window's place in the paint order. Only parent before child is compared; the order
    // between child and sibling is left open.
    const auto at = [&](HWND w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_LT(at(child), at(grandchild));
    EXPECT_LT(at(frame), at(sibling));
}

TEST_F(Painting, ClipChildrenKeepsTheChildrenOutOfTheParentsPaint) {
    HWND frame = Frame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = Child(frame, 1, 10, 10, 40, 40);
    Pump();
    s_log.clear();
    InvalidateRect(frame, nullptr, TRUE);
    Pump();
    EXPECT_TRUE(MessagesAmong({WM_PAINT}, child).empty());
    // The parent's context cannot reach the child.
    HDC dc = GetDC(frame);
    // Covers the whole frame, child included, so the child's pixel keeps its colour only if the
    // frame's context is clipped around it.
    RECT all{0, 0, 300, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(frame, dc);
    POINT inChild{20, 20};
    ClientToScreen(child, &inChild);
    EXPECT_EQ(ToPixel(GetSysColor(COLOR_WINDOW)), Pixel(inChild.x, inChild.y));
}

TEST_F(Painting, BeginPaintClipsToTheInvalidArea) {
    static RECT painted;
    // The first handler paints everything black, and the second, installed after the initial
    // paint, paints white. Both fill far more than the window, so where white ends shows the
    // clipping and not the size of the fill. The rectangle goes out through a static because a
    // lambda without captures cannot reach locals.
    s_handler = [](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message != WM_PAINT) return false;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        painted = paint.rcPaint;
        RECT all{0, 0, 1000, 1000};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(window, &paint);
        return true;
    };
    HWND frame = Frame("Frame", WS_POPUP | WS_VISIBLE);
    Pump();
    const RECT area{10, 10, 20, 15};
    s_handler = [](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message != WM_PAINT) return false;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        painted = paint.rcPaint;
        RECT all{0, 0, 1000, 1000};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(window, &paint);
        return true;
    };
    InvalidateRect(frame, &area, FALSE);
    // Paints at once, without waiting for the queue, so the results can be checked right away.
    UpdateWindow(frame);
    EXPECT_EQ(10, painted.left);
    EXPECT_EQ(20, painted.right);
    // The popup has no border and starts at 20,20, so the invalid area 10..20 by 10..15 covers
    // screen pixels 30 to 39 across and 30 to 34 down. The checks take its first and last pixel,
    // then one step beyond the right and the bottom edge.
    EXPECT_EQ(0xFFFFFFu, Pixel(20 + 10, 20 + 10));
    EXPECT_EQ(0xFFFFFFu, Pixel(20 + 19, 20 + 14));
    EXPECT_EQ(0u, Pixel(20 + 20, 20 + 14)) << "outside the invalid area stays as it was";
    EXPECT_EQ(0u, Pixel(20 + 10, 20 + 15));
}

TEST_F(Painting, WindowsAboveClipThoseBelow) {
    HWND below = Frame("Below", WS_POPUP | WS_VISIBLE);
    HWND above = CreateWindowEx(0, "RECORD", "Above", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
    Pump();
    HDC dc = GetDC(below);
    RECT all{0, 0, 300, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(below, dc);
    // The upper window covers 100..150 both ways, so 99,99 is the last point on the diagonal that
    // the black fill may reach.
    EXPECT_EQ(0u, Pixel(99, 99));
    EXPECT_EQ(0xFFFFFFu, Pixel(100, 100));
    DestroyWindow(above);
    Pump();
    EXPECT_EQ(0xFFFFFFu, Pixel(100, 100)) << "the uncovered part was painted by the window below";
}

TEST_F(Painting, ThickFrameAndCaptionDrawTheClassicEdges) {
    HWND frame = Frame("Caption", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Pump();
    RECT r;
    GetWindowRect(frame, &r);
    // The edge is built in rings: light and dark shadow outermost, highlight and shadow one pixel
    // in, then the flat border colour from the third pixel on.
    EXPECT_EQ(ToPixel(GetSysColor(COLOR_3DLIGHT)), Pixel(r.left, r.top));
    EXPECT_EQ(ToPixel(GetSysColor(COLOR_3DDKSHADOW)), Pixel(r.right - 1, r.bottom - 1));
    EXPECT_EQ(ToPixel(GetSysColor(COLOR_BTNHIGHLIGHT)), Pixel(r.left + 1, r.top + 1));
    EXPECT_EQ(ToPixel(GetSysColor(COLOR_BTNSHADOW)), Pixel(r.right - 2, r.bottom - 2));
    EXPECT_EQ(ToPixel(GetSysColor(COLOR_ACTIVEBORDER)), Pixel(r.left + 2, r.top + 40));
    const int frameSize = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(ToPixel(GetSysColor(COLOR_ACTIVECAPTION)), Pixel(r.left + 100, r.top + frameSize));
    SetActiveWindow(nullptr);
    // No Pump comes between, so the caption must already be redrawn when SetActiveWindow returns.
    EXPECT_EQ(ToPixel(GetSysColor(COLOR_INACTIVECAPTION)), Pixel(r.left + 100, r.top + frameSize));
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(300 - 2 * frameSize, client.right);
    // SM_CYCAPTION includes one border line, which is taken off to get the height the caption
    // really uses between frame and client.
    EXPECT_EQ(200 - 2 * frameSize - (GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER)), client.bottom);
}

TEST_F(Painting, SystemColourChangesReachTopLevelWindows) {
    HWND frame = Frame();
    Child(frame, 1, 0, 0, 10, 10);
    s_log.clear();
    const int index = COLOR_BTNFACE;
    const COLORREF colour = RGB(1, 2, 3);
    SetSysColors(1, &index, &colour);
    EXPECT_EQ(colour, GetSysColor(COLOR_BTNFACE));
    // No window filter is given, so the single entry also proves that the child did not get the
    // message.
    EXPECT_EQ(std::vector<UINT>{WM_SYSCOLORCHANGE}, MessagesAmong({WM_SYSCOLORCHANGE}));
}

}  // namespace

namespace {

// Leaves everything to the default procedure, so the controls registered with it add no colours of
// their own.
LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(Painting, ControlColoursFollowTheKindAndThePlatformLook) {
    for (const char* name : {"EDIT", "STATIC", "BUTTON"}) {
        WNDCLASS control{};
        control.lpfnWndProc = PlainProcedure;
        control.lpszClassName = name;
        ASSERT_NE(0, RegisterClass(&control));
    }
    HWND frame = Frame();
    auto make = [frame](const char* name) {
        return CreateWindowEx(0, name, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, ControlId(1), nullptr, nullptr);
    };
    HWND edit = make("EDIT");
    HWND label = make("STATIC");
    HWND button = make("BUTTON");
    EXPECT_EQ(CTLCOLOR_EDIT, GetCtlColorKind(edit));
    EXPECT_EQ(CTLCOLOR_STATIC, GetCtlColorKind(label));
    EXPECT_EQ(CTLCOLOR_BTN, GetCtlColorKind(button));
    // Overrides the kind derived from the class name. The third case below depends on it, as it
    // uses this label for message box text.
    SetCtlColorKind(label, CTLCOLOR_MSGBOX);
    EXPECT_EQ(CTLCOLOR_MSGBOX, GetCtlColorKind(label));

    struct Case {
        const char* name;
        int major;
        int minor;
        HWND control;
        int background;
    };
    const Case cases[] = {
        {"edit, 3D platform", 3, 95, edit, COLOR_WINDOW},
        {"button, 3D platform", 3, 95, button, COLOR_BTNFACE},
        {"message box text, 3D platform", 3, 95, label, COLOR_BTNFACE},
        {"button, flat platform", 3, 10, button, COLOR_WINDOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The default colours depend on the reported version: a button gets the button face on
        // 3.95 but the window colour on 3.10. The brush returned and the background set in the
        // context must agree.
        SetReportedVersion(c.major, c.minor);
        HDC dc = GetDC(c.control);
        EXPECT_EQ(GetSysColorBrush(c.background), SendCtlColor(c.control, dc));
        EXPECT_EQ(GetSysColor(c.background), GetBkColor(dc));
        ReleaseDC(c.control, dc);
    }
    SetReportedVersion(PlatformVersionMajor, PlatformVersionMinor);
    // A parent that answers decides.
    s_handler = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        // Installed only after the table has run, because an answer from the parent takes the
        // place of the defaults tested there.
        if (message != WM_CTLCOLOR) return false;
        *result = reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
        return true;
    };
    HDC dc = GetDC(edit);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), SendCtlColor(edit, dc));
    ReleaseDC(edit, dc);
}

}  // namespace

namespace {

TEST_F(Painting, DrawingReachesTheDisplayWithoutWaitingForTheQueue) {
    HWND frame = Frame();
    Pump();
    int presents = HeadlessPresentCount();
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(presents, HeadlessPresentCount()) << "nothing new to show";

    // A pushed look drawn through GetDC before a busy wait.
    HDC dc = GetDC(frame);
    RECT box{0, 0, 10, 10};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(frame, dc);
    // Releasing the context shows the drawing at once, with exactly one present and no message
    // call in between.
    EXPECT_EQ(presents + 1, HeadlessPresentCount());

    // Painting is shown once the queue runs dry.
    presents = HeadlessPresentCount();
    InvalidateRect(frame, nullptr, TRUE);
    Pump();
    // Erasing and painting the frame together cost one present, not one for each step.
    EXPECT_EQ(presents + 1, HeadlessPresentCount());
}

}  // namespace

namespace {

// Each child fills its whole client: red for id 1, blue for id 2.
bool FillByIdentifier(HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
    const int id = GetDlgCtrlID(window);
    // Returning false for the frame and for other messages leaves them to normal handling, so only
    // the two children get these colours.
    if (message != WM_PAINT || (id != 1 && id != 2)) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HBRUSH brush = CreateSolidBrush(id == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255));
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return true;
}

// The upper child covers 10..60 by 10..40 and the lower 40..100 by 20..60, so they share 40..60 by
// 20..40, where 45,25 lies. Without clipping, the lower child paints later and covers that part in
// blue; with WS_CLIPSIBLINGS it must leave the upper child's red alone. Hit testing goes by window
// order in both cases, not by what is visible.
TEST_F(Painting, OverlappingSiblingsShowTheOneLowerDownUnlessTheyClipSiblings) {
    struct Case {
        const char* name;
        DWORD extraStyle;
        std::uint32_t overlap;  // what the shared part shows after a repaint
    };
    const Case cases[] = {
        {"not clipped: the later sibling paints last", 0, 0x0000FFu},
        {"WS_CLIPSIBLINGS: the upper sibling keeps its part", WS_CLIPSIBLINGS, 0xFF0000u},
    };
    s_handler = &FillByIdentifier;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND frame = Frame("Frame", WS_POPUP | WS_VISIBLE);
        const DWORD style = WS_CHILD | WS_VISIBLE | c.extraStyle;
        HWND upper = Child(frame, 1, 10, 10, 50, 30, style);
        HWND lower = Child(frame, 2, 40, 20, 60, 40, style);
        ASSERT_EQ(upper, GetWindow(frame, GW_CHILD)) << "a new child goes below its older siblings";
        Pump();
        InvalidateRect(frame, nullptr, TRUE);
        Pump();
        POINT shared{45, 25};
        POINT upperOnly{15, 15};
        POINT lowerOnly{90, 50};
        // Converts the three points in place, so they are screen points from here on.
        // ChildWindowFromPoint wants client coordinates and is therefore given 45,25 afresh.
        for (POINT* p : {&shared, &upperOnly, &lowerOnly}) ClientToScreen(frame, p);
        EXPECT_EQ(c.overlap, Pixel(shared.x, shared.y));
        EXPECT_EQ(0xFF0000u, Pixel(upperOnly.x, upperOnly.y));
        EXPECT_EQ(0x0000FFu, Pixel(lowerOnly.x, lowerOnly.y));
        // The mouse still finds the sibling on top.
        EXPECT_EQ(upper, WindowFromPoint(shared));
        EXPECT_EQ(upper, ChildWindowFromPoint(frame, POINT{45, 25}));
        EXPECT_EQ(lower, WindowFromPoint(lowerOnly));
        // Each case starts with a new frame; a leftover one would share the same screen area.
        DestroyWindow(frame);
        Pump();
    }
}

}  // namespace
