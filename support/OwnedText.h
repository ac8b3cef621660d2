// OwnedText: a zero-terminated text owned by a screen, object, font or
// picture; null means "none". Allocated through the memory service so that
// every copy can be refused in tests.
#pragma once

class OwnedText final {
public:
    OwnedText() = default;
    ~OwnedText() { Reset(); }
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;
    OwnedText(OwnedText&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }
    OwnedText& operator=(OwnedText&& other) noexcept;

    // A new copy of text (length plus one bytes); null when text is null
    // or memory runs out (see Failed).
    [[nodiscard]] static OwnedText Copy(const char* text);
    // A zeroed buffer for count characters and the terminator.
    [[nodiscard]] static OwnedText Allocate(int count);

    const char* Get() const { return m_text; }
    char* Data() { return m_text; }
    bool IsNull() const { return m_text == nullptr; }
    void Reset();
    // Hands the text over to a caller that frees it with Adopt or FreeSmall.
    [[nodiscard]] char* Release();
    [[nodiscard]] static OwnedText Adopt(char* text);

private:
    char* m_text = nullptr;
};
