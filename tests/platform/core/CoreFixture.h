// A headless platform for each test, and a window class whose procedure
// records every message it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script.h"
#include "platform/window.h"

// One message as the window procedure received it, sent or posted.
struct Recorded {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(1, StartPlatformWith(BackendKind::Headless, 640, 480));
        // The log and the handler are static and outlive a test, so what the one before left
        // behind is cleared before this test creates a window.
        s_log.clear();
        s_handler = nullptr;
        WNDCLASS windowClass{};
        // Without this style the second press of a double click comes as a plain button press.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = RecordingProcedure;
        windowClass.cbWndExtra = 4;
        // A class may name a system colour instead of a brush, as the colour's index plus one.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        windowClass.lpszClassName = "RECORD";
        ASSERT_NE(0, RegisterClass(&windowClass));
        SetScriptExhaustedHandler(nullptr);
    }
    void TearDown() override {
        StopPlatform();
        SetScriptExhaustedHandler(nullptr);
    }

    // Runs the queue until nothing is waiting (paints included).
    static void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            // Leaves the rest of the queue alone once a quit has come.
            if (msg.message == WM_QUIT) break;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    static HWND Frame(const char* title = "Frame", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
        return CreateWindowEx(0, "RECORD", title, style, 20, 20, 300, 200, nullptr, nullptr, nullptr, nullptr);
    }
    static HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE) {
        return CreateWindowEx(0, "RECORD", "", style, x, y, w, h, parent, ControlId(id), nullptr, nullptr);
    }

    // Messages of interest, in order, for the given windows (null: all).
    static std::vector<UINT> Messages(HWND only = nullptr) {
        std::vector<UINT> out;
        for (const Recorded& r : s_log) {
            if (only == nullptr || r.window == only) out.push_back(r.message);
        }
        return out;
    }
    static std::vector<UINT> MessagesAmong(const std::vector<UINT>& wanted, HWND only = nullptr) {
        std::vector<UINT> out;
        for (UINT m : Messages(only)) {
            for (UINT w : wanted) {
                if (m == w) out.push_back(m);
            }
        }
        return out;
    }

    static LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Recorded before the handler runs, so a message it handles is logged too, and messages it
        // causes come after the one that caused them.
        s_log.push_back(Recorded{window, message, wParam, lParam});
        if (s_handler != nullptr) {
            LRESULT result = 0;
            if (s_handler(window, message, wParam, lParam, &result)) return result;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }

    // A test's own handling; true when it handled the message.
    using Handler = bool (*)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
    static inline std::vector<Recorded> s_log;
    // A plain function pointer: a lambda given here can capture nothing, so tests keep what it
    // writes in statics or globals.
    static inline Handler s_handler = nullptr;
};
