// The 8-bit code page of every text the platform shows and takes
// (Windows-1252), and UTF-8, the text of file names and of the display.
// Free functions of the support library.
#pragma once

#include <cstdint>
#include <string>

// The character that byte stands for; the five bytes the code page leaves
// empty stand for the control characters of the same value.
[[nodiscard]] std::uint32_t CodePageCharacter(unsigned char byte);
// The byte of character; 0 when the code page has none (and for 0).
[[nodiscard]] unsigned char CodePageByte(std::uint32_t character);

// UTF-8 text as the code page shows it: a character without a byte shows
// as missing (left out when that is 0), and a byte that is not part of
// UTF-8 stands for itself.
[[nodiscard]] std::string CodePageFromUtf8(const std::string& utf8, char missing = '?');
// Code page text as UTF-8.
[[nodiscard]] std::string Utf8FromCodePage(const std::string& text);
