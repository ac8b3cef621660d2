// Reading records from the embedded resources, and the framework
// context's two tables of fonts and pictures that start-up fills and
// shut-down empties. A font or picture pointer stays valid from start-up
// to shut-down.
#pragma once

#include <cstdint>
#include <type_traits>

#include "support/MemoryStream.h"
#include "support/OwningArray.h"

class FontObject;
class PictureObject;

// Kind names the framework asks for (compared without regard to case).
constexpr const char* KindScreen = "scrS";
constexpr const char* KindFont = "scrF";
constexpr const char* KindPicture = "scrB";
// Resource ids that LoadFonts and LoadPictures look at.
constexpr int FirstTableId = 1;
constexpr int LastTableId = 149;

using RecordConsumer = int (*)(ResourceStream& stream, void* context);

// Finds and loads the record, copies it into a MemoryBlock, lets consume
// read it through a MemoryStream (step 32), then destroys the stream and
// the block and releases the resource, in that order. Returns -1 when the
// resource is missing or cannot be loaded, otherwise what consume returned.
[[nodiscard]] int ReadResourceRecord(const char* kind, int id, RecordConsumer consume,
                                     void* context);

// Calls consume(stream) for a lambda or other callable.
template <typename Consume>
[[nodiscard]] int ReadResourceRecord(const char* kind, int id, Consume&& consume) {
    return ReadResourceRecord(
        kind, id,
        [](ResourceStream& stream, void* context) {
            return (*static_cast<std::remove_reference_t<Consume>*>(context))(stream);
        },
        &consume);
}

OwningArray<FontObject>& FontTable();
OwningArray<PictureObject>& PictureTable();

// Font 0 "System", then one font per SCRF resource; 0 on the first failure
// (fonts stored before it stay until FreeFonts).
[[nodiscard]] int LoadFonts();
// One picture per SCRB resource; 0 on the first failure.
[[nodiscard]] int LoadPictures();
// Empty the tables from the last entry, deleting each object.
void FreeFonts();
void FreePictures();
// The first entry with that id, walking from index 0; null when none.
FontObject* FindFont(std::int16_t id);
PictureObject* FindPicture(std::int16_t id);
