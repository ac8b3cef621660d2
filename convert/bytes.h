// Short copies for the engine's innermost loops; free functions, no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bytes_detail {

struct Block16 {
    std::uint64_t low;
    std::uint64_t high;
};

// Two moves of one fixed size, overlapping in the middle, cover every count
// from sizeof(Word) to twice that; both loads come before both stores.
template <typename Word>
inline void CopyEnds(char* destination, const char* source, std::size_t count) {
    Word head;
    Word tail;
    std::memcpy(&head, source, sizeof head);
    std::memcpy(&tail, source + count - sizeof tail, sizeof tail);
    std::memcpy(destination, &head, sizeof head);
    std::memcpy(destination + count - sizeof tail, &tail, sizeof tail);
}

}  // namespace bytes_detail

// Copies count bytes. Values are mostly a few bytes long, where a call to
// memcpy or its inline expansion (rep movs) costs more than the copy.
inline void CopyBytes(char* destination, const char* source, std::size_t count) {
    using bytes_detail::CopyEnds;
    if (count > 32) {
        std::memcpy(destination, source, count);
    } else if (count > 16) {
        CopyEnds<bytes_detail::Block16>(destination, source, count);
    } else if (count >= 8) {
        CopyEnds<std::uint64_t>(destination, source, count);
    } else if (count >= 4) {
        CopyEnds<std::uint32_t>(destination, source, count);
    } else if (count > 0) {
        // One to three bytes: first, middle and last cover them all.
        destination[0] = source[0];
        destination[count / 2] = source[count / 2];
        destination[count - 1] = source[count - 1];
    }
}
