// The texts the converter prints for a conversion's result, and its exit
// status per result.
#pragma once

#include "convert/ConversionTypes.h"

constexpr int ExitConverted = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 64;
constexpr int ExitCanceled = 130;

// The result's message into destination (size bytes); kind names the list
// in the missing-list message.
void FormatResultMessage(ConversionResult result, ListKind kind, char* destination, int size);

// True for the results that count as converted (Converted, EndOfInput).
bool IsConvertedResult(ConversionResult result);

int ExitStatusOf(ConversionResult result);
