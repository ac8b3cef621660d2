// The row index: where a row's fields start and which hold quotes, found
// 64 bytes at a time by SIMD kernels. Which kernel runs is decided once, in
// kernels.cpp; the field reader owns the index it fills.
#pragma once

#include <cstdint>

constexpr int IndexBlockSize = 64;

// Bits of a 64-byte block of a row: separators (TAB or LF), double quotes
// and backslashes.
struct BlockMasks {
    std::uint64_t separators = 0;
    std::uint64_t quotes = 0;
    std::uint64_t backslashes = 0;
};

// What the indexer saw of a row for the value rules: a backslash, and where
// fields begin with a double quote (the count may pass what is kept).
struct RowMarks {
    static constexpr int MostOpenings = 16;
    bool backslash = false;
    int openingCount = 0;
    std::uint16_t openings[MostOpenings];
};

// How far a row is indexed, so that indexing goes on where it stopped.
struct RowIndexState {
    int offset = 0;  // the next block's first byte
    int count = 1;   // entries of the starts known
    std::uint64_t fieldStartCarry = 1;  // the next block's first byte begins a field
    bool complete = false;
    RowMarks marks{};
};

// Indexes line (length bytes) from where state stopped, until count passes
// needed or the row ends: field starts and quote marks into starts, each
// block's quote bits into quoteWords.
using RowIndexer = void (*)(const char*, int, std::uint16_t*, std::uint64_t*, RowIndexState&, int);
// The build of the indexer that ChosenKernels asks for.
extern const RowIndexer IndexRowBlocks;
