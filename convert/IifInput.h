// The IIF export being read: a file read forward through a fixed buffer,
// under the text rules of the reader (CR bytes dropped, Ctrl-Z ends the
// input, rows end at LF). A file whose first line end is a lone CR, as
// classic Mac exports write, may be read with CR as its line end and LF
// bytes dropped instead. Owned by the driver for one conversion.
//
// Once a file fills one half of the buffer, a reader thread reads the next
// half while the run converts this one, so that copying from the page
// cache overlaps the conversion. Its result is taken, in order, when the
// half is needed: what the run sees is what reading in turn would give.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "convert/ConversionTypes.h"
#include "convert/TransferThread.h"

// Identifies a file through links: device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;
};

// What a file was when it was opened: a run that reaches its end checks
// that it gave as many bytes and still has the same size and time, so an
// export cut short or written on while it was read is not taken for whole.
struct FileFacts {
    FileIdentity identity;
    bool regular = false;  // size and time are known
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
};
// The facts of an fstat or stat.
FileFacts FactsOf(const struct stat& info);

class IifInput {
public:
    // Reads through buffer (size bytes, borrowed for the input's life).
    IifInput(char* buffer, std::size_t size);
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
    // Reads a descriptor that stays its owner's, from its first byte, as
    // the file that facts describe; 0 when it cannot be sought there.
    [[nodiscard]] int Use(int descriptor, const FileFacts& facts);
    void Close();

    // One line into buffer (size bytes), terminated. Converted, EndOfInput
    // once nothing is left, or Failed for a read error or a line of size
    // characters or more. A last row without a line end is still a line.
    [[nodiscard]] ConversionResult ReadLine(char* buffer, int size);

    // Back to the file's first byte, for a second reading; false when the
    // file cannot be read again (a pipe).
    [[nodiscard]] bool Rewind();

    // For a driver that splits the rest of the file into pieces: true when
    // the next byte begins a line and the line ends are known, so that the
    // rest can be read raw.
    [[nodiscard]] bool CanReadOn() const {
        return m_descriptor >= 0 && !m_ended && !m_failed && m_lineEnd != LineEnd::Undecided;
    }
    // The raw bytes after the last line read: first those the buffer
    // holds, then straight from the file. Their count, 0 at the end, -1 for
    // an error.
    [[nodiscard]] ssize_t ReadOn(char* destination, std::size_t count);
    // Line-end bytes taken so far; LineNumber counts from them.
    std::int64_t LineEnds() const { return m_lineEnds; }

    // Reads a piece of the file out of memory instead (bytes stay borrowed):
    // lines as the whole file gives them, line numbers going on from
    // start.lineEnds. The input must not have a file open.
    struct Piece {
        std::int64_t offset = 0;    // of bytes[0] in the file
        std::int64_t lineEnds = 0;  // before the piece
        bool carriageReturnLines = false;
        // The piece follows a line end, so a line end that opens it goes
        // with that one, as it would have in the whole file.
        bool afterLineEnd = false;
        // The file could not be read past the piece.
        bool failsAtEnd = false;
    };
    void ReadFromMemory(const char* bytes, std::size_t count, const Piece& start);
    // The file row (from 1) where the line last read began.
    std::int64_t LineNumber() const { return m_lineNumber; }

    std::int64_t Position() const { return m_bufferOffset + static_cast<std::int64_t>(m_start); }
    std::int64_t Size() const { return m_facts.regular ? m_facts.size : 0; }
    const FileIdentity& Identity() const { return m_facts.identity; }
    // Why reading stopped short: a read or seek error (its errno), or a
    // file that changed while it was read.
    bool ReadFailed() const { return m_failed; }
    int ReadError() const { return m_readError; }
    bool Changed() const { return m_changed; }

private:
    enum class LineEnd : std::uint8_t { Undecided, LineFeed, CarriageReturn };

    bool Refill();
    [[nodiscard]] bool EndHolds();
    [[nodiscard]] ssize_t ReadOnEnd();
    void SkipRepeatedLineEnd();
    // One read into bytes: its count, 0 at the end, -1 for an error.
    [[nodiscard]] ssize_t ReadInto(char* bytes, std::size_t count) const;
    void StartReadAhead();
    static ssize_t ReadAhead(const void* self, char* bytes, std::size_t count);

    int m_descriptor = -1;
    bool m_ownsDescriptor = true;
    FileFacts m_facts;
    std::int64_t m_bufferOffset = 0;  // file offset of m_buffer[0]
    std::size_t m_start = 0;
    std::size_t m_end = 0;
    bool m_ended = false;   // end of file or Ctrl-Z seen
    bool m_failed = false;  // a read returned an error
    bool m_changed = false;  // the file was not as opened at its end
    // Set by the read that failed, on whichever thread read.
    mutable int m_readError = 0;
    LineEnd m_lineEnd = LineEnd::LineFeed;
    bool m_allowCarriageReturn = false;
    bool m_failsAtEnd = false;  // a piece read out of memory
    std::int64_t m_lineEnds = 0;  // line-end bytes taken
    std::int64_t m_lineNumber = 0;
    char* m_buffer;  // the half being read
    std::size_t m_capacity;
    char* m_halves[2];
    int m_half = 0;

    // Reads the other half while this one is converted; its result is
    // taken (-2: none asked) before that half is used.
    TransferThread m_reader;
};
