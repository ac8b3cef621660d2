// WindowStack: the windows of the screens that run modally or modeless,
// innermost last. The framework context owns the one the framework uses.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "support/ItemArray.h"

class WindowStack final {
public:
    explicit WindowStack(std::int16_t growBy) : m_windows(ValueSize, growBy) {}

    std::int16_t Count() const { return m_windows.Count(); }
    // Puts the window on top; 0 when the stack is full, changing nothing.
    [[nodiscard]] int Push(HWND window) {
        const auto value = reinterpret_cast<std::uintptr_t>(window);
        return m_windows.Insert(-1, &value) >= 0 ? 1 : 0;
    }
    // Takes the top entry off, whichever window it is; nothing when empty.
    void Pop() {
        if (Count() > 0) m_windows.Remove(static_cast<std::int16_t>(Count() - 1));
    }
    // The innermost window, or null when the stack is empty.
    HWND Top() const {
        std::uintptr_t value = 0;
        if (Count() == 0 || !m_windows.Get(static_cast<std::int16_t>(Count() - 1), &value, ValueSize)) return nullptr;
        return reinterpret_cast<HWND>(value);
    }

private:
    // Each window is kept as its handle's value.
    static constexpr std::int16_t ValueSize = static_cast<std::int16_t>(sizeof(std::uintptr_t));

    ItemArray m_windows;
};
