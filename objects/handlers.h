// The one handler type of the framework, shared by screens and objects.
#pragma once

#include <cstdint>

class Screen;

// An event word: a 16-bit value, or a native pointer where a handler is
// given a record or a device context. 32-bit values travel as two words,
// low word first.
using ScrWord = std::uintptr_t;

// Called with the screen, an object id (0 for screen handlers) and four
// event words; returns a 16-bit value.
using ScrHandler = std::int16_t (*)(Screen* screen, std::int16_t id, ScrWord a, ScrWord b,
                                    ScrWord c, ScrWord d);

constexpr ScrWord LowWord(std::uint32_t value) { return value & 0xFFFF; }
constexpr ScrWord HighWord(std::uint32_t value) { return (value >> 16) & 0xFFFF; }
