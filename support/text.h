// Bounded text operations: every fixed-size text buffer of the system is
// filled through these, so a result is always terminated and zero-padded.
#pragma once

// Copies at most size - 1 characters of source (null counts as empty) and
// fills the rest of the size bytes with zeros. Returns destination.
char* CopyText(char* destination, int size, const char* source);

// As CopyText, with at most count characters of source.
char* CopyTextPrefix(char* destination, int size, const char* source, int count);

// Appends source after the text already in destination, within size bytes.
char* AppendText(char* destination, int size, const char* source);

// Formats printf-style into an 8192-byte scratch buffer, then appends.
char* AppendFormatted(char* destination, int size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

