/*
 * Exercises ItemArray, a growing array of fixed-size items copied in and out as raw bytes, with a
 * cursor and an optional comparator. Sort installs the comparator, and from then on Insert ignores
 * the index it is given and asks InsertPosition; Sort with null returns the array to plain order.
 * Searching, sorting and placing read items through the virtual Get, which the derived classes
 * here use to count reads or make one fail. The fixture compares the number of live memory blocks
 * before and after each test, and fault plans make the memory service refuse a request.
 */
#include "support/ItemArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/memory.h"

namespace {

// A 4-byte item ordered by value only, so the tag shows where equal items land.
struct Tagged {
    std::int16_t value;
    std::int16_t tag;
};

// Set to 0 by SetUp, so a test can check exact counts, including that no comparison took place.
int g_compareCalls = 0;

// The stored item comes first and the key second. It compares instead of subtracting, because a
// 16-bit difference can overflow: -32768 - 32767 is -65535, which narrows to 1 and would have the
// wrong sign.
std::int16_t CompareValues(const ItemCollection*, const void* item, const void* key,
                           std::uintptr_t) {
    ++g_compareCalls;
    const auto* a = static_cast<const Tagged*>(item);
    const auto* b = static_cast<const Tagged*>(key);
    return static_cast<std::int16_t>(a->value < b->value ? -1 : a->value > b->value ? 1 : 0);
}

// Turning the sign round is enough, as the result is only -1, 0 or 1. It goes through
// CompareValues, so its calls are counted too.
std::int16_t CompareDescending(const ItemCollection* array, const void* item, const void* key,
                               std::uintptr_t context) {
    return static_cast<std::int16_t>(-CompareValues(array, item, key, context));
}

// The arrays are locals of the test body and are destroyed before TearDown runs, so the live block
// count must then be back at its starting value.
class ItemArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        MemClearFaults();
        g_compareCalls = 0;
        m_liveAtStart = MemLiveBlocks();
    }
    void TearDown() override {
        MemClearFaults();
        EXPECT_EQ(MemLiveBlocks(), m_liveAtStart) << "storage was leaked";
    }

private:
    std::int64_t m_liveAtStart = 0;
};

// Appends each value with its position as tag.
void Fill(ItemArray& array, const std::vector<std::int16_t>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Tagged item{values[i], static_cast<std::int16_t>(i)};
        ASSERT_NE(array.Insert(-1, &item), -1);
    }
}

// Reads through the virtual Get, so on a CountingArray each call adds to reads. Check the read
// count before calling this.
std::vector<std::int16_t> Values(const ItemArray& array) {
    std::vector<std::int16_t> values;
    for (std::int16_t i = 0; i < array.Count(); ++i) {
        Tagged item{};
        EXPECT_EQ(array.Get(i, &item, sizeof item), 1);
        values.push_back(item.value);
    }
    return values;
}

std::vector<std::int16_t> Tags(const ItemArray& array) {
    std::vector<std::int16_t> tags;
    for (std::int16_t i = 0; i < array.Count(); ++i) {
        Tagged item{};
        EXPECT_EQ(array.Get(i, &item, sizeof item), 1);
        tags.push_back(item.tag);
    }
    return tags;
}

TEST_F(ItemArrayTest, StartsEmpty) {
    ItemArray array(4, 16);
    EXPECT_EQ(array.ItemSize(), 4);
    EXPECT_EQ(array.GrowBy(), 16);
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Cursor(), -1);
    // No memory is taken until the first insert, and the cursor starts before the first item.
    EXPECT_EQ(array.StorageSize(), 0u);
    EXPECT_EQ(array.Comparator(), nullptr);
    EXPECT_EQ(array.ComparatorContext(), 0u);
}

TEST_F(ItemArrayTest, GrowsInStepsOfGrowBy) {
    ItemArray array(4, 16);
    const std::uint32_t item = 0;
    std::vector<std::uint32_t> sizes;
    for (int i = 0; i < 33; ++i) {
        ASSERT_EQ(array.Insert(-1, &item), i);
        sizes.push_back(array.StorageSize());
    }
    // One step is 16 items of 4 bytes, 64 bytes. Items 1 to 16 fit in it, the 17th brings the size
    // to 128 and the 33rd to 192.
    EXPECT_EQ(sizes[0], 64u) << "after the first insert";
    EXPECT_EQ(sizes[15], 64u);
    EXPECT_EQ(sizes[16], 128u) << "after the seventeenth insert";
    EXPECT_EQ(sizes[31], 128u);
    EXPECT_EQ(sizes[32], 192u);
}

// Storage stops below 32,768 bytes, whatever the item size.
TEST_F(ItemArrayTest, RefusesGrowthPast32767Bytes) {
    struct Case {
        const char* name;
        std::int16_t itemSize;
        std::int16_t capacity;
    };
    // The capacity is the number of whole steps that fit in 32,767 bytes, times 16. For 36-byte
    // items a step is 576 bytes, 56 steps fit, and 56 * 16 = 896; for 4-byte items 511 steps of 64
    // bytes give 8176.
    const Case cases[] = {
        {"2-byte handles", 2, 16368},
        {"4-byte items", 4, 8176},
        {"native pointers", 8, 4080},
        {"36-byte file types", 36, 896},
        {"1-byte items", 1, 32752},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemArray array(c.itemSize, 16);
        std::vector<unsigned char> item(static_cast<std::size_t>(c.itemSize), 0);
        for (std::int16_t i = 0; i < c.capacity; ++i) {
            // The low byte of the index marks each item, so item 0 starts with 0 and cannot be
            // mistaken for the 0xEE of the refused one.
            item[0] = static_cast<unsigned char>(i);
            ASSERT_EQ(array.Insert(-1, item.data()), i);
        }
        const std::uint32_t fullSize = array.StorageSize();
        EXPECT_LE(fullSize, 32767u);
        EXPECT_EQ(fullSize % (static_cast<std::uint32_t>(c.itemSize) * 16), 0u);
        item[0] = 0xEE;
        EXPECT_EQ(array.Insert(-1, item.data()), -1);
        // An insert at the front has to shift all items, so the refusal must come before the
        // shift. The check of item 0 below would notice one that came too late.
        EXPECT_EQ(array.Insert(0, item.data()), -1);
        EXPECT_EQ(array.Count(), c.capacity);
        EXPECT_EQ(array.StorageSize(), fullSize);
        std::vector<unsigned char> first(item.size());
        ASSERT_EQ(array.Get(0, first.data(), c.itemSize), 1);
        EXPECT_EQ(first[0], 0) << "a refused insert moved the items";
    }
}

TEST_F(ItemArrayTest, InsertPlacesAtIndexOrAppends) {
    struct Case {
        const char* name;
        std::int16_t index;
        std::int16_t expectedIndex;
        std::vector<std::int16_t> expected;
    };
    // An index from 0 to the count is used as it is; a negative one or one past the count appends.
    // The return value is the place actually used, such as 3 for a requested 7.
    const Case cases[] = {
        {"at the start", 0, 0, {9, 1, 2, 3}},
        {"in the middle", 1, 1, {1, 9, 2, 3}},
        {"at the last item", 2, 2, {1, 2, 9, 3}},
        {"at the count", 3, 3, {1, 2, 3, 9}},
        {"past the end", 7, 3, {1, 2, 3, 9}},
        {"minus one", -1, 3, {1, 2, 3, 9}},
        {"very negative", -32768, 3, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemArray array(4, 16);
        Fill(array, {1, 2, 3});
        const Tagged x{9, 0};
        EXPECT_EQ(array.Insert(c.index, &x), c.expectedIndex);
        EXPECT_EQ(Values(array), c.expected);
    }
}

TEST_F(ItemArrayTest, InsertRefusedByTheMemoryServiceChangesNothing) {
    ItemArray array(4, 16);
    const Tagged item{5, 0};
    MemSetFaultPlan(MemFaultPlan{.refuseAttempt = 1});
    EXPECT_EQ(array.Insert(-1, &item), -1);
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.StorageSize(), 0u);

    MemClearFaults();
    // Sixteen items fill the first step exactly, so the next insert cannot succeed without asking
    // for memory.
    Fill(array, std::vector<std::int16_t>(16, 7));
    MemSetFaultPlan(MemFaultPlan{.refuseAttempt = 1});
    EXPECT_EQ(array.Insert(0, &item), -1) << "growth to 17 items";
    // Only the refusal of this second plan is counted, not the one from the empty array above.
    EXPECT_EQ(MemRefusedCount(), 1);
    EXPECT_EQ(array.Count(), 16);
    EXPECT_EQ(array.StorageSize(), 64u);
    EXPECT_EQ(Values(array), std::vector<std::int16_t>(16, 7));

    MemClearFaults();
    // The same insert works once memory is granted, so the refusal left the array fit for use.
    EXPECT_EQ(array.Insert(0, &item), 0);
    EXPECT_EQ(array.StorageSize(), 128u);
}

TEST_F(ItemArrayTest, InsertWithoutNewMemoryIgnoresTheFaultPlan) {
    ItemArray array(4, 16);
    Fill(array, {1});
    MemSetFaultPlan(MemFaultPlan{.refuseFrom = 1});
    const Tagged item{2, 1};
    EXPECT_EQ(array.Insert(-1, &item), 1) << "room was left in the block";
    // No attempt at all was made, which shows that an insert with room left does not ask the
    // memory service.
    EXPECT_EQ(MemAttemptCount(), 0);
}

TEST_F(ItemArrayTest, Remove) {
    struct Case {
        const char* name;
        std::int16_t index;
        std::vector<std::int16_t> expected;
    };
    const Case cases[] = {
        {"first", 0, {2, 3}},
        {"middle", 1, {1, 3}},
        {"last", 2, {1, 2}},
        {"at the count", 3, {1, 2, 3}},
        {"past the end", 5, {1, 2, 3}},
        {"negative", -1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemArray array(4, 16);
        Fill(array, {1, 2, 3});
        Tagged item{};
        // Puts the cursor on index 2, so that a change by Remove would be seen.
        ASSERT_EQ(array.Last(&item, sizeof item), 1);
        array.Remove(c.index);
        EXPECT_EQ(Values(array), c.expected);
        // The cursor is not adjusted to the items: after a removal only two are left, and the
        // cursor 2 then stands just past the last. Code that removes while walking has to allow
        // for this.
        EXPECT_EQ(array.Cursor(), 2) << "Remove moved the cursor";
        EXPECT_EQ(array.StorageSize(), 64u) << "Remove shrank the storage";
    }
}

TEST_F(ItemArrayTest, GetAndSetCheckSizeAndIndex) {
    ItemArray array(4, 16);
    Fill(array, {1, 2, 3});
    struct Case {
        const char* name;
        std::int16_t index;
        std::int16_t outSize;
        int expected;
    };
    // The size passed must equal the item size exactly; a larger buffer is refused just like a
    // smaller one.
    const Case cases[] = {
        {"good", 1, 4, 1},
        {"one byte short", 1, 3, 0},
        {"one byte long", 1, 5, 0},
        {"negative index", -1, 4, 0},
        {"index at the count", 3, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight bytes, so that the case with size 5 stays inside the buffer even if it were
        // copied.
        unsigned char out[8];
        std::memset(out, 0xCC, sizeof out);
        EXPECT_EQ(array.Get(c.index, out, c.outSize), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(out[0], 0xCC) << "copied on failure";
        }
    }
    const Tagged item{42, 0};
    EXPECT_EQ(array.Set(3, &item), 0);
    EXPECT_EQ(array.Set(-1, &item), 0);
    EXPECT_EQ(array.Set(0, &item), 1);
    EXPECT_EQ(Values(array), (std::vector<std::int16_t>{42, 2, 3}));
}

TEST_F(ItemArrayTest, CursorWalks) {
    ItemArray array(4, 16);
    Tagged item{};

    EXPECT_EQ(array.Last(&item, sizeof item), 0);
    // Last sets the cursor to the count minus one, here -1, and First sets it to 0. Both move it
    // before the read is tried, so it changes even though there is nothing to read.
    EXPECT_EQ(array.Cursor(), -1) << "Last on an empty array";
    EXPECT_EQ(array.First(&item, sizeof item), 0);
    EXPECT_EQ(array.Cursor(), 0) << "First on an empty array";

    Fill(array, {10, 20, 30});
    std::vector<std::int16_t> forwards;
    for (int ok = array.First(&item, sizeof item); ok != 0; ok = array.Next(&item, sizeof item)) {
        forwards.push_back(item.value);
    }
    EXPECT_EQ(forwards, (std::vector<std::int16_t>{10, 20, 30}));
    // The Next that ended the loop also moved the cursor, so it stands at the count.
    EXPECT_EQ(array.Cursor(), 3);

    ASSERT_EQ(array.Last(&item, sizeof item), 1);
    EXPECT_EQ(item.value, 30);
    std::vector<std::int16_t> cursors;
    for (int i = 0; i < 5; ++i) {
        array.Prev(&item, sizeof item);
        cursors.push_back(array.Cursor());
    }
    // From 2 the five calls go to 1, 0, -1, -2 and -3. There is no stop at -1, so after too many
    // calls of Prev a single Next does not lead back to the first item.
    EXPECT_EQ(cursors, (std::vector<std::int16_t>{1, 0, -1, -2, -3})) << "Prev keeps falling";

    EXPECT_EQ(array.First(&item, 3), 0) << "size mismatch";
    EXPECT_EQ(array.Cursor(), 0);
    EXPECT_EQ(array.Next(&item, 3), 0);
    EXPECT_EQ(array.Cursor(), 1) << "Next moves even when the read fails";
}

TEST_F(ItemArrayTest, DrainFromTheEnd) {
    ItemArray array(4, 16);
    Fill(array, {1, 2, 3, 4});
    std::vector<std::int16_t> drained;
    Tagged item{};
    // Last works out its position anew from the count each time, so it does not matter that Remove
    // leaves the cursor behind. The loop ends when Last fails on the empty array.
    while (array.Last(&item, sizeof item) != 0) {
        drained.push_back(item.value);
        array.Remove(array.Cursor());
    }
    EXPECT_EQ(drained, (std::vector<std::int16_t>{4, 3, 2, 1}));
    EXPECT_EQ(array.Count(), 0);
}

TEST_F(ItemArrayTest, Clear) {
    struct Case {
        const char* name;
        int items;
        ClearStorage storage;
        std::uint32_t expectedSize;
    };
    // Forty items need three steps of 64 bytes, 192 in all. Keep leaves them, and Shrink goes down
    // to one step and not to nothing; an array that never had storage gets none.
    const Case cases[] = {
        {"keep", 40, ClearStorage::Keep, 192},
        {"shrink", 40, ClearStorage::Shrink, 64},
        {"shrink one step", 3, ClearStorage::Shrink, 64},
        {"shrink without storage", 0, ClearStorage::Shrink, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemArray array(4, 16);
        Fill(array, std::vector<std::int16_t>(static_cast<std::size_t>(c.items), 1));
        Tagged item{};
        array.Last(&item, sizeof item);
        const std::int16_t cursor = array.Cursor();
        array.Clear(c.storage);
        EXPECT_EQ(array.Count(), 0);
        EXPECT_EQ(array.StorageSize(), c.expectedSize);
        // The cursor may now point past the end, for instance at 39 in an empty array. A walk has
        // to begin again with First or Last.
        EXPECT_EQ(array.Cursor(), cursor) << "Clear moved the cursor";
        EXPECT_EQ(array.Get(0, &item, sizeof item), 0);
    }
}

TEST_F(ItemArrayTest, GrowsAgainAfterClearKeptTheStorage) {
    ItemArray array(4, 16);
    Fill(array, std::vector<std::int16_t>(40, 1));
    array.Clear(ClearStorage::Keep);
    // The 192 bytes kept have room for 48 items, so none of these inserts grows the storage. The
    // 49th does, to 256.
    Fill(array, std::vector<std::int16_t>(48, 2));
    EXPECT_EQ(array.StorageSize(), 192u);
    const Tagged item{3, 0};
    EXPECT_EQ(array.Insert(-1, &item), 48);
    EXPECT_EQ(array.StorageSize(), 256u);
}

TEST_F(ItemArrayTest, SortedModeInsertsByComparator) {
    ItemArray array(4, 16);
    // Sorting an empty array succeeds and still installs the comparator, which is how an array is
    // made sorted from the start. CompareValues ignores the context, so 77 only serves to see that
    // it is stored.
    ASSERT_EQ(array.Sort(CompareValues, 77), 1) << "sorting an empty array";
    EXPECT_EQ(array.Comparator(), CompareValues);
    EXPECT_EQ(array.ComparatorContext(), 77u);
    EXPECT_EQ(g_compareCalls, 0);

    const std::int16_t values[] = {50, 10, 40, 20, 30, 60, 0};
    for (std::int16_t value : values) {
        const Tagged item{value, 0};
        // The index 0 has no effect while a comparator is installed. If it did, the values would
        // come out in the reverse of the order they went in.
        EXPECT_NE(array.Insert(0, &item), -1);
    }
    EXPECT_EQ(Values(array), (std::vector<std::int16_t>{0, 10, 20, 30, 40, 50, 60}));

    // Removing the comparator moves nothing. It only makes later inserts obey their index again,
    // so 35 lands at the front.
    ASSERT_EQ(array.Sort(nullptr, 0), 1);
    EXPECT_EQ(array.Comparator(), nullptr);
    EXPECT_EQ(Values(array), (std::vector<std::int16_t>{0, 10, 20, 30, 40, 50, 60}));
    const Tagged item{35, 0};
    EXPECT_EQ(array.Insert(0, &item), 0) << "unordered again";
}

// Equal items: before them when they start the range, after them when they
// end it, before the one met at the midpoint otherwise.
TEST_F(ItemArrayTest, InsertPositionOfEqualItems) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> values;
        std::int16_t key;
        std::int16_t expected;
    };
    // In {0, 1, 1} the key 1 equals the last item and goes after it, to 3. In {0, 1, 1, 1, 2}
    // neither end is equal, and the midpoint (0 + 4) / 2 = 2 is, so the key goes to 2.
    const Case cases[] = {
        {"all equal", {1, 1, 1}, 1, 0},
        {"equal at the end", {0, 1, 1}, 1, 3},
        {"equal at the midpoint", {0, 1, 1, 1, 2}, 1, 2},
        {"before all", {10, 20, 30}, 5, 0},
        {"after all", {10, 20, 30}, 35, 3},
        {"between", {10, 20, 30, 40}, 25, 2},
        {"one item, before", {10}, 5, 0},
        {"one item, after", {10}, 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemArray array(4, 16);
        Fill(array, c.values);
        // Fill gives tags from 0 upwards, so -1 marks the new item among others of equal value.
        const Tagged key{c.key, -1};
        EXPECT_EQ(array.InsertPosition(&key), -1) << "no comparator yet";
        ASSERT_EQ(array.Sort(CompareValues, 0), 1);
        EXPECT_EQ(array.InsertPosition(&key), c.expected);
        ASSERT_EQ(array.Insert(-1, &key), c.expected);
        EXPECT_EQ(Tags(array)[static_cast<std::size_t>(c.expected)], -1);
    }
    ItemArray empty(4, 16);
    ASSERT_EQ(empty.Sort(CompareValues, 0), 1);
    const Tagged key{1, 0};
    // An empty array gives -1 and not 0. Insert takes that as having no place and appends, which
    // here comes to the same thing.
    EXPECT_EQ(empty.InsertPosition(&key), -1);
}

TEST_F(ItemArrayTest, BinarySearches) {
    ItemArray array(4, 16);
    Fill(array, {10, 20, 30, 40, 50, 60, 70});
    struct Case {
        const char* name;
        std::int16_t key;
        std::int16_t expected;
    };
    const Case cases[] = {
        {"first", 10, 0}, {"last", 70, 6},    {"midpoint", 40, 3},  {"left half", 20, 1},
        {"right half", 60, 5}, {"before all", 5, -1}, {"after all", 75, -1}, {"gap", 35, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tagged key{c.key, 0};
        // SearchSorted is handed its comparator and installs nothing, so the items must already be
        // in that order, as they are here.
        EXPECT_EQ(array.SearchSorted(&key, CompareValues, 0), c.expected);
    }
    const Tagged present{30, 0};
    // The value is in the array; -1 only says that FindSorted has no installed comparator to
    // search with.
    EXPECT_EQ(array.FindSorted(&present), -1) << "no comparator installed";
    ASSERT_EQ(array.Sort(CompareValues, 0), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tagged key{c.key, 0};
        EXPECT_EQ(array.FindSorted(&key), c.expected);
    }
    EXPECT_EQ(array.SearchSorted(&present, nullptr, 0), -1);
}

TEST_F(ItemArrayTest, SearchesOnAnEmptyArrayCallNoComparator) {
    ItemArray array(4, 16);
    ASSERT_EQ(array.Sort(CompareValues, 0), 1);
    const Tagged key{1, 0};
    EXPECT_EQ(array.FindSorted(&key), -1);
    EXPECT_EQ(array.SearchSorted(&key, CompareValues, 0), -1);
    EXPECT_EQ(array.Search(&key, CompareValues, 0), -1);
    EXPECT_EQ(array.InsertPosition(&key), -1);
    EXPECT_EQ(array.FindBytes(&key, 2), -1);
    // With no item to compare, the comparator must not be called at all, as there is nothing valid
    // to pass to it.
    EXPECT_EQ(g_compareCalls, 0);
}

std::uintptr_t g_seenContext = 0;

// Orders by tag instead of value and keeps the context it was given, so a test can see whether the
// array passes it on.
std::int16_t CompareTagToKey(const ItemCollection*, const void* item, const void* key,
                             std::uintptr_t context) {
    g_seenContext = context;
    return static_cast<std::int16_t>(static_cast<const Tagged*>(item)->tag -
                                     static_cast<const Tagged*>(key)->tag);
}

TEST_F(ItemArrayTest, SearchFindsTheFirstMatch) {
    ItemArray array(4, 16);
    // Items 0 and 2 both have tag 7, so the result tells the first match from the last. The tags
    // are in no order, which Search, unlike SearchSorted, allows.
    const Tagged items[] = {{1, 7}, {2, 3}, {3, 7}};
    for (const Tagged& item : items) ASSERT_NE(array.Insert(-1, &item), -1);
    int marker = 0;
    // The address of a local serves as a context that no default value would match by chance.
    const auto context = reinterpret_cast<std::uintptr_t>(&marker);
    const Tagged wanted{0, 7};
    EXPECT_EQ(array.Search(&wanted, CompareTagToKey, context), 0);
    EXPECT_EQ(g_seenContext, context) << "context not passed through";
    const Tagged missing{0, 5};
    EXPECT_EQ(array.Search(&missing, CompareTagToKey, context), -1);
    EXPECT_EQ(array.Search(&wanted, nullptr, 0), -1);
}

TEST_F(ItemArrayTest, FindBytesComparesAPrefix) {
    ItemArray array(4, 16);
    const unsigned char items[][4] = {{1, 2, 3, 4}, {1, 2, 9, 9}, {0x80, 0, 0, 1}};
    for (const auto& item : items) ASSERT_NE(array.Insert(-1, item), -1);
    struct Case {
        const char* name;
        std::vector<unsigned char> key;
        std::int16_t length;
        std::int16_t expected;
    };
    // The comparison begins at each item's first byte and runs for the given length, even beyond
    // the item: the six bytes {1, 2, 3, 4, 1, 2} match item 0 and the start of item 1. Length 0
    // matches the first item, and a negative length matches none.
    const Case cases[] = {
        {"whole item", {1, 2, 9, 9}, 4, 1},
        {"prefix, first match wins", {1, 2, 0, 0}, 2, 0},
        {"high byte", {0x80, 0, 0, 1}, 4, 2},
        {"no match", {1, 3, 0, 0}, 2, -1},
        {"zero length", {9}, 0, 0},
        {"into the next item", {1, 2, 3, 4, 1, 2}, 6, 0},
        {"negative length", {1, 2, 3, 4}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(array.FindBytes(c.key.data(), c.length), c.expected);
    }
    // Past the end of the storage nothing is read; item 2 cannot match.
    std::vector<unsigned char> past(4096, 0);
    std::memcpy(past.data(), items[2], 4);
    // Item 2 begins at byte 8 of a 64-byte block, so 4096 bytes from there would run far past the
    // end. The length has to be checked before the comparison, although the first four bytes are
    // equal.
    EXPECT_EQ(array.FindBytes(past.data(), 4096), -1);
}

TEST_F(ItemArrayTest, SortOrdersAscending) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> values;
        ItemCompareFn compare;
        std::vector<std::int16_t> expected;
    };
    const Case cases[] = {
        {"shuffled", {5, 3, 9, 1, 7}, CompareValues, {1, 3, 5, 7, 9}},
        {"reversed", {4, 3, 2, 1}, CompareValues, {1, 2, 3, 4}},
        {"duplicates", {2, 1, 2, 1}, CompareValues, {1, 1, 2, 2}},
        {"descending comparator", {1, 3, 2}, CompareDescending, {3, 2, 1}},
        {"one item", {8}, CompareValues, {8}},
        {"negative values", {0, -5, 32767, -32768}, CompareValues, {-32768, -5, 0, 32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemArray array(4, 16);
        Fill(array, c.values);
        EXPECT_EQ(array.Sort(c.compare, 0), 1);
        EXPECT_EQ(Values(array), c.expected);
    }
}

// Counts the reads that go through the virtual Get and can make one fail.
class CountingArray : public ItemArray {
public:
    CountingArray() : ItemArray(4, 16) {}
    // Counts the read first and then fails the one whose number is failAt, leaving the output
    // untouched. The default -1 is never reached because reads starts at 0 and only goes up.
    int Get(std::int16_t index, void* out, std::int16_t outSize) const override {
        ++reads;
        if (reads == failAt) return 0;
        return ItemArray::Get(index, out, outSize);
    }
    // Mutable because Get is const but still has to count.
    mutable int reads = 0;
    int failAt = -1;
};

TEST_F(ItemArrayTest, SortRereadsItemIForEveryJ) {
    CountingArray array;
    Fill(array, {6, 5, 4, 3, 2, 1});
    array.reads = 0;
    ASSERT_EQ(array.Sort(CompareValues, 0), 1);
    // Six items make 6 * 5 / 2 = 15 pairs. Each pair is compared once and reads both its items,
    // which gives 15 comparisons and 30 reads.
    EXPECT_EQ(array.reads, 6 * 5) << "two reads per pair";
    EXPECT_EQ(g_compareCalls, 15);
    EXPECT_EQ(Values(array), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ItemArrayTest, SortStopsAtAFailedRead) {
    CountingArray array;
    Fill(array, {3, 2, 1});
    array.reads = 0;
    // The first pair uses reads 1 and 2 and one comparison; read 3 belongs to the second pair.
    // Sort gives up there, so the items may be left only partly in order.
    array.failAt = 3;
    EXPECT_EQ(array.Sort(CompareValues, 0), 0);
    EXPECT_EQ(g_compareCalls, 1) << "the loops went on after the failure";
    EXPECT_EQ(array.Comparator(), CompareValues) << "the comparator is kept";
}

TEST_F(ItemArrayTest, SearchesFailOnAFailedRead) {
    CountingArray array;
    Fill(array, {1, 2, 3, 4, 5});
    ASSERT_EQ(array.Sort(CompareValues, 0), 1);
    const Tagged key{3, 0};
    // Set back before each search, so that failAt means the second read of that search. It is
    // armed only after Sort, which needs all its reads to succeed.
    array.reads = 0;
    array.failAt = 2;
    // The key 3 is present at index 2, so the -1 can only come from the failed read. A caller
    // cannot tell the two apart.
    EXPECT_EQ(array.FindSorted(&key), -1);
    array.reads = 0;
    EXPECT_EQ(array.Search(&key, CompareValues, 0), -1);
    array.reads = 0;
    EXPECT_EQ(array.InsertPosition(&key), -1);
    array.reads = 0;
    // InsertPosition gives -1 after the failed read, and Insert then puts the item at the end,
    // index 5. The insert succeeds, but the array is no longer in order.
    EXPECT_EQ(array.Insert(0, &key), 5) << "a failed placement appends";
}

// Insert asks the virtual InsertPosition, so a derived array can place items.
class FrontArray : public ItemArray {
public:
    FrontArray() : ItemArray(4, 16) {}
    // Ignores both the item and the comparator, so every placed item goes to the front.
    std::int16_t InsertPosition(const void*) const override { return 0; }
};

TEST_F(ItemArrayTest, InsertUsesTheVirtualInsertPosition) {
    FrontArray array;
    // Needed although the order is never used: without an installed comparator Insert would not
    // ask InsertPosition and would append, giving 1, 2, 3.
    ASSERT_EQ(array.Sort(CompareValues, 0), 1);
    Fill(array, {1, 2, 3});
    EXPECT_EQ(Values(array), (std::vector<std::int16_t>{3, 2, 1}));
}

TEST_F(ItemArrayTest, HoldsNativePointers) {
    ItemArray array(static_cast<std::int16_t>(sizeof(void*)), 16);
    int objects[20] = {};
    for (int& object : objects) {
        int* pointer = &object;
        ASSERT_NE(array.Insert(-1, &pointer), -1);
    }
    int* wanted = &objects[13];
    // The key is the address of the pointer, not the pointer itself, since the array holds the
    // pointer's bytes. This finds the object by identity; the ints are all 0 and could not tell it
    // apart.
    const std::int16_t index = array.FindBytes(&wanted, sizeof wanted);
    EXPECT_EQ(index, 13);
    int* found = nullptr;
    ASSERT_EQ(array.Get(index, &found, sizeof found), 1);
    EXPECT_EQ(found, wanted);
    array.Remove(index);
    EXPECT_EQ(array.FindBytes(&wanted, sizeof wanted), -1);
    EXPECT_EQ(array.Count(), 19);
}

TEST_F(ItemArrayTest, ItemsOver512BytesCannotBeSearchedOrSorted) {
    ItemArray array(600, 2);
    std::vector<unsigned char> item(600, 1);
    ASSERT_EQ(array.Insert(-1, item.data()), 0);
    ASSERT_EQ(array.Insert(-1, item.data()), 1);
    EXPECT_EQ(array.Search(item.data(), CompareValues, 0), -1);
    EXPECT_EQ(array.SearchSorted(item.data(), CompareValues, 0), -1);
    EXPECT_EQ(array.Sort(CompareValues, 0), 0);
    // Sort returned 0 but kept the comparator, so Insert asks for a place, gets none for an item
    // of this size, and appends at 2 instead of using the index 0.
    EXPECT_EQ(array.Insert(0, item.data()), 2) << "appended, not placed";
    // FindBytes is not bound by the 512-byte limit and compares all 600 bytes.
    EXPECT_EQ(array.FindBytes(item.data(), 600), 0);
}

TEST_F(ItemArrayTest, NullItemsAndBadShapesAreRefused) {
    ItemArray array(4, 16);
    EXPECT_EQ(array.Insert(-1, nullptr), -1);
    EXPECT_EQ(array.Count(), 0);
    Fill(array, {1});
    EXPECT_EQ(array.Set(0, nullptr), 0);
    EXPECT_EQ(array.Get(0, nullptr, 4), 0);
    EXPECT_EQ(array.FindBytes(nullptr, 4), -1);

    const Tagged item{1, 0};
    // An array that cannot grow by at least one item, or whose items have no size, can be
    // constructed but refuses every insert tried here.
    ItemArray noGrowth(4, 0);
    EXPECT_EQ(noGrowth.Insert(-1, &item), -1);
    ItemArray noSize(0, 16);
    EXPECT_EQ(noSize.Insert(-1, &item), -1);
}

}  // namespace
