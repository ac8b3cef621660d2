// The abstract base of the six list converters. A converter lives for one
// conversion only, on the stack of CreateAndRunConverter (or of a test), so
// the base has no virtual destructor. It holds the conversion's work
// buffers, taken from the memory service once, on first use.
#pragma once

#include <cstdint>

#include "convert/ConversionTypes.h"
#include "convert/ProgressSink.h"

class IifInput;
class TextOutput;

constexpr int LineBufferSize = 8192;    // a line holds at most 8191 characters
constexpr int OutputBufferSize = 8192;  // one converted line
constexpr int FieldBufferSize = 5116;   // at most 5115 characters of a field

// Room for every field of one line without its quotes, each terminated.
constexpr int UnquotedBufferSize = 2 * LineBufferSize;

// Where the fields of the row being converted start, and where its quotes
// stand: field k begins at starts[k - 1], and starts[k] - 1 is its
// separator, or the end of the row for the last field. QuotedField marks a
// start whose field holds a quote.
constexpr int QuotedField = 0x8000;
struct FieldIndex {
    std::uint16_t starts[LineBufferSize + 1];
    std::uint64_t quotes[LineBufferSize / 64];
};

struct WorkBuffers {
    char line[LineBufferSize];
    char output[OutputBufferSize];
    char field[FieldBufferSize];
    char unquoted[UnquotedBufferSize];
    FieldIndex index;
};

class ListConverter {
public:
    ProgressSink& sink;
    std::int16_t isPro = 0;
    std::int16_t headerChecked = 0;
    std::int16_t isVersion5 = 0;
    // Values of the record just converted that did not fit their columns.
    std::int32_t valuesCut = 0;

    explicit ListConverter(ProgressSink& progressSink) : sink(progressSink) {}
    ListConverter(const ListConverter&) = delete;
    ListConverter& operator=(const ListConverter&) = delete;

    // Slot order is fixed.
    virtual void WriteColumnHeader(TextOutput& output) = 0;
    [[nodiscard]] virtual ConversionResult FindListSection(IifInput& input) = 0;
    [[nodiscard]] virtual bool IsRecordTag(const char* text) const = 0;
    [[nodiscard]] virtual ConversionResult ConvertRecord(const char* line, char* output,
                                                         int size) = 0;

    // The work buffers, or null when memory cannot be had.
    [[nodiscard]] WorkBuffers* Buffers();

protected:
    ~ListConverter();

private:
    WorkBuffers* m_buffers = nullptr;
};
