// Tooltips: a window given a tip text shows it in a small topmost popup
// ("#Tooltip") once the pointer has rested on it, and takes it away when
// the pointer leaves or presses. The tool's procedure is replaced so that
// its mouse messages are seen; a timer on the tool waits out the delay and
// then watches for the pointer leaving, which no message of the tool tells.
#include <algorithm>
#include <map>
#include <string>

#include "platform/controls.h"
#include "platform/controls/look.h"
#include "platform/controls/registry.h"

namespace {

constexpr UINT TooltipTimer = 0x7A;
constexpr UINT WatchMs = 100;  // how often a shown tip looks for the pointer
constexpr int TextPadding = 3;
constexpr int BelowPointer = 20;

enum class Phase { Idle, Waiting, Shown, Pressed };

struct Tool {
    std::string text;
    WNDPROC previous = nullptr;
    Phase phase = Phase::Idle;
    POINT lastPoint{-1, -1};
    HWND tip = nullptr;
};

// The tools by window, forgotten when the window goes.
std::map<HWND, Tool>& Tools() {
    static std::map<HWND, Tool> tools;
    return tools;
}

Tool* FindTool(HWND window) {
    auto found = Tools().find(window);
    return found == Tools().end() ? nullptr : &found->second;
}

HWND TopLevelOf(HWND window) {
    while (window != nullptr && (GetWindowLong(window, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) != 0 && GetParent(window) != nullptr)
        window = GetParent(window);
    return window;
}

// The pointer is over the tool itself, which can take input.
bool PointerOnTool(HWND window) {
    POINT cursor{};
    if (!GetCursorPos(&cursor)) return false;
    if (WindowFromPoint(cursor) != window) return false;
    for (HWND at = window; at != nullptr; at = GetParent(at)) {
        if (!IsWindowEnabled(at) || !IsWindowVisible(at)) return false;
        if ((GetWindowLong(at, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) == 0) break;
    }
    return true;
}

void HideTip(Tool& tool) {
    HWND tip = tool.tip;
    tool.tip = nullptr;
    if (tip != nullptr && IsWindow(tip)) DestroyWindow(tip);
}

void ShowTip(HWND window, Tool& tool) {
    HideTip(tool);
    SIZE size{};
    {
        const WindowDC dc(nullptr);
        if (!dc) return;
        const ScopedSelect font(dc.Get(), ui::DefaultControlFont());
        GetTextExtentPoint32(dc.Get(), tool.text.c_str(), static_cast<int>(tool.text.size()), &size);
    }
    const int border = GetSystemMetrics(SM_CXBORDER);
    const int width = static_cast<int>(size.cx) + 2 * (TextPadding + border) + 2;
    const int height = ui::FontCellHeight(ui::DefaultControlFont()) + 2 * border + 2;
    POINT cursor{};
    GetCursorPos(&cursor);
    // Below the pointer, inside the desktop.
    int x = std::max(0, std::min(static_cast<int>(cursor.x), GetSystemMetrics(SM_CXSCREEN) - width));
    int y = cursor.y + BelowPointer;
    if (y + height > GetSystemMetrics(SM_CYSCREEN)) y = std::max(0, static_cast<int>(cursor.y) - height - 2);
    tool.tip = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TooltipClassName, tool.text.c_str(), WS_POPUP | WS_BORDER, x, y,
                              width, height, TopLevelOf(window), nullptr, nullptr, nullptr);
    if (tool.tip == nullptr) return;
    SetWindowPos(tool.tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Back to no tip and no timer: the pointer left, or the tool cannot be used.
void Reset(HWND window, Tool& tool) {
    HideTip(tool);
    KillTimer(window, TooltipTimer);
    tool.phase = Phase::Idle;
    tool.lastPoint = POINT{-1, -1};
}

void OnMouseMove(HWND window, Tool& tool, LPARAM lParam) {
    const POINT point{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                      static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
    const bool moved = point.x != tool.lastPoint.x || point.y != tool.lastPoint.y;
    tool.lastPoint = point;
    if (tool.phase == Phase::Shown || tool.phase == Phase::Pressed || !moved) return;
    // Resting means not moving: every move starts the wait again.
    tool.phase = Phase::Waiting;
    SetTimer(window, TooltipTimer, TooltipDelayMs, nullptr);
}

void OnTimer(HWND window, Tool& tool) {
    if (!PointerOnTool(window)) {
        Reset(window, tool);
        return;
    }
    if (tool.phase != Phase::Waiting) return;
    tool.phase = Phase::Shown;
    ShowTip(window, tool);
    SetTimer(window, TooltipTimer, WatchMs, nullptr);
}

void OnPress(HWND window, Tool& tool) {
    HideTip(tool);
    // No tip again until the pointer has left the tool.
    tool.phase = Phase::Pressed;
    SetTimer(window, TooltipTimer, WatchMs, nullptr);
}

LRESULT ToolProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Tool* tool = FindTool(window);
    if (tool == nullptr) return DefWindowProc(window, message, wParam, lParam);
    const WNDPROC previous = tool->previous;
    switch (message) {
        case WM_MOUSEMOVE: OnMouseMove(window, *tool, lParam); break;
        case WM_TIMER:
            if (wParam != TooltipTimer) break;
            OnTimer(window, *tool);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_MOUSEWHEEL: OnPress(window, *tool); break;
        case WM_ENABLE:
        case WM_SHOWWINDOW:
            if (wParam == FALSE) Reset(window, *tool);
            break;
        case WM_DESTROY: Reset(window, *tool); break;
        default: break;
    }
    return CallWindowProc(previous, window, message, wParam, lParam);
}

void PaintTip(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (dc != nullptr) {
        ScopedDCState state(dc);
        RECT client{};
        GetClientRect(window, &client);
        ui::FillSolid(dc, client, GetSysColor(COLOR_INFOBK));
        SelectObject(dc, ui::DefaultControlFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        const std::string text = ui::WindowText(window);
        RECT room{client.left + TextPadding, client.top, client.right - TextPadding, client.bottom};
        DrawText(dc, text.c_str(), -1, &room, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(window, &paint);
}

LRESULT TipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: PaintTip(window); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_NCHITTEST: return HTTRANSPARENT;
        default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

BOOL SetWindowTooltip(HWND window, const char* text) {
    if (window == nullptr || !IsWindow(window)) return FALSE;
    Tool* tool = FindTool(window);
    if (text == nullptr || text[0] == '\0') {
        if (tool == nullptr) return TRUE;
        Reset(window, *tool);
        // Only a procedure still ours can be put back.
        if (GetWindowProc(window) == &ToolProcedure) SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(tool->previous));
        Tools().erase(window);
        return TRUE;
    }
    if (tool != nullptr) {
        tool->text = text;
        if (tool->tip != nullptr) SetWindowText(tool->tip, text);
        return TRUE;
    }
    const WNDPROC previous = GetWindowProc(window);
    if (previous == nullptr) return FALSE;
    Tool& added = Tools()[window];
    added.text = text;
    added.previous = previous;
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(&ToolProcedure));
    return TRUE;
}

namespace ui {

void ForgetTooltip(HWND window) {
    Tool* tool = FindTool(window);
    if (tool == nullptr) return;
    HideTip(*tool);
    Tools().erase(window);
}

BOOL RegisterTooltipClass() { return RegisterControlClass(TooltipClassName, TipProcedure, CS_SAVEBITS, IDC_ARROW); }

}  // namespace ui
