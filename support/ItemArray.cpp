#include "support/ItemArray.h"

#include <cstddef>
#include <cstring>

namespace {

// Holds the storage locked for one copy and unlocks it on every way out.
class StorageLock {
public:
    explicit StorageLock(MemoryBlock& block)
        : m_block(block), m_bytes(static_cast<unsigned char*>(block.Lock())) {}
    ~StorageLock() {
        if (m_bytes != nullptr) m_block.Unlock();
    }
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    unsigned char* Bytes() const { return m_bytes; }

private:
    MemoryBlock& m_block;
    unsigned char* m_bytes;
};

}  // namespace

ItemArray::ItemArray(std::int16_t itemSize, std::int16_t growBy)
    : m_growBy(growBy), m_itemSize(itemSize) {}

// The next multiple of growBy items above count. The product is a 16-bit
// signed size, so anything past 32,767 bytes is refused.
int ItemArray::Grow() {
    if (m_itemSize <= 0 || m_growBy <= 0) return 0;
    const std::int32_t steps = m_count / m_growBy + 1;
    const std::int32_t size = std::int32_t{m_itemSize} * m_growBy * steps;
    if (size > MaxStorage) return 0;
    return m_storage.Resize(static_cast<std::uint32_t>(size));
}

std::int16_t ItemArray::Insert(std::int16_t index, const void* item) {
    if (item == nullptr) return -1;
    if (m_comparator != nullptr) index = InsertPosition(item);
    const std::size_t itemSize = static_cast<std::size_t>(m_itemSize);
    if (std::int32_t{m_count} * m_itemSize >= static_cast<std::int32_t>(m_storage.Size()) &&
        Grow() == 0) {
        return -1;
    }
    StorageLock lock(m_storage);
    unsigned char* bytes = lock.Bytes();
    if (bytes == nullptr) return -1;
    if (index < 0 || index >= m_count) {
        index = m_count;
    } else {
        std::memmove(bytes + (index + 1) * itemSize, bytes + index * itemSize,
                     static_cast<std::size_t>(m_count - index) * itemSize);
    }
    std::memcpy(bytes + index * itemSize, item, itemSize);
    ++m_count;
    return index;
}

void ItemArray::Remove(std::int16_t index) {
    if (index < 0 || index >= m_count) return;
    StorageLock lock(m_storage);
    unsigned char* bytes = lock.Bytes();
    if (bytes == nullptr) return;
    const std::size_t itemSize = static_cast<std::size_t>(m_itemSize);
    std::memmove(bytes + index * itemSize, bytes + (index + 1) * itemSize,
                 static_cast<std::size_t>(m_count - index - 1) * itemSize);
    --m_count;
}

void ItemArray::Clear(ClearStorage storage) {
    m_count = 0;
    if (storage == ClearStorage::Keep || m_storage.IsEmpty()) return;
    // Cutting back never needs new memory; a refusal keeps the larger block.
    (void)m_storage.Resize(static_cast<std::uint32_t>(std::int32_t{m_itemSize} * m_growBy));
}

int ItemArray::Get(std::int16_t index, void* out, std::int16_t outSize) const {
    if (out == nullptr || outSize != m_itemSize || index < 0 || index >= m_count) return 0;
    StorageLock lock(m_storage);
    if (lock.Bytes() == nullptr) return 0;
    const std::size_t itemSize = static_cast<std::size_t>(m_itemSize);
    std::memcpy(out, lock.Bytes() + index * itemSize, itemSize);
    return 1;
}

// Overwrites in place; a sorted array is not kept sorted.
int ItemArray::Set(std::int16_t index, const void* item) {
    if (item == nullptr || index < 0 || index >= m_count) return 0;
    StorageLock lock(m_storage);
    if (lock.Bytes() == nullptr) return 0;
    const std::size_t itemSize = static_cast<std::size_t>(m_itemSize);
    std::memcpy(lock.Bytes() + index * itemSize, item, itemSize);
    return 1;
}

// length may pass the item size and compare into the next item's bytes, but
// never past the end of the storage: an item that would is not equal.
std::int16_t ItemArray::FindBytes(const void* key, std::int16_t length) const {
    if (key == nullptr || length < 0 || m_count == 0) return -1;
    StorageLock lock(m_storage);
    if (lock.Bytes() == nullptr) return -1;
    const std::size_t itemSize = static_cast<std::size_t>(m_itemSize);
    const std::size_t keyLength = static_cast<std::size_t>(length);
    for (std::int16_t index = 0; index < m_count; ++index) {
        const std::size_t start = index * itemSize;
        if (start + keyLength > m_storage.Size()) break;
        if (std::memcmp(lock.Bytes() + start, key, keyLength) == 0) return index;
    }
    return -1;
}

std::int16_t ItemArray::FindSorted(const void* key) const {
    if (m_comparator == nullptr) return -1;
    return BinarySearch(key, m_comparator, m_context);
}

std::int16_t ItemArray::Search(const void* key, ItemCompareFn compare,
                               std::uintptr_t context) const {
    if (compare == nullptr) return -1;
    // Comparators read items as their own structs: keep the copies aligned.
    alignas(std::max_align_t) unsigned char item[MaxSearchItem];
    if (m_itemSize > MaxSearchItem) return -1;
    for (std::int16_t index = 0; index < m_count; ++index) {
        if (Get(index, item, m_itemSize) == 0) return -1;
        if (compare(this, item, key, context) == 0) return index;
    }
    return -1;
}

std::int16_t ItemArray::SearchSorted(const void* key, ItemCompareFn compare,
                                     std::uintptr_t context) const {
    if (compare == nullptr) return -1;
    return BinarySearch(key, compare, context);
}

// The ends of the range are tried before each midpoint, so a key outside
// the range ends the search at once.
std::int16_t ItemArray::BinarySearch(const void* key, ItemCompareFn compare,
                                     std::uintptr_t context) const {
    if (m_count == 0 || m_itemSize > MaxSearchItem) return -1;
    alignas(std::max_align_t) unsigned char item[MaxSearchItem];
    std::int32_t lo = 0;
    std::int32_t hi = m_count - 1;
    while (lo <= hi) {
        if (Get(static_cast<std::int16_t>(lo), item, m_itemSize) == 0) return -1;
        std::int16_t order = compare(this, item, key, context);
        if (order == 0) return static_cast<std::int16_t>(lo);
        if (order > 0) return -1;
        if (Get(static_cast<std::int16_t>(hi), item, m_itemSize) == 0) return -1;
        order = compare(this, item, key, context);
        if (order == 0) return static_cast<std::int16_t>(hi);
        if (order < 0) return -1;
        const std::int32_t mid = (lo + hi) / 2;
        if (Get(static_cast<std::int16_t>(mid), item, m_itemSize) == 0) return -1;
        order = compare(this, item, key, context);
        if (order == 0) return static_cast<std::int16_t>(mid);
        if (order < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return -1;
}

int ItemArray::First(void* out, std::int16_t outSize) {
    m_cursor = 0;
    if (m_count == 0) return 0;
    return Get(m_cursor, out, outSize);
}

// Next and Prev move the cursor even when the read then fails, so a Prev
// past the start keeps falling (-1, -2, ...).
int ItemArray::Next(void* out, std::int16_t outSize) {
    m_cursor = static_cast<std::int16_t>(m_cursor + 1);
    return Get(m_cursor, out, outSize);
}

int ItemArray::Last(void* out, std::int16_t outSize) {
    m_cursor = static_cast<std::int16_t>(m_count - 1);
    if (m_count == 0) return 0;
    return Get(m_cursor, out, outSize);
}

int ItemArray::Prev(void* out, std::int16_t outSize) {
    m_cursor = static_cast<std::int16_t>(m_cursor - 1);
    return Get(m_cursor, out, outSize);
}

// Exchange sort: item i is read afresh for every j, since an exchange may
// just have replaced it. Quadratic; the arrays sorted here are short.
int ItemArray::Sort(ItemCompareFn compare, std::uintptr_t context) {
    m_comparator = compare;
    m_context = context;
    if (compare == nullptr) return 1;
    if (m_count > 0 && m_itemSize > MaxSearchItem) return 0;
    alignas(std::max_align_t) unsigned char first[MaxSearchItem];
    alignas(std::max_align_t) unsigned char second[MaxSearchItem];
    for (std::int16_t i = 0; i < m_count; ++i) {
        for (std::int16_t j = static_cast<std::int16_t>(i + 1); j < m_count; ++j) {
            if (Get(i, first, m_itemSize) == 0 || Get(j, second, m_itemSize) == 0) return 0;
            if (compare(this, first, second, context) <= 0) continue;
            if (Set(j, first) == 0 || Set(i, second) == 0) return 0;
        }
    }
    return 1;
}

// Where a new item belongs: equal items already at the start of the range
// come after it, equal items at its end come before it.
std::int16_t ItemArray::InsertPosition(const void* item) const {
    if (m_comparator == nullptr || m_count == 0 || m_itemSize > MaxSearchItem) return -1;
    alignas(std::max_align_t) unsigned char probe[MaxSearchItem];
    std::int32_t lo = 0;
    std::int32_t hi = m_count - 1;
    while (lo <= hi) {
        if (Get(static_cast<std::int16_t>(lo), probe, m_itemSize) == 0) return -1;
        if (m_comparator(this, probe, item, m_context) >= 0) return static_cast<std::int16_t>(lo);
        if (Get(static_cast<std::int16_t>(hi), probe, m_itemSize) == 0) return -1;
        if (m_comparator(this, probe, item, m_context) <= 0) {
            return static_cast<std::int16_t>(hi + 1);
        }
        const std::int32_t mid = (lo + hi) / 2;
        if (Get(static_cast<std::int16_t>(mid), probe, m_itemSize) == 0) return -1;
        const std::int16_t order = m_comparator(this, probe, item, m_context);
        if (order == 0) return static_cast<std::int16_t>(mid);
        if (order < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // Only an inconsistent comparator gets here; the search ended at lo.
    return static_cast<std::int16_t>(lo);
}
