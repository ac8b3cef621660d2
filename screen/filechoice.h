// The open and save file dialogs as the shell asks for them: the chosen
// path comes back split into its folder and its file name. Owned by the
// framework core.
#pragma once

class FileTypeList;
class Screen;

// ChooseOpenFile flags.
constexpr int ChooseAllFiles = 1;  // the all-files pair follows the listed types
constexpr int ChooseReadOnly = 2;  // the read-only check box is shown

// The chosen file must exist. directory receives the folder with its
// trailing separator (PathDirectorySize bytes), name the file name
// (PathNameSize bytes). 1 when a file was chosen; 0 on cancel, leaving
// both buffers untouched.
[[nodiscard]] int ChooseOpenFile(Screen* owner, const char* title, const FileTypeList& types, int flags,
                                 char* directory, char* name);
// Proposes defaultName (may be null), asks before replacing an existing
// file and accepts only an existing folder. Results as ChooseOpenFile.
[[nodiscard]] int ChooseSaveFile(Screen* owner, const char* title, const char* defaultName, char* directory,
                                 char* name);
