/*
 * Loads the fonts and pictures from the program's resources into tables owned by the framework
 * context, and finds them again by id. Both loaders empty their table, then walk the id range and
 * let ReadResourceRecord hand each record to a small function that builds the object and appends
 * it. An id without a resource is skipped, while a record that cannot be turned into an object
 * ends the load.
 */
#include "screen/resource_tables.h"

#include <memory>

#include "objects/FontObject.h"
#include "objects/PictureObject.h"
#include "platform/resources.h"
#include "objects/FontObject.h"
#include "objects/PictureObject.h"
#include "screen/FrameworkContext.h"
#include "screen/framework.h"
#include "support/OwningArray.h"

namespace {

// A linear search that returns the first match. The table keeps ownership, so the pointer is good
// only until the entry is deleted, as a reload does.
template <typename Object>
Object* FindInTable(const OwningArray<Object>& table, std::int16_t id) {
    for (std::int16_t i = 0; i < table.Count(); ++i) {
        Object* object = table.At(i);
        if (object != nullptr && object->Id() == id) return object;
    }
    return nullptr;
}

// Takes id 0 and needs no resource record. Until Append, the unique_ptr deletes the font on an
// early return.
int AddSystemFont() {
    auto font = std::make_unique<FontObject>();
    if (!font->Define("System", 0, 0)) return 0;
    if (!font->Create(0, ScrFrameWindow())) return 0;
    return FontTable().Append(font);
}

}  // namespace

// Returns -1 when the resource is missing or cannot be loaded, otherwise whatever consume returns.
// A consumer should therefore not use -1 for its own failures.
int ReadResourceRecord(const char* kind, int id, RecordConsumer consume, void* context) {
    const HINSTANCE instance = ScrInstance();
    const HRSRC resource = FindResource(instance, id, kind);
    if (resource == nullptr) return -1;
    const HGLOBAL loaded = LoadResource(instance, resource);
    if (loaded == 0) return -1;
    int result = 0;
    {
        const void* bytes = LockResource(loaded);
        // If locking yields null, the consumer still runs, on a block of size 0.
        MemoryBlock block(bytes, bytes == nullptr ? 0 : SizeofResource(instance, resource));
        if (bytes != nullptr) UnlockResource(loaded);
        MemoryStream stream(block, MemoryStream::DefaultGrowStep);
        result = consume(stream, context);
    }
    // The inner scope has ended, so the stream and block are gone before the resource is freed.
    FreeResource(loaded);
    return result;
}

OwningArray<FontObject>& FontTable() { return ScrContext().fonts; }
OwningArray<PictureObject>& PictureTable() { return ScrContext().pictures; }

int LoadFonts() {
    FreeFonts();
    if (!AddSystemFont()) return 0;
    for (int id = FirstTableId; id <= LastTableId; ++id) {
        const int read = ReadResourceRecord(KindFont, id, [id](ResourceStream& stream) {
            auto font = std::make_unique<FontObject>();
            if (!font->Read(stream)) return 0;
            if (!font->Create(static_cast<std::int16_t>(id), ScrFrameWindow())) return 0;
            return FontTable().Append(font);
        });
        // Only 0 stops the load; -1 means no such font and the loop goes on. Fonts appended before
        // a failure stay in the table until FreeFonts.
        if (read == 0) return 0;
    }
    return 1;
}

int LoadPictures() {
    FreePictures();
    for (int id = FirstTableId; id <= LastTableId; ++id) {
        const int read = ReadResourceRecord(KindPicture, id, [id](ResourceStream& stream) {
            auto picture = std::make_unique<PictureObject>();
            if (!picture->Read(stream)) return 0;
            picture->SetId(static_cast<std::int16_t>(id));
            return PictureTable().Append(picture);
        });
        if (read == 0) return 0;
    }
    return 1;
}

void FreeFonts() { FontTable().DeleteAll(); }
void FreePictures() { PictureTable().DeleteAll(); }

FontObject* FindFont(std::int16_t id) { return FindInTable(FontTable(), id); }
PictureObject* FindPicture(std::int16_t id) { return FindInTable(PictureTable(), id); }
