/*
 * Passes one heap text between owners, null meaning no text; Copy builds on Allocate, and Reset
 * frees whatever is held.
 */
#include "support/OwnedText.h"

#include <cstring>

#include "support/memory.h"

OwnedText& OwnedText::operator=(OwnedText&& other) noexcept {
    if (this != &other) {
        // Frees the old text before taking the new one, so a self-move must be skipped or it would
        // lose its own text.
        Reset();
        m_text = other.m_text;
        other.m_text = nullptr;
    }
    return *this;
}

OwnedText OwnedText::Copy(const char* text) {
    OwnedText result;
    if (text == nullptr) return result;
    const std::size_t length = std::strlen(text);
    result = Allocate(static_cast<int>(length));
    // The terminator is not copied: the extra zeroed byte from Allocate already ends the text.
    if (!result.IsNull()) std::memcpy(result.m_text, text, length);
    return result;
}

OwnedText OwnedText::Allocate(int count) {
    OwnedText result;
    if (count < 0) return result;
    result.m_text = static_cast<char*>(AllocSmall(count + 1));
    return result;
}

void OwnedText::Reset() {
    if (m_text != nullptr) FreeSmall(m_text);
    m_text = nullptr;
}

char* OwnedText::Release() {
    char* text = m_text;
    m_text = nullptr;
    return text;
}

OwnedText OwnedText::Adopt(char* text) {
    OwnedText result;
    result.m_text = text;
    return result;
}
