// ItemArray: the one general container, a growable array of fixed-size items
// copied in and out by value (registries, object lists, list rows, file
// types). ItemCollection is its abstract interface. Items are never handed
// out by reference: the storage moves.
#pragma once

#include <cstdint>

#include "support/MemoryBlock.h"

class ItemCollection;

// Negative when item orders before key, 0 when equal, positive after. The
// key always has the layout of an item; context is passed through unchanged.
using ItemCompareFn = std::int16_t (*)(const ItemCollection* array, const void* item,
                                       const void* key, std::uintptr_t context);

// Clear either keeps the storage or cuts it back to one growth step.
enum class ClearStorage { Keep, Shrink };

class ItemCollection {
public:
    virtual ~ItemCollection() = default;

    virtual std::int16_t ItemSize() const = 0;
    // The index at which the item now stands, or -1 when there is no room.
    [[nodiscard]] virtual std::int16_t Insert(std::int16_t index, const void* item) = 0;
    virtual void Remove(std::int16_t index) = 0;
    virtual std::int16_t Cursor() const = 0;
    virtual std::int16_t Count() const = 0;
    virtual void Clear(ClearStorage storage) = 0;
    virtual int Get(std::int16_t index, void* out, std::int16_t outSize) const = 0;
    virtual int Set(std::int16_t index, const void* item) = 0;
    virtual std::int16_t FindBytes(const void* key, std::int16_t length) const = 0;
    virtual std::int16_t FindSorted(const void* key) const = 0;
    virtual std::int16_t Search(const void* key, ItemCompareFn compare,
                                std::uintptr_t context) const = 0;
    virtual std::int16_t SearchSorted(const void* key, ItemCompareFn compare,
                                      std::uintptr_t context) const = 0;
    virtual int First(void* out, std::int16_t outSize) = 0;
    virtual int Next(void* out, std::int16_t outSize) = 0;
    virtual int Last(void* out, std::int16_t outSize) = 0;
    virtual int Prev(void* out, std::int16_t outSize) = 0;
    virtual int Sort(ItemCompareFn compare, std::uintptr_t context) = 0;
    virtual std::int16_t InsertPosition(const void* item) const = 0;

    ItemCompareFn Comparator() const { return m_comparator; }
    std::uintptr_t ComparatorContext() const { return m_context; }

protected:
    ItemCollection() = default;
    ItemCollection(const ItemCollection&) = delete;
    ItemCollection& operator=(const ItemCollection&) = delete;

    // Null while the array is unordered.
    ItemCompareFn m_comparator = nullptr;
    std::uintptr_t m_context = 0;
};

class ItemArray : public ItemCollection {
public:
    // Storage stays within 16-bit signed sizes: a growth step that would
    // pass this many bytes is refused.
    static constexpr std::int32_t MaxStorage = 32767;
    // Searches and sorting copy items into working buffers of this size;
    // larger items cannot be searched or sorted.
    static constexpr std::int16_t MaxSearchItem = 512;

    ItemArray(std::int16_t itemSize, std::int16_t growBy);
    ~ItemArray() override = default;

    std::int16_t ItemSize() const override { return m_itemSize; }
    [[nodiscard]] std::int16_t Insert(std::int16_t index, const void* item) override;
    void Remove(std::int16_t index) override;
    std::int16_t Cursor() const override { return m_cursor; }
    std::int16_t Count() const override { return m_count; }
    void Clear(ClearStorage storage) override;
    int Get(std::int16_t index, void* out, std::int16_t outSize) const override;
    int Set(std::int16_t index, const void* item) override;
    std::int16_t FindBytes(const void* key, std::int16_t length) const override;
    std::int16_t FindSorted(const void* key) const override;
    std::int16_t Search(const void* key, ItemCompareFn compare,
                        std::uintptr_t context) const override;
    std::int16_t SearchSorted(const void* key, ItemCompareFn compare,
                              std::uintptr_t context) const override;
    int First(void* out, std::int16_t outSize) override;
    int Next(void* out, std::int16_t outSize) override;
    int Last(void* out, std::int16_t outSize) override;
    int Prev(void* out, std::int16_t outSize) override;
    int Sort(ItemCompareFn compare, std::uintptr_t context) override;
    std::int16_t InsertPosition(const void* item) const override;

    std::int16_t GrowBy() const { return m_growBy; }
    // Bytes of storage held now (a multiple of one growth step).
    std::uint32_t StorageSize() const { return m_storage.Size(); }

private:
    [[nodiscard]] int Grow();
    std::int16_t BinarySearch(const void* key, ItemCompareFn compare,
                              std::uintptr_t context) const;

    std::int16_t m_growBy;
    std::int16_t m_itemSize;
    // Locked only for one copy inside an operation, so mutable for reads.
    mutable MemoryBlock m_storage;
    std::int16_t m_cursor = -1;
    std::int16_t m_count = 0;
};
