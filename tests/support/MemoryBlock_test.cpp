/*
 * Tests a resizable, lockable byte block that holds at most 65,535 bytes: how it is built, copied
 * into, locked, resized, moved and released. The fixture clears the fault plan and compares the
 * live-block count around each test, so a leak fails a test whose own checks all pass. Two helpers
 * reach the contents by locking, touching the bytes and unlocking again. Refusals are provoked
 * with fault plans, whose attempt numbers start again at 1 when a plan is set.
 */
#include "support/MemoryBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/memory.h"

namespace {

class MemoryBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Faults are cleared before the baseline is read, so a plan left by an earlier test cannot
        // reach this one.
        MemClearFaults();
        m_liveAtStart = MemLiveBlocks();
    }
    void TearDown() override {
        MemClearFaults();
        // The test body's local blocks are already destroyed here, so any surplus is memory that
        // outlived its owner.
        EXPECT_EQ(MemLiveBlocks(), m_liveAtStart) << "a block was leaked";
    }

    // Copies the block's bytes out; empty when it cannot be locked.
    static std::vector<unsigned char> Bytes(MemoryBlock& block) {
        std::vector<unsigned char> bytes;
        auto* data = static_cast<const unsigned char*>(block.Lock());
        // A null Lock took no lock, so there is none to give back.
        if (data == nullptr) return bytes;
        bytes.assign(data, data + block.Size());
        block.Unlock();
        return bytes;
    }

    static void Fill(MemoryBlock& block, unsigned char value) {
        void* data = block.Lock();
        // A failed ASSERT_NE returns from this helper only, and the calling test runs on. The
        // macro also needs the function to return void.
        ASSERT_NE(data, nullptr);
        std::memset(data, value, block.Size());
        block.Unlock();
    }

private:
    std::int64_t m_liveAtStart = 0;
};

TEST_F(MemoryBlockTest, ConstructWithSize) {
    struct Case {
        const char* name;
        std::uint32_t size;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"zero makes no block", 0, 0},
        {"one byte", 1, 1},
        {"largest block", 65535, 65535},
        {"one past the limit", 65536, 0},
        {"far past the limit", 0x80000000u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBlock block(c.size);
        EXPECT_EQ(block.Size(), c.expected);
        EXPECT_EQ(block.IsEmpty(), c.expected == 0);
        EXPECT_EQ(block.LockCount(), 0);
        const std::vector<unsigned char> bytes = Bytes(block);
        // For the refused sizes this compares two empty vectors; for the others it checks each
        // byte.
        EXPECT_EQ(bytes, std::vector<unsigned char>(c.expected, 0)) << "not zero-filled";
    }
}

TEST_F(MemoryBlockTest, ConstructWithSizeRefused) {
    // This plan refuses the first attempt and would grant a second, so the empty block below also
    // shows that the constructor does not retry.
    MemSetFaultPlan(MemFaultPlan{.refuseAttempt = 1});
    MemoryBlock block(100);
    EXPECT_EQ(MemRefusedCount(), 1);
    EXPECT_EQ(block.Size(), 0u);
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(block.Lock(), nullptr);
    EXPECT_EQ(block.LockCount(), 0);
}

TEST_F(MemoryBlockTest, ConstructFromResourceCopiesTheBytes) {
    // The zero in the middle matters: a copy that treated the bytes as text would stop after three
    // of them.
    const unsigned char resource[] = {1, 2, 3, 0, 255, 7};
    MemoryBlock block(resource, sizeof resource);
    EXPECT_EQ(block.Size(), sizeof resource);
    EXPECT_EQ(block.LockCount(), 0) << "left locked after the copy";
    EXPECT_EQ(Bytes(block), std::vector<unsigned char>(resource, resource + sizeof resource));
}

TEST_F(MemoryBlockTest, ConstructFromResourceEmptyCases) {
    const std::vector<unsigned char> big(65536, 0xAB);
    const unsigned char small[] = {1, 2, 3};
    struct Case {
        const char* name;
        const void* bytes;
        std::uint32_t size;
        MemFaultPlan plan;
    };
    const Case cases[] = {
        {"65,536 bytes", big.data(), 65536, {}},
        {"no bytes", nullptr, 3, {}},
        {"size zero", small, 0, {}},
        {"allocation refused", small, sizeof small, {.refuseAttempt = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemSetFaultPlan(c.plan);
        // Compared again while the block still exists, so a block that reports itself empty but
        // kept an allocation is caught.
        const std::int64_t live = MemLiveBlocks();
        MemoryBlock block(c.bytes, c.size);
        EXPECT_EQ(block.Size(), 0u);
        EXPECT_TRUE(block.IsEmpty());
        EXPECT_EQ(block.Lock(), nullptr);
        EXPECT_EQ(MemLiveBlocks(), live) << "a failed copy holds memory";
    }
    // The last case's plan is still set, but its single refusal is spent, so this allocation is
    // granted.
    MemoryBlock largest(big.data(), 65535);
    EXPECT_EQ(largest.Size(), 65535u);
}

TEST_F(MemoryBlockTest, LockCounting) {
    MemoryBlock empty;
    EXPECT_EQ(empty.Lock(), nullptr);
    EXPECT_EQ(empty.LockCount(), 0);
    EXPECT_EQ(empty.Unlock(), 0);

    MemoryBlock block(16);
    EXPECT_EQ(block.Unlock(), 0) << "unlock without a lock";
    EXPECT_EQ(block.LockCount(), 0);
    void* first = block.Lock();
    void* second = block.Lock();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(block.LockCount(), 2);
    // Unlock tells whether there was a lock to drop, not how many remain: from a count of 2 it
    // returns 1, 1 and then 0.
    EXPECT_EQ(block.Unlock(), 1);
    EXPECT_EQ(block.Unlock(), 1);
    EXPECT_EQ(block.Unlock(), 0);
    EXPECT_EQ(block.LockCount(), 0);
}

// A resize that returns 0 must leave size and bytes as they were. While the block is locked, sizes
// 20, 4 and 0 are refused, but its present size of 10 is accepted because nothing has to change.
TEST_F(MemoryBlockTest, ResizeRefusals) {
    struct Case {
        const char* name;
        std::uint32_t newSize;
        bool locked;
        MemFaultPlan plan;
        int expected;
    };
    const Case cases[] = {
        {"locked, grow", 20, true, {}, 0},
        {"locked, shrink", 4, true, {}, 0},
        {"locked, release", 0, true, {}, 0},
        {"locked, same size", 10, true, {}, 1},
        {"past the limit", 65536, false, {}, 0},
        {"growth refused", 20, false, {.refuseAttempt = 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBlock block(10);
        Fill(block, 0x5A);
        if (c.locked) {
            ASSERT_NE(block.Lock(), nullptr);
        }
        // Set after the 10-byte block exists, so that attempt 1 is the resize and not the
        // constructor.
        MemSetFaultPlan(c.plan);
        EXPECT_EQ(block.Resize(c.newSize), c.expected);
        MemClearFaults();
        if (c.locked) block.Unlock();
        EXPECT_EQ(block.Size(), 10u);
        EXPECT_EQ(Bytes(block), std::vector<unsigned char>(10, 0x5A)) << "contents changed";
    }
}

TEST_F(MemoryBlockTest, ResizeGrowsWithZeros) {
    MemoryBlock block(10);
    Fill(block, 0x11);
    ASSERT_EQ(block.Resize(20), 1);
    std::vector<unsigned char> expected(20, 0);
    std::fill_n(expected.begin(), 10, 0x11);
    EXPECT_EQ(Bytes(block), expected);
}

TEST_F(MemoryBlockTest, ResizeShrinkThenGrowZerosTheRegrownPart) {
    MemoryBlock block(20);
    Fill(block, 0xEE);
    // The 12 bytes cut off here held 0xEE. Growing back to 20 must give 8 old bytes and 12 zeros,
    // whatever the storage still contains.
    ASSERT_EQ(block.Resize(8), 1);
    ASSERT_EQ(block.Resize(20), 1);
    std::vector<unsigned char> expected(20, 0);
    std::fill_n(expected.begin(), 8, 0xEE);
    EXPECT_EQ(Bytes(block), expected) << "stale bytes came back";
}

TEST_F(MemoryBlockTest, ResizeFromAndToNothing) {
    MemoryBlock block;
    EXPECT_EQ(block.Resize(0), 1);
    EXPECT_TRUE(block.IsEmpty());
    ASSERT_EQ(block.Resize(65535), 1);
    EXPECT_EQ(block.Size(), 65535u);
    EXPECT_EQ(Bytes(block), std::vector<unsigned char>(65535, 0));
    // Read while the block owns its 65,535 bytes, so releasing them must bring the count down by
    // one.
    const std::int64_t live = MemLiveBlocks();
    EXPECT_EQ(block.Resize(0), 1);
    EXPECT_EQ(block.Size(), 0u);
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(MemLiveBlocks(), live - 1) << "the block was not released";

    MemSetFaultPlan(MemFaultPlan{.refuseAttempt = 1});
    // The block is empty again, so this resize needs a fresh allocation, and the refusal leaves it
    // empty.
    EXPECT_EQ(block.Resize(8), 0);
    EXPECT_TRUE(block.IsEmpty());
}

TEST_F(MemoryBlockTest, DestroyReleasesEvenWhenLocked) {
    const std::int64_t live = MemLiveBlocks();
    {
        MemoryBlock block(32);
        // This lock is deliberately never undone: the end of the scope must free the block
        // whatever its lock count.
        ASSERT_NE(block.Lock(), nullptr);
        EXPECT_EQ(MemLiveBlocks(), live + 1);
    }
    EXPECT_EQ(MemLiveBlocks(), live);
}

TEST_F(MemoryBlockTest, MoveHandsTheBlockOver) {
    MemoryBlock source(12);
    Fill(source, 0x42);
    MemoryBlock target(std::move(source));
    // The moved-from blocks are read on purpose: a move leaves them empty.
    EXPECT_TRUE(source.IsEmpty());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.Size(), 0u);
    EXPECT_EQ(Bytes(target), std::vector<unsigned char>(12, 0x42));

    MemoryBlock other(4);
    // The 4-byte block that other already owns has to be released here; if it were not, the count
    // in TearDown would be off by one.
    other = std::move(target);
    EXPECT_TRUE(target.IsEmpty());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(other.Size(), 12u);
}

}  // namespace
