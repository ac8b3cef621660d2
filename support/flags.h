// Bit tests on flag words of 8, 16 or 32 bits. The mask is taken in the
// width of the word, so high mask bits never match a narrow word.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

template <typename Word>
concept FlagWord = std::integral<Word> && !std::same_as<Word, bool> &&
                   (sizeof(Word) == 1 || sizeof(Word) == 2 || sizeof(Word) == 4);

// 1 when any bit of mask is set in word, else 0.
template <FlagWord Word>
constexpr int TestFlag(Word word, std::uint32_t mask) {
    using Bits = std::make_unsigned_t<Word>;
    return (static_cast<Bits>(word) & static_cast<Bits>(mask)) != 0 ? 1 : 0;
}

// Sets the mask bits in *word when on is nonzero, clears them otherwise.
template <FlagWord Word>
constexpr void SetFlag(Word* word, std::uint32_t mask, int on) {
    if (word == nullptr) return;
    using Bits = std::make_unsigned_t<Word>;
    const Bits bits = static_cast<Bits>(mask);
    const Bits value = static_cast<Bits>(*word);
    *word = static_cast<Word>(on != 0 ? value | bits : value & static_cast<Bits>(~bits));
}
