/*
 * Gives the list converters their shared work buffers and the map from each value's fixed position
 * to the field that holds it in the rows. MapFixedPositions builds the plain map from the current
 * flags; MapHeaderRow starts from that map and changes it by the names in a header row. Both write
 * to the row state, from which ColumnFields hands the map out.
 */
#include "convert/ListConverter.h"

#include <strings.h>

#include "convert/TextOutput.h"
#include "convert/iif_reader.h"
#include "support/memory.h"

// After a refusal nothing is kept, so the next call tries again; callers must handle null each
// time.
WorkBuffers* ListConverter::Buffers() {
    if (m_buffers == nullptr) {
        m_buffers = MakeZeroed<WorkBuffers>();
        if (m_buffers == nullptr) sink.progress.failure.Set(FailureCause::NoMemory);
    }
    return m_buffers.get();
}

void ListConverter::WriteColumnHeader(TextOutput& output) { output.Write(info.columnHeader); }

ConversionResult ListConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, info.headerTag, info.extraRows);
}

void ListConverter::MapFixedPositions() {
    ColumnMap& columns = state.rows.columns;
    for (int position = 0; position < ColumnMap::Size; ++position) {
        columns.fields[position] = static_cast<std::uint16_t>(position);
    }
    for (int i = 0; i < info.columnCount; ++i) {
        const ListColumn& column = info.columns[i];
        // Without the flag such a value has no field in the rows, and 0 marks it as absent.
        if (column.proOnly && state.isPro != 1) {
            columns.fields[ColumnPosition(column, false, state.isVersion5 == 1)] = 0;
        }
    }
    columns.builtPro = state.isPro;
    columns.builtVersion5 = state.isVersion5;
    columns.fromHeaderRow = false;
    columns.moved = false;
}

namespace {

// Longer than any of the lists' column names.
constexpr int HeaderNameSize = 32;

bool SameName(const char* header, const char* name) { return strcasecmp(header, name) == 0; }

}  // namespace

void ListConverter::MapHeaderRow(const char* row) {
    std::int32_t found[ListKindMostColumns] = {};
    bool named[ColumnMap::Size] = {};
    bool any = false;
    const char* cursor = row;
    // Field 1 is the tag; the names follow.
    while (*cursor != '\0' && *cursor != '\t' && *cursor != '\n') ++cursor;
    for (int index = 2; *cursor == '\t'; ++index) {
        ++cursor;
        char name[HeaderNameSize];
        int length = 0;
        bool tooLong = false;
        for (; *cursor != '\0' && *cursor != '\t' && *cursor != '\n'; ++cursor) {
            if (*cursor == '"') continue;
            if (length < HeaderNameSize - 1) {
                name[length++] = *cursor;
            } else {
                tooLong = true;
            }
        }
        name[length] = '\0';
        // A name too long to match still counts as named, since it shows that another column
        // stands at this position.
        if (index < ColumnMap::Size) named[index] = length > 0;
        if (tooLong || length == 0) continue;
        for (int i = 0; i < info.columnCount; ++i) {
            // The first of two equal names in the row wins.
            if (found[i] == 0 && SameName(name, info.columns[i].name)) {
                found[i] = index;
                any = true;
            }
        }
    }
    // This must come before the names are applied, as it resets the whole map and clears
    // fromHeaderRow.
    MapFixedPositions();
    ColumnMap& columns = state.rows.columns;
    columns.fromHeaderRow = true;
    if (!any) return;
    for (int i = 0; i < info.columnCount; ++i) {
        const int position = Position(i);
        // A value with fixed position 5 that the row names in field 3 gets fields[5] = 3 and sets
        // moved. One that is not named, with nothing named at its position either, keeps that
        // position.
        if (found[i] != 0) {
            // Fields past what the index can address are not there.
            const int field = found[i] < LineBufferSize ? found[i] : 0;
            columns.fields[position] = static_cast<std::uint16_t>(field);
            if (field != position) columns.moved = true;
        } else if (named[position]) {
            // The row names another column where this value used to stand.
            columns.fields[position] = 0;
        }
    }
}
