// ListColumn: one column definition of a list box, read from the list's
// record and owned by the list. FormattedListColumn (type 0) is the only
// kind.
#pragma once

#include <cstdint>

#include "objects/geometry.h"
#include "platform/types.h"

class ListBoxObject;
class ResourceStream;

class ListColumn {
public:
    explicit ListColumn(ListBoxObject& list) : m_list(&list) {}
    ListColumn(const ListColumn&) = delete;
    ListColumn& operator=(const ListColumn&) = delete;

    virtual ~ListColumn() = default;
    virtual std::int16_t TypeCode() const = 0;
    // version: the screen record's format version.
    [[nodiscard]] virtual int Read(ResourceStream& stream, std::int16_t version) = 0;
    // Writes the current record form, whatever version was read.
    [[nodiscard]] virtual int Write(ResourceStream& stream) = 0;
    // Draws size bytes of data as this column's cell of the row whose
    // top-left corner is origin.
    virtual void DrawCell(HDC dc, ScrPoint origin, const void* data, int size) = 0;

    ListBoxObject& List() const { return *m_list; }

private:
    ListBoxObject* m_list;
};
