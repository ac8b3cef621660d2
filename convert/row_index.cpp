#include "convert/row_index.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "convert/ListConverter.h"
#include "convert/bytes.h"
#include "convert/kernels.h"

namespace {

// The row indexer in two builds: SSE2, which every x86-64 has, and AVX2
// with the bit instructions (POPCNT, BMI), as ChosenKernels says. Both
// inline one body, so they give the same index.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LISTXFR_WIDE_INDEX 1
#define LISTXFR_WIDE_TARGET __attribute__((target("avx2,popcnt,bmi,bmi2")))
#endif

struct NarrowBlocks {
    [[gnu::always_inline]] static inline BlockMasks Mask(const char* bytes) {
        BlockMasks masks;
#if defined(__SSE2__)
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i lineFeed = _mm_set1_epi8('\n');
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        for (int part = 0; part < IndexBlockSize / 16; ++part) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(block, tab), _mm_cmpeq_epi8(block, lineFeed));
            const auto separators = static_cast<std::uint32_t>(_mm_movemask_epi8(ends));
            const auto quotes = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote)));
            const auto backslashes = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, backslash)));
            masks.separators |= static_cast<std::uint64_t>(separators) << (16 * part);
            masks.quotes |= static_cast<std::uint64_t>(quotes) << (16 * part);
            masks.backslashes |= static_cast<std::uint64_t>(backslashes) << (16 * part);
        }
#else
        for (int i = 0; i < IndexBlockSize; ++i) {
            if (bytes[i] == '\t' || bytes[i] == '\n') masks.separators |= std::uint64_t{1} << i;
            if (bytes[i] == '"') masks.quotes |= std::uint64_t{1} << i;
            if (bytes[i] == '\\') masks.backslashes |= std::uint64_t{1} << i;
        }
#endif
        return masks;
    }
    // Without POPCNT the builtin is a library call; this is a few shifts.
    [[gnu::always_inline]] static inline int Count(std::uint64_t bits) {
        bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
        bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
    }
};

#if defined(LISTXFR_WIDE_INDEX)
struct WideBlocks {
    LISTXFR_WIDE_TARGET static inline BlockMasks Mask(const char* bytes) {
        BlockMasks masks;
        const __m256i tab = _mm256_set1_epi8('\t');
        const __m256i lineFeed = _mm256_set1_epi8('\n');
        const __m256i quote = _mm256_set1_epi8('"');
        const __m256i backslash = _mm256_set1_epi8('\\');
        for (int part = 0; part < IndexBlockSize / 32; ++part) {
            const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
            const __m256i ends = _mm256_or_si256(_mm256_cmpeq_epi8(block, tab), _mm256_cmpeq_epi8(block, lineFeed));
            const auto separators = static_cast<std::uint32_t>(_mm256_movemask_epi8(ends));
            const auto quotes = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, quote)));
            const auto backslashes =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, backslash)));
            masks.separators |= static_cast<std::uint64_t>(separators) << (32 * part);
            masks.quotes |= static_cast<std::uint64_t>(quotes) << (32 * part);
            masks.backslashes |= static_cast<std::uint64_t>(backslashes) << (32 * part);
        }
        return masks;
    }
    LISTXFR_WIDE_TARGET static inline int Count(std::uint64_t bits) {
        return __builtin_popcountll(bits);
    }
};
#endif

// Writes the starts of the four lowest separators, and returns the rest.
// The top bit keeps the count of zeros defined once the bits are used up.
inline std::uint64_t WriteFourStarts(std::uint16_t* entry, int base, std::uint64_t separators) {
    const std::uint64_t top = std::uint64_t{1} << 63;
    const std::uint64_t second = separators & (separators - 1);
    const std::uint64_t third = second & (second - 1);
    const std::uint64_t fourth = third & (third - 1);
    entry[0] = static_cast<std::uint16_t>(base + __builtin_ctzll(separators | top));
    entry[1] = static_cast<std::uint16_t>(base + __builtin_ctzll(second | top));
    entry[2] = static_cast<std::uint16_t>(base + __builtin_ctzll(third | top));
    entry[3] = static_cast<std::uint16_t>(base + __builtin_ctzll(fourth | top));
    return fourth & (fourth - 1);
}

// Indexes the row from where state stopped, block by block, until the
// starts pass needed or the row ends: field starts and quote marks into
// starts, each block's quote bits into quoteWords, and what the value rules
// look for into state's marks. The last block is copied first so that
// nothing past the terminator is read. A block's starts are written four at
// a time without a test for each: the index has room past its last entry,
// and entries past the block's count are overwritten by the next block or
// never read.
template <typename Blocks>
inline void IndexRow(const char* line, int length, std::uint16_t* starts, std::uint64_t* quoteWords,
                     RowIndexState& state, int needed) {
    int count = state.count;
    std::uint64_t fieldStartCarry = state.fieldStartCarry;
    std::uint64_t backslashes = 0;
    RowMarks& marks = state.marks;
    int offset = state.offset;
    for (; offset < length && count <= needed; offset += IndexBlockSize) {
        const char* bytes = line + offset;
        char tail[IndexBlockSize];
        if (length - offset < IndexBlockSize) {
            std::memset(tail, 0, sizeof tail);
            CopyBytes(tail, bytes, static_cast<std::size_t>(length - offset));
            bytes = tail;
        }
        const BlockMasks masks = Blocks::Mask(bytes);
        quoteWords[offset / IndexBlockSize] = masks.quotes;
        backslashes |= masks.backslashes;
        for (std::uint64_t opening = masks.quotes & (masks.separators << 1 | fieldStartCarry); opening != 0;
             opening &= opening - 1) {
            // Passed over: a field whose one other quote stands right before
            // its separator in the same block, which the rules leave alone.
            const std::uint64_t later = ~((opening & (~opening + 1)) << 1) + 1;
            const std::uint64_t separator = masks.separators & later & (~(masks.separators & later) + 1);
            if (separator != 0 && (masks.quotes & later & (separator - 1)) == separator >> 1) continue;
            if (marks.openingCount < RowMarks::MostOpenings) {
                marks.openings[marks.openingCount] = static_cast<std::uint16_t>(offset + __builtin_ctzll(opening));
            }
            ++marks.openingCount;
        }
        fieldStartCarry = masks.separators >> 63;
        const int first = count;
        const int found = Blocks::Count(masks.separators);
        std::uint64_t separators = masks.separators;
        // Most blocks hold at most eight: two fours without a test.
        std::uint16_t* entry = starts + first;
        separators = WriteFourStarts(entry, offset + 1, separators);
        separators = WriteFourStarts(entry + 4, offset + 1, separators);
        for (int done = 8; done < found; done += 4) separators = WriteFourStarts(entry + done, offset + 1, separators);
        count = first + found;
        // A quote marks the field it stands in: the last one started before it.
        for (std::uint64_t quotes = masks.quotes; quotes != 0; quotes &= quotes - 1) {
            const std::uint64_t before = masks.separators & ((quotes & (~quotes + 1)) - 1);
            starts[first + Blocks::Count(before) - 1] |= QuotedField;
        }
    }
    if (offset >= length && !state.complete) {
        starts[count++] = static_cast<std::uint16_t>(length + 1);
        state.complete = true;
    }
    state.offset = offset;
    state.count = count;
    state.fieldStartCarry = fieldStartCarry;
    marks.backslash = marks.backslash || backslashes != 0;
}

// Flattened, so that each build inlines the block steps of its own kind.
__attribute__((flatten)) void IndexRowNarrow(const char* line, int length, std::uint16_t* starts,
                                             std::uint64_t* quoteWords, RowIndexState& state, int needed) {
    IndexRow<NarrowBlocks>(line, length, starts, quoteWords, state, needed);
}

#if defined(LISTXFR_WIDE_INDEX)
LISTXFR_WIDE_TARGET __attribute__((flatten)) void IndexRowWide(const char* line, int length,
                                                               std::uint16_t* starts, std::uint64_t* quoteWords,
                                                               RowIndexState& state, int needed) {
    IndexRow<WideBlocks>(line, length, starts, quoteWords, state, needed);
}
#endif

RowIndexer ChooseRowIndexer() {
#if defined(LISTXFR_WIDE_INDEX)
    if (ChosenKernels() == KernelWidth::Wide) return IndexRowWide;
#endif
    return IndexRowNarrow;
}

}  // namespace

const RowIndexer IndexRowBlocks = ChooseRowIndexer();
