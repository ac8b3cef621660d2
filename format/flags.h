// Formatting flags and the buffer size shared by every formatter of format/.
#pragma once

// A whole number 0, a date 0 or a decimal number 0.0 formats as empty text.
inline constexpr int FmtBlankZero = 1;
// Whole numbers, and decimal numbers of styles 0 and 1, are padded with
// leading zeros to the given width.
inline constexpr int FmtZeroPad = 2;

// Every formatter writes into a caller's buffer of this many bytes: at most
// 255 characters and the terminating zero, whatever the value or width.
inline constexpr int FormatTextSize = 256;
