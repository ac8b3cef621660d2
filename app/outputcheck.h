// What the save dialog checks before the option screens: that the output
// can be written where it was chosen, and that it is not the export being
// converted. Owned by the application.
#pragma once

// 1 when outputPath can be created or replaced and is not the file at
// exportPath (through any link); else 0 with a message naming the file and
// the reason in message (size bytes). Nothing is created, opened for
// writing or changed.
[[nodiscard]] int CheckOutputFile(const char* outputPath, const char* exportPath, char* message, int size);

// The string resource stringId formatted with the arguments into message
// (size bytes); 0, as a check returns when it refuses.
int Refuse(char* message, int size, int stringId, ...);
