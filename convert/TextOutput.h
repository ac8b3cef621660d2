// The import file being written, as text: every "\n" reaches the file as
// CR LF. Buffered; the first failed write, flush or close is remembered so
// the driver can end the run with Failed. The file is written beside its
// path and put there by Close, whole; a run that fails abandons it, and
// an earlier file of that name stays as it was. Owned by the driver.
//
// Once the output outgrows one half of its buffer, a writer thread writes
// each full half while the run fills the other: writing into the page
// cache costs about as much as converting, and the two then overlap. A
// failed write is seen at the next hand-over, or at the latest by Close.
#pragma once

#include <cstddef>
#include <cstdint>

#include <atomic>

#include "convert/IifInput.h"
#include "convert/ProgressSink.h"
#include "convert/TransferThread.h"
#include "support/NewFile.h"

class TextOutput {
public:
    // Writes through buffer (size bytes, borrowed for the output's life).
    TextOutput(char* buffer, std::size_t size);
    ~TextOutput();
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    // Begins a new file for path. Returns 0, touching nothing, when it
    // cannot be created, or when path names the input (through links too)
    // or something other than a regular file; Cause then says why.
    [[nodiscard]] int Open(const char* path, const FileIdentity& input,
                           Placing placing = Placing::ReplaceExisting);
    // Writes to standard output instead, which is neither placed nor closed.
    void OpenStandardOutput();
    void Write(const char* text);
    // text as Write takes it, given its length: one converted line, which
    // ends with its only "\n". Any other text (or a length of -1) goes
    // through Write.
    void WriteLine(const char* text, int length);
    // Flushes, closes and puts the file under its path; 1 when every byte
    // reached it. On 0 nothing is left under the path but what was there.
    [[nodiscard]] int Close();
    // Ends a failed run: the new file is removed, the path left as it was.
    void Abandon();

    // Writes into the whole buffer alone and never to a file, for rows
    // converted apart: past Room, the output fails.
    void OpenMemory();
    // Counts the lines and drops the bytes, for a run wanted only for what
    // its converter keeps (the account numbers of items on their own).
    void OpenNowhere();
    std::size_t Room() const { return m_capacity - m_used; }
    std::size_t Used() const { return m_used; }
    // Text already in the file's form (CR LF line ends) holding lines lines.
    void WriteConverted(const char* bytes, std::size_t count, std::int64_t lines);

    bool HasFailed() const { return m_failed; }
    // Why Open or Close answered 0, or a write failed; error is its errno.
    FailureCause Cause() const { return m_cause; }
    int Error() const { return m_error; }
    std::int64_t LinesWritten() const { return m_lines; }

private:
    void Put(const char* bytes, std::size_t count);
    void Flush();
    // Waits until the writer has written what it was handed.
    void WaitForWriter();
    static ssize_t WriteBehind(const void* self, char* bytes, std::size_t count);
    [[nodiscard]] bool WriteAll(const char* bytes, std::size_t count);
    void Fail(FailureCause cause, int error);
    void EndWriting();

    int m_descriptor = -1;
    NewFile m_file;
    Placing m_placing = Placing::ReplaceExisting;
    bool m_standardOutput = false;
    FailureCause m_cause = FailureCause::None;
    int m_error = 0;
    // errno of a failed write, also on the writer thread.
    std::atomic<int> m_writeError{0};
    bool m_memory = false;
    bool m_nowhere = false;
    bool m_failed = false;
    std::int64_t m_lines = 0;
    std::size_t m_used = 0;
    char* m_buffer;  // the half being filled
    std::size_t m_capacity;
    char* m_halves[2];
    int m_half = 0;

    // Writes each full half while the run fills the other.
    TransferThread m_writer;
};
