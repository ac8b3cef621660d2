// A small modal dialog built from the standard controls: the keyboard of a
// dialog (Tab order, the default and cancel buttons, mnemonics) and a modal
// loop that disables the owner. The message box and the file dialogs
// derive from it. Internal to the ui platform library.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/window.h"

namespace ui {

class Dialog {
public:
    Dialog() = default;
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // The room that the dialog frame adds around a client area.
    static SIZE FrameSize();
    // Makes the (hidden) window with its client size centred over owner.
    bool CreateFrame(const char* className, const char* caption, int clientWidth, int clientHeight, HWND owner);
    // A child control in Tab order; returns its window.
    HWND AddControl(const char* className, const char* text, DWORD style, int x, int y, int width, int height, int id);
    // Shows the window, runs until End, and returns End's result.
    int RunModal(HWND focus);
    void End(int result);
    HWND Window() const { return m_window; }
    void SetDefaultId(int id) { m_defaultId = id; }
    // Without a Cancel (id 0) the close box does nothing: it is drawn grey.
    void SetCancelId(int id);
    HFONT Font() const { return m_font; }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual void OnCommand(int id, WORD code, HWND control) = 0;
    virtual void OnPaint(HDC) {}
    // Lets a subclass see keys first; true when it used the message.
    virtual bool OnDialogKey(const MSG&) { return false; }

private:
    bool TranslateDialogMessage(MSG* message);
    bool OnNavigationKey(WPARAM key, HWND focus);
    void MoveFocus(int step, bool buttonsOnly);
    void Press(int id);
    bool PressMnemonic(char letter);

    HWND m_window = nullptr;
    HWND m_owner = nullptr;
    HFONT m_font = nullptr;
    std::vector<HWND> m_controls;
    int m_defaultId = 0;
    int m_cancelId = 0;
    int m_result = 0;
    bool m_done = false;
    UniqueGdiObject m_faceBrush;
};

// Registers the dialog window classes (once).
void RegisterDialogClasses();
// Draws one of the message box icons (MB_ICONHAND, MB_ICONASTERISK,
// MB_ICONQUESTION, MB_ICONEXCLAMATION), 32 by 32 at (x, y).
void DrawMessageIcon(HDC dc, int x, int y, UINT icon);

}  // namespace ui
