// The modal message box: icon, wrapped text, and OK, OK and Cancel, Yes
// and No, or Yes, No and Cancel, with Enter, Escape and mnemonics.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/controls/look.h"
#include "platform/detail/nonclient.h"
#include "platform/dialogs.h"
#include "platform/dialogs/dialog.h"

namespace {

constexpr int Margin = 16;
constexpr int IconSize = 32;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 8;
constexpr int DesktopMargin = 16;  // kept free on each side of the box
constexpr UINT TextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

struct ButtonChoice {
    const char* label;
    int id;
};

std::vector<ButtonChoice> ButtonsOf(UINT style) {
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
        case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
        default: return {{"OK", IDOK}};
    }
}

// The row of answer buttons under the text.
struct ButtonRow {
    int count = 0;
    int buttonWidth = 0;
    int width = 0;
};

// Buttons narrow before they leave a small desktop.
ButtonRow FitButtons(int count, int maximumClientWidth) {
    ButtonRow row;
    row.count = count;
    row.buttonWidth =
        std::max(24, std::min(ButtonWidth, (maximumClientWidth - 2 * ButtonGap - (count - 1) * ButtonGap) / count));
    row.width = count * row.buttonWidth + (count - 1) * ButtonGap;
    return row;
}

int DefaultButtonIndex(UINT style, int count) {
    int index = 0;
    if ((style & MB_DEFMASK) == MB_DEFBUTTON2) index = 1;
    if ((style & MB_DEFMASK) == MB_DEFBUTTON3) index = 2;
    return index < count ? index : 0;
}

class MessageBoxDialog final : public ui::Dialog {
public:
    MessageBoxDialog(const char* text, UINT style)
        : m_given(text != nullptr ? text : ""), m_text(m_given), m_style(style) {}
    bool Build(HWND owner, const char* caption);

protected:
    void OnCommand(int id, WORD code, HWND) override {
        if (code == BN_CLICKED) End(id);
    }
    void OnPaint(HDC dc) override;

private:
    UINT Icon() const { return m_style & MB_ICONMASK; }
    // Wraps the text at wrapWidth and measures it with the controls' font.
    bool MeasureText(int wrapWidth, RECT* measured);
    void AddButtons(const std::vector<ButtonChoice>& buttons, const ButtonRow& row, int x, int top);
    void AddTextHolder();
    const std::string m_given;
    std::string m_text;  // as drawn
    UINT m_style;
    RECT m_textRect{};
    HWND m_firstFocus = nullptr;

public:
    HWND FirstFocus() const { return m_firstFocus; }
};

// Where a word too wide for the line may be cut: after a path separator or
// a joining mark, else after any character.
bool GoodBreakAfter(char c) { return c == '/' || c == '\\' || c == '-' || c == '_' || c == '.' || c == ','; }

// The text with a line break inserted into every word wider than width, so
// that the word wrap can keep the box within the desktop.
std::string BreakLongWords(HDC dc, const std::string& text, int width) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        std::size_t piece = start;
        while (piece < end) {
            int fit = 0;
            SIZE size{};
            GetTextExtentExPoint(dc, text.c_str() + piece, static_cast<int>(end - piece), width, &fit, nullptr, &size);
            if (fit >= static_cast<int>(end - piece)) break;
            std::size_t cut = piece + static_cast<std::size_t>(std::max(1, fit));
            for (std::size_t at = cut; at > piece + 1; --at) {
                // A separator in the last third of the piece makes the nicer cut.
                if (GoodBreakAfter(text[at - 1]) && (at - piece) * 3 >= (cut - piece) * 2) {
                    cut = at;
                    break;
                }
            }
            out.append(text, piece, cut - piece);
            out += '\n';
            piece = cut;
        }
        out.append(text, piece, end - piece);
        if (end < text.size()) out += text[end];
        start = end + 1;
    }
    return out;
}

}  // namespace

bool MessageBoxDialog::Build(HWND owner, const char* caption) {
    // The box never passes the desktop less a margin on each side: the text
    // wraps at half the desktop's width, or less where the desktop is
    // small, and a word that still does not fit is cut.
    const SIZE frame = ui::Dialog::FrameSize();
    const int maximumClientWidth = std::max(1, GetSystemMetrics(SM_CXSCREEN) - 2 * DesktopMargin - frame.cx);
    const int maximumClientHeight = std::max(1, GetSystemMetrics(SM_CYSCREEN) - 2 * DesktopMargin - frame.cy);
    const bool hasIcon = Icon() == MB_ICONHAND || Icon() == MB_ICONASTERISK || Icon() == MB_ICONQUESTION || Icon() == MB_ICONEXCLAMATION;
    const int textLeft = Margin + (hasIcon ? IconSize + Margin : 0);
    const int wrapWidth = std::max(8, std::min(std::max(200, GetSystemMetrics(SM_CXSCREEN) / 2), maximumClientWidth - textLeft - Margin));
    RECT measured{0, 0, wrapWidth, 0};
    if (!MeasureText(wrapWidth, &measured)) return false;
    const int textWidth = std::min(wrapWidth, static_cast<int>(measured.right - measured.left));
    const std::vector<ButtonChoice> buttons = ButtonsOf(m_style);
    const ButtonRow row = FitButtons(static_cast<int>(buttons.size()), maximumClientWidth);
    // Wide enough for its title too, as far as the desktop allows.
    const int contentWidth = std::max(textLeft + textWidth + Margin, row.width + 2 * ButtonGap);
    const int clientWidth = std::min(maximumClientWidth, std::max(contentWidth, CaptionClientWidth(caption)));
    // Text that is taller than the desktop allows is cut at the bottom, so
    // that the buttons stay on screen.
    const int footer = Margin + ButtonHeight + Margin * 3 / 4;
    const int textHeight = std::max(0, std::min(static_cast<int>(measured.bottom - measured.top), maximumClientHeight - Margin - footer));
    const int bodyHeight = std::max(textHeight, hasIcon ? IconSize : 0);
    const int textTop = Margin + (bodyHeight - textHeight) / 2;
    m_textRect = RECT{textLeft, textTop, textLeft + textWidth, textTop + textHeight};
    const int buttonTop = Margin + bodyHeight + Margin;
    const int clientHeight = buttonTop + ButtonHeight + Margin * 3 / 4;
    if (!CreateFrame(MessageBoxClassName, caption, clientWidth, clientHeight, owner)) return false;
    AddTextHolder();
    AddButtons(buttons, row, (clientWidth - row.width) / 2, buttonTop);
    return true;
}

// Hidden, it draws nothing over the box's own drawing; outside the dialog's
// controls, it is no Tab stop and its letters are no mnemonics. The box
// shows without it when it cannot be made.
void MessageBoxDialog::AddTextHolder() {
    const RECT& at = m_textRect;
    static_cast<void>(CreateWindowEx(0, "STATIC", m_given.c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, at.left, at.top,
                                     at.right - at.left, at.bottom - at.top, Window(), ControlId(MessageBoxTextId),
                                     nullptr, nullptr));
}

bool MessageBoxDialog::MeasureText(int wrapWidth, RECT* measured) {
    const WindowDC dc(nullptr);
    if (!dc) return false;
    const ScopedSelect font(dc.Get(), ui::DefaultControlFont());
    m_text = BreakLongWords(dc.Get(), m_text, wrapWidth);
    DrawText(dc.Get(), m_text.empty() ? " " : m_text.c_str(), -1, measured, TextFormat | DT_CALCRECT);
    return true;
}

void MessageBoxDialog::AddButtons(const std::vector<ButtonChoice>& buttons, const ButtonRow& row, int x, int top) {
    const int defaultIndex = DefaultButtonIndex(m_style, row.count);
    int cancel = 0;
    for (int i = 0; i < row.count; ++i) {
        const ButtonChoice& choice = buttons[static_cast<std::size_t>(i)];
        const DWORD kind = i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        HWND button = AddControl("BUTTON", choice.label, kind | WS_TABSTOP, x, top, row.buttonWidth, ButtonHeight, choice.id);
        if (i == defaultIndex) m_firstFocus = button;
        if (choice.id == IDCANCEL) cancel = IDCANCEL;
        x += row.buttonWidth + ButtonGap;
    }
    // Escape answers Cancel where there is one, and OK in a box with OK alone.
    if (cancel == 0 && row.count == 1) cancel = IDOK;
    SetCancelId(cancel);
    SetDefaultId(buttons[static_cast<std::size_t>(defaultIndex)].id);
}

void MessageBoxDialog::OnPaint(HDC dc) {
    ScopedDCState state(dc);
    SelectObject(dc, Font());
    ui::DrawMessageIcon(dc, Margin, Margin + std::max(0, (m_textRect.bottom - m_textRect.top - IconSize) / 2), Icon());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = m_textRect;
    DrawText(dc, m_text.c_str(), -1, &text, TextFormat);
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT style) {
    MessageBoxDialog dialog(text, style);
    if (!dialog.Build(owner, caption)) return 0;
    return dialog.RunModal(dialog.FirstFocus());
}
