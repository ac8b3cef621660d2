// A window with one of each control, saved as a PNG in the build folder
// (docs/controls.png is a reviewed copy).
#include <string>

#include "fixture.h"
#include "platform/dialogs.h"
#include "platform/menu.h"
#include "platform/raster/png.h"

namespace {

class DemoTest : public UiTest {};

TEST_F(DemoTest, OneOfEachControl) {
    // The doubled backslash leaves a backslash and a t in the text for the menu loader, whereas
    // each \n is a real line break that ends a statement.
    const std::string text = "POPUP \"&File\"\n MENUITEM \"E&xit\", 1032\nEND\nPOPUP \"&Edit\"\n MENUITEM \"&Undo\\tCtrl+Z\", 1033\nEND\n";
    HMENU menu = LoadMenuText(text.c_str(), static_cast<int>(text.size()));
    ASSERT_NE(menu, nullptr);
    SetMenu(m_parent, menu);
    SetWindowText(m_parent, "Controls");
    MoveWindow(m_parent, 20, 20, 580, 330, TRUE);
    // Created before the choices it surrounds and so above them in the window order. They stay
    // visible because a group box does not paint its inside.
    Child("BUTTON", "Options", BS_GROUPBOX, 16, 12, 250, 128, 1);
    HWND check = Child("BUTTON", "&Create job cards", BS_CHECKBOX | WS_TABSTOP, 30, 34, 200, 18, 2);
    HWND radio = Child("BUTTON", "&Numbered accounts", BS_RADIOBUTTON | WS_TABSTOP, 30, 58, 200, 18, 3);
    Child("BUTTON", "&Plain accounts", BS_RADIOBUTTON, 30, 82, 200, 18, 4);
    HWND disabled = Child("BUTTON", "&Disabled choice", BS_CHECKBOX, 30, 106, 200, 18, 5);
    // The boxes do not mark themselves when clicked, so the picture's marks are set by message.
    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    EnableWindow(disabled, FALSE);
    Child("STATIC", "&Account number:", SS_LEFT, 290, 16, 120, 16, 6);
    HWND edit = Child("EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 292, 36, 160, 20, 7);
    SetWindowText(edit, "4000 Sales");
    Child("STATIC", "A static text that wraps inside its rectangle, centred.", SS_CENTER, 290, 64, 170, 44, 8);
    HWND list = Child("LISTBOX", "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 16, 156, 250, 110, 9);
    // The loop variable hides the menu string of the same name for the length of the loop.
    for (const char* text : {"Accounts", "Customers", "Vendors", "Employees", "Other names", "Items", "Jobs", "Classes"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    HWND combo = Child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 292, 156, 160, 120, 10);
    for (const char* text : {"QuickBooks Export File (*.iif)", "All Files (*.*)"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    HWND multi = Child("EDIT", "", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, 292, 196, 160, 70, 11);
    SetWindowText(multi, "Line one\r\nLine two is a longer line that wraps\r\nLine three");
    HWND ok = Child("BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 470, 20, 90, 26, IDOK);
    Child("BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 470, 54, 90, 26, IDCANCEL);
    HWND pressed = Child("BUTTON", "&Pressed", BS_PUSHBUTTON, 470, 88, 90, 26, 12);
    HWND off = Child("BUTTON", "Disabled", BS_PUSHBUTTON, 470, 122, 90, 26, 13);
    EnableWindow(off, FALSE);
    SetFocus(edit);
    // Selects the first four characters, "4000", so that the picture shows a selection in the
    // focused field.
    SendMessage(edit, EM_SETSEL, 0, 4);
    (void)ok;
    DrawMenuBar(m_parent);
    InvalidateRect(m_parent, nullptr, TRUE);
    Pump();
    // Sent after the full repaint. The button redraws at once, so its pushed look is on the
    // desktop without another Pump.
    SendMessage(pressed, BM_SETSTATE, 1, 0);
    // Only the window, for the documentation.
    RECT frame{};
    GetWindowRect(m_parent, &frame);
    const Framebuffer* desktop = GetDesktopFramebuffer();
    ASSERT_NE(desktop, nullptr);
    // The framebuffer covers the whole desktop, so the window's part is copied out by its screen
    // rectangle. With the window at (20, 20), row 0 of the copy comes from desktop row 20 and
    // column 0 from column 20. The loops do not clip, so the window must lie wholly on the
    // desktop.
    Framebuffer window;
    window.Resize(frame.right - frame.left, frame.bottom - frame.top);
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) window.Row(y)[x] = desktop->Row(frame.top + y)[frame.left + x];
    const std::string path = std::string(LISTXFR_TEST_OUTPUT_DIR) + "/controls.png";
    EXPECT_EQ(WritePng(window, path.c_str()), 1);
}

}  // namespace

namespace {

class DialogDemoTest : public UiTest {};

// Saves a picture of a message box, a file dialog and an open menu. Both dialogs run until they
// are closed, so the capture and the Escape that ends them must be queued before the call. Queued
// afterwards, they would never be reached.
TEST_F(DialogDemoTest, MessageBoxMenuAndFileDialog) {
    const std::string folder = LISTXFR_TEST_OUTPUT_DIR;
    ScriptCall([&] { EXPECT_EQ(SaveDesktopPng((folder + "/messagebox.png").c_str()), 1); });
    ScriptKey(VK_ESCAPE);
    MessageBox(m_parent, "The export file has not been converted yet. \n\nClick OK to return to Main Window. \nClick Cancel to resume converting.",
               "Caution", MB_OKCANCEL | MB_ICONQUESTION);
    char file[1024] = {};
    OPENFILENAME request{};
    request.hwndOwner = m_parent;
    // The filter is a list of name and pattern pairs, each ended by a null. The last written null
    // and the literal's own one together close the list.
    request.lpstrFilter = "QuickBooks Export File (*.iif)\0*.iif\0All Files (*.*)\0*.*\0";
    request.lpstrFile = file;
    // Gives the dialog the size of the buffer, the limit for the path it may write there.
    request.nMaxFile = sizeof file;
    request.lpstrInitialDir = LISTXFR_TEST_OUTPUT_DIR;
    request.lpstrTitle = "Open QuickBooks Export File";
    ScriptCall([&] { EXPECT_EQ(SaveDesktopPng((folder + "/filedialog.png").c_str()), 1); });
    ScriptKey(VK_ESCAPE);
    // Escape cancels the dialog, which is reported as FALSE.
    EXPECT_FALSE(GetOpenFileName(&request));
    // Compared with the menu in the first test, this one adds a separator and a grayed entry so
    // that both appear in the picture.
    const std::string text = "POPUP \"&File\"\n MENUITEM \"E&xit\", 1032\nEND\nPOPUP \"&Edit\"\n MENUITEM \"&Undo\\tCtrl+Z\", 1033\n"
                             " MENUITEM SEPARATOR\n MENUITEM \"Cu&t\\tCtrl+X\", 1034, GRAYED\n MENUITEM \"&Paste\\tCtrl+V\", 1036\nEND\n";
    SetMenu(m_parent, LoadMenuText(text.c_str(), static_cast<int>(text.size())));
    // Alt+E opens the Edit popup by its underlined letter, and Down then moves within it before
    // the capture.
    ScriptAltKey('E');
    ScriptKey(VK_DOWN);
    ScriptCall([&] { EXPECT_EQ(SaveDesktopPng((folder + "/menu.png").c_str()), 1); });
    ScriptKey(VK_ESCAPE);
    // The first Escape closes the popup and the second leaves the menu bar, so no menu is still
    // active when the test ends.
    ScriptKey(VK_ESCAPE);
    // Unlike the dialogs, the menu is not opened by a blocking call here, so Pump has to play the
    // whole script.
    Pump();
}

}  // namespace
