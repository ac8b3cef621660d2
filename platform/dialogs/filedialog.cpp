// The modal open and save file dialogs: a file-name field that also takes
// a full or relative path, the files of the chosen type, the folders (with
// ".." to go up), the current folder, a type list from the filter pairs,
// OK and Cancel. Hidden files (names starting with ".") are not listed.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/controls/look.h"
#include "platform/dialogs.h"
#include "platform/dialogs/dialog.h"
#include "support/codepage.h"

namespace {

// The numbers start at 100 to stay clear of IDOK and IDCANCEL, which go through the same
// OnCommand.
enum ControlId {
    IdNameLabel = 100,
    IdName,
    IdFiles,
    IdTypeLabel,
    IdTypes,
    IdFoldersLabel,
    IdFolder,
    IdFolders,
    IdReadOnly,
};

// The layout in pixels: the first column starts at 10 and ends at 190, the second runs from 202 to
// 382, and the buttons stand to the right of it.
constexpr int ClientWidth = 470;
constexpr int ClientHeight = 250;
constexpr int ColumnWidth = 180;
constexpr int SecondColumn = 202;
constexpr int ButtonLeft = 386;
constexpr std::size_t NameMost = 255;  // bytes of a name on disk

// One entry of the type list. After ParseFilter it has at least one pattern.
struct FilterPair {
    std::string text;
    std::vector<std::string> patterns;
};

// Reads pairs of strings, each ended by a zero byte, until an empty text ends the list.
// "Text\0*.txt;*.doc\0\0" gives one pair named "Text" with the patterns "*.txt" and "*.doc". The
// result is never empty, so Refresh can fall back on entry 0.
std::vector<FilterPair> ParseFilter(const char* filter) {
    std::vector<FilterPair> pairs;
    if (filter != nullptr) {
        const char* at = filter;
        while (*at != '\0') {
            FilterPair pair;
            pair.text = at;
            // The 1 steps over the zero byte that ends the text, to the patterns.
            at += pair.text.size() + 1;
            const std::string patterns = at;
            at += patterns.size() + 1;
            std::size_t start = 0;
            while (start <= patterns.size()) {
                std::size_t end = patterns.find(';', start);
                if (end == std::string::npos) end = patterns.size();
                std::string one = patterns.substr(start, end - start);
                // Takes off leading blanks, as in "*.c; *.h". A part of blanks alone finds no
                // other character, is erased whole and is dropped below.
                one.erase(0, one.find_first_not_of(' '));
                if (!one.empty()) pair.patterns.push_back(one);
                start = end + 1;
            }
            // A pair without a usable pattern lists every file.
            if (pair.patterns.empty()) pair.patterns.push_back("*");
            pairs.push_back(pair);
            if (patterns.empty() && *at == '\0') break;
        }
    }
    if (pairs.empty()) pairs.push_back(FilterPair{"All Files (*.*)", {"*.*"}});
    return pairs;
}

// Wildcards * and ? without regard to case; "*.*" also takes names without
// a dot, as it always has.
bool Matches(const char* pattern, const char* name) {
    // This also holds for the rest of a longer pattern: "a*.*" takes "abc", because after the "a"
    // the remaining "*.*" takes anything.
    if (std::strcmp(pattern, "*.*") == 0) return true;
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') {
        // The star is tried with nothing, then one character more each time, up to the end of the
        // name. For "*.txt" and "a.txt" it succeeds once the star has taken the "a". The zero byte
        // is tried too, so a star at the end may stand for nothing.
        for (const char* rest = name;; ++rest) {
            if (Matches(pattern + 1, rest)) return true;
            if (*rest == '\0') return false;
        }
    }
    // The pattern still wants a character, and the name has none left.
    if (*name == '\0') return false;
    if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) != std::tolower(static_cast<unsigned char>(*name))) return false;
    return Matches(pattern + 1, name + 1);
}

// The order for the sorted lists. Names that differ only in case count as equal. The casts matter,
// since bytes above 127 may be negative as char and tolower does not take those.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// stat follows links, so a link to a folder counts as a folder. A path that cannot be examined
// counts as none.
bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True for anything at the path, not just plain files. A link that leads nowhere gives false.
bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// False, with errno set, for a folder whose entries cannot be read.
bool CanList(const std::string& folder) {
    // Opening the folder is the test itself. After a failure nothing else is called, so errno
    // still holds opendir's reason.
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return false;
    closedir(directory);
    return true;
}

// Why the folder that CanList refused shows nothing.
std::string UnreadableText(const std::string& folder) {
    // Reads the errno that CanList left, so it has to be called straight after it.
    const std::string reason = errno == EACCES || errno == EPERM ? "You may not read this folder." : std::strerror(errno);
    return folder + "\nThe folder cannot be read.\n" + reason;
}

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    // Without a readable current folder the dialog starts at the root.
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
    return buffer.data();
}

// Removes ".", ".." and doubled separators from an absolute path.
std::string Normalise(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            // A ".." at the root stays at the root.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    // The result starts with a slash and has none at the end, except for the root itself. Join and
    // Parent count on that.
    return result.empty() ? "/" : result;
}

// The root already ends in a slash, so a second one is left out there.
std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// "/a/b" gives "/a"; "/a" and "/" both give "/", so going up stops at the root.
std::string Parent(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// File names are UTF-8 bytes; the controls show the platform's code page.
// A character that has no byte there shows as "?", and the real name of a
// listed entry is kept so it can still be chosen.
std::string ShownText(const std::string& utf8) { return CodePageFromUtf8(utf8); }

// Not a full inverse of ShownText: a "?" that stood for another character stays a "?". That is why
// Resolve looks in m_realNames first.
std::string PathText(const std::string& shown) { return Utf8FromCodePage(shown); }

// The folder as it fits the line: leading folders give way to "...".
std::string ShortenedFolder(const std::string& folder, HFONT font, int width) {
    // No window is named, so this is the screen's context, used only for measuring.
    const WindowDC owner(nullptr);
    HDC dc = owner.Get();
    if (dc == nullptr) return folder;
    // The width depends on the font, so the one the line is drawn with must be selected before
    // measuring.
    const ScopedSelect select(dc, font);
    auto fits = [&](const std::string& text) {
        SIZE size{};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx <= width;
    };
    std::string shown = folder;
    std::size_t cut = 0;
    while (!fits(shown)) {
        // The search starts after the last cut, so one more folder goes each time:
        // "/usr/share/fonts" becomes ".../share/fonts" and then ".../fonts".
        cut = folder.find('/', cut + 1);
        if (cut == std::string::npos) {
            // The last folder is kept whole even if it is still too wide. The folder must hold a
            // slash, as m_folder does.
            shown = "..." + folder.substr(folder.find_last_of('/'));
            break;
        }
        shown = "..." + folder.substr(cut);
    }
    return shown;
}

// Build reads the request and fills the window, Refresh lists m_folder, and Accept judges what was
// typed. Only Finish writes to the request, so a cancelled dialog leaves it as it was. Paths
// inside the class are real UTF-8 names, while the controls hold shown text; Resolve leads from
// the second to the first.
class FileDialog : public ui::Dialog {
public:
    // The request stays the caller's and must outlive the dialog.
    FileDialog(OPENFILENAME* request, bool save) : m_request(request), m_save(save) {}
    bool Build();
    HWND NameField() const { return m_name; }
    bool Chosen() const { return m_chosen; }

protected:
    void OnCommand(int id, WORD code, HWND control) override;
    void OnPaint(HDC dc) override;
    bool OnDialogKey(const MSG& message) override;

private:
    void Refresh();
    void ChangeFolder(const std::string& folder);
    void OpenSelectedFolder();
    void Accept();
    void ListPattern(const std::string& typed);
    // Asks before an existing file is replaced.
    bool ReplaceAgreed(const std::string& path);
    // False after telling that the path does not fit the request.
    bool FitsRequest(const std::string& path);
    // Asks the caller's check; false after showing why it refused.
    bool CallerTakes(const std::string& path);
    // Fills the request from the chosen path, which fits lpstrFile.
    void Finish(const std::string& path);
    // A typed (shown) name or path as a real path.
    std::string Resolve(const std::string& typed) const;
    // Takes a real path, not shown text, so Build can use it on lpstrFile before any name is
    // listed.
    std::string ResolvePath(const std::string& path) const;
    // Heads the messages too, not just the dialog.
    const char* Title() const { return m_request->lpstrTitle != nullptr ? m_request->lpstrTitle : (m_save ? "Save As" : "Open"); }
    void Complain(const std::string& text);

    OPENFILENAME* m_request;
    bool m_save;
    // Set only after Finish has filled the request; the return value of the dialog calls comes
    // from it.
    bool m_chosen = false;
    // An absolute, normalised path. It changes only after the new folder has proved readable, or
    // in Build to the current folder.
    std::string m_folder;
    std::vector<FilterPair> m_filters;
    // While it holds anything, it is used in place of the chosen type's patterns.
    std::vector<std::string> m_typedPatterns;
    std::map<std::string, std::string> m_realNames;  // shown name to real name
    HWND m_name = nullptr;
    HWND m_files = nullptr;
    HWND m_types = nullptr;
    HWND m_folderLine = nullptr;
    HWND m_folders = nullptr;
    // Null when the request hides the check box.
    HWND m_readOnly = nullptr;
};

// Settles the starting folder first, then makes the controls, then fills them. False means that
// there is no window to run.
bool FileDialog::Build() {
    m_filters = ParseFilter(m_request->lpstrFilter);
    // A relative starting folder counts from the process's current folder.
    m_folder = m_request->lpstrInitialDir != nullptr && m_request->lpstrInitialDir[0] != '\0'
                   ? Normalise(m_request->lpstrInitialDir[0] == '/' ? std::string(m_request->lpstrInitialDir)
                                                                    : Join(CurrentDirectory(), m_request->lpstrInitialDir))
                   : Normalise(CurrentDirectory());
    std::string proposed = m_request->lpstrFile != nullptr ? std::string(m_request->lpstrFile) : std::string();
    if (!proposed.empty() && proposed.find('/') != std::string::npos) {
        // Relative to the folder just set: with "/srv" as the starting folder, "docs/a.txt" opens
        // "/srv/docs" and puts "a.txt" in the field. A folder that does not exist is ignored, but
        // the name is still proposed.
        const std::string full = ResolvePath(proposed);
        if (IsDirectory(Parent(full))) m_folder = Parent(full);
        proposed = BaseName(full);
    }
    // A starting folder that is missing or unreadable gives way to the current one without a
    // message, as there is no window yet to show it over.
    if (!IsDirectory(m_folder) || !CanList(m_folder)) m_folder = Normalise(CurrentDirectory());
    if (!CreateFrame(FileDialogClassName, Title(), ClientWidth, ClientHeight, m_request->hwndOwner)) return false;
    // The order here is the Tab order, and each label comes before the control its letter leads
    // to.
    AddControl("STATIC", "File &Name:", SS_LEFT, 10, 8, ColumnWidth, 16, IdNameLabel);
    // The field and the lists are set in by two pixels to leave room for the frames that OnPaint
    // draws around them.
    m_name = AddControl("EDIT", ShownText(proposed).c_str(), ES_AUTOHSCROLL | WS_TABSTOP, 12, 26, ColumnWidth - 4, 18, IdName);
    m_files = AddControl("LISTBOX", "", LBS_NOTIFY | LBS_HASSTRINGS | LBS_ENDELLIPSIS | WS_VSCROLL | WS_TABSTOP, 12, 52, ColumnWidth - 4, 130, IdFiles);
    AddControl("STATIC", "List Files of &Type:", SS_LEFT, 10, 190, ColumnWidth, 16, IdTypeLabel);
    m_types = AddControl("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 208, ColumnWidth, 140, IdTypes);
    AddControl("STATIC", "&Directories:", SS_LEFT, SecondColumn, 8, ColumnWidth, 16, IdFoldersLabel);
    // SS_NOPREFIX shows an "&" in a folder name as it is.
    m_folderLine = AddControl("STATIC", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX, SecondColumn, 28, ColumnWidth, 16, IdFolder);
    m_folders = AddControl("LISTBOX", "", LBS_NOTIFY | LBS_HASSTRINGS | LBS_ENDELLIPSIS | WS_VSCROLL | WS_TABSTOP, SecondColumn + 2, 52, ColumnWidth - 4, 154, IdFolders);
    AddControl("BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, ButtonLeft, 24, 75, 23, IDOK);
    AddControl("BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, ButtonLeft, 54, 75, 23, IDCANCEL);
    if ((m_request->Flags & OFN_HIDEREADONLY) == 0) {
        m_readOnly = AddControl("BUTTON", "&Read only", BS_AUTOCHECKBOX | WS_TABSTOP, ButtonLeft, 208, 80, 18, IdReadOnly);
        SendMessage(m_readOnly, BM_SETCHECK, (m_request->Flags & OFN_READONLY) != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    SetDefaultId(IDOK);
    SetCancelId(IDCANCEL);
    // The entries go in unsorted, so a position in the type list is also the index into m_filters.
    for (const FilterPair& pair : m_filters) SendMessage(m_types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pair.text.c_str()));
    // The request counts its filters from 1, so 2 means entry 1. Zero or a number past the end
    // falls back to the first.
    int first = static_cast<int>(m_request->nFilterIndex) - 1;
    if (first < 0 || first >= static_cast<int>(m_filters.size())) first = 0;
    SendMessage(m_types, CB_SETCURSEL, static_cast<WPARAM>(first), 0);
    // Comes last because it reads the chosen type and fills controls made above.
    Refresh();
    return true;
}

// Rebuilds both lists and m_realNames from the disk for m_folder. If the folder can no longer be
// opened, the lists hold no names, but the way up stays.
void FileDialog::Refresh() {
    SetWindowText(m_folderLine, ShortenedFolder(ShownText(m_folder), Font(), ColumnWidth).c_str());
    m_realNames.clear();
    std::vector<std::string> files;
    std::vector<std::string> folders;
    DIR* directory = opendir(m_folder.c_str());
    if (directory != nullptr) {
        // No selection is a negative number, and then the first type is used.
        const int type = static_cast<int>(SendMessage(m_types, CB_GETCURSEL, 0, 0));
        const std::vector<std::string>& patterns =
            !m_typedPatterns.empty() ? m_typedPatterns : m_filters[static_cast<std::size_t>(type >= 0 ? type : 0)].patterns;
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            // This also drops "." and ".."; the way up is added by hand below.
            if (name.empty() || name[0] == '.') continue;
            const std::string full = Join(m_folder, name);
            // Folders are listed whatever the patterns say, so one can always go on to another
            // folder.
            if (IsDirectory(full)) {
                folders.push_back(name);
                continue;
            }
            for (const std::string& pattern : patterns) {
                if (Matches(pattern.c_str(), name.c_str())) {
                    files.push_back(name);
                    // One match is enough; a second matching pattern would list the file twice.
                    break;
                }
            }
        }
        closedir(directory);
    }
    // The list boxes are made without a sorting style, so the order is settled here.
    std::sort(files.begin(), files.end(), LessNoCase);
    std::sort(folders.begin(), folders.end(), LessNoCase);
    // Drawing is off while the list is filled, so it is not painted again for every entry.
    SendMessage(m_files, WM_SETREDRAW, FALSE, 0);
    SendMessage(m_files, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : files) {
        const std::string shown = ShownText(name);
        m_realNames[shown] = name;
        SendMessage(m_files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SendMessage(m_files, WM_SETREDRAW, TRUE, 0);
    SendMessage(m_folders, WM_SETREDRAW, FALSE, 0);
    SendMessage(m_folders, LB_RESETCONTENT, 0, 0);
    // The root has nothing above it.
    if (m_folder != "/") SendMessage(m_folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[..]"));
    for (const std::string& name : folders) {
        const std::string label = ShownText(name);
        // Kept without the brackets, which is how OpenSelectedFolder and a typed name look it up.
        m_realNames[label] = name;
        std::string shown = "[";
        shown += label;
        shown += ']';
        SendMessage(m_folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SendMessage(m_folders, WM_SETREDRAW, TRUE, 0);
}

// Both tests come before m_folder changes, so a refused folder leaves the lists as they were. A
// typed pattern stays in force in the new folder.
void FileDialog::ChangeFolder(const std::string& folder) {
    if (!IsDirectory(folder)) {
        Complain(folder + "\nPath not found.\nCheck the folder name and try again.");
        return;
    }
    if (!CanList(folder)) {
        Complain(UnreadableText(folder));
        return;
    }
    m_folder = Normalise(folder);
    Refresh();
}

void FileDialog::OpenSelectedFolder() {
    const int index = static_cast<int>(SendMessage(m_folders, LB_GETCURSEL, 0, 0));
    // Nothing is selected.
    if (index < 0) return;
    const int length = static_cast<int>(SendMessage(m_folders, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    // LB_GETTEXT also writes the ending zero, so there is one byte more than the length; it is cut
    // off again afterwards.
    std::string shown(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(m_folders, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(shown.data()));
    shown.resize(static_cast<std::size_t>(length));
    if (shown.size() < 2) return;
    // Takes off the brackets: "[src]" becomes "src".
    const std::string name = shown.substr(1, shown.size() - 2);
    const auto real = m_realNames.find(name);
    // Names that start with a dot are not listed, so ".." can only be the entry for going up.
    ChangeFolder(name == ".." ? Parent(m_folder) : Join(m_folder, real != m_realNames.end() ? real->second : PathText(name)));
}

std::string FileDialog::Resolve(const std::string& typed) const {
    // A listed name wins over reading the text as a path, because its real name may hold
    // characters that the field cannot show.
    const auto real = m_realNames.find(typed);
    if (real != m_realNames.end()) return Normalise(Join(m_folder, real->second));
    return ResolvePath(PathText(typed));
}

std::string FileDialog::ResolvePath(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return Normalise(path);
    // Only the plain "~" is replaced; "~name" is an ordinary relative name. "~/x" becomes the home
    // folder followed by "/x". Without HOME that is "//x", which Normalise turns into "/x".
    if (path == "~" || path.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        return Normalise(std::string(home != nullptr ? home : "/") + path.substr(1));
    }
    // Counts from the folder on show, not from the process's current folder.
    return Normalise(Join(m_folder, path));
}

// Takes UTF-8 text and converts it once, so callers pass real paths. Afterwards the name field has
// the focus with its text selected, ready to be typed over.
void FileDialog::Complain(const std::string& text) {
    MessageBox(Window(), ShownText(text).c_str(), Title(), MB_OK | MB_ICONEXCLAMATION);
    SetFocus(m_name);
    SendMessage(m_name, EM_SETSEL, 0, -1);
}

bool FileDialog::ReplaceAgreed(const std::string& path) {
    const std::string question = ShownText(path) + " already exists.\nDo you want to replace it?";
    // Any answer but Yes means no, and the dialog stays open with the name still in its field.
    if (MessageBox(Window(), question.c_str(), Title(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES) return true;
    SetFocus(m_name);
    return false;
}

// A typed pattern lists by itself until the type changes; with a folder
// in front, in that folder.
void FileDialog::ListPattern(const std::string& typed) {
    const std::string full = Resolve(typed);
    if (typed.find('/') != std::string::npos) {
        const std::string folder = Parent(full);
        if (!IsDirectory(folder)) {
            Complain(folder + "\nPath not found.\nCheck the folder name and try again.");
            return;
        }
        if (!CanList(folder)) {
            Complain(UnreadableText(folder));
            return;
        }
        // Set only after both tests, so a bad folder changes neither the lists nor the pattern in
        // force.
        m_folder = folder;
    }
    m_typedPatterns = {BaseName(full)};
    Refresh();
}

// Takes the text through its cases in order: nothing, a pattern, a folder, and last a file. The
// checks on a file all come before anything is changed, and each that fails leaves the dialog
// open.
void FileDialog::Accept() {
    std::string typed = ui::WindowText(m_name);
    // A field of blanks alone becomes empty here, and the next line then has nothing to do.
    typed.erase(0, typed.find_first_not_of(' '));
    typed.erase(typed.find_last_not_of(' ') + 1);
    if (typed.empty()) {
        // With no name typed, OK can still open the selected folder while that list has the focus.
        // Otherwise it does nothing.
        if (GetFocus() == m_folders) OpenSelectedFolder();
        return;
    }
    // A listed name is that file, even when it shows a "?".
    const bool listed = m_realNames.count(typed) != 0;
    if (!listed && typed.find_first_of("*?") != std::string::npos) {
        ListPattern(typed);
        return;
    }
    std::string path = Resolve(typed);
    if (IsDirectory(path)) {
        // The name has served as a folder, so it must not stay behind as a file name.
        SetWindowText(m_name, "");
        ChangeFolder(path);
        return;
    }
    // Saving "report" with the extension "txt" gives "report.txt", while "report.v2" has a dot and
    // stays. This comes before the tests below, so they see the path that will be returned.
    if (m_save && m_request->lpstrDefExt != nullptr && m_request->lpstrDefExt[0] != '\0' && BaseName(path).find('.') == std::string::npos)
        path += std::string(".") + m_request->lpstrDefExt;
    if (!FitsRequest(path)) return;
    const std::string folder = Parent(path);
    if (!IsDirectory(folder)) {
        Complain(folder + "\nPath not found.\nCheck the folder name and try again.");
        return;
    }
    const bool exists = Exists(path);
    if (!m_save && (m_request->Flags & OFN_FILEMUSTEXIST) != 0 && !exists) {
        Complain(path + "\nFile not found.\nCheck the file name and try again.");
        return;
    }
    // Asked before the question about replacing, so nobody agrees to replace a file that is then
    // refused.
    if (!CallerTakes(path)) return;
    if (m_save && (m_request->Flags & OFN_OVERWRITEPROMPT) != 0 && exists && !ReplaceAgreed(path)) return;
    // The process moves to the chosen folder unless the request forbids it. If that fails the
    // request is still untouched.
    if ((m_request->Flags & OFN_NOCHANGEDIR) == 0 && chdir(Parent(path).c_str()) != 0) {
        Complain(Parent(path) + "\nThe folder cannot be opened.");
        return;
    }
    Finish(path);
    m_chosen = true;
    End(IDOK);
}

// A path that would be cut names another file; told before whether it
// exists, so that one path too long gets one message.
bool FileDialog::FitsRequest(const std::string& path) {
    // Counted in the bytes of the real name, which can be more than the characters shown.
    if (BaseName(path).size() > NameMost) {
        Complain("The file name is too long.");
        return false;
    }
    // The ending zero needs a place too, so an nMaxFile of 260 takes a path of 259 bytes. A
    // request without a buffer gets the same message.
    if (m_request->lpstrFile == nullptr || path.size() + 1 > m_request->nMaxFile) {
        Complain("The path is too long.");
        return false;
    }
    return true;
}

bool FileDialog::CallerTakes(const std::string& path) {
    if (m_request->lpfnCheck == nullptr) return true;
    std::vector<char> message(2048, '\0');
    // Any answer but zero accepts the path.
    if (m_request->lpfnCheck(path.c_str(), message.data(), static_cast<int>(message.size()), m_request->lCustData) != 0)
        return true;
    // Ends the text even if the check filled the whole buffer.
    message.back() = '\0';
    // A check that refuses without a reason gets a general one.
    Complain(message[0] != '\0' ? std::string(message.data()) : path + "\nThis file cannot be used.");
    return false;
}

// FitsRequest must have passed first, as the copy does not look at nMaxFile.
void FileDialog::Finish(const std::string& path) {
    std::memcpy(m_request->lpstrFile, path.c_str(), path.size() + 1);
    // The path is absolute, so there is a slash. In "/tmp/a.txt" the name starts at 5 and the
    // extension, after its dot, at 7.
    const std::size_t nameAt = path.find_last_of('/') + 1;
    const std::string name = path.substr(nameAt);
    m_request->nFileOffset = static_cast<WORD>(nameAt);
    const std::size_t dot = name.find_last_of('.');
    // Without a dot this points at the zero that ends the path, so the extension reads as empty.
    m_request->nFileExtension = static_cast<WORD>(dot == std::string::npos ? path.size() : nameAt + dot + 1);
    if (m_request->lpstrFileTitle != nullptr && m_request->nMaxFileTitle > 0) {
        // A name too long for this buffer is cut, unlike the path, which is refused.
        const std::size_t count = std::min(name.size(), static_cast<std::size_t>(m_request->nMaxFileTitle - 1));
        std::memcpy(m_request->lpstrFileTitle, name.data(), count);
        m_request->lpstrFileTitle[count] = '\0';
    }
    const int type = static_cast<int>(SendMessage(m_types, CB_GETCURSEL, 0, 0));
    // Back to counting from 1, as Build reads it.
    m_request->nFilterIndex = static_cast<DWORD>(type >= 0 ? type + 1 : 1);
    // Without the check box the caller's flag stays as it came.
    if (m_readOnly != nullptr) {
        const bool ticked = SendMessage(m_readOnly, BM_GETCHECK, 0, 0) == BST_CHECKED;
        m_request->Flags = ticked ? (m_request->Flags | OFN_READONLY) : (m_request->Flags & ~OFN_READONLY);
    }
}

void FileDialog::OnCommand(int id, WORD code, HWND) {
    switch (id) {
        case IDOK:
            if (code == BN_CLICKED) Accept();
            return;
        case IDCANCEL:
            if (code == BN_CLICKED) End(IDCANCEL);
            return;
        case IdFiles:
            // A single click only copies the shown name into the field. A double click goes on to
            // Accept, which finds the real name through m_realNames.
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                const int index = static_cast<int>(SendMessage(m_files, LB_GETCURSEL, 0, 0));
                if (index < 0) return;
                const int length = static_cast<int>(SendMessage(m_files, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
                std::string name(static_cast<std::size_t>(length) + 1, '\0');
                SendMessage(m_files, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
                SetWindowText(m_name, name.c_str());
                if (code == LBN_DBLCLK) Accept();
            }
            return;
        case IdFolders:
            if (code == LBN_DBLCLK) OpenSelectedFolder();
            return;
        case IdTypes:
            if (code == CBN_SELCHANGE) {
                // Choosing a type ends the typed pattern, which would otherwise still hide the new
                // type's files.
                m_typedPatterns.clear();
                Refresh();
            }
            return;
        default: return;
    }
}

bool FileDialog::OnDialogKey(const MSG& message) {
    // Without this, Enter in the folder list would press OK and take whatever stands in the name
    // field.
    if (message.message == WM_KEYDOWN && message.wParam == static_cast<WPARAM>(VK_RETURN) && GetFocus() == m_folders) {
        OpenSelectedFolder();
        return true;
    }
    return false;
}

void FileDialog::OnPaint(HDC dc) {
    // Sunken frames around the name field and the two lists.
    for (HWND control : {m_name, m_files, m_folders}) {
        RECT frame{};
        // The rectangle comes in screen coordinates, while the drawing needs the dialog's own;
        // only the corner is converted, as the size stays the same.
        GetWindowRect(control, &frame);
        POINT corner{frame.left, frame.top};
        ScreenToClient(Window(), &corner);
        ui::DrawSunkenEdge(dc, RECT{corner.x - 2, corner.y - 2, corner.x + (frame.right - frame.left) + 2,
                                    corner.y + (frame.bottom - frame.top) + 2});
    }
}

// Belongs to the latest call of either dialog. It is 0 after a cancel as well, so a caller can
// tell a cancel from a dialog that could not be made.
DWORD g_lastError = 0;

BOOL RunFileDialog(OPENFILENAME* request, bool save) {
    g_lastError = request == nullptr ? CDERR_INITIALIZATION : 0;
    if (request == nullptr) return FALSE;
    FileDialog dialog(request, save);
    if (!dialog.Build()) {
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    // The name field gets the focus. How the run ended does not matter here, only whether a path
    // was written.
    dialog.RunModal(dialog.NameField());
    return dialog.Chosen() ? TRUE : FALSE;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* request) { return RunFileDialog(request, false); }
BOOL GetSaveFileName(OPENFILENAME* request) { return RunFileDialog(request, true); }
DWORD CommDlgExtendedError() { return g_lastError; }
