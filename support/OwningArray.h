// OwningArray: an ItemArray of object pointers that owns what it holds.
// It keeps the array's limits and refusals (a full array refuses an
// append, and the object then stays with the caller); whatever is left
// when it is destroyed is deleted from the last item to the first.
#pragma once

#include <cstdint>
#include <memory>

#include "support/ItemArray.h"

template <typename T>
class OwningArray : public ItemArray {
public:
    static constexpr std::int16_t PointerSize = static_cast<std::int16_t>(sizeof(T*));

    explicit OwningArray(std::int16_t growBy) : ItemArray(PointerSize, growBy) {}
    ~OwningArray() override { DeleteAll(); }

    // The object at index, or null.
    T* At(std::int16_t index) const {
        T* item = nullptr;
        if (!Get(index, &item, PointerSize)) return nullptr;
        return item;
    }
    // The index of the pointer, or -1; never touches the object.
    std::int16_t IndexOf(const T* item) const {
        if (item == nullptr) return -1;
        return FindBytes(&item, PointerSize);
    }
    // Appends and takes the object over; 0 when the array is full, and the
    // object then stays with the caller.
    [[nodiscard]] int Append(std::unique_ptr<T>& item) {
        T* pointer = item.get();
        if (Insert(-1, &pointer) < 0) return 0;
        static_cast<void>(item.release());
        return 1;
    }
    // Removes the item at index and hands it back to the caller.
    std::unique_ptr<T> Take(std::int16_t index) {
        T* item = nullptr;
        if (!Get(index, &item, PointerSize)) return nullptr;
        Remove(index);
        return std::unique_ptr<T>(item);
    }
    // Deletes every object, from the last one to the first; each is out
    // of the array before it is deleted.
    void DeleteAll() {
        T* item = nullptr;
        while (Last(&item, PointerSize)) {
            Remove(Cursor());
            std::unique_ptr<T> owned(item);
        }
    }
};
