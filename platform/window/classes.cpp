// Window classes, window handles and the data a window carries: extra
// bytes, properties, text, the tree and its queries.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/detail/nonclient.h"
#include "platform/detail/services.h"
#include "platform/window/internal.h"
#include "support/text.h"

namespace {

// Stores window classes and window records in the shared manager and answers queries about them by
// handle. Handle-based functions go through FindWindowData, which gives null for a null, unknown
// or destroyed window, so they end with a zero, null or FALSE result instead of touching a dead
// record. Class settings live in an entry shared by its windows, while procedure, styles, extra
// bytes and properties belong to each window. Text is read and written by messages, so a window
// procedure can take part. Code that runs callbacks must look records up again afterwards.
constexpr std::uintptr_t HandleStep = 16;

// Names compare without regard to case, so "Edit" and "EDIT" are one class. The result shares
// ownership, so the entry outlives its removal from the list for as long as someone holds it.
std::shared_ptr<WindowClassData> FindClass(const char* name) {
    if (name == nullptr) return nullptr;
    for (const auto& entry : Manager().classes) {
        if (strcasecmp(entry->name.c_str(), name) == 0) return entry;
    }
    return nullptr;
}

// Reads and writes window data of a given width at an offset, within the
// bytes the class asked for plus pointer-width room.
bool ExtraRange(const WindowData* window, int index, std::size_t width) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number. With 12 extra bytes and a width of 8, index 4 passes because 4 + 8 = 12, and index 5
    // fails.
    return index >= 0 && static_cast<std::size_t>(index) + width <= window->extra.size();
}

}  // namespace

// Built on the first call, so code that runs during static initialization in other files can use
// it too.
WindowManager& Manager() {
    static WindowManager manager;
    return manager;
}

// A record can stay in the table with its destroyed flag set; it is treated as absent here. The
// returned pointer is not owned by the caller, so look the handle up again after anything that may
// destroy the window.
WindowData* FindWindowData(HWND window) {
    if (window == nullptr) return nullptr;
    auto& windows = Manager().windows;
    const auto found = windows.find(reinterpret_cast<std::uintptr_t>(window));
    if (found == windows.end() || found->second->destroyed) return nullptr;
    return found->second.get();
}

HWND HandleOf(const WindowData* window) { return window != nullptr ? window->handle : nullptr; }

WindowData* NewWindowData() {
    WindowManager& manager = Manager();
    auto data = std::make_unique<WindowData>();
    // Handles are multiples of the step: serial 3 gives key 48. The handle value is itself the
    // table key, which is why FindWindowData needs no other mapping.
    const std::uintptr_t key = manager.nextSerial++ * HandleStep;
    data->handle = reinterpret_cast<HWND>(key);
    // Taken before the move empties the unique pointer. The record itself does not move when the
    // table grows, so this address stays good while the entry exists.
    WindowData* raw = data.get();
    manager.windows.emplace(key, std::move(data));
    return raw;
}

std::shared_ptr<WindowClassData> LookUpClass(const char* name) { return FindClass(name); }

// Returns 0 when the name or the procedure is missing, or when a class of that name still has
// windows.
ATOM RegisterClass(const WNDCLASS* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        windowClass->lpszClassName[0] == '\0' || windowClass->lpfnWndProc == nullptr) {
        return 0;
    }
    auto& classes = Manager().classes;
    auto existing = FindClass(windowClass->lpszClassName);
    // A class with no windows left may be registered again (tests and a
    // restarted platform do); one in use may not.
    if (existing != nullptr) {
        if (existing->windowCount > 0) return 0;
        classes.erase(std::find(classes.begin(), classes.end(), existing));
    }
    auto entry = std::make_shared<WindowClassData>();
    entry->name = windowClass->lpszClassName;
    entry->menuName = windowClass->lpszMenuName != nullptr ? windowClass->lpszMenuName : "";
    entry->info = *windowClass;
    // The copied structure still points at the caller's strings. Both pointers are redirected to
    // the entry's own copies, so the caller may free its strings after registering.
    entry->info.lpszClassName = entry->name.c_str();
    // A missing menu name stays null here, although the stored string is empty, so GetClassInfo
    // reports it as it was given.
    entry->info.lpszMenuName = windowClass->lpszMenuName != nullptr ? entry->menuName.c_str() : nullptr;
    // Negative sizes become 0. Without this the cast to an unsigned size below would ask for an
    // enormous block.
    entry->info.cbWndExtra = std::max(0, windowClass->cbWndExtra);
    entry->info.cbClsExtra = std::max(0, windowClass->cbClsExtra);
    entry->classExtra.assign(static_cast<std::size_t>(entry->info.cbClsExtra), 0);
    classes.push_back(entry);
    // The low 14 bits carry the list size after insertion: with 5 classes the result is 0xC005.
    // The high bits keep it from being 0, which would mean failure.
    return static_cast<ATOM>(0xC000 + (classes.size() & 0x3FFF));
}

// The instance is ignored: classes are found by name alone. A class that still has windows is
// refused.
BOOL UnregisterClass(const char* className, HINSTANCE) {
    auto existing = FindClass(className);
    if (existing == nullptr || existing->windowCount > 0) return FALSE;
    auto& classes = Manager().classes;
    classes.erase(std::find(classes.begin(), classes.end(), existing));
    return TRUE;
}

// The copied structure points at strings owned by the class entry, so they must not be used once
// that entry is gone.
BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* out) {
    auto existing = FindClass(className);
    if (existing == nullptr || out == nullptr) return FALSE;
    *out = existing->info;
    return TRUE;
}

int GetClassName(HWND window, char* buffer, int size) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr || buffer == nullptr || size <= 0) return 0;
    // The length returned below is measured in the buffer, so it describes what the caller
    // received rather than the full class name.
    CopyText(buffer, size, data->windowClass->name.c_str());
    return static_cast<int>(std::strlen(buffer));
}

// A result of 0 is ambiguous: it can be a real value, an unknown index or an unknown window.
std::uintptr_t GetClassLongPtr(HWND window, int index) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return 0;
    const WNDCLASS& info = data->windowClass->info;
    switch (index) {
    case GCLP_MENUNAME: return reinterpret_cast<std::uintptr_t>(info.lpszMenuName);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<std::uintptr_t>(info.hbrBackground);
    case GCLP_HCURSOR: return reinterpret_cast<std::uintptr_t>(info.hCursor);
    case GCLP_HICON: return reinterpret_cast<std::uintptr_t>(info.hIcon);
    case GCL_CBWNDEXTRA: return static_cast<std::uintptr_t>(info.cbWndExtra);
    case GCL_CBCLSEXTRA: return static_cast<std::uintptr_t>(info.cbClsExtra);
    case GCLP_WNDPROC: return reinterpret_cast<std::uintptr_t>(info.lpfnWndProc);
    case GCL_STYLE: return info.style;
    default: break;
    }
    return 0;
}

// Changes the entry shared by all windows of the class. The procedure stored in each existing
// window is separate and is not altered by GCLP_WNDPROC.
std::uintptr_t SetClassLongPtr(HWND window, int index, std::uintptr_t value) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return 0;
    WNDCLASS& info = data->windowClass->info;
    // Read before the switch, because the reference above points at the very structure that is
    // about to change.
    const std::uintptr_t previous = GetClassLongPtr(window, index);
    switch (index) {
    case GCLP_HBRBACKGROUND: info.hbrBackground = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: info.hCursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: info.hIcon = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: info.lpfnWndProc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: info.style = static_cast<UINT>(value); break;
    // The menu name and the two extra sizes can be read but not set; they end here, unchanged,
    // with 0.
    default: return 0;
    }
    return previous;
}

// The named indexes are negative; an index from 0 up is a byte offset into the window's extra
// bytes. Out of range gives 0.
std::intptr_t GetWindowLongPtr(HWND window, int index) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<std::intptr_t>(data->procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<std::intptr_t>(data->instance);
    case GWLP_HWNDPARENT:
        // One index serves two relations: a child window reports its parent, any other window its
        // owner.
        if ((data->style & WS_CHILD) != 0) return reinterpret_cast<std::intptr_t>(HandleOf(data->parent));
        return reinterpret_cast<std::intptr_t>(HandleOf(data->owner));
    case GWLP_ID: return data->id;
    case GWL_STYLE: return static_cast<std::intptr_t>(data->style);
    case GWL_EXSTYLE: return static_cast<std::intptr_t>(data->exStyle);
    case GWLP_USERDATA: return static_cast<std::intptr_t>(data->userData);
    default: break;
    }
    if (!ExtraRange(data, index, sizeof(std::intptr_t))) return 0;
    std::intptr_t value = 0;
    // Copied byte by byte because the offset need not be aligned for a pointer-sized read.
    std::memcpy(&value, data->extra.data() + index, sizeof(value));
    return value;
}

// Returns the previous value, or 0 when the window is unknown or the offset is out of range, in
// which case nothing is written.
std::intptr_t SetWindowLongPtr(HWND window, int index, std::intptr_t value) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return 0;
    const std::intptr_t previous = GetWindowLongPtr(window, index);
    switch (index) {
    case GWLP_WNDPROC: data->procedure = reinterpret_cast<WNDPROC>(value); return previous;
    case GWLP_HINSTANCE: data->instance = reinterpret_cast<HINSTANCE>(value); return previous;
    case GWLP_ID: data->id = value; return previous;
    case GWLP_USERDATA: data->userData = static_cast<std::uintptr_t>(value); return previous;
    case GWLP_HWNDPARENT:
        // A null or unknown handle clears the owner. For a child window the value is ignored,
        // since this path does not move windows within the tree.
        if ((data->style & WS_CHILD) == 0) data->owner = FindWindowData(reinterpret_cast<HWND>(value));
        return previous;
    case GWL_STYLE: {
        // Visibility and enabling change through ShowWindow and EnableWindow.
        const DWORD keep = data->style & (WS_VISIBLE | WS_DISABLED | WS_CHILD | WS_POPUP);
        data->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED | WS_CHILD | WS_POPUP)) | keep;
        data->frameDirty = true;
        return previous;
    }
    case GWL_EXSTYLE: data->exStyle = static_cast<DWORD>(value); return previous;
    default: break;
    }
    if (!ExtraRange(data, index, sizeof(std::intptr_t))) return 0;
    std::memcpy(data->extra.data() + index, &value, sizeof(value));
    return previous;
}

// Negative indexes share the cases of GetWindowLongPtr, cut to a LONG. Offsets are checked against
// the narrower width, so with 12 extra bytes and a 4-byte LONG, index 8 is readable here while an
// 8-byte read there is refused.
LONG GetWindowLong(HWND window, int index) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return 0;
    if (index < 0) return static_cast<LONG>(GetWindowLongPtr(window, index));
    if (!ExtraRange(data, index, sizeof(LONG))) return 0;
    LONG value = 0;
    std::memcpy(&value, data->extra.data() + index, sizeof(value));
    return value;
}

LONG SetWindowLong(HWND window, int index, LONG value) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return 0;
    if (index < 0) return static_cast<LONG>(SetWindowLongPtr(window, index, value));
    if (!ExtraRange(data, index, sizeof(LONG))) return 0;
    // The range was checked just above, so a 0 here is the stored value and not a failure.
    const LONG previous = GetWindowLong(window, index);
    std::memcpy(data->extra.data() + index, &value, sizeof(value));
    return previous;
}

WORD GetWindowWord(HWND window, int index) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return 0;
    // Named values are cut to their low 16 bits; offsets below read exactly one WORD.
    if (index < 0) return static_cast<WORD>(GetWindowLongPtr(window, index));
    if (!ExtraRange(data, index, sizeof(WORD))) return 0;
    WORD value = 0;
    std::memcpy(&value, data->extra.data() + index, sizeof(value));
    return value;
}

WORD SetWindowWord(HWND window, int index, WORD value) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return 0;
    if (index < 0) return static_cast<WORD>(SetWindowLongPtr(window, index, value));
    if (!ExtraRange(data, index, sizeof(WORD))) return 0;
    const WORD previous = GetWindowWord(window, index);
    // Writes only the bytes of one WORD, so neighbouring values in the extra bytes keep their
    // contents.
    std::memcpy(data->extra.data() + index, &value, sizeof(value));
    return previous;
}

// Searches direct children only, from the front of the list. When several share an id, the first
// one that is not destroyed wins.
HWND GetDlgItem(HWND parent, int id) {
    WindowData* data = FindWindowData(parent);
    if (data == nullptr) return nullptr;
    for (WindowData* child : data->children) {
        if (child->id == id && !child->destroyed) return child->handle;
    }
    return nullptr;
}

// Replaces the value when the atom is already present, so a window holds at most one entry per
// atom; the lookups and RemoveProp rely on this by stopping at the first match. Atom 0 is refused
// because it stands for a name that was not found.
BOOL SetProp(HWND window, ATOM atom, std::uintptr_t value) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr || atom == 0) return FALSE;
    for (auto& prop : data->props) {
        if (prop.first == atom) {
            prop.second = value;
            return TRUE;
        }
    }
    data->props.emplace_back(atom, value);
    return TRUE;
}

BOOL SetProp(HWND window, const char* name, std::uintptr_t value) {
    // Checked before the name is touched, so a bad handle does not leave a new global atom behind.
    if (FindWindowData(window) == nullptr) return FALSE;
    ATOM atom = GlobalFindAtom(name);
    if (atom == 0) atom = GlobalAddAtom(name);
    return SetProp(window, atom, value);
}

// Returns 0 both for a missing property and for a stored 0; HasProp tells the two apart.
std::uintptr_t GetProp(HWND window, ATOM atom) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr || atom == 0) return 0;
    for (const auto& prop : data->props) {
        if (prop.first == atom) return prop.second;
    }
    return 0;
}

// Only looks the name up and never creates an atom. An unknown name becomes atom 0, which the
// other overload answers with 0.
std::uintptr_t GetProp(HWND window, const char* name) { return GetProp(window, GlobalFindAtom(name)); }

std::uintptr_t RemoveProp(HWND window, ATOM atom) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr || atom == 0) return 0;
    for (auto it = data->props.begin(); it != data->props.end(); ++it) {
        if (it->first == atom) {
            // Saved before the erase, which invalidates the iterator; the loop must not go on
            // after that.
            const std::uintptr_t value = it->second;
            data->props.erase(it);
            return value;
        }
    }
    return 0;
}

std::uintptr_t RemoveProp(HWND window, const char* name) { return RemoveProp(window, GlobalFindAtom(name)); }

BOOL HasProp(HWND window, ATOM atom) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr || atom == 0) return FALSE;
    for (const auto& prop : data->props) {
        if (prop.first == atom) return TRUE;
    }
    return FALSE;
}

// The window procedure decides what the text means and whether the call succeeded. Null is sent as
// an empty string, so handlers get a valid pointer.
BOOL SetWindowText(HWND window, const char* text) {
    if (FindWindowData(window) == nullptr) return FALSE;
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : "")) != 0
               ? TRUE
               : FALSE;
}

int GetWindowText(HWND window, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    // Terminated first, so the caller has an empty string even when the window is unknown or its
    // procedure writes nothing.
    buffer[0] = '\0';
    if (FindWindowData(window) == nullptr) return 0;
    return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
    if (FindWindowData(window) == nullptr) return 0;
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

// WS_CHILD is tested first and wins if both styles are set. A window with neither style gives null
// even if it has an owner; GetWindow with GW_OWNER still reports that one.
HWND GetParent(HWND window) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return nullptr;
    if ((data->style & WS_CHILD) != 0) return HandleOf(data->parent);
    if ((data->style & WS_POPUP) != 0) return HandleOf(data->owner);
    return nullptr;
}

HWND GetWindow(HWND window, UINT relation) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return nullptr;
    // This relation and the owner are answered before the sibling search, so they also work for a
    // window without a parent, such as the root of the tree.
    if (relation == GW_CHILD) return data->children.empty() ? nullptr : data->children.front()->handle;
    if (relation == GW_OWNER) return HandleOf(data->owner);
    if (data->parent == nullptr) return nullptr;
    const auto& siblings = data->parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), data);
    if (at == siblings.end()) return nullptr;
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front()->handle;
    case GW_HWNDLAST: return siblings.back()->handle;
    // Next moves towards the back and previous towards the front. For children A, B, C, the next
    // of B is C, the previous is A, and the next of C is null.
    case GW_HWNDNEXT: return at + 1 != siblings.end() ? (*(at + 1))->handle : nullptr;
    case GW_HWNDPREV: return at != siblings.begin() ? (*(at - 1))->handle : nullptr;
    default: break;
    }
    return nullptr;
}

HWND GetTopWindow(HWND parent) {
    // Null stands for the desktop, whose children are the top-level windows.
    WindowData* data = parent != nullptr ? FindWindowData(parent) : Manager().desktopWindow;
    if (data == nullptr || data->children.empty()) return nullptr;
    return data->children.front()->handle;
}

HWND GetDesktopWindow() { return HandleOf(Manager().desktopWindow); }

BOOL IsChild(HWND parent, HWND window) {
    WindowData* data = FindWindowData(window);
    WindowData* ancestor = FindWindowData(parent);
    if (data == nullptr || ancestor == nullptr) return FALSE;
    // Starts at the parent, so a window is not its own child. Any depth counts, but owner links
    // are not followed.
    for (WindowData* up = data->parent; up != nullptr; up = up->parent) {
        if (up == ancestor) return TRUE;
    }
    return FALSE;
}

BOOL IsWindow(HWND window) { return FindWindowData(window) != nullptr ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND window) {
    WindowData* data = FindWindowData(window);
    // The whole chain is tested, so a window can have its own visible style and still count as
    // hidden.
    return data != nullptr && IsVisibleChain(data) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    WindowData* data = FindWindowData(window);
    // Looks at the window's own flag only; a disabled ancestor does not change the answer.
    return data != nullptr && (data->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
    if (IsInstanceProxy(window)) return FALSE;  // the other copy decides on restore
    WindowData* data = FindWindowData(window);
    return data != nullptr && data->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
    WindowData* data = FindWindowData(window);
    return data != nullptr && data->maximized ? TRUE : FALSE;
}

namespace {

// A null argument matches anything. The class name ignores case, while the title must match the
// stored text exactly.
bool MatchesWindow(const WindowData* window, const char* className, const char* windowName) {
    if (className != nullptr && strcasecmp(window->windowClass->name.c_str(), className) != 0) return false;
    if (windowName != nullptr && window->text != windowName) return false;
    return true;
}

// Visits each window before its descendants. FALSE from the callback ends the whole walk, since
// every level passes it up.
BOOL EnumTree(WindowData* parent, WNDENUMPROC callback, LPARAM data, bool deep) {
    // A copy of the handles: the callback may create or destroy windows.
    std::vector<HWND> handles;
    for (WindowData* child : parent->children) handles.push_back(child->handle);
    for (HWND handle : handles) {
        // An earlier callback may have destroyed this window; it is then skipped. Windows created
        // after the copy are not visited at this level.
        WindowData* child = FindWindowData(handle);
        if (child == nullptr) continue;
        if (callback(handle, data) == FALSE) return FALSE;
        // Looked up once more because the callback may have destroyed the very window whose
        // children come next.
        child = FindWindowData(handle);
        if (deep && child != nullptr && EnumTree(child, callback, data, deep) == FALSE) return FALSE;
    }
    return TRUE;
}

}  // namespace

// Searches top-level windows only, from front to back, and returns the first match.
HWND FindWindow(const char* className, const char* windowName) {
    WindowData* desktop = Manager().desktopWindow;
    if (desktop != nullptr) {
        for (WindowData* window : desktop->children) {
            if (!window->destroyed && MatchesWindow(window, className, windowName)) return window->handle;
        }
    }
    // Only a search without a title falls back to a proxy handle; a title that matches nothing
    // gives null.
    return windowName == nullptr ? MakeInstanceProxy(className) : nullptr;
}

// FALSE can mean a bad argument or a walk stopped by the callback; a parent without children gives
// TRUE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM data) {
    WindowData* window = FindWindowData(parent);
    if (window == nullptr || callback == nullptr) return FALSE;
    return EnumTree(window, callback, data, true);
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM data) {
    WindowData* desktop = Manager().desktopWindow;
    if (desktop == nullptr || callback == nullptr) return FALSE;
    // Not deep: only the desktop's direct children are visited, never their descendants.
    return EnumTree(desktop, callback, data, false);
}

BOOL SetMenu(HWND window, HMENU menu) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr || (data->style & WS_CHILD) != 0) return FALSE;
    // Measured before the menu is stored, because the comparison below needs the client area as it
    // was without the change.
    const RECT before = ClientRectInWindow(data);
    data->menu = menu;
    const RECT after = ClientRectInWindow(data);
    data->frameDirty = true;
    if (std::memcmp(&before, &after, sizeof(RECT)) != 0) {
        // The client area changed size: tell the window as a resize would.
        SetWindowRectInternal(data, data->rect, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // The client area kept its size, as when one menu replaces another of equal height, so
        // repainting is enough.
        InvalidateWindowTree(data, true);
    }
    return TRUE;
}

HMENU GetMenu(HWND window) {
    WindowData* data = FindWindowData(window);
    return data != nullptr && (data->style & WS_CHILD) == 0 ? data->menu : nullptr;
}

BOOL DrawMenuBar(HWND window) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return FALSE;
    RedrawNonClient(window);
    return TRUE;
}

// A kind set by SetCtlColorKind wins; a negative value means none was set and the class name
// decides. Unknown classes and unknown windows count as dialogs.
int GetCtlColorKind(HWND control) {
    WindowData* data = FindWindowData(control);
    if (data == nullptr) return CTLCOLOR_DLG;
    if (data->ctlColorKind >= 0) return data->ctlColorKind;
    const char* name = data->windowClass->name.c_str();
    if (strcasecmp(name, "EDIT") == 0) return CTLCOLOR_EDIT;
    if (strcasecmp(name, "LISTBOX") == 0 || strcasecmp(name, "COMBOLBOX") == 0) return CTLCOLOR_LISTBOX;
    // A combo box takes the edit colours, while its drop-down list class is grouped with list
    // boxes above.
    if (strcasecmp(name, "COMBOBOX") == 0) return CTLCOLOR_EDIT;
    if (strcasecmp(name, "BUTTON") == 0) return CTLCOLOR_BTN;
    if (strcasecmp(name, "SCROLLBAR") == 0) return CTLCOLOR_SCROLLBAR;
    if (strcasecmp(name, "STATIC") == 0) return CTLCOLOR_STATIC;
    return CTLCOLOR_DLG;
}

// Passing a negative kind removes the override, and GetCtlColorKind goes back to the class name.
void SetCtlColorKind(HWND control, int kind) {
    WindowData* data = FindWindowData(control);
    if (data != nullptr) data->ctlColorKind = kind;
}

// Asks the parent first, or the owner for a window that is not a child, so that it can choose the
// brush and set up the device context.
HBRUSH SendCtlColor(HWND control, HDC dc) {
    WindowData* data = FindWindowData(control);
    if (data == nullptr) return nullptr;
    HWND parent = (data->style & WS_CHILD) != 0 ? HandleOf(data->parent) : HandleOf(data->owner);
    LRESULT brush = 0;
    if (parent != nullptr) {
        brush = SendMessage(parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    }
    // No parent, or an answer of 0, leads to the default handling. It is called with the control's
    // own handle, not the parent's.
    if (brush == 0) {
        brush = DefWindowProc(control, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    }
    return reinterpret_cast<HBRUSH>(brush);
}
