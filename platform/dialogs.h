// The modal message box and the open and save file dialogs, built from the
// standard controls. Owned by the ui platform library.
//
// Each runs its own loop on GetMessage (which waits) and disables its owner
// while it is shown.
#pragma once

#include "platform/types.h"

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_APPLMODAL = 0x0000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The class of the message box window, for tests and scripts that look for it.
constexpr const char* MessageBoxClassName = "#MessageBox";
// The class of the file dialog window.
constexpr const char* FileDialogClassName = "#FileDialog";

// Shows text (lines break at "\n" and wrap) under caption with the buttons
// and icon of style, centred over owner (the desktop when null). Returns
// IDOK, IDCANCEL, IDYES or IDNO; 0 when the box could not be made.
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
// The box answers for what it says as any window does: its caption is its
// window text, and its text as given is the window text of its child of
// this id, a hidden static control (scripts and screen readers read it; the
// box draws the text itself, with lines broken inside words too long for
// the desktop).
constexpr int MessageBoxTextId = 0xFFFF;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// A caller's last word on a chosen full path: 1 takes it; 0 refuses it
// with the reason in message (size bytes), which the dialog shows before
// it waits for another choice.
using LPOFNCHECKPROC = int (*)(const char* path, char* message, int size, LPARAM data);

// The settings of one file dialog. Paths use '/'; a file name typed as
// a full or relative path is accepted.
struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;  // not used

    // Pairs of zero-terminated strings (shown text, then patterns separated
    // by ';'), ended by an empty string. Null lists every file.
    const char* lpstrFilter = nullptr;
    // Not used: the chooser keeps no custom filter.
    char* lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    // 1-based pair to select first; 0 also selects the first. Holds the
    // pair in use on return.
    DWORD nFilterIndex = 0;
    // In: a proposed name (may be empty). Out: the chosen full path.
    char* lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    // Out, when given: the chosen file's name alone.
    char* lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    // Null: the process's current directory.
    const char* lpstrInitialDir = nullptr;
    // Null: "Open" or "Save As".
    const char* lpstrTitle = nullptr;
    // Without OFN_HIDEREADONLY a "Read only" check box shows, ticked with
    // OFN_READONLY; on return OFN_READONLY tells its state.
    DWORD Flags = 0;
    // Offsets of the name and of the extension in lpstrFile on return.
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    // Added (without the dot) to a typed name that has no extension.
    const char* lpstrDefExt = nullptr;
    LPARAM lCustData = 0;  // handed to lpfnCheck
    // Asked after the dialog's own checks (a file that must exist) and
    // before a save dialog asks to replace a file. Null takes every path.
    LPOFNCHECKPROC lpfnCheck = nullptr;
};

// Return TRUE with the chosen full path in lpstrFile (and, without
// OFN_NOCHANGEDIR, the process's current directory set to its folder);
// FALSE when cancelled or when the dialog could not be shown, changing
// nothing. A path that does not fit nMaxFile is refused in the dialog.
BOOL GetOpenFileName(OPENFILENAME* request);
BOOL GetSaveFileName(OPENFILENAME* request);

constexpr DWORD CDERR_INITIALIZATION = 0x0002;
// Why the last file dialog returned FALSE: 0 when the user cancelled,
// CDERR_INITIALIZATION when its window could not be made.
DWORD CommDlgExtendedError();
