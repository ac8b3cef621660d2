// Which characters may be typed into a value of each kind and style. The
// edit field asks these for every key; the parsers check whole texts.
#pragma once

// Digits and '-'.
[[nodiscard]] int IsIntegerChar(int ch);
// Digits, '/' and '-' for the parseable date styles 0, 2, 6 and 8; nothing
// for the display-only styles.
[[nodiscard]] int IsDateChar(int ch, int style);
// Digits, '-' and '.'; '%' for style 1; '$' and ',' for style 2.
[[nodiscard]] int IsNumberChar(int ch, int style);
// Digits and ':'; A, M and P in either case for the 12-hour styles 0, 1, 3
// and 4; the space for styles 1 and 4.
[[nodiscard]] int IsTimeChar(int ch, int style);
