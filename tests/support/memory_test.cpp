/*
 * Tests a handle-based allocator, the zeroed and small allocation calls, their owning pointers,
 * and the fault plans that make requests fail on demand. A plan counts attempts from the moment it
 * is set and can refuse one attempt, every attempt from a given one on, or requests over a size.
 * The attempt and refusal counters show how often a call asked for memory. The live-block count,
 * compared around each test, shows what was kept.
 */
#include "support/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        MemClearFaults();
        m_liveAtStart = MemLiveBlocks();
    }
    void TearDown() override {
        MemClearFaults();
        EXPECT_EQ(MemLiveBlocks(), m_liveAtStart) << "memory was leaked";
    }

    // Protected rather than private, because tests also compare against it midway.
    std::int64_t m_liveAtStart = 0;
};

// Stops at the first nonzero byte; a size of 0 counts as all zero.
bool AllZero(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        if (p[i] != 0) return false;
    }
    return true;
}

TEST_F(MemoryTest, BlocksLockAndResizeWithZeroFill) {
    const MemHandle handle = MemAlloc(8);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(MemSize(handle), 8u);
    void* bytes = MemLock(handle);
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(AllZero(bytes, 8));
    std::memset(bytes, 0x77, 8);
    EXPECT_EQ(MemLockCount(handle), 1);
    EXPECT_EQ(MemUnlock(handle), 1);
    EXPECT_EQ(MemUnlock(handle), 0);

    // A successful resize returns the same handle. The bytes are locked afresh afterwards instead
    // of being reached through the earlier pointer.
    ASSERT_EQ(MemReAlloc(handle, 3), handle);
    ASSERT_EQ(MemReAlloc(handle, 16), handle);
    const auto* grown = static_cast<const unsigned char*>(MemLock(handle));
    EXPECT_EQ(grown[2], 0x77);
    // Bytes 3 to 7 held 0x77 before the shrink, so zeros here show that growth clears them; 16 - 3
    // leaves 13 bytes to check.
    EXPECT_TRUE(AllZero(grown + 3, 13)) << "growth after a shrink";
    MemUnlock(handle);
    MemFree(handle);
    EXPECT_EQ(MemAlloc(0), 0u);
}

TEST_F(MemoryTest, FaultPlans) {
    struct Case {
        const char* name;
        MemFaultPlan plan;
        std::uint32_t sizes[4];
        bool granted[4];
    };
    // The size limit itself is still granted: with refuseOver at 100, a request for 100 passes and
    // 101 fails, and the later 8 passes again because that rule ignores the attempt number.
    const Case cases[] = {
        {"no plan", {}, {8, 8, 8, 8}, {true, true, true, true}},
        {"refuse the second", {.refuseAttempt = 2}, {8, 8, 8, 8}, {true, false, true, true}},
        {"refuse from the third", {.refuseFrom = 3}, {8, 8, 8, 8}, {true, true, false, false}},
        {"refuse over 100", {.refuseOver = 100}, {100, 101, 8, 4096}, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemSetFaultPlan(c.plan);
        MemHandle handles[4] = {};
        int refused = 0;
        for (int i = 0; i < 4; ++i) {
            handles[i] = MemAlloc(c.sizes[i]);
            EXPECT_EQ(handles[i] != 0, c.granted[i]) << "attempt " << i + 1;
            if (handles[i] == 0) ++refused;
        }
        // Refused requests count as attempts too.
        EXPECT_EQ(MemAttemptCount(), 4);
        EXPECT_EQ(MemRefusedCount(), refused);
        // Refused attempts left 0 in the array, and MemFree is given those as well.
        for (MemHandle handle : handles) MemFree(handle);
    }
}

TEST_F(MemoryTest, RefusedGrowthKeepsTheBlock) {
    const MemHandle handle = MemAlloc(4);
    ASSERT_NE(handle, 0u);
    std::memset(MemLock(handle), 0x3C, 4);
    MemUnlock(handle);
    MemSetFaultPlan(MemFaultPlan{.refuseFrom = 1});
    EXPECT_EQ(MemReAlloc(handle, 64), 0u);
    EXPECT_EQ(MemReAlloc(handle, 2), handle) << "shrinking needs no memory";
    // Only the growth counted as an attempt. The shrink asked for nothing, which is why it
    // succeeds under a plan that refuses everything.
    EXPECT_EQ(MemAttemptCount(), 1);
    EXPECT_EQ(MemSize(handle), 2u);
    EXPECT_EQ(static_cast<const unsigned char*>(MemLock(handle))[1], 0x3C);
    MemUnlock(handle);
    MemFree(handle);
}

TEST_F(MemoryTest, AllocZeroed) {
    void* pointer = AllocZeroed(300);
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(AllZero(pointer, 300));
    std::memset(pointer, 0xFF, 300);
    EXPECT_EQ(MemLiveBlocks(), m_liveAtStart + 1);
    FreeZeroed(pointer);
    FreeZeroed(nullptr);

    void* empty = AllocZeroed(0);
    // Unlike MemAlloc, a size of 0 gives a real pointer here, and it has to be freed. A negative
    // size gives null.
    EXPECT_NE(empty, nullptr);
    FreeZeroed(empty);
    EXPECT_EQ(AllocZeroed(-1), nullptr);
}

// A first refusal is followed by compaction and one more try.
TEST_F(MemoryTest, AllocZeroedFailurePaths) {
    struct Case {
        const char* name;
        MemFaultPlan plan;
        bool granted;
        std::int64_t attempts;
    };
    // The second try is made only when compaction finds room. A lone refusal therefore ends
    // granted after 2 attempts, while a plan that would refuse the next request as well stops
    // after 1.
    const Case cases[] = {
        {"one refusal, retried", {.refuseAttempt = 1}, true, 2},
        {"every attempt refused", {.refuseFrom = 1}, false, 1},
        {"too large for the heap", {.refuseOver = 64}, false, 1},
        {"compaction finds no room", {.refuseAttempt = 1, .refuseFrom = 2}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemSetFaultPlan(c.plan);
        void* pointer = AllocZeroed(100);
        EXPECT_EQ(pointer != nullptr, c.granted);
        EXPECT_EQ(MemAttemptCount(), c.attempts);
        if (!c.granted) {
            EXPECT_EQ(MemLiveBlocks(), m_liveAtStart) << "a failure holds memory";
        }
        FreeZeroed(pointer);
    }
}

TEST_F(MemoryTest, AllocSmall) {
    struct Case {
        const char* name;
        std::int32_t size;
        MemFaultPlan plan;
        bool granted;
        std::int64_t attempts;
    };
    // Zero and negative sizes are turned down before any attempt is made. Unlike AllocZeroed, a
    // refusal is final: attempt 2 would be granted, yet the count stays at 1.
    const Case cases[] = {
        {"one byte", 1, {}, true, 1},
        {"zero", 0, {}, false, 0},
        {"negative", -5, {}, false, 0},
        {"refused", 24, {.refuseAttempt = 1}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemSetFaultPlan(c.plan);
        void* pointer = AllocSmall(c.size);
        EXPECT_EQ(pointer != nullptr, c.granted);
        EXPECT_EQ(MemAttemptCount(), c.attempts);
        if (pointer != nullptr) {
            // Only granted sizes reach this cast; -5 would become an enormous length.
            EXPECT_TRUE(AllZero(pointer, static_cast<std::size_t>(c.size)));
        }
        FreeSmall(pointer);
    }
    FreeSmall(nullptr);
}

// The owners give their bytes back to the service that made them, and a
// refused or oversized request owns nothing.
TEST_F(MemoryTest, OwnersFreeWhatTheyHold) {
    struct Pair {
        std::int64_t a;
        std::int64_t b;
    };
    {
        const ZeroedPtr<Pair> pair = MakeZeroed<Pair>();
        const ZeroedPtr<char[]> bytes = MakeZeroed<char[]>(1000);
        const SmallPtr<Pair> small = MakeSmall<Pair>();
        ASSERT_NE(pair, nullptr);
        ASSERT_NE(bytes, nullptr);
        ASSERT_NE(small, nullptr);
        EXPECT_TRUE(AllZero(pair.get(), sizeof(Pair)));
        EXPECT_TRUE(AllZero(bytes.get(), 1000));
        EXPECT_TRUE(AllZero(small.get(), sizeof(Pair)));
        // One live block for each of the three owners, and the end of the scope must return them
        // all.
        EXPECT_EQ(MemLiveBlocks(), m_liveAtStart + 3);
    }
    EXPECT_EQ(MemLiveBlocks(), m_liveAtStart);

    // Null, although AllocZeroed(0) returns a pointer.
    EXPECT_EQ(MakeZeroed<char[]>(0), nullptr);
    // More bytes than the service's 32-bit size says must not wrap round
    // to a small block.
    EXPECT_EQ(MakeZeroed<std::int64_t[]>(std::size_t{1} << 61), nullptr);
    // The count above makes 2^61 * 8 = 2^64 bytes, which wraps to 0 in 64 bits. This one is
    // 536,870,913 elements, or 2^32 + 8 bytes, which would pass for 8 in 32 bits.
    EXPECT_EQ(MakeZeroed<std::int64_t[]>((std::size_t{1} << 32) / 8 + 1), nullptr);
    // Both calls below must fail under one plan, so it refuses from the first attempt on instead
    // of a single attempt.
    MemSetFaultPlan(MemFaultPlan{.refuseFrom = 1});
    EXPECT_EQ(MakeZeroed<Pair>(), nullptr);
    EXPECT_EQ(MakeSmall<Pair>(), nullptr);
    EXPECT_EQ(MemLiveBlocks(), m_liveAtStart);
}

}  // namespace
