// What the open dialog checks before the save dialog: that the chosen
// export is a plain file that can be read and holds something, and that
// the engine finds the pressed list in it. Owned by the application.
#pragma once

#include "convert/ConversionTypes.h"

// 1 when exportPath passes; else 0 with the reason in message (size
// bytes), the engine's own message where it refuses the file. A fault the
// engine meets reading it (a line too long, a read error) is left to the
// run, which tells it with the output's name. Nothing is written.
[[nodiscard]] int CheckExportFile(const char* exportPath, ListKind kind, char* message, int size);
