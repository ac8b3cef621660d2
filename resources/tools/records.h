// The resources that the generator builds from the sources, and the parsers
// of each source kind. Part of the build-time generator, not of the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "source.h"

// Standard resource types, as the program's resource table numbers them.
constexpr int TypeCustom = 0;
constexpr int TypeBitmap = 2;
constexpr int TypeIcon = 3;
constexpr int TypeMenu = 4;
constexpr int TypeString = 6;
constexpr int TypeAccelerator = 9;

struct Resource {
    int type = TypeCustom;
    std::string kind;  // "SCRS", "SCRF" or "SCRB" for custom resources
    int id = 0;
    std::vector<std::uint8_t> bytes;
    std::string origin;  // "file:line" of its definition, for duplicate reports
};

// A font or picture id that a screen names, checked once every source is read.
struct Reference {
    std::string kind;  // "SCRF" or "SCRB"
    int id = 0;
    std::string file;
    int line = 0;
};

// Little-endian record bytes with the counted strings of the screen formats.
class ByteWriter {
public:
    void Byte(int value) { m_bytes.push_back(static_cast<std::uint8_t>(value & 0xFF)); }
    void Word(int value) {
        Byte(value);
        Byte(value >> 8);
    }
    void Dword(std::uint32_t value) {
        Word(static_cast<int>(value & 0xFFFF));
        Word(static_cast<int>(value >> 16));
    }
    // Length byte, characters, and a zero pad byte after an even length, so
    // every counted string takes an even number of bytes.
    void CountedString(const std::string& text) {
        Byte(static_cast<int>(text.size()));
        for (const char c : text) Byte(c);
        if (text.size() % 2 == 0) Byte(0);
    }
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Each parser appends what it built; 0 after reporting the first error.
[[nodiscard]] int ParseScreen(const SourceFile& source, std::vector<Resource>* resources,
                              std::vector<Reference>* references);
[[nodiscard]] int ParseFonts(const SourceFile& source, std::vector<Resource>* resources);
[[nodiscard]] int ParsePictures(const SourceFile& source, std::vector<Resource>* resources);
[[nodiscard]] int ParseStrings(const SourceFile& source, std::vector<Resource>* resources);
[[nodiscard]] int ParseMenu(const SourceFile& source, std::vector<Resource>* resources);
[[nodiscard]] int ParseAccelerators(const SourceFile& source, std::vector<Resource>* resources);

// "file:line" for a resource's origin.
std::string Origin(const SourceFile& source, int line);
