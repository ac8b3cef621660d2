// The menu bar in a window's non-client area, popup menus and the modal
// menu loop (mouse and keyboard) and TrackPopupMenu.
#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "platform/controls/look.h"
#include "platform/controls/registry.h"
#include "platform/mdi.h"
#include "platform/menu/internal.h"

namespace {

// Measures, paints and runs menus: one MenuLoop object on the stack takes over message handling
// until a command is chosen or the menu is cancelled. TrackMenuBar, TrackPopupMenu and
// RunPopupLoop start it, and they refuse while g_activeLoop is set. Loop passes mouse and key
// messages to the handlers, which open and close levels of m_popups and finish by setting m_done,
// with the command in m_chosen. The paint functions read the highlight through g_activeLoop, so it
// must be set before a popup appears. The command goes back to the caller, which posts or returns
// it.
constexpr const char* PopupClassName = "#MenuPopup";
constexpr int BarPadding = 7;
constexpr int PopupBorder = 2;
constexpr int LabelLeft = 18;
constexpr int SeparatorHeight = 8;

HFONT MenuFont() { return ui::DefaultControlFont(); }
int RowHeight() { return ui::FontCellHeight(MenuFont()) + 5; }

bool IsSeparator(const MenuItem& item) { return (item.flags & MF_SEPARATOR) != 0; }
bool IsGreyed(const MenuItem& item) { return (item.flags & (MF_GRAYED | MF_DISABLED)) != 0; }

// Label and Shortcut split the text at its first tab: "&Close\tAlt+F4" gives "&Close" and
// "Alt+F4". Without a tab the shortcut is empty.
std::string Label(const MenuItem& item) {
    const std::size_t tab = item.text.find('\t');
    return tab == std::string::npos ? item.text : item.text.substr(0, tab);
}
std::string Shortcut(const MenuItem& item) {
    const std::size_t tab = item.text.find('\t');
    return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

int TextWidth(HDC dc, const std::string& text) {
    if (text.empty()) return 0;
    RECT box{0, 0, 0, 0};
    // DT_CALCRECT sets the box to the size of the text and draws nothing.
    DrawText(dc, text.c_str(), -1, &box, DT_SINGLELINE | DT_CALCRECT);
    return box.right - box.left;
}

// Measuring context with the menu font.
class MeasureDC {
public:
    MeasureDC() : m_dc(nullptr), m_font(m_dc.Get(), MenuFont()) {}
    HDC Get() const { return m_dc.Get(); }

private:
    // Must stay declared before m_font: members are built in this order, and m_font needs the
    // handle from m_dc. Destruction runs in reverse, so m_font goes while the context still
    // exists.
    WindowDC m_dc;
    ScopedSelect m_font;
};

// Bar item rectangles in window coordinates.
std::vector<RECT> BarItemRects(HWND window, HMENU menu) {
    std::vector<RECT> rects;
    if (!ui::IsMenuHandle(menu)) return rects;
    const RECT bar = NonClientMenuBarRect(window);
    MeasureDC dc;
    int x = bar.left;
    for (const MenuItem& item : menu->items) {
        // A label 30 wide gives a cell of 30 + 2 * 7 = 44, and the next cell starts right there.
        // Without a context 40 stands in for the text width.
        const int width = (dc.Get() != nullptr ? TextWidth(dc.Get(), Label(item)) : 40) + 2 * BarPadding;
        // The cell stops one pixel short of the bar, where PaintMenuBar draws the dividing line.
        rects.push_back(RECT{x, bar.top, x + width, bar.bottom - 1});
        x += width;
    }
    return rects;
}

// One open level. rows runs parallel to menu->items, separators included, so one index serves
// both; hot is -1 when nothing is highlighted. The window is destroyed by MenuLoop::CloseFrom, not
// by this struct.
struct Popup {
    HMENU menu = nullptr;
    HWND window = nullptr;
    int hot = -1;
    std::vector<RECT> rows;  // client coordinates
    int shortcutLeft = 0;
};

class MenuLoop;
// The loop now running, or null. It blocks a second loop and gives the paint functions access to
// the open popups and the highlighted bar item.
MenuLoop* g_activeLoop = nullptr;

class MenuLoop {
public:
    MenuLoop(HWND owner, HMENU bar) : m_owner(owner), m_bar(bar) {}
    ~MenuLoop() { CloseFrom(0); }
    // Copying is barred because g_activeLoop points at the object and each copy would destroy the
    // same popup windows.
    MenuLoop(const MenuLoop&) = delete;
    MenuLoop& operator=(const MenuLoop&) = delete;

    // Runs a bar loop (bar item barIndex highlighted, its popup open when
    // openBarPopup) or a free popup at a screen point; the chosen command,
    // 0 for none.
    UINT RunBar(int barIndex, bool openBarPopup, bool keyboard);
    UINT RunPopup(HMENU popup, POINT at, bool keyboard);
    int BarHot() const { return m_barHot; }
    HWND Owner() const { return m_owner; }
    const Popup* PopupOf(HWND window) const;

private:
    UINT Loop(bool keyboard);
    void OpenBarPopup(int index, bool selectFirst);
    void OpenPopup(HMENU menu, POINT at, bool selectFirst);
    void CloseFrom(std::size_t level);
    void SetHot(std::size_t level, int index);
    bool HitPopup(POINT screen, std::size_t* level, int* index) const;
    int HitBar(POINT screen) const;
    void Choose(std::size_t level, int index, bool byKeyboard);
    void OnMouse(const MSG& message);
    void OnMouseMove(bool inPopup, std::size_t level, int index, int barItem);
    void OnButtonDown(bool inPopup, int barItem);
    void OnButtonUp(bool inPopup, std::size_t level, int index, int barItem);
    void OnKey(WPARAM key);
    void OnEscape();
    void OnLeft();
    void OnRight();
    void OnDownOrReturn(bool down);
    void OnCharacter(WPARAM character);
    void MoveHot(int step);
    void MoveBar(int step);

    HWND m_owner;
    HMENU m_bar;
    // Can be set while no popup is open: the bar is then active with just a highlight.
    int m_barHot = -1;
    // Outermost level first. The pointers keep a Popup at its address when the vector grows.
    std::vector<std::unique_ptr<Popup>> m_popups;
    // Stays 0 when the menu is cancelled or a greyed item is picked.
    UINT m_chosen = 0;
    bool m_done = false;
    // Lets a drag along the bar open popups even when none is open yet.
    bool m_buttonDown = false;
};

const Popup* MenuLoop::PopupOf(HWND window) const {
    for (const auto& popup : m_popups)
        if (popup->window == window) return popup.get();
    return nullptr;
}

void MenuLoop::CloseFrom(std::size_t level) {
    while (m_popups.size() > level) {
        HWND window = m_popups.back()->window;
        // The entry leaves the list before its window is destroyed, so messages sent during the
        // destruction no longer find it through PopupOf. Closing from the back removes submenus
        // before their parents.
        m_popups.pop_back();
        if (window != nullptr) DestroyWindow(window);
    }
}

void MenuLoop::OpenPopup(HMENU menu, POINT at, bool selectFirst) {
    if (!ui::IsMenuHandle(menu)) return;
    auto popup = std::make_unique<Popup>();
    popup->menu = menu;
    MeasureDC dc;
    int labelWidth = 0;
    int shortcutWidth = 0;
    for (const MenuItem& item : menu->items) {
        if (dc.Get() == nullptr) break;
        labelWidth = std::max(labelWidth, TextWidth(dc.Get(), Label(item)));
        shortcutWidth = std::max(shortcutWidth, TextWidth(dc.Get(), Shortcut(item)));
    }
    // With labels up to 60 wide and shortcuts up to 40 the width is 4 + 18 + 60 + (20 + 40) + 18 =
    // 160. shortcutLeft is then 2 + 18 + 60 + 20 = 100. A menu without shortcuts leaves their
    // column out.
    const int width = PopupBorder * 2 + LabelLeft + labelWidth + (shortcutWidth > 0 ? 20 + shortcutWidth : 0) + LabelLeft;
    int y = PopupBorder;
    for (const MenuItem& item : menu->items) {
        const int height = IsSeparator(item) ? SeparatorHeight : RowHeight();
        popup->rows.push_back(RECT{PopupBorder, y, width - PopupBorder, y + height});
        y += height;
    }
    popup->shortcutLeft = PopupBorder + LabelLeft + labelWidth + 20;
    const int height = y + PopupBorder;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // A popup that would leave the screen is pushed back: at x 700 with width 160 on a screen 800
    // wide it moves to 640. The lower bound of 0 keeps the left and top edges visible when the
    // popup is larger than the screen.
    if (at.x + width > screenWidth) at.x = std::max(0, screenWidth - width);
    if (at.y + height > screenHeight) at.y = std::max(0, screenHeight - height);
    popup->window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, PopupClassName, "", WS_POPUP, at.x, at.y, width, height,
                                   m_owner, nullptr, nullptr, nullptr);
    // On failure the local popup is dropped and m_popups is unchanged.
    if (popup->window == nullptr) return;
    if (selectFirst) {
        // Greyed items may be highlighted; only separators are passed over.
        for (std::size_t i = 0; i < menu->items.size(); ++i) {
            if (!IsSeparator(menu->items[i])) {
                popup->hot = static_cast<int>(i);
                break;
            }
        }
    }
    HWND window = popup->window;
    m_popups.push_back(std::move(popup));
    // The window is shown after the popup has joined m_popups, because UpdateWindow paints at once
    // and PopupProcedure finds the content through that list. SWP_NOACTIVATE leaves the activation
    // where it was.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(window);
}

void MenuLoop::OpenBarPopup(int index, bool selectFirst) {
    CloseFrom(0);
    // The highlight moves even when the item turns out to be greyed or to have no popup, so the
    // keyboard can still step across such items.
    m_barHot = index;
    RedrawNonClient(m_owner);
    if (!ui::IsMenuHandle(m_bar) || index < 0 || index >= static_cast<int>(m_bar->items.size())) return;
    const MenuItem& item = m_bar->items[static_cast<std::size_t>(index)];
    if (item.popup == nullptr || IsGreyed(item)) return;
    // The owner may change the popup's items in reply, so this has to come before OpenPopup
    // measures them.
    SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.popup), MAKELPARAM(static_cast<WORD>(index), 0));
    const std::vector<RECT> rects = BarItemRects(m_owner, m_bar);
    RECT frame{};
    GetWindowRect(m_owner, &frame);
    const RECT& cell = rects[static_cast<std::size_t>(index)];
    // Cells are in window coordinates, so the window's origin is added. The extra pixel skips the
    // line under the bar, and the popup starts directly below it.
    OpenPopup(item.popup, POINT{frame.left + cell.left, frame.top + cell.bottom + 1}, selectFirst);
}

void MenuLoop::SetHot(std::size_t level, int index) {
    if (level >= m_popups.size()) return;
    Popup& popup = *m_popups[level];
    // Mouse moves within one row would otherwise repaint the popup again and again.
    if (popup.hot == index) return;
    popup.hot = index;
    InvalidateRect(popup.window, nullptr, FALSE);
    UpdateWindow(popup.window);
}

bool MenuLoop::HitPopup(POINT screen, std::size_t* level, int* index) const {
    // Goes from the innermost level outwards, because a submenu overlaps its parent and must win
    // there. The form i-- > 0 counts down to 0 without wrapping the unsigned index.
    for (std::size_t i = m_popups.size(); i-- > 0;) {
        const Popup& popup = *m_popups[i];
        RECT frame{};
        GetWindowRect(popup.window, &frame);
        if (screen.x < frame.left || screen.x >= frame.right || screen.y < frame.top || screen.y >= frame.bottom) continue;
        *level = i;
        *index = -1;
        const POINT local{screen.x - frame.left, screen.y - frame.top};
        for (std::size_t row = 0; row < popup.rows.size(); ++row) {
            const RECT& r = popup.rows[row];
            // Only the height is compared, so the side borders count as part of the row. On a
            // separator or the top or bottom border the result is true with index -1: inside the
            // menu, but on no item.
            if (local.y >= r.top && local.y < r.bottom && !IsSeparator(popup.menu->items[row])) *index = static_cast<int>(row);
        }
        return true;
    }
    return false;
}

int MenuLoop::HitBar(POINT screen) const {
    if (!ui::IsMenuHandle(m_bar)) return -1;
    RECT frame{};
    GetWindowRect(m_owner, &frame);
    const POINT local{screen.x - frame.left, screen.y - frame.top};
    const std::vector<RECT> rects = BarItemRects(m_owner, m_bar);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        // The extra pixel takes in the line under the bar, so no dead strip lies between the bar
        // and its popup.
        if (local.x >= r.left && local.x < r.right && local.y >= r.top && local.y < r.bottom + 1) return static_cast<int>(i);
    }
    return -1;
}

// An item with a popup opens the next level and the loop goes on; any other item ends the loop. A
// negative index, as when nothing is highlighted, does nothing.
void MenuLoop::Choose(std::size_t level, int index, bool byKeyboard) {
    if (level >= m_popups.size() || index < 0) return;
    Popup& popup = *m_popups[level];
    const MenuItem& item = popup.menu->items[static_cast<std::size_t>(index)];
    if (IsSeparator(item)) return;
    if (item.popup != nullptr) {
        if (IsGreyed(item)) return;
        // Deeper levels go first, so that the new popup becomes level + 1.
        CloseFrom(level + 1);
        SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.popup), MAKELPARAM(static_cast<WORD>(index), 0));
        RECT frame{};
        GetWindowRect(popup.window, &frame);
        const RECT& row = popup.rows[static_cast<std::size_t>(index)];
        // The submenu overlaps its parent by 3 pixels. Taking PopupBorder off the top puts its
        // first row level with the parent row, since rows start PopupBorder below the window's
        // top.
        OpenPopup(item.popup, POINT{frame.right - 3, frame.top + row.top - PopupBorder}, byKeyboard);
        return;
    }
    // A greyed item closes the menu without a command.
    m_chosen = IsGreyed(item) ? 0 : item.id;
    m_done = true;
}

void MenuLoop::MoveHot(int step) {
    if (m_popups.empty()) return;
    const std::size_t level = m_popups.size() - 1;
    Popup& popup = *m_popups[level];
    const int count = static_cast<int>(popup.menu->items.size());
    if (count == 0) return;
    int index = popup.hot;
    // The limit on tries ends the search in a menu that holds nothing but separators.
    for (int tries = 0; tries < count; ++tries) {
        // Wraps at both ends: with 5 items, up from 0 gives (0 - 1 + 5) % 5 = 4. With no
        // highlight, down starts at the first item and up at the last.
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (!IsSeparator(popup.menu->items[static_cast<std::size_t>(index)])) {
            SetHot(level, index);
            return;
        }
    }
}

void MenuLoop::MoveBar(int step) {
    if (!ui::IsMenuHandle(m_bar) || m_bar->items.empty()) return;
    const int count = static_cast<int>(m_bar->items.size());
    const int index = ((m_barHot < 0 ? 0 : m_barHot) + step + count) % count;
    // While no popup is open just the highlight moves; once one is open, the neighbour's popup
    // replaces it.
    if (m_popups.empty()) {
        m_barHot = index;
        RedrawNonClient(m_owner);
        return;
    }
    OpenBarPopup(index, true);
}

void MenuLoop::OnMouse(const MSG& message) {
    // The halves are read as signed, since with the mouse captured a position left of or above the
    // window is negative.
    POINT screen{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(message.lParam))),
                 static_cast<short>(HIWORD(static_cast<std::uintptr_t>(message.lParam)))};
    ClientToScreen(message.hwnd, &screen);
    std::size_t level = 0;
    int index = -1;
    const bool inPopup = HitPopup(screen, &level, &index);
    // A popup that covers the bar takes the mouse there.
    const int barItem = inPopup ? -1 : HitBar(screen);
    switch (message.message) {
        case WM_MOUSEMOVE: OnMouseMove(inPopup, level, index, barItem); return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: OnButtonDown(inPopup, barItem); return;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: OnButtonUp(inPopup, level, index, barItem); return;
        default: return;
    }
}

void MenuLoop::OnMouseMove(bool inPopup, std::size_t level, int index, int barItem) {
    if (inPopup) {
        SetHot(level, index);
        if (index >= 0 && m_popups[level]->menu->items[static_cast<std::size_t>(index)].popup != nullptr &&
            (level + 1 >= m_popups.size() || m_popups[level + 1]->menu != m_popups[level]->menu->items[static_cast<std::size_t>(index)].popup))
            Choose(level, index, false);
        else if (index >= 0)
            CloseFrom(level + 1);
    } else if (barItem >= 0 && barItem != m_barHot && (!m_popups.empty() || m_buttonDown)) {
        // Passing over the bar opens a popup if one is already open or the button is held; after a
        // bare Alt the mouse alone changes nothing.
        OpenBarPopup(barItem, false);
    }
}

void MenuLoop::OnButtonDown(bool inPopup, int barItem) {
    m_buttonDown = true;
    // Inside a popup the choice waits for the button's release.
    if (inPopup) return;
    if (barItem >= 0) {
        // Pressing the bar item whose popup is open closes the menu.
        if (barItem == m_barHot && !m_popups.empty()) {
            m_done = true;
            return;
        }
        OpenBarPopup(barItem, false);
        return;
    }
    // A click outside every menu ends the loop and is eaten.
    m_done = true;
}

// Releasing over a bar item that has a popup does nothing, so a plain click leaves the popup open.
// A bar item without one acts as a command and is chosen here.
void MenuLoop::OnButtonUp(bool inPopup, std::size_t level, int index, int barItem) {
    m_buttonDown = false;
    if (inPopup && index >= 0) {
        Choose(level, index, false);
    } else if (barItem >= 0 && ui::IsMenuHandle(m_bar) && m_bar->items[static_cast<std::size_t>(barItem)].popup == nullptr) {
        const MenuItem& item = m_bar->items[static_cast<std::size_t>(barItem)];
        m_chosen = IsGreyed(item) ? 0 : item.id;
        m_done = true;
    }
}

void MenuLoop::OnKey(WPARAM key) {
    switch (static_cast<int>(key)) {
        case VK_ESCAPE: OnEscape(); return;
        // These leave the whole menu from any depth, whereas Escape goes back one level at a time.
        case VK_MENU:
        case VK_F10: m_done = true; return;
        case VK_UP: MoveHot(-1); return;
        case VK_DOWN: OnDownOrReturn(true); return;
        case VK_LEFT: OnLeft(); return;
        case VK_RIGHT: OnRight(); return;
        case VK_RETURN: OnDownOrReturn(false); return;
        default: return;
    }
}

// Closes the innermost popup; the last one (or a popup alone) ends the loop.
void MenuLoop::OnEscape() {
    // With a bar, Escape on the last popup leaves the bar item highlighted, and the next Escape
    // finds no popup and ends the loop. A free popup has no bar to return to, so its first level
    // ends the loop at once.
    if (m_popups.size() > 1 || (m_popups.size() == 1 && m_bar != nullptr)) {
        CloseFrom(m_popups.size() - 1);
        if (m_popups.empty()) RedrawNonClient(m_owner);
        return;
    }
    m_done = true;
}

void MenuLoop::OnLeft() {
    // In a submenu Left goes back to the parent; at the first level it moves to the previous bar
    // item.
    if (m_popups.size() > 1) {
        CloseFrom(m_popups.size() - 1);
        return;
    }
    MoveBar(-1);
}

void MenuLoop::OnRight() {
    if (!m_popups.empty()) {
        Popup& popup = *m_popups.back();
        // Right opens the submenu of the highlighted item. On an ordinary item it goes to the next
        // bar item, and OpenBarPopup closes all the levels on the way.
        if (popup.hot >= 0 && popup.menu->items[static_cast<std::size_t>(popup.hot)].popup != nullptr) {
            Choose(m_popups.size() - 1, popup.hot, true);
            return;
        }
    }
    MoveBar(1);
}

// On the bar both open the popup; in a popup Down moves and Return chooses.
void MenuLoop::OnDownOrReturn(bool down) {
    if (m_popups.empty()) {
        OpenBarPopup(m_barHot < 0 ? 0 : m_barHot, true);
        return;
    }
    // With nothing highlighted, hot is -1 and Return has no effect, because Choose ignores
    // negative indexes.
    if (down)
        MoveHot(1);
    else
        Choose(m_popups.size() - 1, m_popups.back()->hot, true);
}

void MenuLoop::OnCharacter(WPARAM character) {
    // Return and Escape also arrive here as characters 13 and 27, after OnKey has dealt with them;
    // without this test they would beep.
    if (character < 32) return;
    const char wanted = static_cast<char>(std::toupper(static_cast<int>(character & 0xFF)));
    if (m_popups.empty()) {
        if (!ui::IsMenuHandle(m_bar)) return;
        for (std::size_t i = 0; i < m_bar->items.size(); ++i) {
            if (ui::Mnemonic(m_bar->items[i].text) == wanted) {
                OpenBarPopup(static_cast<int>(i), true);
                return;
            }
        }
        MessageBeep(0);
        return;
    }
    Popup& popup = *m_popups.back();
    // Letters are looked up in the innermost popup alone, and the first match wins. Its item is
    // highlighted and then handled just as if Return had been pressed.
    for (std::size_t i = 0; i < popup.menu->items.size(); ++i) {
        if (ui::Mnemonic(popup.menu->items[i].text) == wanted) {
            SetHot(m_popups.size() - 1, static_cast<int>(i));
            Choose(m_popups.size() - 1, static_cast<int>(i), true);
            return;
        }
    }
    MessageBeep(0);
}

UINT MenuLoop::RunBar(int barIndex, bool openBarPopup, bool keyboard) {
    MenuLoop* outer = g_activeLoop;
    // Set before anything opens, because painting a popup or the bar's highlight goes through this
    // pointer.
    g_activeLoop = this;
    SendMessage(m_owner, WM_ENTERMENULOOP, 0, 0);
    // Sent before the popup opens, so the owner can bring the menu up to date first.
    SendMessage(m_owner, WM_INITMENU, reinterpret_cast<WPARAM>(m_bar), 0);
    if (openBarPopup) {
        OpenBarPopup(barIndex, keyboard);
    } else {
        // With a bare Alt the bar item is highlighted and its popup stays closed until a key or a
        // click opens it.
        m_barHot = barIndex;
        RedrawNonClient(m_owner);
    }
    const UINT chosen = Loop(keyboard);
    g_activeLoop = outer;
    return chosen;
}

UINT MenuLoop::RunPopup(HMENU popup, POINT at, bool keyboard) {
    MenuLoop* outer = g_activeLoop;
    g_activeLoop = this;
    SendMessage(m_owner, WM_ENTERMENULOOP, 0, 0);
    SendMessage(m_owner, WM_INITMENU, reinterpret_cast<WPARAM>(popup), 0);
    SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    OpenPopup(popup, at, keyboard);
    const UINT chosen = Loop(keyboard);
    g_activeLoop = outer;
    return chosen;
}

UINT MenuLoop::Loop(bool keyboard) {
    // If the button that opened the menu is still held, the drag counts from the start.
    m_buttonDown = !keyboard && GetKeyState(VK_LBUTTON) < 0;
    // The capture brings in mouse messages from outside the owner as well, which is how a click
    // elsewhere can end the menu.
    SetCapture(m_owner);
    MSG message{};
    bool quit = false;
    // Dispatched messages can destroy the owner, so it is tested again on each pass.
    while (!m_done && IsWindow(m_owner)) {
        if (!GetMessage(&message, nullptr, 0, 0)) {
            quit = true;
            break;
        }
        if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
            OnMouse(message);
            continue;
        }
        if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
            // This queues the WM_CHAR that OnCharacter needs for underlined letters.
            TranslateMessage(&message);
            OnKey(message.wParam);
            continue;
        }
        if (message.message == WM_CHAR || message.message == WM_SYSCHAR) {
            OnCharacter(message.wParam);
            continue;
        }
        // Releases are dropped, as the owner did not see the presses either.
        if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) continue;
        if (message.message == WM_CANCELMODE) break;
        // Paint, timer and other messages still go out, so the popups and the rest of the program
        // keep working while the menu is open.
        DispatchMessage(&message);
    }
    // GetMessage has taken WM_QUIT from the queue, so it is posted again with the same exit code
    // for the program's own loop to end on.
    if (quit) PostQuitMessage(static_cast<int>(message.wParam));
    CloseFrom(0);
    // A capture that has meanwhile gone to another window is left alone.
    if (GetCapture() == m_owner) ReleaseCapture();
    // Cleared before the redraw, because g_activeLoop still points here and PaintMenuBar would
    // draw the old highlight again.
    m_barHot = -1;
    if (IsWindow(m_owner)) {
        RedrawNonClient(m_owner);
        SendMessage(m_owner, WM_EXITMENULOOP, 0, 0);
    }
    return m_chosen;
}

// ---- Popup windows ----

void PaintPopup(HWND window, HDC dc, const Popup& popup) {
    ScopedDCState state(dc);
    SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    RECT client{};
    GetClientRect(window, &client);
    ui::FillSolid(dc, client, GetSysColor(COLOR_MENU));
    UniqueGdiObject frame(CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME)));
    FrameRect(dc, &client, static_cast<HBRUSH>(frame.Get()));
    // The outer frame takes one pixel and this edge the next, which together fill the PopupBorder
    // of 2 that the rows leave free.
    ui::DrawRaisedEdge(dc, RECT{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1});
    for (std::size_t i = 0; i < popup.rows.size(); ++i) {
        const MenuItem& item = popup.menu->items[i];
        const RECT& row = popup.rows[i];
        if (IsSeparator(item)) {
            // A dark line with a light one below it looks like a groove. For a row from 20 to 28
            // they lie at 23 and 24.
            const int y = (row.top + row.bottom) / 2 - 1;
            ui::DrawHorizontal(dc, row.left + 1, row.right - 1, y, GetSysColor(COLOR_BTNSHADOW));
            ui::DrawHorizontal(dc, row.left + 1, row.right - 1, y + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        const bool hot = static_cast<int>(i) == popup.hot;
        if (hot) ui::FillSolid(dc, row, GetSysColor(COLOR_HIGHLIGHT));
        const bool greyed = IsGreyed(item);
        RECT label{row.left + LabelLeft, row.top, row.right, row.bottom};
        RECT shortcut{popup.shortcutLeft, row.top, row.right, row.bottom};
        const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        // Etched text is used on the plain background; a highlighted greyed row gets flat grey
        // text instead.
        if (greyed && !hot) {
            ui::DrawEtchedText(dc, Label(item).c_str(), label, format);
            ui::DrawEtchedText(dc, Shortcut(item).c_str(), shortcut, format | DT_NOPREFIX);
        } else {
            SetTextColor(dc, GetSysColor(greyed ? COLOR_GRAYTEXT : (hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT)));
            DrawText(dc, Label(item).c_str(), -1, &label, format);
            DrawText(dc, Shortcut(item).c_str(), -1, &shortcut, format | DT_NOPREFIX);
        }
        const COLORREF ink = GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        if ((item.flags & MF_CHECKED) != 0) {
            const int x = row.left + 5;
            const int y = (row.top + row.bottom) / 2 - 3;
            // The tick is made of seven columns: three whose tops step down from y + 2 to y + 4,
            // then four whose tops step up from y + 3 to y.
            for (int k = 0; k < 3; ++k) ui::DrawVertical(dc, x + k, y + 2 + k, y + 5 + k, ink);
            for (int k = 0; k < 4; ++k) ui::DrawVertical(dc, x + 3 + k, y + 3 - k, y + 6 - k, ink);
        }
        if (item.popup != nullptr) {
            const int x = row.right - 10;
            const int y = (row.top + row.bottom) / 2 - 3;
            // Each column is shorter at both ends than the one before, from y to y + 7 down to y +
            // 3 to y + 4, which makes a triangle pointing right.
            for (int k = 0; k < 4; ++k) ui::DrawVertical(dc, x + k, y + k, y + 7 - k, ink);
        }
    }
}

LRESULT PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            const Popup* popup = g_activeLoop != nullptr ? g_activeLoop->PopupOf(window) : nullptr;
            // BeginPaint and EndPaint run even when no popup is found, since WM_PAINT would
            // otherwise keep coming back.
            if (dc != nullptr && popup != nullptr) PaintPopup(window, dc, *popup);
            EndPaint(window, &paint);
            return 0;
        }
        // PaintPopup fills the whole client area, so a separate erase would only cause flicker.
        case WM_ERASEBKGND: return 1;
        // Clicking a popup must not take the activation away from the owner.
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}

// ---- Non-client hooks ----

int MenuBarHeight(HWND, HMENU menu, int) {
    if (!ui::IsMenuHandle(menu)) return 0;
    return ui::FontCellHeight(MenuFont()) + 7;
}

void PaintMenuBar(HWND window, HMENU menu, HDC dc, RECT bar) {
    if (!ui::IsMenuHandle(menu)) return;
    ScopedDCState state(dc);
    SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    ui::FillSolid(dc, RECT{bar.left, bar.top, bar.right, bar.bottom - 1}, GetSysColor(COLOR_MENU));
    ui::DrawHorizontal(dc, bar.left, bar.right, bar.bottom - 1, GetSysColor(COLOR_WINDOWFRAME));
    // A loop that belongs to another window must not highlight an item in this bar.
    const int hot = g_activeLoop != nullptr && g_activeLoop->Owner() == window ? g_activeLoop->BarHot() : -1;
    const std::vector<RECT> rects = BarItemRects(window, menu);
    for (std::size_t i = 0; i < rects.size() && i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        RECT cell = rects[i];
        if (static_cast<int>(i) == hot) ui::FillSolid(dc, cell, GetSysColor(COLOR_HIGHLIGHT));
        const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        // A disabled window's bar cannot be used: every item looks it.
        if ((IsGreyed(item) || !IsWindowEnabled(window)) && static_cast<int>(i) != hot) {
            ui::DrawEtchedText(dc, Label(item).c_str(), cell, format);
            continue;
        }
        SetTextColor(dc, GetSysColor(static_cast<int>(i) == hot ? COLOR_HIGHLIGHTTEXT : (IsGreyed(item) ? COLOR_GRAYTEXT : COLOR_MENUTEXT)));
        DrawText(dc, Label(item).c_str(), -1, &cell, format);
    }
}

void TrackMenuBar(HWND window, HMENU menu, WPARAM command, LPARAM lParam) {
    if (!ui::IsMenuHandle(menu) || menu->items.empty() || g_activeLoop != nullptr) return;
    int index = 0;
    bool openPopup = false;
    bool keyboard = true;
    // The low four bits of a WM_SYSCOMMAND value are reserved for the system and have to be masked
    // off before comparing.
    if ((command & 0xFFF0) == SC_MOUSEMENU) {
        const POINT at{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                       static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
        RECT frame{};
        GetWindowRect(window, &frame);
        const std::vector<RECT> rects = BarItemRects(window, menu);
        index = -1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const RECT& r = rects[i];
            // The position is in screen coordinates and only its horizontal part is tested, so the
            // caller has to make sure that the click was on the bar.
            if (at.x - frame.left >= r.left && at.x - frame.left < r.right) index = static_cast<int>(i);
        }
        if (index < 0) return;
        openPopup = true;
        keyboard = false;
    } else if (lParam != 0) {
        // Without the mouse, a nonzero lParam is the letter typed with Alt: 'f' becomes 'F' and
        // the first item with that mnemonic is opened. An unknown letter beeps and starts no loop.
        // With lParam 0 the first item is highlighted and nothing opens.
        const char wanted = static_cast<char>(std::toupper(static_cast<int>(lParam & 0xFF)));
        index = -1;
        for (std::size_t i = 0; i < menu->items.size(); ++i)
            if (ui::Mnemonic(menu->items[i].text) == wanted) index = index < 0 ? static_cast<int>(i) : index;
        if (index < 0) {
            MessageBeep(0);
            return;
        }
        openPopup = true;
    }
    MenuLoop loop(window, menu);
    const UINT chosen = loop.RunBar(index, openPopup, keyboard);
    // Posted rather than sent, so the command runs after this function has returned and the loop
    // object is gone.
    if (chosen != 0 && IsWindow(window)) PostMessage(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
}

}  // namespace

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!ui::IsMenuHandle(menu) || !IsWindow(owner) || g_activeLoop != nullptr) return FALSE;
    MenuLoop loop(owner, nullptr);
    // If neither button is held the popup counts as opened by keyboard, and its first item is
    // highlighted.
    const UINT chosen = loop.RunPopup(menu, POINT{x, y}, GetKeyState(VK_LBUTTON) >= 0 && GetKeyState(VK_RBUTTON) >= 0);
    if ((flags & TPM_RETURNCMD) != 0) return static_cast<BOOL>(chosen);
    if (chosen != 0) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return chosen != 0 ? TRUE : FALSE;
}

namespace ui {

bool MenuLoopRuns() { return g_activeLoop != nullptr; }

UINT RunPopupLoop(HWND owner, HMENU menu, POINT at, bool keyboard) {
    // Returns 0, the same as for no choice, when another menu is already running or the owner is
    // gone.
    if (g_activeLoop != nullptr || !IsWindow(owner)) return 0;
    MenuLoop loop(owner, nullptr);
    return loop.RunPopup(menu, at, keyboard);
}

void InstallMenuHooks(NonClientHooks& hooks) {
    WNDCLASS existing{};
    // The class is registered once; a later call finds it and just fills in the hooks.
    if (!GetClassInfo(nullptr, PopupClassName, &existing)) {
        WNDCLASS popupClass{};
        popupClass.style = CS_SAVEBITS | CS_GLOBALCLASS;
        popupClass.lpfnWndProc = PopupProcedure;
        popupClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        popupClass.lpszClassName = PopupClassName;
        (void)RegisterClass(&popupClass);
    }
    hooks.menuBarHeight = MenuBarHeight;
    hooks.paintMenuBar = PaintMenuBar;
    hooks.trackMenuBar = TrackMenuBar;
    hooks.trackSystemMenu = TrackSystemMenu;
    hooks.closeGreyed = SystemCloseGreyed;
}

}  // namespace ui
