// The IIF export being read: a file read forward through a fixed buffer,
// under the text rules of the reader (CR bytes dropped, Ctrl-Z ends the
// input, rows end at LF). A file whose first line end is a lone CR, as
// classic Mac exports write, may be read with CR as its line end and LF
// bytes dropped instead. Owned by the driver for one conversion.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "convert/ConversionTypes.h"

// Identifies a file through links: device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;
};

class IifInput {
public:
    // Reads through buffer (size bytes, borrowed for the input's life).
    IifInput(char* buffer, std::size_t size) : m_buffer(buffer), m_capacity(size) {}
    ~IifInput();
    IifInput(const IifInput&) = delete;
    IifInput& operator=(const IifInput&) = delete;

    // Lets a file whose first line end is a CR not followed by LF be read
    // with CR line ends; off, CR bytes are always dropped.
    void AllowCarriageReturnLines(bool allow) {
        m_allowCarriageReturn = allow;
        m_lineEnd = allow ? LineEnd::Undecided : LineEnd::LineFeed;
    }
    bool CarriageReturnLines() const { return m_lineEnd == LineEnd::CarriageReturn; }

    // 1 when the file is open for reading, 0 otherwise (also for a folder).
    [[nodiscard]] int Open(const char* path);
    // Takes over an open descriptor (tests use descriptors that fail).
    void Attach(int descriptor);
    void Close();

    // One line into buffer (size bytes), terminated. Converted, EndOfInput
    // once nothing is left, or Failed for a read error or a line of size
    // characters or more. A last row without a line end is still a line.
    [[nodiscard]] ConversionResult ReadLine(char* buffer, int size);

    // Back to the file's first byte, for a second reading; false when the
    // file cannot be read again (a pipe).
    [[nodiscard]] bool Rewind();
    // The file row (from 1) where the line last read began.
    std::int64_t LineNumber() const { return m_lineNumber; }

    std::int64_t Position() const { return m_bufferOffset + static_cast<std::int64_t>(m_start); }
    std::int64_t Size() const { return m_size; }
    const FileIdentity& Identity() const { return m_identity; }

private:
    enum class LineEnd : std::uint8_t { Undecided, LineFeed, CarriageReturn };

    bool Refill();
    void SkipRepeatedLineEnd();

    int m_descriptor = -1;
    std::int64_t m_size = 0;
    std::int64_t m_bufferOffset = 0;  // file offset of m_buffer[0]
    std::size_t m_start = 0;
    std::size_t m_end = 0;
    bool m_ended = false;   // end of file or Ctrl-Z seen
    bool m_failed = false;  // a read returned an error
    FileIdentity m_identity;
    LineEnd m_lineEnd = LineEnd::LineFeed;
    bool m_allowCarriageReturn = false;
    std::int64_t m_lineEnds = 0;  // line-end bytes taken
    std::int64_t m_lineNumber = 0;
    char* m_buffer;
    std::size_t m_capacity;
};
