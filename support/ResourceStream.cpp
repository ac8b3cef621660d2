/*
 * Encodes and decodes the records of a byte stream on top of the virtual ReadBytes and WriteBytes,
 * which the derived stream supplies. Text travels as a length byte, its characters and, after an
 * even length, one zero byte, so a string record takes an even number of bytes. Integers go low
 * byte first, whatever the host's byte order. A 0 from the underlying call is passed up at once,
 * and bytes already transferred are not rolled back.
 */
#include "support/ResourceStream.h"

#include <cstring>
#include <utility>

#include "support/text.h"

int ResourceStream::WriteString(const char* text) {
    const std::size_t fullLength = text == nullptr ? 0 : std::strlen(text);
    const std::uint8_t length = static_cast<std::uint8_t>(fullLength & 0xFF);
    if (!WriteBytes(&length, 1)) return 0;
    if (!WriteChars(text, length)) return 0;
    // The length byte counts too: 3 characters make 4 bytes and need no pad, 4 make 5 and get one.
    // An empty string takes 2 bytes.
    if (length % 2 == 0) {
        const std::uint8_t pad = 0;
        if (!WriteBytes(&pad, 1)) return 0;
    }
    return 1;
}

int ResourceStream::WriteChars(const char* text, int count) {
    for (int i = 0; i < count; ++i) {
        if (!WriteBytes(text + i, 1)) return 0;
    }
    return 1;
}

int ResourceStream::ReadStringInto(char* destination, int size) {
    std::uint8_t length = 0;
    if (!ReadBytes(&length, 1)) return 0;
    // A length byte is at most 255, so the zeroed buffer keeps a terminator. The whole record is
    // consumed even when size is smaller, which leaves the stream at the next record.
    char characters[256] = {};
    if (!ReadByteRun(characters, length)) return 0;
    if (length % 2 == 0) {
        std::uint8_t pad = 0;
        if (!ReadBytes(&pad, 1)) return 0;
    }
    CopyText(destination, size, characters);
    return 1;
}

int ResourceStream::ReadString(OwnedText& text) {
    text.Reset();
    std::uint8_t length = 0;
    if (!ReadBytes(&length, 1)) return 0;
    // Filled apart from text, which stays null unless the pad is read as well.
    OwnedText copy;
    if (length > 0) {
        copy = OwnedText::Allocate(length);
        if (copy.IsNull()) return 0;
        if (!ReadByteRun(copy.Data(), length)) return 0;
    }
    if (length % 2 == 0) {
        std::uint8_t pad = 0;
        if (!ReadBytes(&pad, 1)) return 0;
    }
    text = std::move(copy);
    return 1;
}

int ResourceStream::ReadByteRun(void* destination, int count) {
    auto* bytes = static_cast<std::uint8_t*>(destination);
    for (int i = 0; i < count; ++i) {
        if (!ReadBytes(bytes + i, 1)) return 0;
    }
    return 1;
}

int ResourceStream::ReadInt8(std::int8_t& value) { return ReadBytes(&value, 1); }

int ResourceStream::ReadUInt8(std::uint8_t& value) { return ReadBytes(&value, 1); }

int ResourceStream::ReadInt16(std::int16_t& value) {
    std::uint16_t bits = 0;
    if (!ReadUInt16(bits)) return 0;
    // Keeps the bit pattern: bytes FE FF give 0xFFFE, which is -2.
    value = static_cast<std::int16_t>(bits);
    return 1;
}

int ResourceStream::ReadUInt16(std::uint16_t& value) {
    std::uint8_t bytes[2] = {};
    if (!ReadBytes(bytes, 2)) return 0;
    value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    return 1;
}

int ResourceStream::ReadUInt32(std::uint32_t& value) {
    std::uint8_t bytes[4] = {};
    if (!ReadBytes(bytes, 4)) return 0;
    // Each byte is widened before its shift, since a top byte of 0x80 or more would not fit a
    // signed int.
    value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
            (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return 1;
}

int ResourceStream::WriteInt8(std::int8_t value) { return WriteBytes(&value, 1); }

int ResourceStream::WriteUInt8(std::uint8_t value) { return WriteBytes(&value, 1); }

int ResourceStream::WriteInt16(std::int16_t value) { return WriteUInt16(static_cast<std::uint16_t>(value)); }

int ResourceStream::WriteUInt16(std::uint16_t value) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                   static_cast<std::uint8_t>(value >> 8)};
    return WriteBytes(bytes, 2);
}

int ResourceStream::WriteUInt32(std::uint32_t value) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value & 0xFF),
                                   static_cast<std::uint8_t>((value >> 8) & 0xFF),
                                   static_cast<std::uint8_t>((value >> 16) & 0xFF),
                                   static_cast<std::uint8_t>(value >> 24)};
    return WriteBytes(bytes, 4);
}
