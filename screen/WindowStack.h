// WindowStack: the windows of the screens that run modally or modeless,
// innermost last. The framework context owns the one the framework uses.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "support/ItemArray.h"

class WindowStack final {
public:
    explicit WindowStack(std::int16_t growBy) : m_windows(WindowSize, growBy) {}

    std::int16_t Count() const { return m_windows.Count(); }
    // Puts the window on top; 0 when the stack is full, changing nothing.
    [[nodiscard]] int Push(HWND window) { return m_windows.Insert(-1, &window) >= 0 ? 1 : 0; }
    // Takes the top entry off, whichever window it is; nothing when empty.
    void Pop() {
        if (Count() > 0) m_windows.Remove(static_cast<std::int16_t>(Count() - 1));
    }
    // The innermost window, or null when the stack is empty.
    HWND Top() const {
        HWND window = nullptr;
        if (Count() == 0 || !m_windows.Get(static_cast<std::int16_t>(Count() - 1), &window, WindowSize)) return nullptr;
        return window;
    }

private:
    static constexpr std::int16_t WindowSize = static_cast<std::int16_t>(sizeof(HWND));

    ItemArray m_windows;
};
