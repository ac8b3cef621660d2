// The texts the converter prints for a conversion's result, and its exit
// status per result.
#pragma once

#include <string>

#include "convert/ConversionTypes.h"
#include "convert/ProgressSink.h"

constexpr int ExitConverted = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 64;
constexpr int ExitCanceled = 130;
constexpr int ExitTerminated = 143;  // canceled by SIGTERM

// The result's message into destination (size bytes); kind names the list
// in the missing-list message.
void FormatResultMessage(ConversionResult result, ListKind kind, char* destination, int size);

// True for the results that count as converted (Converted, EndOfInput).
bool IsConvertedResult(ConversionResult result);

int ExitStatusOf(ConversionResult result);

// "312 records were not converted: 12 jobs (--job-cards converts them),
// 4 items of type GRP, 2 of type DISC, 9 group members."; empty when none.
std::string SkipSummary(const SkipCounts& skipped);

// "2 records had bytes changed: 1 with a NUL read as a space, 1 with a
// Ctrl-Z dropped."; empty when none.
std::string ByteChangeSummary(const BytesChanged& changed);

// Where the list was found, when not at its fixed row or not by its fixed
// positions: "Customers list read by column names from line 250."; empty
// otherwise.
std::string ListFoundText(const ConversionProgress& progress, ListKind kind);

// "3 lines repeat a name of an earlier line (--unique-names renames
// them)."; empty when none.
std::string KeySummary(const KeyCounts& keys, ListKind kind, bool uniqueNames);

// Where the check of repeated names stopped, when it did; empty otherwise.
std::string KeyCheckStoppedText(const KeyCounts& keys);
