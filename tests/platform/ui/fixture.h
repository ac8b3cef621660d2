// A headless desktop with one recording parent window, for the tests of
// the standard controls, menus and dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"

struct Record {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT action = 0;  // WM_DRAWITEM
    UINT state = 0;
    UINT item = 0;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Dispatches everything waiting, playing the script to its end.
    static void Pump();
    HWND Child(const char* className, const char* text, DWORD style, int x, int y, int width, int height, int id);
    // Commands from a control: the notification codes in order.
    std::vector<WORD> Notifications(int id) const;
    int Count(UINT message) const;
    std::vector<Record> Of(UINT message) const;
    static std::string Text(HWND window);
    // The text of the message box that is up, read from the box's window as
    // a script or a screen reader reads it; "(no box)" when none is up.
    static std::string ShownBoxText();
    // The desktop pixel at a point of the window's client area (0x00RRGGBB).
    static std::uint32_t ClientPixel(HWND window, int x, int y);
    static POINT ClientPoint(HWND window, int x, int y);

    HWND m_parent = nullptr;

public:
    static std::vector<Record> records;
    static UINT measureHeight;
    static LRESULT charToItemAnswer;
    static HBRUSH controlBrush;  // answer to WM_CTLCOLOR when set
};

// COLORREF to the desktop's 0x00RRGGBB.
inline std::uint32_t Pixel(COLORREF colour) {
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) | (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
           static_cast<std::uint32_t>(GetBValue(colour));
}
