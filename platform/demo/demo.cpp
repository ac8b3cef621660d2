// A small program that shows the platform working on a display: a frame
// with drawn shapes and text, a child that counts clicks and keys, and a
// popup that can be dragged by its caption. Run it with LISTXFR_BACKEND=sdl
// (the default); with LISTXFR_DEMO_TRACE set it prints the input it gets.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

int g_clicks = 0;
// Holds up to 63 characters and the terminating zero.
char g_typed[64] = "";
bool g_trace = false;

void Trace(const char* what, WPARAM wParam, LPARAM lParam) {
    if (g_trace) std::fprintf(stderr, "%s %lu %ld\n", what, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

void PaintShapes(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 128));
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
    // The former pen and brush are kept and selected back before the new ones are deleted, since a
    // GDI object must not be deleted while a context uses it.
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, 20, 20, 140, 90);
    Ellipse(dc, 160, 20, 280, 90);
    MoveToEx(dc, 20, 110, nullptr);
    LineTo(dc, 280, 110);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    // Two pixels outside the rectangle drawn above, which runs from (20, 20) to (140, 90).
    RECT focus{18, 18, 142, 92};
    DrawFocusRect(dc, &focus);
    SetBkMode(dc, TRANSPARENT);
    // A negative height asks for the height of the characters themselves, without the internal
    // leading of the cell.
    HFONT heading = CreateFont(-32, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, DEFAULT_QUALITY, 0, "Times New Roman");
    HGDIOBJ oldFont = SelectObject(dc, heading);
    TextOut(dc, 20, 120, "Platform demo", 13);
    SelectObject(dc, oldFont);
    DeleteObject(heading);
    char line[128];
    // The longest result, with 63 typed characters and an 11-character number, is 103 characters
    // and fits the buffer.
    std::snprintf(line, sizeof(line), "Clicks on the box: %d   Typed: %s", g_clicks, g_typed);
    HFONT ui = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, DEFAULT_QUALITY, 0, "MS Sans Serif");
    oldFont = SelectObject(dc, ui);
    TextOut(dc, 20, 170, line, static_cast<int>(std::strlen(line)));
    SelectObject(dc, oldFont);
    DeleteObject(ui);
}

void OnFramePaint(HWND window) {
    PAINTSTRUCT paint;
    // BeginPaint also validates the update region; without the pair, WM_PAINT would keep coming
    // back.
    HDC dc = BeginPaint(window, &paint);
    PaintShapes(window, dc);
    EndPaint(window, &paint);
}

// Typed characters show on the frame.
void OnFrameChar(HWND window, WPARAM wParam, LPARAM lParam) {
    Trace("char", wParam, lParam);
    const std::size_t length = std::strlen(g_typed);
    // Control characters such as Backspace (8) and Enter (13) are dropped. At length 62 the last
    // character goes to index 62 and the zero to 63; at length 63 the text is full and further
    // characters are ignored.
    if (wParam >= 32 && length + 1 < sizeof(g_typed)) {
        g_typed[length] = static_cast<char>(wParam);
        g_typed[length + 1] = '\0';
    }
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: OnFramePaint(window); return 0;
    case WM_CHAR: OnFrameChar(window, wParam, lParam); return 0;
    // Only traced; the break hands the key on to DefWindowProc.
    case WM_KEYDOWN:
        Trace("keydown", wParam, lParam);
        break;
    case WM_SYSCHAR:
        Trace("syschar", wParam, lParam);
        // Tests for the lower-case letter only; other Alt combinations go on to DefWindowProc.
        if (wParam == 'x') {
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_COMMAND:
        Trace("command", wParam, lParam);
        // 2 is the control id given to the Quit button in main. Destroying the frame leads to
        // WM_DESTROY below, which ends the message loop.
        if (LOWORD(wParam) == 2 && HIWORD(wParam) == BN_CLICKED) {
            DestroyWindow(window);
            return 0;
        }
        break;
    // The quit is posted by the frame's procedure alone, so closing the popup, which uses
    // BoxProcedure, leaves the program running.
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second press of a quick pair arrives as a double click instead of a
    // button-down. Handling both makes two quick clicks count as 2.
    case WM_LBUTTONDBLCLK:
        Trace(message == WM_LBUTTONDOWN ? "down" : "double", wParam, lParam);
        ++g_clicks;
        // The count is painted by the frame, so the parent is invalidated rather than the box.
        InvalidateRect(GetParent(window), nullptr, TRUE);
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main() {
    // The variable only has to exist; even an empty value turns tracing on.
    g_trace = std::getenv("LISTXFR_DEMO_TRACE") != nullptr;
    if (StartPlatform(640, 480) == 0) {
        std::fprintf(stderr, "listxfr-demo: %s\n", PlatformStartError());
        return 1;
    }
    WNDCLASS frameClass{};
    frameClass.lpfnWndProc = FrameProcedure;
    // A class background may be a system colour index plus one in place of a brush; the one keeps
    // index 0 apart from a null brush.
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    frameClass.lpszClassName = "DEMOFRAME";
    WNDCLASS boxClass{};
    boxClass.style = CS_DBLCLKS;
    boxClass.lpfnWndProc = BoxProcedure;
    boxClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    boxClass.lpszClassName = "DEMOBOX";
    if (RegisterClass(&frameClass) == 0 || RegisterClass(&boxClass) == 0 || RegisterStandardControls() == FALSE) return 1;
    HWND frame = CreateWindowEx(0, "DEMOFRAME", "Platform demo (Alt+X quits)", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                30, 520, 360, nullptr, nullptr, nullptr, nullptr);
    CreateWindowEx(0, "DEMOBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 300, 20, 80, 70, frame, ControlId(1), nullptr,
                   nullptr);
    CreateWindowEx(0, "BUTTON", "&Quit", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 400, 20, 80, 24, frame, ControlId(2),
                   nullptr, nullptr);
    // The popup shares the box's class, so presses in its client area add to the same count. As it
    // is no child, frame is its owner here.
    CreateWindowEx(WS_EX_DLGMODALFRAME, "DEMOBOX", "Drag me", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 360, 300,
                   200, 100, frame, nullptr, nullptr, nullptr);
    SetActiveWindow(frame);
    MSG msg;
    // GetMessage returns 0 for the WM_QUIT that PostQuitMessage causes, which ends the loop.
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The picture is taken before StopPlatform, while the desktop still exists. A failed write is
    // reported but does not change the exit code.
    const char* shot = std::getenv("LISTXFR_DEMO_SCREENSHOT");
    if (shot != nullptr && SaveDesktopPng(shot) == 0) std::fprintf(stderr, "listxfr-demo: could not write %s\n", shot);
    StopPlatform();
    return 0;
}
