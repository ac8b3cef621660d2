/*
 * Checks the conversion between UTF-8 and a single-byte code page, for byte values 1 to 255 and
 * for chosen texts. A character the code page lacks becomes a question mark, or vanishes when the
 * replacement is the null character. Input that is not valid UTF-8 passes through byte for byte.
 */
#include "support/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePage, EveryByteComesBackFromItsUtf8) {
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string text(1, static_cast<char>(byte));
        EXPECT_EQ(CodePageFromUtf8(Utf8FromCodePage(text)), text);
        EXPECT_EQ(CodePageByte(CodePageCharacter(static_cast<unsigned char>(byte))), byte);
    }
}

TEST(CodePage, Utf8NamesShowAsTheCodePageHasThem) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string shown;
        std::string dropped;  // with missing characters left out
    } const cases[] = {
        {"euro sign and u umlaut", "\xE2\x82\xAC-M\xC3\xBCller.iif", "\x80-M\xFCller.iif", "\x80-M\xFCller.iif"},
        {"quotes and dashes", "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x94", "\x93q\x94 \x97", "\x93q\x94 \x97"},
        {"omega and a smile: no byte", "\xCE\xA9\xF0\x9F\x98\x80.iif", "??.iif", ".iif"},
        {"Latin-1 bytes that are not UTF-8", "\xFCml\xE9", "\xFCml\xE9", "\xFCml\xE9"},
        {"an overlong slash is not UTF-8", "\xC0\xAF", "\xC0\xAF", "\xC0\xAF"},
        {"cut short", "ab\xE2\x82", "ab\xE2\x82", "ab\xE2\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replacement goes by character, not by byte: the two-byte omega and the four-byte smile
        // give two question marks, not six.
        EXPECT_EQ(CodePageFromUtf8(c.utf8), c.shown);
        EXPECT_EQ(CodePageFromUtf8(c.utf8, '\0'), c.dropped);
    }
    EXPECT_EQ(Utf8FromCodePage("\x80-M\xFCller"), "\xE2\x82\xAC-M\xC3\xBCller");
}

}  // namespace
