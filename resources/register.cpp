// Kept apart from the generated table so that code which only reads the
// table (the resource tests) links without the platform's resource service.
#include "resources/embedded.h"

void RegisterListxfrResources() {
    int count = 0;
    const ResourceEntry* entries = ListxfrResources(&count);
    RegisterResources(entries, count);
}
