// The open and save file dialogs as the shell asks for them: the chosen
// path comes back split into its folder and its file name. Owned by the
// framework core.
#pragma once

class FileTypeList;
class Screen;

// ChooseOpenFile flags.
constexpr int ChooseAllFiles = 1;  // the all-files pair follows the listed types
constexpr int ChooseReadOnly = 2;  // the read-only check box is shown

// A caller's check of a chosen full path, asked after the dialog's own
// checks (and before a file is replaced): 1 takes it; 0 refuses it with
// the reason in message (size bytes), which the dialog shows before the
// user chooses again.
using FileChoiceCheck = int (*)(const char* path, char* message, int size, const void* data);

// The chosen file must exist. directory receives the folder with its
// trailing separator (PathDirectorySize bytes), name the file name
// (PathNameSize bytes). Text in them on entry is where the dialog starts:
// that folder, with that name in its name field. 1 when a file was chosen;
// 0 on cancel, leaving both buffers untouched. A path whose parts do not
// fit the buffers is refused in the dialog, and a dialog that cannot be
// shown is told in a box of its own. Only a path that check (when given)
// takes is chosen.
[[nodiscard]] int ChooseOpenFile(Screen* owner, const char* title, const FileTypeList& types, int flags,
                                 char* directory, char* name, FileChoiceCheck check = nullptr,
                                 const void* checkData = nullptr);
// Proposes defaultName (may be null), asks before replacing an existing
// file and accepts only an existing folder, and then only a path that
// check (when given) takes. Results as ChooseOpenFile.
[[nodiscard]] int ChooseSaveFile(Screen* owner, const char* title, const char* defaultName, char* directory,
                                 char* name, FileChoiceCheck check = nullptr, const void* checkData = nullptr);

// The string ids of the texts the dialogs show for a path that does not fit.
constexpr int NameTooLongText = 2082;
constexpr int PathTooLongText = 2083;
