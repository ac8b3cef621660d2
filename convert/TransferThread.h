// A thread of its own that moves one block at a time between a buffer and
// a file: the input's read ahead and the output's write behind. The owner
// asks for a transfer, goes on with its own work, and takes the result
// when it needs the block again. Owned by IifInput or TextOutput.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <cstddef>

// The two halves of a stream buffer. A buffer under 8 KB is not split, so
// that a small file is one read and a small output one write; then
// halves[1] is null.
struct BufferHalves {
    char* halves[2] = {nullptr, nullptr};
    std::size_t capacity = 0;  // of each half
};
BufferHalves SplitInHalves(char* buffer, std::size_t size);

class TransferThread {
public:
    // Moves count bytes at bytes for owner: the count moved, 0 at the end
    // of the file, -1 for an error.
    using Transfer = ssize_t (*)(const void* owner, char* bytes, std::size_t count);

    TransferThread(Transfer transfer, const void* owner) : m_transfer(transfer), m_owner(owner) {}
    ~TransferThread();
    TransferThread(const TransferThread&) = delete;
    TransferThread& operator=(const TransferThread&) = delete;

    // Asks for one transfer, once the last one was taken; the thread starts
    // at the first ask. False when no thread can be had: the owner then
    // moves the block itself.
    [[nodiscard]] bool Ask(char* bytes, std::size_t count);
    // Waits for the transfer asked and gives its result; -2 when none was.
    ssize_t Take();
    bool Running() const { return m_running; }
    // Takes what was asked, then ends the thread.
    void Stop();

private:
    static void* Main(void* self);

    Transfer m_transfer;
    const void* m_owner;
    bool m_running = false;

    // Shared with the thread, under m_lock.
    pthread_mutex_t m_lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t m_changed = PTHREAD_COND_INITIALIZER;
    pthread_t m_thread{};
    bool m_stopping = false;
    bool m_asked = false;
    bool m_done = false;
    char* m_bytes = nullptr;
    std::size_t m_count = 0;
    ssize_t m_result = 0;
};
