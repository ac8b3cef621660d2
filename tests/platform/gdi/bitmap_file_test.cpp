// BMP decoding, bitmaps and icons from resources, and the resource table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Canvas.h"
#include "platform/resources.h"
#include "support/memory.h"

namespace {

// Stores the low 16 bits of v with the low byte first, the byte order of BMP fields, so 0x1234
// becomes 34 12. The buffer must already reach at + 1, since indexing a vector does not grow it.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
// Works like Put16 for four bytes: pass i shifts v down by 8 * i bits, so 0x00000028 is stored as
// 28 00 00 00.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A BMP file with a 40-byte header. rows holds the pixel values (palette
// indices, or 0x00RRGGBB for 24 and 32 bits) top row first.
std::vector<std::uint8_t> MakeBmp(int width, int height, int bpp, const std::vector<std::uint32_t>& palette,
                                  const std::vector<std::uint32_t>& pixels, bool topDown = false) {
    // Each row takes a whole number of 4-byte units, so the bit count is rounded up to the next
    // 32. Five pixels at 4 bits are 20 bits, (20 + 31) / 32 = 1 unit, 4 bytes; three pixels at 24
    // bits are 72 bits, 3 units, 12 bytes.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    // The pixels follow the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry. With the 16 colours of Vga they start at 54 + 64 = 118.
    const std::size_t pixelsAt = 14 + 40 + 4 * palette.size();
    // The zero fill matters: fields that are not set below, row padding and the fourth byte of
    // each palette entry keep it, and the packing of small pixels ORs into it.
    std::vector<std::uint8_t> b(pixelsAt + rowBytes * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(pixelsAt));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    // A negative height is how the format marks rows stored top row first.
    Put32(b, 22, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint32_t>(bpp));
    Put32(b, 46, static_cast<std::uint32_t>(palette.size()));
    // Palette entries are stored blue, green, red and a spare byte, the reverse of reading
    // 0x00RRGGBB from the left.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        b[54 + 4 * i] = palette[i] & 0xFF;
        b[54 + 4 * i + 1] = (palette[i] >> 8) & 0xFF;
        b[54 + 4 * i + 2] = (palette[i] >> 16) & 0xFF;
    }
    for (int y = 0; y < height; ++y) {
        // For a bottom-up file the rows are mirrored: with height 3, picture row 0 goes to file
        // row 2.
        const int fileRow = topDown ? y : height - 1 - y;
        std::uint8_t* row = b.data() + pixelsAt + rowBytes * fileRow;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = pixels[static_cast<std::size_t>(y) * width + x];
            if (bpp < 8) {
                const int bit = x * bpp;
                // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 0 shifts
                // by 4 and x = 1 by 0; at 1 bit, x = 2 shifts by 5. Neighbours share a byte, hence
                // the OR.
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bpp - bit % 8));
            } else if (bpp == 8) {
                row[x] = static_cast<std::uint8_t>(v);
            } else {
                const int n = bpp / 8;
                std::uint8_t* pixel = row + std::ptrdiff_t{n} * x;
                pixel[0] = v & 0xFF;
                pixel[1] = (v >> 8) & 0xFF;
                pixel[2] = (v >> 16) & 0xFF;
                if (n == 4) pixel[3] = (v >> 24) & 0xFF;
            }
        }
    }
    return b;
}

// Sixteen colours as 0x00RRGGBB, one for each value a 4-bit index can take. Tests compare decoded
// pixels with these numbers directly.
const std::vector<std::uint32_t> Vga = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                        0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                        0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// A 5 by 3 picture: index (x + 3y) mod 16, an odd width so rows are padded.
std::vector<std::uint32_t> Indices() {
    // Row 0 holds 0 to 4, row 1 holds 3 to 7 and row 2 holds 6 to 10. As the rows differ, a
    // decoder that turned the picture upside down would be noticed.
    std::vector<std::uint32_t> v;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) v.push_back(static_cast<std::uint32_t>((x + 3 * y) % 16));
    return v;
}

// The same picture is written in both row orders and must decode to the same framebuffer, with row
// 0 at the top each time.
TEST(Bmp, DecodesFourBitBottomUpAndTopDown) {
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const std::vector<std::uint8_t> file = MakeBmp(5, 3, 4, Vga, Indices(), topDown);
        HBITMAP bitmap = CreateBitmapFromBmp(file.data(), static_cast<std::uint32_t>(file.size()));
        ASSERT_NE(bitmap, nullptr);
        const Framebuffer* pixels = BitmapPixels(bitmap);
        ASSERT_EQ(pixels->width, 5);
        ASSERT_EQ(pixels->height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(pixels->Row(y)[x], Vga[(x + 3 * y) % 16]) << x << "," << y;
        DeleteObject(bitmap);
    }
}

// The picture is 3 by 2, so at 1, 8 and 24 bits a row ends in padding that the decoder has to
// skip. The 4-bit case has its own test above.
TEST(Bmp, DecodesEveryDepth) {
    const std::vector<std::uint32_t> colours = {0x102030, 0xFFFFFF, 0x000000, 0xABCDEF, 0x00FF00, 0x7F7F7F};
    struct Case {
        const char* name;
        int bpp;
        std::vector<std::uint32_t> palette;
        std::vector<std::uint32_t> values;
    };
    const Case cases[] = {
        {"1 bit", 1, {0x000000, 0xFFFFFF}, {0, 1, 1, 0, 1, 0}},
        {"8 bit", 8, colours, {0, 1, 2, 3, 4, 5}},
        {"24 bit", 24, {}, colours},
        {"32 bit", 32, {}, colours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> file = MakeBmp(3, 2, c.bpp, c.palette, c.values);
        HBITMAP bitmap = CreateBitmapFromBmp(file.data(), static_cast<std::uint32_t>(file.size()));
        ASSERT_NE(bitmap, nullptr);
        const Framebuffer* pixels = BitmapPixels(bitmap);
        // Reads the framebuffer as one flat run, top row first and without gaps: pixel 3 is the
        // first of the second row.
        for (int i = 0; i < 6; ++i) {
            // With a palette the values are indices to look up; without one they are the colours
            // themselves.
            const std::uint32_t want = c.palette.empty() ? c.values[i] : c.palette[c.values[i]];
            EXPECT_EQ(pixels->pixels[i], want) << i;
        }
        DeleteObject(bitmap);
    }
}

// Each case spoils one thing in a file that otherwise decodes, so a refusal can be traced to that
// field. The offsets are those MakeBmp writes to: 10 for the start of the pixels, 18 and 22 for
// the size, 26 for the planes, 28 for the depth.
TEST(Bmp, RefusesDamagedFiles) {
    const std::vector<std::uint8_t> good = MakeBmp(5, 3, 4, Vga, Indices());
    struct Case {
        const char* name;
        std::size_t at;      // byte to change, or the new length when shorten
        std::uint32_t value;
        bool shorten;
        // Set to overwrite four bytes at the offset; otherwise one byte changes, which is enough
        // for the small values in planes and depth because their upper bytes are already zero.
        bool word;
    };
    const Case cases[] = {
        {"truncated pixels", good.size() - 1, 0, true, false},
        {"truncated header", 20, 0, true, false},
        {"not a bitmap", 0, 'X', false, false},
        {"run-length compressed", 30, 2, false, true},
        {"zero width", 18, 0, false, true},
        {"huge height", 22, 0x7FFFFFF0, false, true},
        {"odd depth", 28, 3, false, false},
        {"pixels past the end", 10, 0x00FFFFFF, false, true},
        {"two planes", 26, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bad = good;
        if (c.shorten) {
            bad.resize(c.at);
        } else if (c.word) {
            Put32(bad, c.at, c.value);
        } else {
            bad[c.at] = static_cast<std::uint8_t>(c.value);
        }
        EXPECT_EQ(CreateBitmapFromBmp(bad.data(), static_cast<std::uint32_t>(bad.size())), nullptr);
    }
    EXPECT_EQ(CreateBitmapFromBmp(nullptr, 100), nullptr);
}

TEST(Bmp, MutatedFilesDecodeOrFailButNeverReadOutside) {
    // Under the sanitizer build this catches any read past the bytes given.
    const std::vector<std::uint8_t> good = MakeBmp(5, 3, 4, Vga, Indices());
    std::uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so a failing round comes back on the next
    // run. The low 8 bits are dropped because in such a generator they repeat after short cycles.
    auto next = [&seed] {
        seed = seed * 1103515245U + 12345U;
        return seed >> 8;
    };
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes = good;
        const int changes = 1 + static_cast<int>(next() % 4);
        for (int i = 0; i < changes; ++i) bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
        // Cuts 0 to 7 bytes off the end. The file has 118 + 3 * 4 = 130 bytes, so at least 123
        // remain and the subtraction cannot wrap.
        bytes.resize(bytes.size() - next() % 8);
        // An exact-size heap copy, so a read past the end is caught.
        auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        HBITMAP bitmap = CreateBitmapFromBmp(copy.get(), static_cast<std::uint32_t>(bytes.size()));
        // Some changes only touch a colour or a pixel and still give a good file, so both results
        // are accepted; a bitmap that is returned must have a real size.
        if (bitmap != nullptr) {
            BITMAP info{};
            GetObject(bitmap, sizeof info, &info);
            EXPECT_GT(info.bmWidth, 0);
            EXPECT_GT(info.bmHeight, 0);
            DeleteObject(bitmap);
        }
    }
}

// Registers a table of six resources before each test and takes it away afterwards. The table
// points into m_bitmap and m_icon, so these must stay as they are while it is registered.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_bitmap = MakeBmp(5, 3, 4, Vga, Indices());
        // A 2 by 2 icon with a transparent corner (alpha 0) in a 32-bit BMP.
        m_icon = MakeBmp(2, 2, 32, {}, {0x00FF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
        // Custom kinds have type 0 and a name, standard ones a type and no name. The sizes leave
        // out the terminating zero: "screen" counts 6.
        const ResourceEntry entries[] = {
            {0, "scrS", 128, Bytes("screen"), 6},
            {0, "SCRF", 1, Bytes("font"), 4},
            {RT_STRING, nullptr, 16, Bytes("Errors occurred opening the window."), 35},
            {RT_STRING, nullptr, 17, Bytes(""), 0},
            {RT_BITMAP, nullptr, 1, m_bitmap.data(), static_cast<std::uint32_t>(m_bitmap.size())},
            {RT_ICON, nullptr, 1, m_icon.data(), static_cast<std::uint32_t>(m_icon.size())},
        };
        // The array and m_entries must have the same number of elements. A new entry means
        // changing the member's size and the count passed to RegisterResources as well.
        std::memcpy(m_entries, entries, sizeof entries);
        RegisterResources(m_entries, 6);
    }
    // Runs after a failed assertion too, so a fault plan set by one test cannot refuse allocations
    // in the next. The table is withdrawn before the members it points to are destroyed.
    void TearDown() override {
        MemClearFaults();
        RegisterResources(nullptr, 0);
    }
    static const unsigned char* Bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

    std::vector<std::uint8_t> m_bitmap;
    std::vector<std::uint8_t> m_icon;
    ResourceEntry m_entries[6];
};

// The kind is registered as "scrS" but asked for in other spellings. Identifier and kind must both
// match: 129 with the right kind and 128 with the wrong one find nothing.
TEST_F(ResourceTest, CustomKindsMatchWithoutCaseAndStandardOnesByType) {
    HRSRC screen = FindResource(nullptr, 128, "SCRS");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(FindResource(nullptr, 1, "scrf"), FindResource(nullptr, 1, "SCRF"));
    EXPECT_EQ(FindResource(nullptr, 129, "SCRS"), nullptr);
    EXPECT_EQ(FindResource(nullptr, 128, "SCRB"), nullptr);
    EXPECT_EQ(FindResource(nullptr, 128, static_cast<const char*>(nullptr)), nullptr);
    EXPECT_NE(FindResource(nullptr, 1, RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(nullptr, 1, RT_MENU), nullptr);
    EXPECT_EQ(FindResource(nullptr, 16, "SCRS"), nullptr);  // a string is no custom record
    EXPECT_EQ(SizeofResource(nullptr, screen), 6U);
}

TEST_F(ResourceTest, LoadCopiesTheBytesIntoAMemoryBlock) {
    HRSRC screen = FindResource(nullptr, 128, "scrS");
    // Block counts are compared with this starting value, so blocks that were already live do not
    // disturb the test.
    const std::int64_t before = MemLiveBlocks();
    HGLOBAL loaded = LoadResource(nullptr, screen);
    ASSERT_NE(loaded, 0U);
    EXPECT_EQ(MemLiveBlocks(), before + 1);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "screen", 6), 0);
    // The locked bytes must be at another address than the table's own data, which proves a copy
    // was made.
    EXPECT_NE(static_cast<const void*>(bytes), static_cast<const void*>(m_entries[0].data));
    EXPECT_TRUE(UnlockResource(loaded));
    EXPECT_TRUE(FreeResource(loaded));
    EXPECT_EQ(MemLiveBlocks(), before);
    // A refused allocation fails the load and keeps nothing.
    MemFaultPlan plan;
    plan.refuseAttempt = 1;
    MemSetFaultPlan(plan);
    EXPECT_EQ(LoadResource(nullptr, screen), 0U);
    EXPECT_EQ(MemLiveBlocks(), before);
    EXPECT_EQ(LoadResource(nullptr, nullptr), 0U);
}

// The size passed in counts the terminator. The 35-character text needs 36 bytes; with 35 bytes 34
// characters are stored and returned.
TEST_F(ResourceTest, LoadStringCopiesWithinTheBuffer) {
    struct Case {
        const char* name;
        UINT id;
        int size;
        int stored;
        const char* text;
    };
    const Case cases[] = {
        {"whole", 16, 64, 35, "Errors occurred opening the window."},
        {"exact fit", 16, 36, 35, "Errors occurred opening the window."},
        {"one short", 16, 35, 34, "Errors occurred opening the window"},
        {"tiny", 16, 2, 1, "E"},
        {"terminator only", 16, 1, 0, ""},
        {"empty string", 17, 8, 0, ""},
        {"missing", 99, 8, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[80];
        // The filler shows which bytes were written. The buffer is larger than the biggest size
        // used, 64, so the byte just past the given size can be checked.
        std::memset(buffer, 'Z', sizeof buffer);
        EXPECT_EQ(LoadString(nullptr, c.id, buffer, c.size), c.stored);
        EXPECT_STREQ(buffer, c.text);
        // The rest of the given size must be zeroed, not just one terminator: in the first case
        // bytes 35 to 63.
        for (int i = c.stored; i < c.size; ++i) ASSERT_EQ(buffer[i], 0) << i;
        EXPECT_EQ(buffer[c.size], 'Z');  // nothing written past the buffer
    }
    char buffer[4] = {'Z', 'Z', 'Z', 'Z'};
    // With size 0 there is no room even for a terminator, so the buffer stays untouched.
    EXPECT_EQ(LoadString(nullptr, 16, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'Z');
}

TEST_F(ResourceTest, BitmapsAndIconsLoadByIdAndDraw) {
    HBITMAP bitmap = LoadBitmap(nullptr, 1);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(LoadBitmap(nullptr, 2), nullptr);
    DeleteObject(bitmap);

    HICON icon = LoadIcon(nullptr, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, 1), icon);  // shared
    Canvas canvas(4, 4);
    // The 2 by 2 icon lands on (1,1) to (2,2). Its top left pixel has alpha 0 and leaves the
    // canvas as it was, green goes to (2,1) and blue to (1,2).
    EXPECT_TRUE(DrawIcon(canvas.dc, 1, 1, icon));
    EXPECT_EQ(canvas.At(1, 1), Sentinel);  // transparent
    EXPECT_EQ(canvas.At(2, 1), 0x00FF00U);
    EXPECT_EQ(canvas.At(1, 2), 0x0000FFU);
    EXPECT_EQ(canvas.At(3, 3), Sentinel);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIcon(nullptr, 1), icon);  // shared icons stay
    // A new table is read afresh; the icon already given out still draws.
    RegisterResources(m_entries, 5);
    EXPECT_EQ(LoadIcon(nullptr, 1), nullptr);
    EXPECT_TRUE(DrawIcon(canvas.dc, 0, 0, icon));

    HICON application = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_NE(application, nullptr);
    SIZE size{};
    ASSERT_TRUE(GetIconSize(application, &size));
    EXPECT_EQ(size.cx, 32);
    Canvas large(40, 40);
    // Asks for the 32-pixel icon at 16 by 16. The upper bounds show it was scaled down; the lower
    // one fails if nothing was drawn, as the bounds are then all zero.
    DrawIconEx(large.dc, 0, 0, application, 16, 16);
    const RECT ink = InkBounds(large);
    EXPECT_LE(ink.right, 16);
    EXPECT_LE(ink.bottom, 16);
    EXPECT_GT(ink.right, 8);
}

}  // namespace
