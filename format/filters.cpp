/*
 * Tells for a single character whether a kind and style of value admits it. Order and count play
 * no part, so "--" passes IsIntegerChar, and making sense of the sequence is left to the parsers.
 */
#include "format/filters.h"

namespace {

bool IsDigitCode(int ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

int IsIntegerChar(int ch) { return IsDigitCode(ch) || ch == '-' ? 1 : 0; }

int IsDateChar(int ch, int style) {
    if (style != 0 && style != 2 && style != 6 && style != 8) return 0;
    return IsDigitCode(ch) || ch == '/' || ch == '-' ? 1 : 0;
}

int IsNumberChar(int ch, int style) {
    if (IsDigitCode(ch) || ch == '-' || ch == '.') return 1;
    if (style == 1 && ch == '%') return 1;
    if (style == 2 && (ch == '$' || ch == ',')) return 1;
    return 0;
}

int IsTimeChar(int ch, int style) {
    if (IsDigitCode(ch) || ch == ':') return 1;
    const bool twelveHour = style == 0 || style == 1 || style == 3 || style == 4;
    if (twelveHour) {
        switch (ch) {
            case 'A': case 'a': case 'M': case 'm': case 'P': case 'p': return 1;
            default: break;
        }
    }
    // ParseTime removes the spaces before it asks, so this line matters only to other callers.
    if ((style == 1 || style == 4) && ch == ' ') return 1;
    return 0;
}
