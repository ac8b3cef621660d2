#include "screen/filechoice.h"

#include <cstring>

#include "platform/dialogs.h"
#include "screen/messagebox.h"
#include "screen/screens.h"
#include "support/filetypes.h"
#include "support/paths.h"
#include "support/text.h"

namespace {

// The longest path the caller can join again from the two parts.
constexpr int ChosenPathSize = 1024;
constexpr int WindowFailedText = 16;

HWND OwnerWindow(Screen* owner) { return ScrIsScreen(owner) ? owner->WindowHandle() : nullptr; }

struct CallerCheck {
    FileChoiceCheck check;
    const void* data;
};

// Refuses, in the dialog, a path whose folder or name would be cut: a cut
// path names another file.
int CheckChosenPath(const char* path, char* message, int size, LPARAM data) {
    const std::size_t length = std::strlen(path);
    const char* separator = std::strrchr(path, PathSeparator);
    const std::size_t nameLength = separator != nullptr ? std::strlen(separator + 1) : length;
    const std::size_t folderLength = length - nameLength;
    if (nameLength >= static_cast<std::size_t>(PathNameSize)) {
        static_cast<void>(ScrLoadText(NameTooLongText, message, size));
        return 0;
    }
    if (length >= static_cast<std::size_t>(ChosenPathSize) || folderLength >= static_cast<std::size_t>(PathDirectorySize)) {
        static_cast<void>(ScrLoadText(PathTooLongText, message, size));
        return 0;
    }
    const auto* caller = reinterpret_cast<const CallerCheck*>(data);
    if (caller == nullptr || caller->check == nullptr) return 1;
    return caller->check(path, message, size, caller->data);
}

// Splits into local buffers first, so that a name that would not fit (and
// so would name another file) leaves the caller's buffers untouched.
int SplitChosenPath(const char* path, char* directory, char* name) {
    char folder[PathDirectorySize];
    char file[PathNameSize];
    if (!PathDirectory(path, folder) || !PathFileName(path, file)) {
        static_cast<void>(ScrMessageBoxId(MsgNote, NameTooLongText));
        return 0;
    }
    CopyText(directory, PathDirectorySize, folder);
    CopyText(name, PathNameSize, file);
    return 1;
}

// Neither request keeps the current directory: the next dialog opens in
// the folder of the file just chosen.
OPENFILENAME Request(Screen* owner, const char* title, const char* filter, char* file, const CallerCheck& check) {
    OPENFILENAME request;
    request.hwndOwner = OwnerWindow(owner);
    request.lpstrFilter = filter;
    request.nFilterIndex = 0;
    request.lpstrFile = file;
    request.nMaxFile = ChosenPathSize;
    request.lpstrTitle = title;
    request.lpfnCheck = &CheckChosenPath;
    request.lCustData = reinterpret_cast<LPARAM>(&check);
    return request;
}

// A dialog that ended without a choice: said when it could not be shown.
int NoChoice() {
    if (CommDlgExtendedError() != 0) static_cast<void>(ScrMessageBoxId(MsgNote, WindowFailedText));
    return 0;
}

}  // namespace

int ChooseOpenFile(Screen* owner, const char* title, const FileTypeList& types, int flags, char* directory,
                   char* name, FileChoiceCheck check, const void* checkData) {
    // Without memory for the filter the dialog lists every file.
    char* filter = BuildFileFilter(types, flags & ChooseAllFiles, nullptr, 0);
    char file[ChosenPathSize] = {};
    CopyText(file, sizeof file, name);
    const CallerCheck caller{check, checkData};
    OPENFILENAME request = Request(owner, title, filter, file, caller);
    if (directory != nullptr && directory[0] != '\0') request.lpstrInitialDir = directory;
    request.Flags = OFN_FILEMUSTEXIST | ((flags & ChooseReadOnly) != 0 ? 0 : OFN_HIDEREADONLY);
    const int chosen = GetOpenFileName(&request) ? SplitChosenPath(file, directory, name) : NoChoice();
    if (filter != nullptr) FreeFileFilter(filter);
    return chosen;
}

int ChooseSaveFile(Screen* owner, const char* title, const char* defaultName, char* directory, char* name,
                   FileChoiceCheck check, const void* checkData) {
    char file[ChosenPathSize] = {};
    CopyText(file, sizeof file, defaultName);
    const CallerCheck caller{check, checkData};
    OPENFILENAME request = Request(owner, title, AllFilesFilter, file, caller);
    // No "Read only" box: nothing would make the written file read-only.
    request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return GetSaveFileName(&request) ? SplitChosenPath(file, directory, name) : NoChoice();
}
