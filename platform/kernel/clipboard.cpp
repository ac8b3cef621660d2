// Clipboard text. Our side holds CF_TEXT as 8-bit text (Latin-1) with CR LF
// line ends; the display's side is UTF-8 with LF, so both directions convert.
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/kernel.h"
#include "support/memory.h"
#include "support/text.h"

namespace {

// A block of 0 means there is no text. The open flag guards only the functions modelled on open
// and close; the simpler forms work without it.
struct Clipboard {
    bool open = false;
    HWND owner = nullptr;
    HGLOBAL block = 0;     // our CF_TEXT data, owned here
    std::string shared;    // what we last gave to or read from the display
};
Clipboard g_clipboard;

std::string ToDisplayText(const char* text) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        // Only a carriage return directly before a line feed is dropped; a lone one is kept.
        // Looking one byte ahead reaches the terminator at most.
        if (*p == '\r' && p[1] == '\n') continue;
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p));
        } else {
            // Latin-1 codes equal the first 256 of Unicode, so two bytes are enough: 0xE9 becomes
            // 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (*p >> 6)));
            out.push_back(static_cast<char>(0x80 | (*p & 0x3F)));
        }
    }
    return out;
}

// Characters beyond Latin-1 have no place in our code page and become "?".
std::string FromDisplayText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        unsigned int code = lead;
        std::size_t length = 1;
        // Longer sequences encode characters above 0xFF, so they get a code past that limit
        // without being decoded, and the whole sequence yields one "?".
        if (lead >= 0xF0) {
            length = 4;
            code = 0x110000;
        } else if (lead >= 0xE0) {
            length = 3;
            code = 0x10000;
        } else if (lead >= 0xC0 && i + 1 < text.size()) {
            length = 2;
            // The reverse of the two-byte form above: 0xC3 0xA9 gives 0xC0 | 0x29 = 0xE9.
            code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
        } else if (lead >= 0x80) {
            // A stray continuation byte, or a lead byte at the very end, becomes one "?" and the
            // scan moves on by one.
            code = 0x110000;
        }
        i += length;
        if (code == '\n') {
            // Text that already has CR LF keeps it; the look back avoids a doubled carriage
            // return.
            if (out.empty() || out.back() != '\r') out.push_back('\r');
            out.push_back('\n');
        } else if (code == 0) {
            break;
        } else {
            out.push_back(code <= 0xFF ? static_cast<char>(code) : '?');
        }
    }
    return out;
}

void ReplaceBlock(HGLOBAL block) {
    // Setting the handle that is already held must not free it, or the clipboard would keep a dead
    // block.
    if (g_clipboard.block != 0 && g_clipboard.block != block) MemFree(g_clipboard.block);
    g_clipboard.block = block;
}

HGLOBAL MakeTextBlock(const std::string& text) {
    const HGLOBAL block = MemAlloc(static_cast<std::uint32_t>(text.size() + 1));
    if (block == 0) return 0;
    char* bytes = static_cast<char*>(MemLock(block));
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    (void)MemUnlock(block);
    return block;
}

// When the display's clipboard changed behind our back (another program
// copied), our copy is replaced by its text.
void SyncFromDisplay() {
    Backend* backend = GetBackend();
    if (backend == nullptr) return;
    std::string text;
    // A failed read leaves our copy as it is.
    if (backend->GetClipboardText(&text) == 0) return;
    // Our own text coming back is no change, so the block and the handles given out for it stay
    // valid.
    if (text == g_clipboard.shared) return;
    g_clipboard.shared = text;
    ReplaceBlock(text.empty() ? 0 : MakeTextBlock(FromDisplayText(text)));
}

// Has to follow a change of the block made on our side. Storing the text in shared lets the next
// sync recognise it as ours.
void PublishToDisplay() {
    Backend* backend = GetBackend();
    if (backend == nullptr) return;
    std::string text;
    if (g_clipboard.block != 0) {
        const char* bytes = static_cast<const char*>(MemLock(g_clipboard.block));
        // The block may come from a caller and lack a terminator, so its size bounds the search,
        // and the string copy supplies the zero that ToDisplayText stops at.
        const std::uint32_t size = MemSize(g_clipboard.block);
        text = ToDisplayText(std::string(bytes, strnlen(bytes, size)).c_str());
        (void)MemUnlock(g_clipboard.block);
    }
    g_clipboard.shared = text;
    (void)backend->SetClipboardText(text);
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    if (g_clipboard.open) return FALSE;
    g_clipboard.open = true;
    g_clipboard.owner = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!g_clipboard.open) return FALSE;
    g_clipboard.open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!g_clipboard.open) return FALSE;
    ReplaceBlock(0);
    PublishToDisplay();
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
    // On refusal the block still belongs to the caller; past this line the clipboard owns it.
    if (!g_clipboard.open || format != CF_TEXT || data == 0) return 0;
    ReplaceBlock(data);
    PublishToDisplay();
    return data;
}

HGLOBAL GetClipboardData(UINT format) {
    if (!g_clipboard.open || format != CF_TEXT) return 0;
    // The sync may free the old block, so a handle from an earlier call can become invalid here.
    SyncFromDisplay();
    return g_clipboard.block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT) return FALSE;
    SyncFromDisplay();
    return g_clipboard.block != 0 ? TRUE : FALSE;
}

BOOL SetClipboardText(const char* text) {
    // Null is stored as empty text in a one-byte block, unlike EmptyClipboard, which leaves no
    // block at all.
    const HGLOBAL block = MakeTextBlock(text != nullptr ? text : "");
    if (block == 0) return FALSE;
    ReplaceBlock(block);
    PublishToDisplay();
    return TRUE;
}

int GetClipboardText(char* buffer, int size) {
    SyncFromDisplay();
    if (buffer == nullptr || size <= 0) return 0;
    if (g_clipboard.block == 0) {
        // The buffer is terminated even when there is no text.
        CopyText(buffer, size, "");
        return 0;
    }
    const char* bytes = static_cast<const char*>(MemLock(g_clipboard.block));
    const std::uint32_t length = static_cast<std::uint32_t>(strnlen(bytes, MemSize(g_clipboard.block)));
    CopyTextPrefix(buffer, size, bytes, static_cast<int>(length));
    (void)MemUnlock(g_clipboard.block);
    return static_cast<int>(std::strlen(buffer));
}

// The length is that of the whole text without its terminator, so a buffer for it needs one byte
// more.
int GetClipboardTextLength() {
    SyncFromDisplay();
    if (g_clipboard.block == 0) return 0;
    const char* bytes = static_cast<const char*>(MemLock(g_clipboard.block));
    const int length = static_cast<int>(strnlen(bytes, MemSize(g_clipboard.block)));
    (void)MemUnlock(g_clipboard.block);
    return length;
}

// Forgets the clipboard when the platform stops (tests start afresh).
void ResetClipboard() {
    // Freed before the reset, which would otherwise lose the handle.
    ReplaceBlock(0);
    g_clipboard = Clipboard{};
}
