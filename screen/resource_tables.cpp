#include "screen/resource_tables.h"

#include <memory>

#include "platform/resources.h"
#include "screen/FontObject.h"
#include "screen/PictureObject.h"
#include "screen/framework.h"
#include "support/ItemArray.h"

namespace {

// The tables own their entries; each item is one object pointer.
constexpr std::int16_t PointerItem = static_cast<std::int16_t>(sizeof(void*));
constexpr std::int16_t TableGrowth = 16;

ItemArray g_fontTable(PointerItem, TableGrowth);
ItemArray g_pictureTable(PointerItem, TableGrowth);

template <typename Object>
void FreeTable(ItemArray& table) {
    Object* object = nullptr;
    while (table.Last(&object, PointerItem)) {
        table.Remove(table.Cursor());
        std::unique_ptr<Object> owned(object);
    }
}

template <typename Object>
Object* FindInTable(const ItemArray& table, std::int16_t id) {
    Object* object = nullptr;
    for (std::int16_t i = 0; i < table.Count(); ++i) {
        if (table.Get(i, &object, PointerItem) && object != nullptr && object->Id() == id) {
            return object;
        }
    }
    return nullptr;
}

// Appends and hands ownership to the table; 0 leaves it with the caller.
template <typename Object>
int AppendToTable(ItemArray& table, std::unique_ptr<Object>& object) {
    Object* pointer = object.get();
    if (table.Insert(-1, &pointer) < 0) return 0;
    static_cast<void>(object.release());
    return 1;
}

int AddSystemFont() {
    auto font = std::make_unique<FontObject>();
    if (!font->Define("System", 0, 0)) return 0;
    if (!font->Create(0)) return 0;
    return AppendToTable(g_fontTable, font);
}

}  // namespace

int ReadResourceRecord(const char* kind, int id, RecordConsumer consume, void* context) {
    const HINSTANCE instance = ScrInstance();
    const HRSRC resource = FindResource(instance, id, kind);
    if (resource == nullptr) return -1;
    const HGLOBAL loaded = LoadResource(instance, resource);
    if (loaded == 0) return -1;
    int result = 0;
    {
        const void* bytes = LockResource(loaded);
        MemoryBlock block(bytes, bytes == nullptr ? 0 : SizeofResource(instance, resource));
        if (bytes != nullptr) UnlockResource(loaded);
        MemoryStream stream(block, MemoryStream::DefaultGrowStep);
        result = consume(stream, context);
    }
    FreeResource(loaded);
    return result;
}

ItemArray& FontTable() { return g_fontTable; }
ItemArray& PictureTable() { return g_pictureTable; }

int LoadFonts() {
    FreeFonts();
    if (!AddSystemFont()) return 0;
    for (int id = FirstTableId; id <= LastTableId; ++id) {
        const int read = ReadResourceRecord(KindFont, id, [id](ResourceStream& stream) {
            auto font = std::make_unique<FontObject>();
            if (!font->Read(stream)) return 0;
            if (!font->Create(static_cast<std::int16_t>(id))) return 0;
            return AppendToTable(g_fontTable, font);
        });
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
            return AppendToTable(g_pictureTable, picture);
        });
        if (read == 0) return 0;
    }
    return 1;
}

void FreeFonts() { FreeTable<FontObject>(g_fontTable); }
void FreePictures() { FreeTable<PictureObject>(g_pictureTable); }

FontObject* FindFont(std::int16_t id) { return FindInTable<FontObject>(g_fontTable, id); }
PictureObject* FindPicture(std::int16_t id) { return FindInTable<PictureObject>(g_pictureTable, id); }
