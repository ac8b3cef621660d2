#include "objects/ScreenObject.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "screen/Screen.h"
#include "screen/framework.h"

namespace {

// The two popup kinds end up in desktop coordinates, the MDI kinds in client coordinates of the
// frame window.
bool IsPopupKind(std::int16_t kind) {
    return kind == static_cast<std::int16_t>(ScreenKind::PopupBorder) ||
           kind == static_cast<std::int16_t>(ScreenKind::PopupCaption);
}

// Both edges of an axis move by the same amount, so the size is kept.
void ShiftRect(ScrRect& rect, int dx, int dy) {
    rect.left = static_cast<std::int16_t>(rect.left + dx);
    rect.right = static_cast<std::int16_t>(rect.right + dx);
    rect.top = static_cast<std::int16_t>(rect.top + dy);
    rect.bottom = static_cast<std::int16_t>(rect.bottom + dy);
}

// Keeps the rectangle inside bounds, letting it hang one pixel over.
void ClampToBounds(ScrRect& rect, const RECT& bounds) {
    // Top and left are corrected last, so a window larger than bounds ends with its top left
    // corner in view. With bounds.right 640, a rectangle from 500 to 700 shifts by 641 - 700 = -59
    // and ends at 441 to 641.
    if (rect.right > bounds.right) ShiftRect(rect, bounds.right + 1 - rect.right, 0);
    if (rect.bottom > bounds.bottom) ShiftRect(rect, 0, bounds.bottom + 1 - rect.bottom);
    if (rect.top < bounds.top) ShiftRect(rect, 0, bounds.top - 1 - rect.top);
    if (rect.left < bounds.left) ShiftRect(rect, bounds.left - 1 - rect.left, 0);
}

}  // namespace

ScrRect Screen::FrameThickness(std::int16_t kind) {
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int borderX = GetSystemMetrics(SM_CXBORDER);
    const int borderY = GetSystemMetrics(SM_CYBORDER);
    const int frameX = GetSystemMetrics(SM_CXFRAME);
    const int frameY = GetSystemMetrics(SM_CYFRAME);
    const int dialogX = GetSystemMetrics(SM_CXDLGFRAME);
    const int dialogY = GetSystemMetrics(SM_CYDLGFRAME);
    // ScrRect is filled in the order top, left, bottom, right; one side value serves left and
    // right.
    auto make = [](int top, int side, int bottom) {
        return ScrRect{static_cast<std::int16_t>(top), static_cast<std::int16_t>(side),
                       static_cast<std::int16_t>(bottom), static_cast<std::int16_t>(side)};
    };
    switch (static_cast<ScreenKind>(kind)) {
    // The sizing frame takes the place of one border line: caption 20, border 1 and frame 4 give a
    // top of 23.
    case ScreenKind::MdiSizable: return make(caption - borderY + frameY, frameX, frameY);
    case ScreenKind::MdiFixed: return make(caption, borderX, borderY);
    case ScreenKind::PopupBorder: return make(dialogY + borderY, dialogX + borderX, dialogY + borderY);
    case ScreenKind::PopupCaption: return make(caption + dialogY, dialogX + borderX, dialogY + borderY);
    }
    // An unknown kind gets no frame, so its window rectangle starts out equal to the client
    // rectangle.
    return ScrRect{};
}

ScrRect Screen::PlaceWindow(const ScrRect& client) const {
    const ScrRect frame = FrameThickness(m_kind);
    ScrRect rect = client;
    rect.top = static_cast<std::int16_t>(rect.top - frame.top);
    rect.left = static_cast<std::int16_t>(rect.left - frame.left);
    rect.bottom = static_cast<std::int16_t>(rect.bottom + frame.bottom);
    rect.right = static_cast<std::int16_t>(rect.right + frame.right);

    RECT bounds{};
    GetClientRect(ScrFrameWindow(), &bounds);
    if (HasFlag(ScreenCenterH)) {
        // The shift is the middle of bounds minus the middle of the window. With bounds 0 to 640
        // and a window from 100 to 300 it is 320 - 200 = 120, giving 220 to 420. Popups are
        // centred here too, before their conversion, and so relative to the frame window's client
        // area.
        ShiftRect(rect, ((bounds.right - bounds.left) / 2 + bounds.left) - ((rect.right - rect.left) / 2 + rect.left), 0);
    }
    if (HasFlag(ScreenCenterV)) {
        ShiftRect(rect, 0, ((bounds.bottom - bounds.top) / 2 + bounds.top) - ((rect.bottom - rect.top) / 2 + rect.top));
    }
    if (IsPopupKind(m_kind)) {
        // Popups are placed on the desktop, not inside the frame.
        POINT topLeft{rect.left, rect.top};
        POINT bottomRight{rect.right, rect.bottom};
        ClientToScreen(ScrFrameWindow(), &topLeft);
        ClientToScreen(ScrFrameWindow(), &bottomRight);
        rect = ScrRect{static_cast<std::int16_t>(topLeft.y), static_cast<std::int16_t>(topLeft.x),
                       static_cast<std::int16_t>(bottomRight.y), static_cast<std::int16_t>(bottomRight.x)};
        // The limits must be in the same coordinates as the converted rectangle, so the desktop
        // replaces the frame's client area before clamping.
        GetWindowRect(GetDesktopWindow(), &bounds);
    }
    ClampToBounds(rect, bounds);
    return rect;
}

int Screen::CreateScreenWindow(const ScrRect& placed) {
    const int width = placed.right - placed.left;
    const int height = placed.bottom - placed.top;
    const char* title = m_title.IsNull() ? "" : m_title.Get();
    switch (static_cast<ScreenKind>(m_kind)) {
    case ScreenKind::MdiSizable:
    case ScreenKind::MdiFixed: {
        DWORD style = WS_CAPTION | WS_MINIMIZEBOX;
        if (m_kind == static_cast<std::int16_t>(ScreenKind::MdiSizable)) style |= WS_THICKFRAME;
        if (HasFlag(ScreenSysMenu)) style |= WS_SYSMENU;
        if (HasFlag(ScreenMaxBox)) style |= WS_MAXIMIZEBOX;
        MDICREATESTRUCT create{ScrMdiScreenClassName(), title, ScrInstance(), placed.left, placed.top,
                               width, height, style, 0};
        // An MDI child is made by the MDI client window on request; its reply to the message is
        // the new window, or null on failure.
        m_window = reinterpret_cast<HWND>(
            SendMessage(ScrMdiClient(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
        break;
    }
    case ScreenKind::PopupBorder:
        // The frame window is passed as owner, which keeps the popup above it. The system menu and
        // maximize flags have no effect on this kind.
        m_window = CreateWindowEx(0, ScrScreenClassName(), title, WS_POPUP | WS_DLGFRAME, placed.left,
                                  placed.top, width, height, ScrFrameWindow(), nullptr, ScrInstance(), nullptr);
        break;
    case ScreenKind::PopupCaption: {
        DWORD style = WS_POPUP | WS_CAPTION;
        if (HasFlag(ScreenSysMenu)) style |= WS_SYSMENU;
        m_window = CreateWindowEx(WS_EX_DLGMODALFRAME, ScrScreenClassName(), title, style, placed.left,
                                  placed.top, width, height, ScrFrameWindow(), nullptr, ScrInstance(), nullptr);
        if (m_window != nullptr) TrimSystemMenu();
        break;
    }
    }
    return m_window != nullptr ? 1 : 0;
}

// A captioned popup offers only Move and Close.
void Screen::TrimSystemMenu() {
    // FALSE asks for this window's own copy of the menu, so the deletions do not reach other
    // windows.
    const HMENU menu = GetSystemMenu(m_window, FALSE);
    if (menu == nullptr) return;
    // Walking from the end keeps the positions still to be visited valid, since a deletion moves
    // later items up. Separators match neither id and go too.
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
        const UINT id = GetMenuItemID(menu, position);
        if (id != SC_MOVE && id != SC_CLOSE) DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
    }
}

int Screen::Open() {
    const ScrRect placed = PlaceWindow(m_rect);
    if (!CreateScreenWindow(placed)) return 0;
    // Messages sent during window creation arrive before this pointer is stored, so the window
    // procedure cannot find the screen through it yet.
    SetWindowLongPtr(m_window, 0, reinterpret_cast<std::intptr_t>(this));
    // Settled before the controls are created, so that an object asking Is3D() from then on gets
    // the final answer.
    if (!HasFrameworkFlag(FlagPlatform3D | FlagCtl3d)) m_flags &= ~Screen3D;
    for (std::int16_t i = 0; i < m_objects.Count(); ++i) {
        ScreenObject* object = ObjectAt(i);
        // The first object that fails ends the opening with 0; the window and the controls made
        // before it still exist at that point.
        if (object == nullptr || !object->CreateControl()) return 0;
    }
    return 1;
}
