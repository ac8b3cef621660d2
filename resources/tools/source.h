// Reading the resource sources: lines split into words and quoted texts,
// numbers checked against their range, and errors reported with file and
// line. Part of the build-time generator, not of the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Token {
    std::string text;  // a word as written, or a quoted text with its escapes decoded
    std::string raw;   // a quoted text exactly as written between its quotes
    bool quoted = false;
};

struct SourceLine {
    int number = 0;     // 1-based line number in its file
    std::string text;   // the line without its line end
    std::vector<Token> tokens;
};

class SourceFile {
public:
    // Reads path into lines; 0 (with a message) when it cannot be read.
    [[nodiscard]] int Load(const std::string& path);

    const std::string& Path() const { return m_path; }
    const std::vector<SourceLine>& Lines() const { return m_lines; }

    // Splits one line into tokens; '#' outside quotes starts a comment.
    // 0 (with a message) for an unterminated quote or a bad escape.
    [[nodiscard]] int Tokenize(SourceLine* line) const;

    // Prints "path:line: error: message" to standard error; returns 0 so a
    // caller can write `return source.Fail(...)`.
    int Fail(int line, const std::string& message) const;

    // Parses token as an integer (decimal, or hexadecimal after 0x) within
    // [low, high]; 0 with a message otherwise.
    [[nodiscard]] int Number(const SourceLine& line, const Token& token, long long low,
                             long long high, long long* value) const;

private:
    std::string m_path;
    std::vector<SourceLine> m_lines;
};

// Decodes the escapes of a quoted text (\n \t \\ \" \xHH) and turns UTF-8
// characters of U+00A0 to U+00FF into their single byte, as the program's
// texts are single-byte. 0 with a reason in error for anything else.
[[nodiscard]] int DecodeText(const std::string& raw, std::string* text, std::string* error);
