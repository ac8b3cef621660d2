// The rows of a large export converted in pieces on helper threads, while
// the run's own thread reads the file ahead of them and takes their
// results in file order. What the run gives (bytes, counts, notes, the
// result) is what converting every row in turn gives: a piece counts only
// when the row state it started from proved right, and is converted again
// in turn otherwise. Owned by the driver for one conversion.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/ConversionTypes.h"

class IifInput;
class TextOutput;
class ListConverter;
class ProgressSink;
struct ConverterRecipe;

constexpr int MostHelpers = 4;

// Large reads and writes keep the system calls few, and the hand-overs to
// the reader and writer threads, each a wait and a wake-up, rare: the
// input's and the output's buffer are each read or written in halves of
// 512 KB. Fuzzing builds make them small, so that short inputs cross
// buffer refills too.
#ifndef LISTXFR_STREAM_BUFFER_SIZE
#define LISTXFR_STREAM_BUFFER_SIZE (std::size_t{1024} * 1024)
#endif
constexpr std::size_t StreamBufferSize = LISTXFR_STREAM_BUFFER_SIZE;
constexpr std::size_t MostStreamBufferBytes = std::size_t{1024} * 1024;
static_assert(StreamBufferSize >= 1 && StreamBufferSize <= MostStreamBufferBytes);

// How a run splits its rows. Tests make the pieces tiny and force the
// helpers on small files.
struct RunTuning {
    int helpers = -1;               // -1: by the processors there are; 0: none
    std::size_t pieceBytes = 0;     // bytes read per piece; 0: the default
    std::int64_t smallestInput = -1;  // smaller files in one pass; -1: the default
    // Room for a piece's output and notes; 0: the default. Little room
    // makes helpers stop early and leave the rest of a piece to the run.
    std::size_t outputBytes = 0;
    std::size_t noteBytes = 0;
    // Written lines whose keys a piece logs for the run's check; 0: the
    // default. Few make helpers stop early too.
    int keyLines = 0;
    // The size of each stream buffer; 0 or over MostStreamBufferBytes: the
    // default. Small buffers make small files cross refills and hand-overs.
    std::size_t streamBufferBytes = 0;
};

// Converts the rows after the list's header row from where input stands
// into output, as ConvertRows would. False, touching nothing, when the run
// is better done in turn (a small file, too few processors, rows that
// depend on all above them, no memory or threads); result is then unset.
// The helpers' converters are made from helpers; null: none.
[[nodiscard]] bool ConvertInPieces(ListConverter& converter, const ConverterRecipe* helpers, const RunTuning& tuning,
                                   IifInput& input, TextOutput& output, ConversionResult& result);
