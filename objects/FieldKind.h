// The kinds of value that an edit field or a formatted list column holds,
// as the records code them.
#pragma once

#include <cstdint>

enum class FieldKind : std::uint8_t { Integer = 0, Text = 1, Date = 2, Number = 3, Time = 4 };
