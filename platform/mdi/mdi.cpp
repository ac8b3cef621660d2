// "MDICLIENT": creates, activates, maximizes and destroys the captioned
// child windows inside a frame's client area; the default frame and child
// procedures that cooperate with it.
#include <algorithm>
#include <vector>

#include "platform/controls/look.h"
#include "platform/mdi.h"

namespace {

// Sent by a child's default procedure when the child is being destroyed.
constexpr UINT MdiChildGone = WM_USER + 0x7D0;

// State and rules of one client window. Requests arrive as WM_MDI* messages in Handle, which
// passes them to the private methods; the children's default procedure sends the same messages, so
// activation, maximizing and removal meet here. At most one child is active and at most one is
// maximized. Handles can outlive their windows, so methods call Prune before relying on the stored
// ones.
class MdiClient {
public:
    explicit MdiClient(HWND window) : m_window(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Prune();
    HWND Create(const MDICREATESTRUCT* request);
    void Activate(HWND child);
    void Destroy(HWND child);
    void Forget(HWND child);
    void Maximize(HWND child);
    void Restore(HWND child);
    void Next(HWND from);
    RECT MaximizedRect(HWND child) const;

    HWND m_window;
    UINT m_firstId = 100;
    // Counts up for each creation attempt and is never reset, so child ids are not reused.
    UINT m_nextId = 0;
    // Activation moves a child to the back; Next searches from the front and Forget from the back.
    std::vector<HWND> m_order;  // least recently active first
    HWND m_active = nullptr;
    HWND m_maximized = nullptr;
    // Normal rectangle of m_maximized in client coordinates; meaningful only while that is set.
    RECT m_restore{};
    int m_cascade = 0;
};

// Drops handles whose windows no longer exist. It picks no new active child; Forget does that.
void MdiClient::Prune() {
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(), [](HWND child) { return !IsWindow(child); }), m_order.end());
    if (m_active != nullptr && !IsWindow(m_active)) m_active = nullptr;
    if (m_maximized != nullptr && !IsWindow(m_maximized)) m_maximized = nullptr;
}

HWND MdiClient::Create(const MDICREATESTRUCT* request) {
    if (request == nullptr || request->szClass == nullptr) return nullptr;
    Prune();
    DWORD style = request->style | WS_CHILD | WS_CLIPSIBLINGS;
    // The client's own style decides this, so it holds for all of its children alike.
    const bool allStyles = (GetWindowLong(m_window, GWL_STYLE) & static_cast<LONG>(MDIS_ALLCHILDSTYLES)) != 0;
    if (!allStyles) style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE;
    RECT client{};
    GetClientRect(m_window, &client);
    int x = request->x;
    int y = request->y;
    int width = request->cx;
    int height = request->cy;
    // One default coordinate makes both default. Offsets step down the diagonal and start over
    // after six: with a step of 24 they are 0, 24, 48, 72, 96, 120, then 0.
    if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) {
        const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        x = y = step * (m_cascade++ % 6);
    }
    // Again one default replaces both: an 800 by 600 client gives a 600 by 450 child.
    if (width == CW_USEDEFAULT || height == CW_USEDEFAULT) {
        width = (client.right - client.left) * 3 / 4;
        height = (client.bottom - client.top) * 3 / 4;
    }
    const UINT id = m_firstId + m_nextId++;
    // The child's WM_CREATE gets a pointer to this local copy, so it must not keep the pointer
    // after creation.
    MDICREATESTRUCT copy = *request;
    // WS_MAXIMIZE is held back so that the window first gets its normal rectangle, which Maximize
    // then saves for Restore.
    HWND child = CreateWindowEx(WS_EX_MDICHILD, request->szClass, request->szTitle, style & ~WS_MAXIMIZE, x, y, width, height,
                                m_window, ControlId(static_cast<int>(id)), request->hOwner, &copy);
    if (child == nullptr) return nullptr;
    m_order.push_back(child);
    if ((style & WS_MAXIMIZE) != 0) Maximize(child);
    // A child created hidden is listed but does not become active.
    if (IsWindowVisible(child) || (style & WS_VISIBLE) != 0) Activate(child);
    return child;
}

// Makes a child active: it updates the records, tells the old child, hands over the maximized
// state, raises and tells the new child, then moves the focus. Windows that are not direct
// children of this client are ignored.
void MdiClient::Activate(HWND child) {
    Prune();
    if (child == nullptr || !IsWindow(child) || GetParent(child) != m_window) return;
    // Already active, so it is only raised; no messages go out and the focus stays put.
    if (child == m_active) {
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    HWND previous = m_active;
    // Set before any message is sent: the SetFocus below makes the child's default procedure ask
    // for the active child, and finding itself there it does not activate again.
    m_active = child;
    m_order.erase(std::remove(m_order.begin(), m_order.end(), child), m_order.end());
    m_order.push_back(child);
    if (previous != nullptr) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        // Both children get the same pair, the one losing activation in wParam and the one gaining
        // it in lParam, and tell their role by comparing with their own handle.
        SendMessage(previous, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previous), reinterpret_cast<LPARAM>(child));
    }
    // A maximized child hands its state to the newly active one.
    if (m_maximized != nullptr && m_maximized != child) {
        HWND was = m_maximized;
        Restore(was);
        Maximize(child);
    }
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previous), reinterpret_cast<LPARAM>(child));
    HWND focus = GetFocus();
    // The focus is taken only when nobody has it or it is already within the frame, so another
    // top-level window keeps it.
    if (focus == nullptr || focus == m_window || IsChild(GetParent(m_window), focus) || focus == GetParent(m_window)) {
        // A control inside the child that already has the focus keeps it.
        if (focus != child && !IsChild(child, focus)) SetFocus(child);
    }
}

// Removes a child from the records and, if it was active, activates the most recently used visible
// one. Both Destroy and the child's WM_DESTROY lead here; the second call finds nothing left to
// change.
void MdiClient::Forget(HWND child) {
    m_order.erase(std::remove(m_order.begin(), m_order.end(), child), m_order.end());
    if (m_maximized == child) m_maximized = nullptr;
    if (m_active != child) return;
    // Cleared before Activate runs, so the leaving child gets no deactivation messages. A
    // maximized state it held is gone too, and its successor is not maximized.
    m_active = nullptr;
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        if (IsWindow(*it) && IsWindowVisible(*it)) {
            // Activate reorders m_order and invalidates the iterator, so the loop must end here.
            Activate(*it);
            return;
        }
    }
}

void MdiClient::Destroy(HWND child) {
    if (child == nullptr || !IsWindow(child) || GetParent(child) != m_window) return;
    // The successor is activated while the child still exists, before its window is torn down.
    Forget(child);
    DestroyWindow(child);
    Prune();
}

// Gives the outer rectangle whose client area exactly covers the MDI client, leaving caption and
// borders outside the visible part. With an 800 by 600 client, a 20 pixel caption and 4 pixel
// borders it is (-4, -24, 804, 604).
RECT MdiClient::MaximizedRect(HWND child) const {
    RECT client{};
    GetClientRect(m_window, &client);
    RECT rect = client;
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLong(child, GWL_STYLE)) & ~WS_MAXIMIZE, FALSE,
                       static_cast<DWORD>(GetWindowLong(child, GWL_EXSTYLE)));
    return rect;
}

void MdiClient::Maximize(HWND child) {
    if (child == nullptr || m_maximized == child) return;
    // m_restore has room for one child, so the previous one must get its rectangle back before it
    // is overwritten.
    if (m_maximized != nullptr) Restore(m_maximized);
    RECT frame{};
    GetWindowRect(child, &frame);
    POINT corner{frame.left, frame.top};
    // MoveWindow places a child in its parent's client coordinates. If the client area starts at
    // screen (100, 150), a child at (130, 190) to (430, 390) is saved as (30, 40, 330, 240).
    ScreenToClient(m_window, &corner);
    m_restore = RECT{corner.x, corner.y, corner.x + frame.right - frame.left, corner.y + frame.bottom - frame.top};
    m_maximized = child;
    // The style changes before the move, so a child that reads it while handling the resize sees
    // the new state. Restore keeps the same order.
    SetWindowLong(child, GWL_STYLE, GetWindowLong(child, GWL_STYLE) | static_cast<LONG>(WS_MAXIMIZE));
    const RECT rect = MaximizedRect(child);
    MoveWindow(child, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void MdiClient::Restore(HWND child) {
    if (child == nullptr || child != m_maximized) return;
    m_maximized = nullptr;
    SetWindowLong(child, GWL_STYLE, GetWindowLong(child, GWL_STYLE) & ~static_cast<LONG>(WS_MAXIMIZE));
    MoveWindow(child, m_restore.left, m_restore.top, m_restore.right - m_restore.left, m_restore.bottom - m_restore.top, TRUE);
}

// Steps through the visible children in turn, whatever child is passed in. With A, B, C listed and
// C active, A is activated and the list becomes B, C, A; the next call picks B.
void MdiClient::Next(HWND from) {
    Prune();
    if (m_order.size() < 2) return;
    (void)from;
    // The least recently active child comes next.
    for (HWND child : m_order) {
        if (child != m_active && IsWindowVisible(child)) {
            // The list changes under the loop here, so it returns at once.
            Activate(child);
            return;
        }
    }
}

LRESULT MdiClient::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
            const auto* settings = create != nullptr ? static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams) : nullptr;
            // Without creation parameters the ids start at the default of 100.
            if (settings != nullptr) m_firstId = settings->idFirstChild;
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(m_window, &client);
            ui::FillSolid(reinterpret_cast<HDC>(wParam), client, GetSysColor(COLOR_APPWORKSPACE));
            return 1;
        }
        case WM_SIZE:
            // A maximized child has to follow each change of the client's size.
            if (m_maximized != nullptr && IsWindow(m_maximized)) {
                const RECT rect = MaximizedRect(m_maximized);
                MoveWindow(m_maximized, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
            }
            return 0;
        case WM_SETFOCUS:
            Prune();
            // The client does not keep the focus while a child is active.
            if (m_active != nullptr) SetFocus(m_active);
            return 0;
        case WM_MDICREATE: return reinterpret_cast<LRESULT>(Create(reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
        case WM_MDIDESTROY: Destroy(reinterpret_cast<HWND>(wParam)); return 0;
        case WM_MDIACTIVATE: Activate(reinterpret_cast<HWND>(wParam)); return 0;
        case WM_MDIGETACTIVE:
            Prune();
            // The flag is optional and reports whether the active child is the maximized one.
            if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = m_active != nullptr && m_active == m_maximized;
            return reinterpret_cast<LRESULT>(m_active);
        case WM_MDIMAXIMIZE: Maximize(reinterpret_cast<HWND>(wParam)); return 0;
        case WM_MDIRESTORE: Restore(reinterpret_cast<HWND>(wParam)); return 0;
        case WM_MDINEXT: Next(reinterpret_cast<HWND>(wParam)); return 0;
        case MdiChildGone: Forget(reinterpret_cast<HWND>(wParam)); return 0;
        default: break;
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

LRESULT MdiClientProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ui::DispatchToState<MdiClient>(window, message, wParam, lParam);
}

// Finds the MDI client a child belongs to, or null when its parent is of another class. The name
// must match exactly; the buffer holds "MDICLIENT" with room to spare, so a longer name cut short
// cannot match.
HWND ClientOf(HWND child) {
    HWND parent = GetParent(child);
    char name[16] = {};
    if (parent == nullptr || GetClassName(parent, name, sizeof name) == 0) return nullptr;
    return std::string(name) == "MDICLIENT" ? parent : nullptr;
}

}  // namespace

BOOL RegisterMdiClient() {
    return ui::RegisterControlClass("MDICLIENT", MdiClientProcedure, 0, IDC_ARROW);
}

LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            if (client != nullptr && IsWindow(client)) {
                RECT area{};
                GetClientRect(frame, &area);
                // The client takes the whole area; a frame that wants space for other bars must
                // size the client itself and not pass WM_SIZE here.
                MoveWindow(client, 0, 0, area.right - area.left, area.bottom - area.top, TRUE);
            }
            return 0;
        case WM_SETFOCUS:
            if (client != nullptr && IsWindow(client)) SetFocus(client);
            return 0;
        case WM_NCACTIVATE: {
            const LRESULT result = DefWindowProc(frame, message, wParam, lParam);
            HWND active = client != nullptr ? reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
            // The active child's caption follows the frame's, drawn active or inactive with it.
            if (active != nullptr) SendMessage(active, WM_NCACTIVATE, wParam, 0);
            return result;
        }
        default: break;
    }
    return DefWindowProc(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND client = ClientOf(child);
    // Outside an MDI client the window behaves like an ordinary one.
    if (client == nullptr) return DefWindowProc(child, message, wParam, lParam);
    switch (message) {
        case WM_SYSCOMMAND:
            // The low four bits of a system command are used internally by the system and must be
            // masked off before comparing.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE: SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0); return 0;
                case SC_MAXIMIZE:
                    // A child without a maximize box swallows the command.
                    if ((GetWindowLong(child, GWL_STYLE) & static_cast<LONG>(WS_MAXIMIZEBOX)) == 0) return 0;
                    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
                    return 0;
                case SC_RESTORE: {
                    BOOL maximized = FALSE;
                    const HWND active = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
                    // Only the active maximized child is restored by the client; in other cases,
                    // such as a minimized child, the default handling below does it.
                    if (active == child && maximized) {
                        SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
                        return 0;
                    }
                    break;
                }
                case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), 0); return 0;
                default: break;
            }
            break;
        case WM_CLOSE: SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0); return 0;
        case WM_CHILDACTIVATE: SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0); return 0;
        case WM_MOUSEACTIVATE:
            SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
            return MA_ACTIVATE;
        case WM_SETFOCUS:
            // Asking first avoids a needless activation when the focus arrives as part of one.
            if (reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) != child)
                SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
            break;
        // Covers children destroyed without going through the client, which would otherwise stay
        // listed as active or maximized.
        case WM_DESTROY: SendMessage(client, MdiChildGone, reinterpret_cast<WPARAM>(child), 0); break;
        default: break;
    }
    return DefWindowProc(child, message, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND client, const MSG* message) {
    if (client == nullptr || message == nullptr) return FALSE;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return FALSE;
    // A negative state means the key is down: Ctrl must be held and Alt must not. Shift makes no
    // difference.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
    HWND active = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
    if (active == nullptr) return FALSE;
    if (message->wParam == static_cast<WPARAM>(VK_F4)) {
        // Sent to the child rather than the client, so the child's own procedure sees the command
        // first.
        SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }
    if (message->wParam == static_cast<WPARAM>(VK_F6)) {
        SendMessage(active, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
        return TRUE;
    }
    return FALSE;
}
