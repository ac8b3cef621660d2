// The IIF export being read: a file read forward through a fixed buffer,
// under one of two sets of text rules. The fixed rules of old exports: CR
// bytes dropped, Ctrl-Z ends the input, rows end at LF. The rules for
// today's files: CR LF, LF and a lone CR each end a row, in any mix; a
// UTF-8 byte-order mark opening the file is passed over; a NUL byte is
// read as a space; a Ctrl-Z is dropped, and ends the input only where
// nothing but line ends and Ctrl-Z bytes follow it (which reads alike).
// Owned by the driver for one conversion.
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

enum class TextRules : std::uint8_t { Fixed, Tolerant };

// What the rules changed in the line last read (tolerant rules only).
struct LineChanges {
    bool nulRead = false;          // a NUL read as a space
    bool controlZDropped = false;  // a Ctrl-Z dropped with text after it

    bool Any() const { return nulRead || controlZDropped; }
};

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

    // The fixed rules until told otherwise; set before the first line.
    void SetTextRules(TextRules rules) { m_rules = rules; }
    TextRules Rules() const { return m_rules; }
    LineChanges Changes() const { return {m_lineNul, m_lineControlZ}; }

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
        return m_descriptor >= 0 && !m_ended && !m_failed && !m_pendingControlZ;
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
        TextRules rules = TextRules::Fixed;
        // Text (a byte other than CR, LF and Ctrl-Z) follows the piece in
        // the file, so that a Ctrl-Z in it is dropped rather than its end.
        bool textAfter = false;
        // The piece follows a line end, so a line end that opens it goes
        // with that one, as it would have in the whole file.
        bool afterLineEnd = false;
        // The file could not be read past the piece.
        bool failsAtEnd = false;
    };
    void ReadFromMemory(const char* bytes, std::size_t count, const Piece& start);
    // After ReadLine failed: whether the line was too long, and its length
    // up to its line end, measured again from the file (-1 when the line
    // is no longer to be had, as in a piece read out of memory).
    bool LineTooLong() const { return m_tooLong; }
    [[nodiscard]] std::int64_t LongLineLength() const;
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

    // True when a byte other than CR, LF and Ctrl-Z stands at offset or
    // after it in the file; read at the offset, without moving the input.
    [[nodiscard]] bool TextFollowsAt(std::int64_t offset) const;

private:
    enum class Stop : std::uint8_t { Go, LineEnd, InputEnd, TooLong };

    bool Refill();
    [[nodiscard]] bool EndHolds();
    [[nodiscard]] ssize_t ReadOnEnd();
    // The steps of ReadLine.
    void BeginLine(char* buffer, int& length, std::size_t& failedStart);
    Stop CopyLine(char* buffer, int size, int& length, std::size_t& failedStart);
    [[nodiscard]] ConversionResult EndLine(Stop stop, int length);
    Stop TakeStopByte(char* buffer, int size, int& length);
    [[nodiscard]] std::int64_t LongLineLengthInPiece() const;
    [[nodiscard]] std::int64_t LongLineLengthInFile() const;
    void SkipByteOrderMark(char* buffer, int& length, std::size_t& failedStart);
    [[nodiscard]] bool PassControlZ();
    void TakeLineFeedAfterReturn();
    void SkipRepeatedLineEnd();
    void SkipRepeatedFixedLineEnd();
    [[nodiscard]] bool TextFollows() const;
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
    bool m_tooLong = false;  // the last line did not fit
    std::int64_t m_lineStart = 0;  // file offset of the last line's first byte
    // Set by the read that failed, on whichever thread read.
    mutable int m_readError = 0;
    TextRules m_rules = TextRules::Fixed;
    bool m_failsAtEnd = false;  // a piece read out of memory
    bool m_textAfterPiece = false;
    // The line being read: a NUL read, a Ctrl-Z dropped, and the length
    // when the first Ctrl-Z was; Ctrl-Z bytes taken before the next line's
    // text, where they reached the end of the buffer.
    bool m_lineNul = false;
    bool m_lineControlZ = false;
    int m_lengthAtControlZ = 0;
    bool m_pendingControlZ = false;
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
