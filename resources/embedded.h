// The program's embedded resources: every screen, font, picture, bitmap,
// string, menu, accelerator table and icon, generated at build time from the
// readable sources in resources/.
#pragma once

#include "platform/resources.h"

// The generated table, ordered by type, kind and id; count receives its length.
const ResourceEntry* ListxfrResources(int* count);

// Installs the table with RegisterResources; the program calls it at start.
void RegisterListxfrResources();
