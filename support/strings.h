// In-place helpers for zero-terminated texts: space removal and ASCII case
// conversion. Only the space character (32) counts as a space; bytes above
// 127 are never changed.
#pragma once

// Modes of RemoveSpaces: 0 removes every space, otherwise the bits choose
// the ends (both bits: leading and trailing).
constexpr int SpacesAll = 0;
constexpr int SpacesLeading = 1;
constexpr int SpacesTrailing = 2;
constexpr int SpacesOuter = SpacesLeading | SpacesTrailing;

// Returns text; a null text is returned unchanged.
char* RemoveSpaces(char* text, int mode);
char* UpperCaseText(char* text);
char* LowerCaseText(char* text);
