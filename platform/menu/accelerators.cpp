// Accelerator tables: loading from accelerator text and translating key
// presses into WM_COMMAND.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/menu/internal.h"
#include "platform/resources.h"

// Turns accelerator text into tables of ACCEL entries and matches key messages against them. A
// table's handle is the address of the table object itself, and the map behind Tables owns that
// object, so membership in the map decides whether a handle may be used. Loading goes line by line
// through ParseLine and ends in CreateAcceleratorTable, which copies the entries.
// TranslateAccelerator later walks them in table order, stops at the first match and looks at the
// window's menu before it sends the command.
struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

namespace {

// The map is built on the first call, so it does not depend on the order in which static objects
// of different sources are initialized.
std::map<HACCEL, std::unique_ptr<AcceleratorTable>>& Tables() {
    static std::map<HACCEL, std::unique_ptr<AcceleratorTable>> tables;
    return tables;
}

struct KeyName {
    const char* name;
    int key;
};

// Names are compared exactly and in this case; a VK_ name missing here, such as VK_F13, falls
// through to ParseNumber and makes its line fail.
constexpr KeyName KeyNames[] = {
    {"VK_BACK", VK_BACK},     {"VK_TAB", VK_TAB},       {"VK_RETURN", VK_RETURN}, {"VK_ESCAPE", VK_ESCAPE},
    {"VK_SPACE", VK_SPACE},   {"VK_PRIOR", VK_PRIOR},   {"VK_NEXT", VK_NEXT},     {"VK_END", VK_END},
    {"VK_HOME", VK_HOME},     {"VK_LEFT", VK_LEFT},     {"VK_UP", VK_UP},         {"VK_RIGHT", VK_RIGHT},
    {"VK_DOWN", VK_DOWN},     {"VK_INSERT", VK_INSERT}, {"VK_DELETE", VK_DELETE}, {"VK_F1", VK_F1},
    {"VK_F2", VK_F2},         {"VK_F3", VK_F3},         {"VK_F4", VK_F4},         {"VK_F5", VK_F5},
    {"VK_F6", VK_F6},         {"VK_F7", VK_F7},         {"VK_F8", VK_F8},         {"VK_F9", VK_F9},
    {"VK_F10", VK_F10},       {"VK_F11", VK_F11},       {"VK_F12", VK_F12},
};

// The casts matter because isspace is undefined for negative char values. Text of nothing but
// blanks comes back empty.
std::string Trim(const std::string& text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(start, end - start);
}

// Commas inside quotes belong to the key.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    bool inQuote = false;
    // The loop runs one step past the last character so that the final field is stored too. For
    // the line ",", 100 the quoted comma does not split, which gives the fields "," (with its
    // quotes) and 100.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == '"') inQuote = !inQuote;
        if (i == line.size() || (line[i] == ',' && !inQuote)) {
            fields.push_back(Trim(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    return fields;
}

// A whole field as a number in C notation (decimal, 0x hex or 0 octal).
bool ParseNumber(const std::string& text, long* value) {
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 0);
    // Trailing characters make the number fail. The empty check is needed because strtol stops at
    // the terminator of an empty text, which would otherwise pass as 0.
    return end != nullptr && *end == '\0' && !text.empty();
}

// "a" or "^A" in quotes, a VK_ name (named is then set) or a number.
bool ParseKey(const std::string& key, ACCEL* entry, bool* named) {
    // At least one character must stand between the quotes; a bare "" goes on to the name and
    // number tests and fails there.
    if (key.size() >= 3 && key.front() == '"' && key.back() == '"') {
        const std::string inside = key.substr(1, key.size() - 2);
        if (inside.size() == 2 && inside[0] == '^') {
            // Control characters count from '@' (64): ^C or ^c gives 67 - 64 = 3, the value
            // WM_CHAR carries for Ctrl+C.
            entry->key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(inside[1])) - '@');
            return true;
        }
        if (inside.size() != 1) return false;
        // The case is kept, so "a" (97) and "A" (65) are different keys. The cast keeps characters
        // above 127 positive.
        entry->key = static_cast<unsigned char>(inside[0]);
        return true;
    }
    for (const KeyName& name : KeyNames) {
        if (key == name.name) {
            entry->key = static_cast<WORD>(name.key);
            *named = true;
        }
    }
    if (*named) return true;
    long value = 0;
    if (!ParseNumber(key, &value)) return false;
    // A plain number leaves named unset, so the line needs the word VIRTKEY for the entry to match
    // key-down messages.
    entry->key = static_cast<WORD>(value);
    return true;
}

// Flags start at the third field and may come in any order. ASCII and NOINVERT are accepted
// without effect; an unknown word, or the empty field after a trailing comma, rejects the line.
bool ParseFlags(const std::vector<std::string>& fields, ACCEL* entry) {
    for (std::size_t i = 2; i < fields.size(); ++i) {
        if (fields[i] == "VIRTKEY") entry->fVirt |= FVIRTKEY;
        else if (fields[i] == "SHIFT") entry->fVirt |= FSHIFT;
        else if (fields[i] == "CONTROL") entry->fVirt |= FCONTROL;
        else if (fields[i] == "ALT") entry->fVirt |= FALT;
        else if (fields[i] != "ASCII" && fields[i] != "NOINVERT") return false;
    }
    return true;
}

// One line: KEY, id[, VIRTKEY][, SHIFT][, CONTROL][, ALT].
bool ParseLine(const std::string& line, ACCEL* out) {
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() < 2) return false;
    // The entry is built locally and copied to out at the end, so a line that fails leaves out as
    // it was.
    ACCEL entry{};
    bool named = false;
    if (!ParseKey(fields[0], &entry, &named)) return false;
    long id = 0;
    if (!ParseNumber(fields[1], &id)) return false;
    entry.cmd = static_cast<WORD>(id);
    if (!ParseFlags(fields, &entry)) return false;
    // A VK_ name implies a virtual key: VK_F5, 100 works without the word VIRTKEY.
    if (named) entry.fVirt |= FVIRTKEY;
    *out = entry;
    return true;
}

// GetKeyState is negative while a key is down. The match is exact both ways: an entry with
// FCONTROL alone does not fire on Ctrl+Shift.
bool ModifiersMatch(BYTE flags) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    return shift == ((flags & FSHIFT) != 0) && control == ((flags & FCONTROL) != 0) && alt == ((flags & FALT) != 0);
}

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    // A null pointer is allowed with a count of 0, because the data of an empty vector may be
    // null. The result is then a valid, empty table.
    if (count < 0 || (count > 0 && entries == nullptr)) return nullptr;
    auto table = std::make_unique<AcceleratorTable>();
    table->entries.assign(entries, entries + count);
    // The address has to be taken before the move, which leaves the local pointer null.
    HACCEL handle = table.get();
    Tables()[handle] = std::move(table);
    return handle;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return Tables().erase(table) != 0 ? TRUE : FALSE; }

HACCEL LoadAcceleratorsText(const char* text, int length) {
    if (text == nullptr || length < 0) return nullptr;
    std::vector<ACCEL> entries;
    std::size_t start = 0;
    const std::string all(text, static_cast<std::size_t>(length));
    // Text that ends in a newline brings start to exactly size(), which gives one more empty line
    // that is skipped; after the last line start is size() + 1 and the loop ends. Trim also
    // removes the '\r' of CRLF text.
    while (start <= all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        const std::string line = Trim(all.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line == "BEGIN" || line == "END") continue;
        ACCEL entry{};
        // One malformed line rejects the whole text, so a caller never gets a partial table.
        if (!ParseLine(line, &entry)) return nullptr;
        entries.push_back(entry);
    }
    return CreateAcceleratorTable(entries.data(), static_cast<int>(entries.size()));
}

HACCEL LoadAccelerators(HINSTANCE instance, int id) {
    HRSRC resource = FindResource(instance, id, RT_ACCELERATOR);
    if (resource == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(instance, resource);
    if (loaded == 0) return nullptr;
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    // The text is copied while it is parsed, so the resource can be unlocked and freed straight
    // afterwards.
    HACCEL table = bytes != nullptr ? LoadAcceleratorsText(bytes, static_cast<int>(SizeofResource(instance, resource))) : nullptr;
    UnlockResource(loaded);
    FreeResource(loaded);
    return table;
}

int TranslateAccelerator(HWND window, HACCEL table, const MSG* message) {
    // The handle is looked up before it is dereferenced, so a destroyed or null table gives 0.
    if (window == nullptr || message == nullptr || Tables().count(table) == 0) return 0;
    const bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
    const bool character = message->message == WM_CHAR || message->message == WM_SYSCHAR;
    if (!keyDown && !character) return 0;
    for (const ACCEL& entry : table->entries) {
        const bool virtualKey = (entry.fVirt & FVIRTKEY) != 0;
        // Key-down messages match virtual-key entries and character messages match the others, so
        // one key press does not fire the same entry twice.
        if (keyDown != virtualKey || entry.key != message->wParam) continue;
        if (virtualKey && !ModifiersMatch(entry.fVirt)) continue;
        // Shift and Ctrl are not compared for characters, since the character already reflects
        // them; Alt is what tells WM_SYSCHAR from WM_CHAR.
        if (!virtualKey && ((entry.fVirt & FALT) != 0) != (message->message == WM_SYSCHAR)) continue;
        // A command that the window's menu shows greyed is eaten, not sent.
        HMENU menu = GetMenu(window);
        // The window gets the chance to update its greying before the state is read.
        if (ui::IsMenuHandle(menu)) SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        // A command that is not in the menu gives -1 and is sent as usual.
        const UINT state = ui::IsMenuHandle(menu) ? GetMenuState(menu, entry.cmd, MF_BYCOMMAND) : static_cast<UINT>(-1);
        if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0) return 1;
        SendMessage(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
