/*
 * Tests an array that owns the objects appended to it. A successful Append empties the caller's
 * unique_ptr, Take hands an object back, and whatever remains is deleted from last to first when
 * the array goes. The objects write their ids into a vector as they die, which makes the time and
 * order of deletion visible. That vector is declared before the array, because the objects still
 * use it while the array is being destroyed.
 */
#include "support/OwningArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace {

// Records its id when deleted, so the tests see what was deleted and when.
struct Tracked {
    explicit Tracked(int id, std::vector<int>& deleted) : id(id), deleted(deleted) {}
    ~Tracked() { deleted.push_back(id); }
    int id;
    std::vector<int>& deleted;
};

TEST(OwningArrayTest, TakesOverHandsBackAndDeletesTheRestFromTheLast) {
    std::vector<int> deleted;
    {
        OwningArray<Tracked> array(4);
        for (int id = 1; id <= 4; ++id) {
            auto item = std::make_unique<Tracked>(id, deleted);
            ASSERT_EQ(array.Append(item), 1);
            EXPECT_EQ(item, nullptr);
        }
        // Ids start at 1 and indexes at 0, so index 2 holds id 3.
        Tracked* third = array.At(2);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->id, 3);
        EXPECT_EQ(array.IndexOf(third), 2);
        EXPECT_EQ(array.At(4), nullptr);

        std::unique_ptr<Tracked> taken = array.Take(1);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->id, 2);
        EXPECT_EQ(array.Count(), 3);
        EXPECT_EQ(array.IndexOf(taken.get()), -1);
        EXPECT_EQ(array.Take(7), nullptr);
        EXPECT_TRUE(deleted.empty());
        taken.reset();
        EXPECT_EQ(deleted, (std::vector<int>{2}));
    }
    // Id 2 died first, through taken. The array had closed up to 1, 3, 4 and deleted from the end:
    // 4, 3, 1.
    EXPECT_EQ(deleted, (std::vector<int>{2, 4, 3, 1}));
}

// Nothing can leave the array but through Take or DeleteAll: it is no
// ItemArray, and offers no Remove or Clear that would drop an object
// without deleting it.
template <typename Array>
concept DropsWithoutDeleting = requires(Array array) { array.Remove(std::int16_t{0}); } ||
                               requires(Array array) { array.Clear(ClearStorage::Keep); };
static_assert(!std::is_base_of_v<ItemCollection, OwningArray<Tracked>>);
// The concept holds if either call compiles, so making just one of them callable breaks the build.
static_assert(!DropsWithoutDeleting<OwningArray<Tracked>>);

struct TrackedChild : Tracked {
    using Tracked::Tracked;
};

TEST(OwningArrayTest, TakesOverDerivedObjectsAndRefusesNull) {
    std::vector<int> deleted;
    {
        OwningArray<Tracked> array(4);
        std::unique_ptr<TrackedChild> child = std::make_unique<TrackedChild>(7, deleted);
        TrackedChild* pointer = child.get();
        ASSERT_EQ(array.Append(child), 1);
        EXPECT_EQ(array.Last(), pointer);
        std::unique_ptr<Tracked> none;
        // A refused null takes no slot, so Last still gives the earlier object.
        EXPECT_EQ(array.Append(none), 0);
        EXPECT_EQ(array.Count(), 1);
        EXPECT_EQ(array.Last(), pointer);
    }
    EXPECT_EQ(deleted, (std::vector<int>{7}));
    OwningArray<Tracked> empty(4);
    EXPECT_EQ(empty.Last(), nullptr);
}

TEST(OwningArrayTest, AFullArrayLeavesTheObjectWithTheCaller) {
    std::vector<int> deleted;
    OwningArray<Tracked> array(64);
    int stored = 0;
    for (;;) {
        auto item = std::make_unique<Tracked>(stored, deleted);
        if (array.Append(item) == 0) {
            ASSERT_NE(item, nullptr);
            // Leaving the loop body destroys item, which still owns the refused object; that is
            // the first id recorded.
            break;
        }
        ++stored;
    }
    EXPECT_EQ(array.Count(), stored);
    EXPECT_LE(array.StorageSize(), static_cast<std::uint32_t>(ItemArray::MaxStorage));
    EXPECT_EQ(deleted.size(), 1u);  // only the refused one, by its own owner
    array.DeleteAll();
    EXPECT_EQ(array.Count(), 0);
    // The extra one is the refused object, deleted before DeleteAll ran.
    EXPECT_EQ(deleted.size(), static_cast<std::size_t>(stored) + 1);
}

}  // namespace
