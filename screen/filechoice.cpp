#include "screen/filechoice.h"

#include "platform/dialogs.h"
#include "screen/screens.h"
#include "support/filetypes.h"
#include "support/paths.h"
#include "support/text.h"

namespace {

constexpr int ChosenPathSize = 1024;

HWND OwnerWindow(Screen* owner) { return ScrIsScreen(owner) ? owner->WindowHandle() : nullptr; }

// Splits into local buffers first, so that a name that would not fit (and
// so would name another file) leaves the caller's buffers untouched.
int SplitChosenPath(const char* path, char* directory, char* name) {
    char folder[PathDirectorySize];
    char file[PathNameSize];
    if (!PathDirectory(path, folder) || !PathFileName(path, file)) return 0;
    CopyText(directory, PathDirectorySize, folder);
    CopyText(name, PathNameSize, file);
    return 1;
}

// Neither request keeps the current directory: the next dialog opens in
// the folder of the file just chosen.
OPENFILENAME Request(Screen* owner, const char* title, const char* filter, char* file) {
    OPENFILENAME request;
    request.hwndOwner = OwnerWindow(owner);
    request.lpstrFilter = filter;
    request.nFilterIndex = 0;
    request.lpstrFile = file;
    request.nMaxFile = ChosenPathSize;
    request.lpstrTitle = title;
    return request;
}

}  // namespace

int ChooseOpenFile(Screen* owner, const char* title, const FileTypeList& types, int flags, char* directory,
                   char* name) {
    // Without memory for the filter the dialog lists every file.
    char* filter = BuildFileFilter(types, flags & ChooseAllFiles, nullptr, 0);
    char file[ChosenPathSize] = {};
    OPENFILENAME request = Request(owner, title, filter, file);
    request.Flags = OFN_FILEMUSTEXIST | ((flags & ChooseReadOnly) != 0 ? 0 : OFN_HIDEREADONLY);
    const int chosen = GetOpenFileName(&request) ? SplitChosenPath(file, directory, name) : 0;
    if (filter != nullptr) FreeFileFilter(filter);
    return chosen;
}

int ChooseSaveFile(Screen* owner, const char* title, const char* defaultName, char* directory, char* name) {
    char file[ChosenPathSize] = {};
    CopyText(file, sizeof file, defaultName);
    OPENFILENAME request = Request(owner, title, AllFilesFilter, file);
    request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    return GetSaveFileName(&request) ? SplitChosenPath(file, directory, name) : 0;
}
