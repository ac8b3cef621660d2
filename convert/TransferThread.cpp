/*
 * One request at a time passes between an owner and a helper thread through fields guarded by
 * m_lock. Ask sets m_asked, Main runs the transfer and sets m_done, and Take waits for that and
 * clears both. The owner must Take a result before it asks again, and must leave the block alone
 * in between.
 */
#include "convert/TransferThread.h"

namespace {

constexpr std::size_t SmallestHalf = 4096;

}  // namespace

BufferHalves SplitInHalves(char* buffer, std::size_t size) {
    BufferHalves split;
    split.halves[0] = buffer;
    split.capacity = size;
    // 8192 bytes give two halves of 4096, while 8191 stay whole.
    if (size >= 2 * SmallestHalf) {
        split.capacity = size / 2;
        split.halves[1] = buffer + split.capacity;
    }
    return split;
}

TransferThread::~TransferThread() {
    Stop();
    pthread_cond_destroy(&m_changed);
    pthread_mutex_destroy(&m_lock);
}

void* TransferThread::Main(void* self) {
    auto& thread = *static_cast<TransferThread*>(self);
    pthread_mutex_lock(&thread.m_lock);
    for (;;) {
        // A finished request stays asked and done until it is taken, so testing both flags keeps
        // it from running twice.
        while (!(thread.m_asked && !thread.m_done) && !thread.m_stopping) {
            pthread_cond_wait(&thread.m_changed, &thread.m_lock);
        }
        if (thread.m_stopping) break;
        char* bytes = thread.m_bytes;
        const std::size_t count = thread.m_count;
        pthread_mutex_unlock(&thread.m_lock);
        const ssize_t result = thread.m_transfer(thread.m_owner, bytes, count);
        pthread_mutex_lock(&thread.m_lock);
        thread.m_result = result;
        thread.m_done = true;
        pthread_cond_broadcast(&thread.m_changed);
    }
    pthread_mutex_unlock(&thread.m_lock);
    return nullptr;
}

bool TransferThread::Ask(char* bytes, std::size_t count) {
    if (!m_running) {
        // A thread that starts before the request is stored finds m_asked false and waits.
        m_running = pthread_create(&m_thread, nullptr, Main, this) == 0;
        if (!m_running) return false;
    }
    pthread_mutex_lock(&m_lock);
    m_bytes = bytes;
    m_count = count;
    m_asked = true;
    m_done = false;
    pthread_cond_broadcast(&m_changed);
    pthread_mutex_unlock(&m_lock);
    return true;
}

ssize_t TransferThread::Take() {
    if (!m_running) return -2;
    pthread_mutex_lock(&m_lock);
    ssize_t result = -2;
    if (m_asked) {
        while (!m_done) pthread_cond_wait(&m_changed, &m_lock);
        result = m_result;
        // Back to idle, so a second Take returns -2 at once instead of waiting.
        m_asked = m_done = false;
    }
    pthread_mutex_unlock(&m_lock);
    return result;
}

// Take comes first because Main looks at m_stopping before it starts a transfer and would drop a
// pending one. Resetting the flags after the join lets a later Ask start a new thread.
void TransferThread::Stop() {
    if (!m_running) return;
    (void)Take();
    pthread_mutex_lock(&m_lock);
    m_stopping = true;
    pthread_cond_broadcast(&m_changed);
    pthread_mutex_unlock(&m_lock);
    pthread_join(m_thread, nullptr);
    m_running = false;
    m_stopping = false;
}
