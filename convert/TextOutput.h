// The import file being written, as text: every "\n" reaches the file as
// CR LF. Buffered; the first failed write, flush or close is remembered so
// the driver can end the run with Failed. Owned by the driver.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/IifInput.h"

class TextOutput {
public:
    // Writes through buffer (size bytes, borrowed for the output's life).
    TextOutput(char* buffer, std::size_t size) : m_buffer(buffer), m_capacity(size) {}
    ~TextOutput();
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    // Creates or truncates path. Returns 0, touching nothing, when it cannot
    // be opened or is the file that input names (through links too).
    [[nodiscard]] int Open(const char* path, const FileIdentity& input);
    void Write(const char* text);
    // Flushes and closes; 1 when every byte reached the file.
    [[nodiscard]] int Close();

    bool HasFailed() const { return m_failed; }
    std::int64_t LinesWritten() const { return m_lines; }

private:
    void Put(const char* bytes, std::size_t count);
    void Flush();

    int m_descriptor = -1;
    bool m_failed = false;
    std::int64_t m_lines = 0;
    std::size_t m_used = 0;
    char* m_buffer;
    std::size_t m_capacity;
};
