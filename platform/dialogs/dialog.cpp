/*
 * Runs small modal windows whose answers to commands come from a derived class. CreateFrame makes
 * the hidden window and stores the object's address in it, AddControl fills it, and RunModal shows
 * it and pumps messages until End sets a flag, so they must be called in that order. Messages go
 * first to TranslateDialogMessage, which turns keys into focus moves and presses; what it leaves
 * is dispatched and comes back through DialogProcedure to Handle. Clicks and keys meet in
 * OnCommand. The icon drawing shares no state with the windows.
 */
#include "platform/dialogs/dialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/controls.h"
#include "platform/controls/look.h"
#include "platform/dialogs.h"
#include "platform/menu.h"

namespace ui {

namespace {

LRESULT DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The address is null while CreateWindowEx is still sending its first messages and again once
    // the window is being torn down; both times the default handling answers.
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtr(window, 0));
    if (dialog == nullptr) return DefWindowProc(window, message, wParam, lParam);
    return dialog->Handle(message, wParam, lParam);
}

// The comparison minds case, so name must be spelled as the class was registered. A class name of
// more than 31 characters arrives cut and matches none of the short names asked for here.
bool ClassIs(HWND window, const char* name) {
    char className[32] = {};
    GetClassName(window, className, sizeof className);
    return std::strcmp(className, name) == 0;
}

bool IsPushButton(HWND window) {
    if (!ClassIs(window, "BUTTON")) return false;
    // The button kind is a number in the low style bits, not a set of flags, so it is masked out
    // and compared whole. Check boxes and radio buttons give false.
    const DWORD kind = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

}  // namespace

void RegisterDialogClasses() {
    RegisterStandardControls();
    for (const char* name : {MessageBoxClassName, FileDialogClassName}) {
        WNDCLASS existing{};
        // CreateFrame calls this for every dialog, so a class that is already there is left alone.
        if (GetClassInfo(nullptr, name, &existing)) continue;
        WNDCLASS dialogClass{};
        dialogClass.style = CS_GLOBALCLASS;
        dialogClass.lpfnWndProc = DialogProcedure;
        // Room for the one pointer that DialogProcedure reads at offset 0.
        dialogClass.cbWndExtra = static_cast<int>(sizeof(void*));
        dialogClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // A class background may be a system colour number plus one; the one keeps colour 0 apart
        // from "no brush".
        dialogClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
        dialogClass.lpszClassName = name;
        (void)RegisterClass(&dialogClass);
    }
}

Dialog::~Dialog() {
    if (m_window != nullptr && IsWindow(m_window)) {
        // The derived part is already gone here, so messages sent by DestroyWindow must not reach
        // the virtual methods. After a finished RunModal m_window is null and nothing is left to
        // do.
        SetWindowLongPtr(m_window, 0, 0);
        DestroyWindow(m_window);
    }
}

namespace {
// FrameSize and CreateFrame both measure with this style, so their sizes agree. It has no
// WS_VISIBLE: the window stays hidden until RunModal. WS_CLIPCHILDREN keeps the dialog's own
// painting off its controls.
constexpr DWORD FrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
}  // namespace

SIZE Dialog::FrameSize() {
    // An empty client area is grown by the frame, so what comes out is the thickness of the
    // borders and the caption alone.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, FrameStyle, FALSE, WS_EX_DLGMODALFRAME);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

bool Dialog::CreateFrame(const char* className, const char* caption, int clientWidth, int clientHeight, HWND owner) {
    RegisterDialogClasses();
    // A child owner stands for its top-level window, which is what gets
    // disabled while the dialog runs.
    while (owner != nullptr && (GetWindowLong(owner, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) != 0 && GetParent(owner) != nullptr)
        owner = GetParent(owner);
    m_owner = owner;
    m_font = DefaultControlFont();
    // Handle lends this brush to the controls when they paint, so it belongs to the object and not
    // to this call.
    m_faceBrush.Reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    const DWORD style = FrameStyle;
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // With no owner the dialog is centred on the screen instead.
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner != nullptr && IsWindow(owner)) GetWindowRect(owner, &over);
    // An owner from 100 to 500 and a dialog 300 wide give 100 + (400 - 300) / 2 = 150.
    int x = over.left + (over.right - over.left - width) / 2;
    int y = over.top + (over.bottom - over.top - height) / 2;
    // The right edge is held first and the left edge last, so a dialog wider than the screen
    // starts at 0 and runs off the right. On a screen 1024 wide, a dialog 300 wide asked for at
    // 900 lands at 724.
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - width));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height));
    m_window = CreateWindowEx(WS_EX_DLGMODALFRAME, className, caption != nullptr ? caption : "", style, x, y, width, height,
                              owner, nullptr, nullptr, nullptr);
    if (m_window == nullptr) return false;
    // From here on messages reach Handle, so the members it uses are set before this.
    SetWindowLongPtr(m_window, 0, reinterpret_cast<std::intptr_t>(this));
    return true;
}

// Needs the window from CreateFrame. The order of the calls matters twice: MoveFocus walks
// m_controls in it, and a label passes its letter on to a control added after it. A control that
// could not be made is not recorded.
HWND Dialog::AddControl(const char* className, const char* text, DWORD style, int x, int y, int width, int height, int id) {
    HWND control = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_window,
                                  ControlId(id), nullptr, nullptr);
    if (control == nullptr) return nullptr;
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
    m_controls.push_back(control);
    return control;
}

void Dialog::SetCancelId(int id) {
    m_cancelId = id;
    HMENU menu = m_window != nullptr ? GetSystemMenu(m_window, FALSE) : nullptr;
    // The close item belongs to this window's system menu, so it only changes once CreateFrame has
    // run. Before that just the id is kept.
    if (menu != nullptr) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (id != 0 ? MF_ENABLED : MF_GRAYED));
}

// Only marks the dialog as finished. The window lives until the running handler returns to the
// loop in RunModal, so code after End may still use the controls.
void Dialog::End(int result) {
    m_result = result;
    m_done = true;
}

// One object serves one run: m_done stays set and the window is gone afterwards. The result stays
// 0 if the window is destroyed without End.
int Dialog::RunModal(HWND focus) {
    // The focus comes back where it was, as after any dialog.
    HWND previousFocus = GetFocus();
    // Only an owner that was enabled is enabled again at the end; one that was already disabled by
    // something else stays so.
    const bool disableOwner = m_owner != nullptr && IsWindowEnabled(m_owner);
    if (disableOwner) EnableWindow(m_owner, FALSE);
    ShowWindow(m_window, SW_SHOW);
    SetActiveWindow(m_window);
    if (focus != nullptr) {
        SetFocus(focus);
        // The whole text is selected, so typing replaces it.
        if (ClassIs(focus, "EDIT")) SendMessage(focus, EM_SETSEL, 0, -1);
    }
    UpdateWindow(m_window);
    MSG message{};
    while (!m_done && IsWindow(m_window)) {
        if (!GetMessage(&message, nullptr, 0, 0)) {
            // Leave the quit for the program's own loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            // A quit counts as cancelling; a dialog without a cancel id answers with its default
            // id.
            m_result = m_cancelId != 0 ? m_cancelId : m_defaultId;
            break;
        }
        // A key used here must be neither translated nor dispatched, or the focused control would
        // get it as well.
        if (TranslateDialogMessage(&message)) continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // The owner comes back before this window goes, so it gets the focus.
    if (disableOwner && IsWindow(m_owner)) EnableWindow(m_owner, TRUE);
    if (m_owner != nullptr && IsWindow(m_owner)) SetActiveWindow(m_owner);
    if (IsWindow(m_window)) {
        // As in the destructor, messages sent during the destruction no longer come to this
        // object.
        SetWindowLongPtr(m_window, 0, 0);
        DestroyWindow(m_window);
    }
    m_window = nullptr;
    // The earlier focus window may have been destroyed, disabled or hidden while the dialog ran.
    if (previousFocus != nullptr && IsWindow(previousFocus) && IsWindowEnabled(previousFocus) && IsWindowVisible(previousFocus))
        SetFocus(previousFocus);
    return m_result;
}

// Acts for a key as a click would. A disabled control swallows the press, but an id without a
// control still goes to OnCommand with a null window, so Escape works in a dialog that has no
// button for its cancel id.
void Dialog::Press(int id) {
    HWND control = GetDlgItem(m_window, id);
    if (control != nullptr && !IsWindowEnabled(control)) return;
    if (control != nullptr && IsPushButton(control)) {
        // The pushed look, so a key press is seen like a click.
        SendMessage(control, BM_SETSTATE, 1, 0);
        SendMessage(control, BM_SETSTATE, 0, 0);
    }
    OnCommand(id, BN_CLICKED, control);
}

// Moves by step, 1 or -1, to the next control that can take the focus, going round at the ends.
// With buttonsOnly it passes over all but push buttons. If nothing qualifies the focus stays where
// it is.
void Dialog::MoveFocus(int step, bool buttonsOnly) {
    const int count = static_cast<int>(m_controls.size());
    if (count == 0) return;
    HWND focus = GetFocus();
    int at = -1;
    // IsChild finds a control whose inner window has the focus. With the focus outside the
    // controls, at stays -1.
    for (int i = 0; i < count; ++i)
        if (m_controls[static_cast<std::size_t>(i)] == focus || IsChild(m_controls[static_cast<std::size_t>(i)], focus)) at = i;
    for (int tries = 1; tries <= count; ++tries) {
        // Adding count * 4 keeps the sum positive before the remainder: with 5 controls, stepping
        // back from 0 gives (0 - 1 + 20) % 5 = 4. From no position, a forward step starts at 0 and
        // a backward one at the last control.
        const int index = ((at < 0 ? (step > 0 ? -1 : 0) : at) + step * tries + count * 4) % count;
        HWND candidate = m_controls[static_cast<std::size_t>(index)];
        const bool stop = (GetWindowLong(candidate, GWL_STYLE) & static_cast<LONG>(WS_TABSTOP)) != 0;
        if (!stop || !IsWindowVisible(candidate) || !IsWindowEnabled(candidate)) continue;
        if (buttonsOnly && !IsPushButton(candidate)) continue;
        SetFocus(candidate);
        if (ClassIs(candidate, "EDIT")) SendMessage(candidate, EM_SETSEL, 0, -1);
        return;
    }
}

// The first visible control with the letter decides. True means that the letter is used up, even
// when nothing could be done with it, so the caller neither beeps nor passes it on.
bool Dialog::PressMnemonic(char letter) {
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        HWND control = m_controls[i];
        if (!IsWindowVisible(control) || ui::Mnemonic(WindowText(control)) != wanted) continue;
        if (ClassIs(control, "STATIC")) {
            // A label's letter goes to the control after it.
            for (std::size_t j = i + 1; j < m_controls.size(); ++j) {
                // Statics without WS_TABSTOP are passed over, so a label may be followed by
                // another line of text before its field.
                const bool stop = (GetWindowLong(m_controls[j], GWL_STYLE) & static_cast<LONG>(WS_TABSTOP)) != 0;
                if (stop && IsWindowEnabled(m_controls[j]) && IsWindowVisible(m_controls[j])) {
                    SetFocus(m_controls[j]);
                    if (ClassIs(m_controls[j], "EDIT")) SendMessage(m_controls[j], EM_SETSEL, 0, -1);
                    return true;
                }
            }
            return true;
        }
        // A disabled control keeps its letter; the search does not go on to another one.
        if (!IsWindowEnabled(control)) return true;
        if (IsPushButton(control)) {
            Press(GetDlgCtrlID(control));
            return true;
        }
        SetFocus(control);
        // A check box or radio button is clicked by its letter too.
        if (ClassIs(control, "BUTTON")) SendMessage(control, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

// Tab, Enter, Escape and the arrows between push buttons; false for a key
// the focused control keeps (an open drop-down list, a multi-line field).
bool Dialog::OnNavigationKey(WPARAM key, HWND focus) {
    // An open drop-down list needs Enter and Escape itself, to take or drop the choice.
    const bool comboDropped = focus != nullptr && ClassIs(focus, "COMBOBOX") && SendMessage(focus, CB_GETDROPPEDSTATE, 0, 0) != 0;
    switch (static_cast<int>(key)) {
        // The key is down when the state is negative, as the top bit is set.
        case VK_TAB: MoveFocus(GetKeyState(VK_SHIFT) < 0 ? -1 : 1, false); return true;
        case VK_RETURN:
            if (comboDropped) return false;
            if (focus != nullptr && ClassIs(focus, "EDIT") &&
                (GetWindowLong(focus, GWL_STYLE) & static_cast<LONG>(ES_WANTRETURN)) != 0)
                return false;
            // The focused push button comes before the default one: Enter on Cancel cancels.
            if (focus != nullptr && IsPushButton(focus) && IsChild(m_window, focus)) Press(GetDlgCtrlID(focus));
            else if (m_defaultId != 0) Press(m_defaultId);
            return true;
        case VK_ESCAPE:
            if (comboDropped) return false;
            // Without a cancel id Escape is still used up, but does nothing.
            if (m_cancelId != 0) Press(m_cancelId);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            // Fields and lists need the arrows for their caret or selection.
            if (focus == nullptr || !IsPushButton(focus)) return false;
            MoveFocus(key == static_cast<WPARAM>(VK_LEFT) || key == static_cast<WPARAM>(VK_UP) ? -1 : 1, true);
            return true;
        default: return false;
    }
}

bool Dialog::TranslateDialogMessage(MSG* message) {
    // Messages for other windows of the program go on to the normal dispatch, so the disabled
    // owner still paints.
    if (message->hwnd != m_window && !IsChild(m_window, message->hwnd)) return false;
    if (OnDialogKey(*message)) return true;
    HWND focus = GetFocus();
    // A key used here never becomes a WM_CHAR, as RunModal then skips TranslateMessage.
    if (message->message == WM_KEYDOWN) return OnNavigationKey(message->wParam, focus);
    if (message->message == WM_SYSCHAR) {
        // Alt+Space opens the system menu.
        if (message->wParam == ' ') return false;
        if (!PressMnemonic(static_cast<char>(message->wParam))) MessageBeep(0);
        return true;
    }
    // On a button a letter works without Alt, since there is no text to type into. Space and the
    // control characters stay with the button, and an unknown letter passes on without a beep.
    if (message->message == WM_CHAR && focus != nullptr && ClassIs(focus, "BUTTON") && message->wParam > ' ') {
        return PressMnemonic(static_cast<char>(message->wParam));
    }
    return false;
}

LRESULT Dialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
        case WM_CLOSE:
            // The default handling would destroy the window at once; End leaves that to RunModal,
            // after the owner is enabled.
            if (m_cancelId != 0) End(m_cancelId);
            return 0;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of the command itself, so 0xF063 must still count
            // as SC_CLOSE, 0xF060.
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                if (m_cancelId != 0) End(m_cancelId);
                return 0;
            }
            break;
        case WM_CTLCOLOR: {
            const int kind = GetCtlColorKind(reinterpret_cast<HWND>(lParam));
            if (kind == CTLCOLOR_BTN || kind == CTLCOLOR_STATIC || kind == CTLCOLOR_DLG) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                // The text background matches the returned brush, so no boxes show behind the
                // letters. Edit fields and lists fall through to their default colours.
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
                return reinterpret_cast<LRESULT>(m_faceBrush.Get());
            }
            break;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(m_window, &paint);
            if (dc != nullptr) OnPaint(dc);
            // BeginPaint must be paired with EndPaint even when it gave no device context.
            EndPaint(m_window, &paint);
            return 0;
        }
        default: break;
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

namespace {

// The icons are drawn 32 pixels square at (x, y), outlined with the black
// pen that DrawMessageIcon selects.
void DrawHandIcon(HDC dc, int x, int y) {
    UniqueGdiObject red(CreateSolidBrush(RGB(255, 0, 0)));
    SelectObject(dc, red.Get());
    Ellipse(dc, x, y, x + 32, y + 32);
    // A white cross three pixels thick.
    UniqueGdiObject white(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    SelectObject(dc, white.Get());
    // Three strokes side by side make the thickness. LineTo leaves out its end point, so the
    // middle strokes cover 10 to 21 both ways and mirror each other.
    for (int k = -1; k <= 1; ++k) {
        MoveToEx(dc, x + 10 + k, y + 10, nullptr);
        LineTo(dc, x + 22 + k, y + 22);
        MoveToEx(dc, x + 21 + k, y + 10, nullptr);
        LineTo(dc, x + 9 + k, y + 22);
    }
}

void DrawAsteriskIcon(HDC dc, int x, int y) {
    UniqueGdiObject white(CreateSolidBrush(RGB(255, 255, 255)));
    SelectObject(dc, white.Get());
    Ellipse(dc, x, y, x + 32, y + 32);
    // The letter "i" in four blocks: the dot, the stem two rows below it, the serif on the left
    // and the foot.
    FillSolid(dc, RECT{x + 14, y + 7, x + 18, y + 11}, RGB(0, 0, 255));
    FillSolid(dc, RECT{x + 14, y + 13, x + 18, y + 25}, RGB(0, 0, 255));
    FillSolid(dc, RECT{x + 12, y + 13, x + 14, y + 15}, RGB(0, 0, 255));
    FillSolid(dc, RECT{x + 12, y + 23, x + 20, y + 25}, RGB(0, 0, 255));
}

void DrawQuestionIcon(HDC dc, int x, int y) {
    UniqueGdiObject white(CreateSolidBrush(RGB(255, 255, 255)));
    SelectObject(dc, white.Get());
    Ellipse(dc, x, y, x + 32, y + 28);
    // The tail has only two lines; the balloon's outline closes it. The ellipse is 28 high to
    // leave room for it.
    POINT tail[] = {{x + 8, y + 25}, {x + 6, y + 31}, {x + 14, y + 27}};
    Polyline(dc, tail, 3);
    const COLORREF ink = RGB(0, 0, 128);
    FillSolid(dc, RECT{x + 11, y + 6, x + 21, y + 8}, ink);
    FillSolid(dc, RECT{x + 9, y + 8, x + 12, y + 12}, ink);
    FillSolid(dc, RECT{x + 20, y + 8, x + 23, y + 13}, ink);
    FillSolid(dc, RECT{x + 17, y + 13, x + 21, y + 15}, ink);
    FillSolid(dc, RECT{x + 15, y + 15, x + 18, y + 18}, ink);
    // The dot, two rows below the stem that ends at y + 18.
    FillSolid(dc, RECT{x + 15, y + 20, x + 18, y + 23}, ink);
}

void DrawExclamationIcon(HDC dc, int x, int y) {
    UniqueGdiObject yellow(CreateSolidBrush(RGB(255, 255, 0)));
    SelectObject(dc, yellow.Get());
    // Polyline does not close a figure, so the first corner is repeated.
    POINT triangle[] = {{x + 16, y + 1}, {x + 31, y + 30}, {x + 1, y + 30}, {x + 16, y + 1}};
    for (int row = 2; row < 30; ++row) {
        // The half width grows by one every two rows: 0 at row 2, 14 at row 29, which follows the
        // slanted sides. The outline is drawn afterwards, over the edges of the fill.
        const int half = (row - 1) / 2;
        DrawHorizontal(dc, x + 16 - half, x + 17 + half, y + row, RGB(255, 255, 0));
    }
    Polyline(dc, triangle, 4);
    FillSolid(dc, RECT{x + 15, y + 9, x + 18, y + 21}, RGB(0, 0, 0));
    FillSolid(dc, RECT{x + 15, y + 24, x + 18, y + 27}, RGB(0, 0, 0));
}

}  // namespace

void DrawMessageIcon(HDC dc, int x, int y, UINT icon) {
    // The drawing functions select pens and brushes without putting the old ones back, so the
    // state is held here for the whole call.
    ScopedDCState state(dc);
    UniqueGdiObject black(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    SelectObject(dc, black.Get());
    switch (icon) {
        case MB_ICONHAND: DrawHandIcon(dc, x, y); break;
        case MB_ICONASTERISK: DrawAsteriskIcon(dc, x, y); break;
        case MB_ICONQUESTION: DrawQuestionIcon(dc, x, y); break;
        case MB_ICONEXCLAMATION: DrawExclamationIcon(dc, x, y); break;
        // An unknown icon draws nothing.
        default: break;
    }
}

}  // namespace ui
