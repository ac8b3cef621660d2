// ResourceStream: the byte stream that screens, objects, fonts and pictures
// read their records from and write them to. The counted-string and run
// operations are built only on ReadBytes and WriteBytes, one byte at a time,
// and stop at the first byte that fails.
#pragma once

#include <cstdint>

#include "support/OwnedText.h"

class ResourceStream {
public:
    ResourceStream() = default;
    ResourceStream(const ResourceStream&) = delete;
    ResourceStream& operator=(const ResourceStream&) = delete;

    [[nodiscard]] virtual int SetSize(int count) = 0;
    virtual int Size() = 0;
    virtual int Seek(int position) = 0;
    virtual int Tell() = 0;
    [[nodiscard]] virtual int WriteBytes(const void* source, int count) = 0;
    // A null text is written as the empty string. Only the length modulo 256
    // fits the length byte, and only that many characters are written, so
    // the record stays readable.
    [[nodiscard]] virtual int WriteString(const char* text);
    [[nodiscard]] virtual int WriteChars(const char* text, int count);
    [[nodiscard]] virtual int ReadBytes(void* destination, int count) = 0;
    // Bounded copy into the buffer: at most size - 1 characters, zero-filled.
    [[nodiscard]] virtual int ReadStringInto(char* destination, int size);
    // The text becomes a new copy, or null for the empty string or a failure.
    [[nodiscard]] virtual int ReadString(OwnedText& text);
    [[nodiscard]] virtual int ReadByteRun(void* destination, int count);
    virtual ~ResourceStream() = default;

    // Little-endian helpers on top of ReadBytes and WriteBytes.
    [[nodiscard]] int ReadInt8(std::int8_t& value);
    [[nodiscard]] int ReadUInt8(std::uint8_t& value);
    [[nodiscard]] int ReadInt16(std::int16_t& value);
    [[nodiscard]] int ReadUInt16(std::uint16_t& value);
    [[nodiscard]] int ReadUInt32(std::uint32_t& value);
    [[nodiscard]] int WriteInt8(std::int8_t value);
    [[nodiscard]] int WriteUInt8(std::uint8_t value);
    [[nodiscard]] int WriteInt16(std::int16_t value);
    [[nodiscard]] int WriteUInt16(std::uint16_t value);
    [[nodiscard]] int WriteUInt32(std::uint32_t value);
};
