// ListColumn: one column definition of a list box, read from the list's
// record. FormattedListColumn (type 0) is the only kind.
#pragma once

#include <cstdint>

#include "screen/geometry.h"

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
    [[nodiscard]] virtual int Write(ResourceStream& stream) = 0;

    ListBoxObject& List() const { return *m_list; }

private:
    ListBoxObject* m_list;
};
