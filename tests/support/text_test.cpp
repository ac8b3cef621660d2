/*
 * Checks that bounded copy and append calls fill a buffer exactly: text is cut to fit, a
 * terminator is kept, and the rest is padded with zeros. Each table entry runs its calls on a
 * fresh buffer of the stated size and returns every byte for comparison with the expected
 * contents.
 */
#include "support/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The whole buffer as a string, zeros included, so padding is checked too.
std::string Bytes(const char* buffer, std::size_t size) { return std::string(buffer, size); }

struct TextCase {
    const char* name;
    std::string expected;  // all bytes of the destination
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    std::string (*run)();
};

template <std::size_t N>
std::string Run(void (*fill)(char*)) {
    char buffer[N];
    // The 'x' filler makes any byte the call failed to write show up in the comparison.
    std::memset(buffer, 'x', N);
    fill(buffer);
    return Bytes(buffer, N);
}

// Expected strings carry an explicit length, since building them from a literal alone would stop
// at the first zero. The append cases copy first because the filler has no terminator to append
// at. With "ab" in 4 bytes, one character of "xyz" fits before the terminator, giving "abx".
const TextCase kCases[] = {
    {"copy cut to 4", std::string("abc\0", 4),
     [] { return Run<4>([](char* d) { CopyText(d, 4, "abcdef"); }); }},
    {"copy into 10 pads", std::string("abcdef\0\0\0\0", 10),
     [] { return Run<10>([](char* d) { CopyText(d, 10, "abcdef"); }); }},
    {"copy null source", std::string(8, '\0'),
     [] { return Run<8>([](char* d) { CopyText(d, 8, nullptr); }); }},
    {"prefix 3 into 10", std::string("abc\0\0\0\0\0\0\0", 10),
     [] { return Run<10>([](char* d) { CopyTextPrefix(d, 10, "abcdef", 3); }); }},
    {"prefix 20 into 4", std::string("abc\0", 4),
     [] { return Run<4>([](char* d) { CopyTextPrefix(d, 4, "abcdef", 20); }); }},
    {"prefix null source", std::string(6, '\0'),
     [] { return Run<6>([](char* d) { CopyTextPrefix(d, 6, nullptr, 3); }); }},
    {"append cut to 4", std::string("abx\0", 4),
     [] { return Run<4>([](char* d) { CopyText(d, 4, "ab"); AppendText(d, 4, "xyz"); }); }},
    {"append into 8", std::string("abxyz\0\0\0", 8),
     [] { return Run<8>([](char* d) { CopyText(d, 8, "ab"); AppendText(d, 8, "xyz"); }); }},
    {"append to full buffer", std::string("abc\0", 4),
     [] { return Run<4>([](char* d) { CopyText(d, 4, "abc"); AppendText(d, 4, "z"); }); }},
    {"append formatted char", std::string("ab:\0\0\0", 6),
     [] { return Run<6>([](char* d) { CopyText(d, 6, "ab"); AppendFormatted(d, 6, "%c", ':'); }); }},
};

TEST(BoundedText, WritesExactlyTheBufferAndTerminates) {
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.expected);
    }
}

TEST(BoundedText, NullDestinationDoesNothing) {
    EXPECT_EQ(CopyText(nullptr, 4, "abc"), nullptr);
    EXPECT_EQ(AppendText(nullptr, 4, "abc"), nullptr);
    char buffer[4] = "ab";
    // Appending null keeps the existing text, whereas copying from null clears the buffer.
    EXPECT_EQ(AppendText(buffer, 4, nullptr), buffer);
    EXPECT_STREQ(buffer, "ab");
}

}  // namespace
