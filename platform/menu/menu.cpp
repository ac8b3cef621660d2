// Menu objects: creation, items, states, and loading from menu text.
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "platform/menu/internal.h"
#include "platform/resources.h"

namespace {

// Every live menu, so a stale handle is recognised and ignored.
std::map<HMENU, std::unique_ptr<MenuObject>>& Menus() {
    // The map owns every menu object. A function-local static is built on first use, so menus can
    // be created during start-up of other code.
    static std::map<HMENU, std::unique_ptr<MenuObject>> menus;
    return menus;
}

HMENU NewMenu(bool popup) {
    auto menu = std::make_unique<MenuObject>();
    menu->isPopup = popup;
    // The handle is the object's own address, read before the move empties the pointer. It serves
    // both as map key and as a pointer to the items, so it may be followed only after IsMenuHandle
    // has accepted it.
    HMENU handle = menu.get();
    Menus()[handle] = std::move(menu);
    return handle;
}

MenuItem MakeItem(UINT flags, std::uintptr_t newItem, const char* text) {
    MenuItem item;
    // MF_BYPOSITION says how to find a place, not what the item is, so it is not stored.
    item.flags = flags & ~MF_BYPOSITION;
    if ((flags & MF_POPUP) != 0) {
        // With MF_POPUP, newItem carries a menu handle instead of an id. The item's id stays 0,
        // and the popup now belongs to this item: DestroyMenu on the holder destroys it too.
        item.popup = reinterpret_cast<HMENU>(newItem);
        if (ui::IsMenuHandle(item.popup)) item.popup->isPopup = true;
    } else if ((flags & MF_SEPARATOR) == 0) {
        item.id = static_cast<UINT>(newItem);
    }
    if ((flags & MF_SEPARATOR) == 0 && text != nullptr) item.text = text;
    return item;
}

// Reads menu text: quoted strings (with \t, \" and "" escapes), words and
// numbers, with commas between them.
class MenuReader {
public:
    // The length marks the end, so the text needs no terminating zero. The reader keeps pointers
    // into it, and the text must outlive the reader.
    MenuReader(const char* text, int length) : m_text(text), m_end(text + length) {}

    // Puts the next word or string in token and says whether it was quoted. Callers need that to
    // tell the keyword POPUP from a label that happens to read "POPUP". An unquoted token holds at
    // least one character.
    bool Next(std::string* token, bool* quoted) {
        while (m_text < m_end && (std::isspace(static_cast<unsigned char>(*m_text)) || *m_text == ',')) ++m_text;
        if (m_text >= m_end) return false;
        token->clear();
        *quoted = *m_text == '"';
        if (*quoted) {
            ++m_text;
            while (m_text < m_end) {
                const char c = *m_text++;
                if (c == '"') {
                    // A doubled quote stands for one quote character and the string goes on:
                    // "a""b" gives a"b.
                    if (m_text < m_end && *m_text == '"') {
                        token->push_back('"');
                        ++m_text;
                        continue;
                    }
                    return true;
                }
                if (c == '\\' && m_text < m_end) {
                    const char e = *m_text++;
                    // \t becomes the tab that parts label from shortcut and \n a line break. Any
                    // other escaped character stands for itself, which covers \" and \\.
                    token->push_back(e == 't' ? '\t' : (e == 'n' ? '\n' : e));
                    continue;
                }
                token->push_back(c);
            }
            return false;
        }
        while (m_text < m_end && !std::isspace(static_cast<unsigned char>(*m_text)) && *m_text != ',') token->push_back(*m_text++);
        return true;
    }

    // Reads items into menu until END (or the end of the text at the top).
    bool ReadItems(HMENU menu, bool nested) {
        std::string token;
        bool quoted = false;
        while (Next(&token, &quoted)) {
            if (!quoted && (token == "BEGIN" || token == "{")) continue;
            if (!quoted && (token == "END" || token == "}")) return nested;
            if (!quoted && token == "POPUP") {
                if (!Next(&token, &quoted) || !quoted) return false;
                HMENU popup = CreatePopupMenu();
                const std::string label = token;
                // Options stand between the label and the popup's items, so they must be read
                // before the recursive call.
                const UINT options = ReadOptions();
                if (!ReadItems(popup, true)) {
                    // The popup is not yet attached to the parent menu, so destroying the parent
                    // would not reach it. It has to be destroyed here.
                    DestroyMenu(popup);
                    return false;
                }
                AppendMenu(menu, MF_POPUP | options, reinterpret_cast<std::uintptr_t>(popup), label.c_str());
                continue;
            }
            if (!quoted && token == "MENUITEM") {
                if (!ReadMenuItem(menu)) return false;
                continue;
            }
            // An unquoted MENU, or a word that starts with a digit, is passed over. Any other
            // unknown word, or a quoted string with no keyword before it, makes the load fail.
            if (!quoted && (token == "MENU" || std::isdigit(static_cast<unsigned char>(token[0])))) continue;
            return false;
        }
        // Running out of text is the normal end at the top, but inside a popup it means END is
        // missing.
        return !nested;
    }

private:
    bool ReadMenuItem(HMENU menu) {
        std::string token;
        bool quoted = false;
        if (!Next(&token, &quoted)) return false;
        if (!quoted && token == "SEPARATOR") return AppendMenu(menu, MF_SEPARATOR, 0, nullptr) != 0;
        if (!quoted) return false;
        // The token is reused for the id on the next line, so the label is copied first.
        const std::string label = token;
        if (!Next(&token, &quoted) || quoted || token.empty()) return false;
        char* end = nullptr;
        // Base 0 accepts decimal, hexadecimal and octal: 16, 0x10 and 020 all give 16. Anything
        // left after the digits rejects the item.
        const unsigned long id = std::strtoul(token.c_str(), &end, 0);
        if (end == nullptr || *end != '\0') return false;
        return AppendMenu(menu, MF_STRING | ReadOptions(), id, label.c_str()) != 0;
    }

    // Options after an item on the same line: GRAYED, INACTIVE, CHECKED.
    UINT ReadOptions() {
        UINT flags = 0;
        while (true) {
            // The place before each word is kept so that a word that is no option can be handed
            // back to Next. Only blanks, tabs and commas are skipped here, never a line break, so
            // the search stays on the item's line. "GRAYED, CHECKED" sets both bits.
            const char* save = m_text;
            while (m_text < m_end && (*m_text == ' ' || *m_text == '\t' || *m_text == ',')) ++m_text;
            const char* start = m_text;
            while (m_text < m_end && std::isalpha(static_cast<unsigned char>(*m_text))) ++m_text;
            const std::string word(start, m_text);
            if (word == "GRAYED") flags |= MF_GRAYED;
            else if (word == "INACTIVE") flags |= MF_DISABLED;
            else if (word == "CHECKED") flags |= MF_CHECKED;
            else {
                m_text = save;
                return flags;
            }
        }
    }

    const char* m_text;
    const char* m_end;
};

}  // namespace

namespace ui {

// Looks the handle up without following it, so a null or already destroyed handle just gives
// false.
bool IsMenuHandle(HMENU menu) { return menu != nullptr && Menus().count(menu) != 0; }

// The result points into the holder's item vector and is good only until items are added to or
// removed from that menu. holder and position may be null and are written only on success.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* holder, int* position) {
    if (!IsMenuHandle(menu)) return nullptr;
    if ((flags & MF_BYPOSITION) != 0) {
        if (item >= menu->items.size()) return nullptr;
        if (holder != nullptr) *holder = menu;
        if (position != nullptr) *position = static_cast<int>(item);
        return &menu->items[item];
    }
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& entry = menu->items[i];
        // By command, popups and separators never match themselves. Their id is 0, and a search
        // for 0 would otherwise stop at them. A popup item can therefore be reached only by
        // position.
        if (entry.popup == nullptr && (entry.flags & MF_SEPARATOR) == 0 && entry.id == item) {
            if (holder != nullptr) *holder = menu;
            if (position != nullptr) *position = static_cast<int>(i);
            return &entry;
        }
        if (entry.popup != nullptr) {
            // Depth first: a popup's contents are searched before the items after it, so with
            // duplicate ids the first in reading order wins.
            MenuItem* found = FindMenuItem(entry.popup, item, flags, holder, position);
            if (found != nullptr) return found;
        }
    }
    return nullptr;
}

}  // namespace ui

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
    if (!ui::IsMenuHandle(menu)) return FALSE;
    // The object leaves the map before its popups are destroyed, while owned keeps the items alive
    // for the loop. A menu that is reached again through its own popups is then no longer a live
    // handle, and the recursion stops.
    std::unique_ptr<MenuObject> owned = std::move(Menus()[menu]);
    Menus().erase(menu);
    for (MenuItem& item : owned->items) {
        if (item.popup != nullptr) DestroyMenu(item.popup);
    }
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, std::uintptr_t newItem, const char* text) {
    if (!ui::IsMenuHandle(menu)) return FALSE;
    menu->items.push_back(MakeItem(flags, newItem, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, std::uintptr_t newItem, const char* text) {
    if (!ui::IsMenuHandle(menu)) return FALSE;
    HMENU holder = menu;
    // The default place is the end of the menu. It holds when the position is past the last item
    // or no item has the given command.
    int at = static_cast<int>(menu->items.size());
    if ((flags & MF_BYPOSITION) != 0) {
        if (position < menu->items.size()) at = static_cast<int>(position);
    } else if (ui::FindMenuItem(menu, position, MF_BYCOMMAND, &holder, &at) == nullptr) {
        holder = menu;
        at = static_cast<int>(menu->items.size());
    }
    // holder may be a popup deep inside menu, because the new item goes in front of the command
    // that was found, wherever that is.
    holder->items.insert(holder->items.begin() + at, MakeItem(flags, newItem, text));
    return TRUE;
}

namespace {

BOOL TakeOutItem(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
    HMENU holder = nullptr;
    int at = -1;
    MenuItem* item = ui::FindMenuItem(menu, position, flags, &holder, &at);
    if (item == nullptr) return FALSE;
    // The popup handle is copied because erase makes item invalid.
    HMENU popup = item->popup;
    holder->items.erase(holder->items.begin() + at);
    if (destroyPopup && popup != nullptr) DestroyMenu(popup);
    return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return TakeOutItem(menu, position, flags, true); }
// The popup of a removed item stays alive and passes to the caller, who can get its handle
// beforehand with GetSubMenu.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return TakeOutItem(menu, position, flags, false); }

int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* entry = ui::FindMenuItem(menu, item, flags, nullptr, nullptr);
    if (entry == nullptr) return -1;
    const int previous = static_cast<int>(entry->flags & (MF_GRAYED | MF_DISABLED));
    // Both state bits are replaced together, so passing MF_ENABLED, which is 0, clears them. The
    // other flags are kept.
    entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* entry = ui::FindMenuItem(menu, item, flags, nullptr, nullptr);
    if (entry == nullptr) return static_cast<DWORD>(-1);
    const DWORD previous = entry->flags & MF_CHECKED;
    entry->flags = (entry->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

int GetMenuItemCount(HMENU menu) { return ui::IsMenuHandle(menu) ? static_cast<int>(menu->items.size()) : -1; }

UINT GetMenuItemID(HMENU menu, int position) {
    if (!ui::IsMenuHandle(menu) || position < 0 || position >= static_cast<int>(menu->items.size())) return static_cast<UINT>(-1);
    const MenuItem& item = menu->items[static_cast<std::size_t>(position)];
    if (item.popup != nullptr) return static_cast<UINT>(-1);
    return item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    if (!ui::IsMenuHandle(menu) || position < 0 || position >= static_cast<int>(menu->items.size())) return nullptr;
    return menu->items[static_cast<std::size_t>(position)].popup;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    const MenuItem* entry = ui::FindMenuItem(menu, item, flags, nullptr, nullptr);
    if (entry == nullptr) return static_cast<UINT>(-1);
    // For a popup the low byte holds the flags and the bits above it the item count: MF_POPUP
    // (0x10) with 3 items gives 0x310.
    if (entry->popup != nullptr) return (entry->flags & 0xFF) | (static_cast<UINT>(entry->popup->items.size()) << 8);
    return entry->flags;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
    const MenuItem* entry = ui::FindMenuItem(menu, item, flags, nullptr, nullptr);
    if (entry == nullptr) return 0;
    // Without a buffer the full length is returned, shortcut part included, so a caller can size
    // one.
    if (buffer == nullptr || size <= 0) return static_cast<int>(entry->text.size());
    // One byte is kept for the terminating zero: a text of 10 characters and a size of 5 copy 4
    // and return 4.
    const int count = std::min(static_cast<int>(entry->text.size()), size - 1);
    std::memcpy(buffer, entry->text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

HMENU LoadMenuText(const char* text, int length) {
    if (text == nullptr || length < 0) return nullptr;
    HMENU menu = CreateMenu();
    MenuReader reader(text, length);
    if (!reader.ReadItems(menu, false)) {
        // Items read before the failure, with their popups, go with the menu. The caller gets a
        // whole menu or none.
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HMENU LoadMenu(HINSTANCE instance, int id) {
    HRSRC resource = FindResource(instance, id, RT_MENU);
    if (resource == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(instance, resource);
    if (loaded == 0) return nullptr;
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    // The reader copies labels into the items, so the resource can be unlocked and freed straight
    // afterwards.
    HMENU menu = bytes != nullptr ? LoadMenuText(bytes, static_cast<int>(SizeofResource(instance, resource))) : nullptr;
    UnlockResource(loaded);
    FreeResource(loaded);
    return menu;
}
