/*
 * Tests a stream that reads and writes a memory block at a moving position. Strings are stored as
 * a length byte, the characters and, where needed, a zero byte that makes the record even. The
 * block grows in steps and can be longer than what was written, so the stream keeps a size of its
 * own. A reader opened on a written block is therefore first cut to the writer's size with
 * SetSize.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/MemoryStream.h"
#include "support/memory.h"

namespace {

// A block holding exactly these bytes.
MemoryBlock BlockOf(const std::vector<unsigned char>& bytes) {
    // The block has no spare room from growth, so a stream opened on it can read up to the last
    // byte without SetSize.
    return MemoryBlock(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::vector<unsigned char> BytesOf(MemoryBlock& block, int size) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    const void* data = block.Lock();
    // The size comes from the stream, since the block's own size may include unused room. If the
    // lock fails, the result stays all zeros.
    if (data != nullptr && size > 0) std::memcpy(bytes.data(), data, bytes.size());
    block.Unlock();
    return bytes;
}

// The encoded size is the length plus 1, rounded up to even: 2 gives 3 and then 4, while 255 gives
// 256 with no padding.
struct CountedCase {
    const char* name;
    int length;
    int encodedSize;
};

TEST(MemoryStream, CountedStringsOccupyAnEvenNumberOfBytesAndReadBack) {
    const CountedCase cases[] = {{"empty", 0, 2}, {"one", 1, 2}, {"two", 2, 4}, {"longest", 255, 256}};
    for (const CountedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text(static_cast<std::size_t>(c.length), 'q');
        MemoryBlock block;
        MemoryStream writer(block, MemoryStream::DefaultGrowStep);
        ASSERT_TRUE(writer.WriteString(text.c_str()));
        ASSERT_EQ(writer.Size(), c.encodedSize);

        const std::vector<unsigned char> bytes = BytesOf(block, writer.Size());
        EXPECT_EQ(bytes[0], c.length);
        if (c.length % 2 == 0) {
            EXPECT_EQ(bytes.back(), 0);
        }

        MemoryStream reader(block, MemoryStream::DefaultGrowStep);
        ASSERT_TRUE(reader.SetSize(c.encodedSize));
        OwnedText read;
        ASSERT_TRUE(reader.ReadString(read));
        EXPECT_EQ(reader.Tell(), c.encodedSize);
        // An empty string reads back as null text, not as an allocated empty one.
        if (c.length == 0) {
            EXPECT_TRUE(read.IsNull());
        } else {
            ASSERT_FALSE(read.IsNull());
            EXPECT_EQ(std::string(read.Get()), text);
        }
    }
}

TEST(MemoryStream, NullTextIsWrittenAsTheEmptyString) {
    MemoryBlock block;
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    ASSERT_TRUE(stream.WriteString(nullptr));
    EXPECT_EQ(stream.Size(), 2);
    EXPECT_EQ(BytesOf(block, 2), (std::vector<unsigned char>{0, 0}));
}

TEST(MemoryStream, OverlongTextKeepsTheRecordReadable) {
    // Only the length modulo 256 fits; exactly that many characters follow.
    const std::string text = std::string(300, 'a');
    MemoryBlock block;
    MemoryStream writer(block, MemoryStream::DefaultGrowStep);
    // The length byte becomes 300 - 256 = 44, so the record takes 1 + 44 + 1 = 46 bytes and the
    // next one starts at offset 46. Had all 300 characters been written, the second read would
    // take an 'a' for its length.
    ASSERT_TRUE(writer.WriteString(text.c_str()));
    ASSERT_TRUE(writer.WriteString("z"));
    MemoryStream reader(block, MemoryStream::DefaultGrowStep);
    ASSERT_TRUE(reader.SetSize(writer.Size()));
    OwnedText first;
    OwnedText second;
    ASSERT_TRUE(reader.ReadString(first));
    ASSERT_TRUE(reader.ReadString(second));
    EXPECT_EQ(std::string(first.Get()), std::string(300 % 256, 'a'));
    EXPECT_EQ(std::string(second.Get()), "z");
}

TEST(MemoryStream, WritingGrowsTheBlockInSteps) {
    MemoryBlock block;
    MemoryStream stream(block, 32);
    const unsigned char five[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(stream.WriteBytes(five, 5));
    EXPECT_EQ(block.Size(), 32u);
    EXPECT_EQ(stream.Size(), 5);
    EXPECT_EQ(stream.Tell(), 5);
    const unsigned char more[28] = {};
    // The write ends at 33, one byte past the first step, so a second step is added while Size
    // counts just the bytes written.
    ASSERT_TRUE(stream.WriteBytes(more, 28));
    EXPECT_EQ(block.Size(), 64u);  // (33 / 32 + 1) * 32
    EXPECT_EQ(stream.Size(), 33);
}

TEST(MemoryStream, ReadPastTheEndFailsWithoutCopying) {
    MemoryBlock block = BlockOf({10, 20, 30});
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // A read is all or nothing: with 3 bytes left, asking for 4 copies none and leaves the
    // position at 0, so the read of 3 below still works.
    EXPECT_FALSE(stream.ReadBytes(out, 4));
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(stream.Tell(), 0);
    ASSERT_TRUE(stream.ReadBytes(out, 3));
    EXPECT_EQ(out[2], 30);
    EXPECT_FALSE(stream.ReadBytes(out, 1));
}

TEST(MemoryStream, SeekClampsToTheEnd) {
    MemoryBlock block = BlockOf({1, 2, 3, 4});
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    EXPECT_EQ(stream.Seek(2), 2);
    // Seek returns the position it reached, and the end itself is a valid position.
    EXPECT_EQ(stream.Seek(100), 4);
    EXPECT_EQ(stream.Tell(), 4);
}

TEST(MemoryStream, SetSizeClampsPositionAndSize) {
    MemoryBlock block = BlockOf({1, 2, 3, 4, 5, 6});
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    EXPECT_EQ(stream.Seek(6), 6);
    // The block is shrunk along with the stream, and the position is pulled back from 6 to the new
    // end.
    ASSERT_TRUE(stream.SetSize(3));
    EXPECT_EQ(stream.Size(), 3);
    EXPECT_EQ(stream.Tell(), 3);
    EXPECT_EQ(block.Size(), 3u);
}

TEST(MemoryStream, EmptyBlockFailsTheFirstRead) {
    MemoryBlock block;
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    std::uint8_t byte = 0;
    EXPECT_FALSE(stream.ReadBytes(&byte, 1));
    OwnedText text;
    EXPECT_FALSE(stream.ReadString(text));
}

TEST(MemoryStream, TruncatedStringLeavesTheTextNull) {
    // The length byte promises 5 characters, but 2 follow.
    MemoryBlock block = BlockOf({5, 'a', 'b'});
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    // Starts out filled, so the null at the end shows that a failed read also drops the previous
    // value.
    OwnedText text = OwnedText::Copy("old");
    const std::int64_t liveBefore = MemLiveBlocks();
    EXPECT_FALSE(stream.ReadString(text));
    EXPECT_TRUE(text.IsNull());
    EXPECT_LT(MemLiveBlocks(), liveBefore);  // the old text and the partial copy are gone
}

TEST(MemoryStream, RefusedAllocationFailsTheStringRead) {
    MemoryBlock block = BlockOf({3, 'a', 'b', 'c'});
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    OwnedText text;
    // Set once the block and the stream exist, so the refusal falls on the allocation for the
    // text.
    MemSetFaultPlan(MemFaultPlan{1, -1, 0});
    EXPECT_FALSE(stream.ReadString(text));
    // These tests have no fixture to clear the plan, so it is cleared here before it can affect
    // later allocations.
    MemClearFaults();
    EXPECT_TRUE(text.IsNull());
}

TEST(MemoryStream, StringIntoBufferUsesTheBoundedCopy) {
    MemoryBlock block = BlockOf({5, 'h', 'e', 'l', 'l', 'o', 2, 'o', 'k', 0});
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    char small[4];
    std::memset(small, 'x', sizeof small);
    // Four bytes hold three characters and the terminator. The position still moves past the whole
    // 6-byte record, so the next read finds the length byte 2.
    ASSERT_TRUE(stream.ReadStringInto(small, sizeof small));
    EXPECT_EQ(std::string(small), "hel");
    char roomy[6];
    std::memset(roomy, 'x', sizeof roomy);
    ASSERT_TRUE(stream.ReadStringInto(roomy, sizeof roomy));
    EXPECT_EQ(std::string(roomy), "ok");
    // The buffer was filled with 'x' and "ok" ends at index 2, so this zero was written by the
    // read as well.
    EXPECT_EQ(roomy[5], 0);
    EXPECT_EQ(stream.Tell(), 10);
}

}  // namespace
