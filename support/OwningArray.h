// OwningArray: a typed array of objects that owns what it holds. It keeps
// an ItemArray of pointers inside and offers only what keeps ownership
// whole: nothing leaves it but through Take, which hands the object back,
// or through DeleteAll. It keeps the array's limits and refusals (a full
// array refuses an append, and the object then stays with the caller);
// whatever is left when it is destroyed is deleted from the last item to
// the first.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>

#include "support/ItemArray.h"

template <typename T>
class OwningArray final {
public:
    explicit OwningArray(std::int16_t growBy) : m_items(PointerSize, growBy) {}
    OwningArray(const OwningArray&) = delete;
    OwningArray& operator=(const OwningArray&) = delete;
    ~OwningArray() { DeleteAll(); }

    std::int16_t Count() const { return m_items.Count(); }
    // Bytes of pointer storage held now.
    std::uint32_t StorageSize() const { return m_items.StorageSize(); }

    // The object at index, or null.
    T* At(std::int16_t index) const {
        T* item = nullptr;
        if (!m_items.Get(index, &item, PointerSize)) return nullptr;
        return item;
    }
    // The last object, or null when the array is empty.
    T* Last() const { return At(static_cast<std::int16_t>(Count() - 1)); }
    // The index of the pointer, or -1; never touches the object.
    std::int16_t IndexOf(const T* item) const {
        if (item == nullptr) return -1;
        return m_items.FindBytes(&item, PointerSize);
    }
    // Appends and takes the object over; 0 when the array is full, and the
    // object then stays with the caller.
    template <typename U>
        requires std::derived_from<U, T>
    [[nodiscard]] int Append(std::unique_ptr<U>& item) {
        T* pointer = item.get();
        if (pointer == nullptr || m_items.Insert(-1, &pointer) < 0) return 0;
        static_cast<void>(item.release());
        return 1;
    }
    // Removes the item at index and hands it back to the caller.
    std::unique_ptr<T> Take(std::int16_t index) {
        T* item = At(index);
        if (item == nullptr) return nullptr;
        m_items.Remove(index);
        return std::unique_ptr<T>(item);
    }
    // Deletes every object, from the last one to the first; each is out
    // of the array before it is deleted.
    void DeleteAll() {
        while (Count() > 0) Take(static_cast<std::int16_t>(Count() - 1)).reset();
    }

private:
    static constexpr std::int16_t PointerSize = static_cast<std::int16_t>(sizeof(T*));

    ItemArray m_items;
};
