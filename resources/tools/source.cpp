/*
 * Turns a resource source into checked tokens and reports what is wrong with it on standard error.
 * Load fills the list of numbered lines; Tokenize later splits one line at a time and passes
 * quoted texts through DecodeText, which hands escapes to DecodeEscape. Number then turns a word
 * into an integer within the caller's range. Tokenize and Number report through Fail, which prints
 * the path kept by Load, so Load has to run first. DecodeText prints nothing and leaves its reason
 * to the caller.
 */
#include "source.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One escape after a backslash at raw[*at]; advances *at past it.
int DecodeEscape(const std::string& raw, std::size_t* at, std::string* text, std::string* error) {
    // Without this test a final backslash would take the string's terminating zero for its letter.
    if (*at + 1 >= raw.size()) {
        *error = "a backslash ends the text";
        return 0;
    }
    const char kind = raw[*at + 1];
    *at += 2;
    switch (kind) {
        case 'n': *text += '\n'; return 1;
        case 't': *text += '\t'; return 1;
        case '\\': *text += '\\'; return 1;
        case '"': *text += '"'; return 1;
        case 'x': {
            // The position already stands behind the x, and a missing digit counts as a bad one.
            // \x41 gives 4 * 16 + 1 = 65, the letter A. Bytes that DecodeText refuses as plain
            // characters can be written this way too.
            const int high = *at < raw.size() ? HexDigit(raw[*at]) : -1;
            const int low = *at + 1 < raw.size() ? HexDigit(raw[*at + 1]) : -1;
            if (high < 0 || low < 0) {
                *error = "\\x needs two hexadecimal digits";
                return 0;
            }
            *text += static_cast<char>(high * 16 + low);
            *at += 2;
            return 1;
        }
        default:
            *error = std::string("unknown escape \\") + kind;
            return 0;
    }
}

}  // namespace

int DecodeText(const std::string& raw, std::string* text, std::string* error) {
    text->clear();
    std::size_t at = 0;
    while (at < raw.size()) {
        const auto byte = static_cast<unsigned char>(raw[at]);
        if (byte == '\\') {
            if (!DecodeEscape(raw, &at, text, error)) return 0;
            continue;
        }
        if (byte < 0x80) {
            if (byte < 0x20) {
                *error = "a control character inside a text (write it as an escape)";
                return 0;
            }
            *text += static_cast<char>(byte);
            ++at;
            continue;
        }
        // Two-byte UTF-8 for U+0080 to U+07FF; only U+00A0 to U+00FF map to one byte.
        const auto next = at + 1 < raw.size() ? static_cast<unsigned char>(raw[at + 1]) : 0;
        const bool twoByte = (byte & 0xE0) == 0xC0 && (next & 0xC0) == 0x80;
        // U+00E9 arrives as C3 A9 and gives (3 << 6) | 0x29 = 0xE9. Anything but a two-byte
        // sequence becomes -1, so the range test below refuses it as well.
        const int code = twoByte ? ((byte & 0x1F) << 6) | (next & 0x3F) : -1;
        if (code < 0xA0 || code > 0xFF) {
            *error = "a character outside Latin-1 (U+00A0 to U+00FF), or bad UTF-8";
            return 0;
        }
        *text += static_cast<char>(code);
        at += 2;
    }
    return 1;
}

int SourceFile::Load(const std::string& path) {
    m_path = path;
    m_lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", path.c_str());
        return 0;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Binary mode keeps the carriage return of a CRLF line end, which would otherwise stick to
        // the last word.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        SourceLine line;
        line.number = ++number;
        line.text = text;
        m_lines.push_back(std::move(line));
    }
    return 1;
}

int SourceFile::Tokenize(SourceLine* line) const {
    line->tokens.clear();
    const std::string& text = line->text;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        // A comma separates just as a blank does, so runs of them add no empty tokens.
        if (c == ' ' || c == '\t' || c == ',') {
            ++at;
            continue;
        }
        if (c == '#') break;
        Token token;
        if (c != '"') {
            const std::size_t end = text.find_first_of(" \t,#\"", at);
            token.text = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text.size() : end;
            line->tokens.push_back(std::move(token));
            continue;
        }
        // A backslash skips the character after it, so \" does not close the text. The step of two
        // can carry end past the size, hence the >= below.
        std::size_t end = at + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        if (end >= text.size()) return Fail(line->number, "a quoted text has no closing quote");
        token.quoted = true;
        token.raw = text.substr(at + 1, end - at - 1);
        std::string error;
        if (!DecodeText(token.raw, &token.text, &error)) return Fail(line->number, error);
        line->tokens.push_back(std::move(token));
        at = end + 1;
    }
    return 1;
}

int SourceFile::Fail(int line, const std::string& message) const {
    // Zero stands for an error that belongs to the whole file.
    if (line <= 0) {
        std::fprintf(stderr, "%s: error: %s\n", m_path.c_str(), message.c_str());
    } else {
        std::fprintf(stderr, "%s:%d: error: %s\n", m_path.c_str(), line, message.c_str());
    }
    return 0;
}

int SourceFile::Number(const SourceLine& line, const Token& token, long long low, long long high,
                       long long* value) const {
    const std::string& text = token.text;
    const bool negative = !text.empty() && text[0] == '-';
    // The sign comes off first so that -0x10 is still seen as hexadecimal: 0x10 gives 16, the
    // result is -16. A leading zero does not mean octal; 010 is 10.
    const std::string digits = negative ? text.substr(1) : text;
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    char* end = nullptr;
    errno = 0;
    const long long magnitude = std::strtoll(digits.c_str(), &end, hex ? 16 : 10);
    // strtoll takes a sign of its own and stops quietly at the first bad character, so a second
    // sign, leftover characters and overflow are ruled out here.
    const bool whole = !token.quoted && !digits.empty() && digits[0] != '-' && digits[0] != '+' &&
                       end != nullptr && *end == '\0' && errno == 0;
    if (!whole) return Fail(line.number, "\"" + text + "\" is not a number");
    const long long result = negative ? -magnitude : magnitude;
    // The caller's value is written only after this test, so a failed call leaves it unchanged.
    if (result < low || result > high) {
        return Fail(line.number, "\"" + text + "\" is outside " + std::to_string(low) + " to " +
                                     std::to_string(high));
    }
    *value = result;
    return 1;
}
