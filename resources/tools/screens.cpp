// Screen records (SCRS): a header of keyword lines, then one object a line.
//
//   screen 128
//   version 5
//   title "Talvero Conversion Utility"
//   rect 49 67 412 573              top left bottom right
//   limits 363 506 363 506
//   kind 3
//   nextid 20
//   default -1
//   cancel -1
//   flags 0x00E6
//   # type id top left bottom right font flags mnemonic resize caption tail
//   push 1 322 421 348 491 4 0 Q 0 "&Quit"
//   picture 2 225 15 299 86 0 0 - 0 "Untitled" picture=1
//   edit 17 -122 10 -106 80 0 0 - 0 "" kind=text length=25 border=1
//   radio 9 230 105 246 330 4 4 - 0 "Do Not Create..." group=0
#include <map>
#include <set>

#include "objects/object_types.h"
#include "records.h"

namespace {

// The one record version this parser handles: the "version" line must give exactly this number,
// and ParseScreen writes the constant, not the parsed value.
constexpr int RecordVersion = 5;
// Bounds of a signed 16-bit word. Negative coordinates are allowed and stored in two's complement,
// so -122 becomes the bytes 86 FF.
constexpr long long WordLow = -32768;
constexpr long long WordHigh = 32767;
// The three types whose records carry extra bytes after the caption; WriteTail chooses by these.
// An object of another type must have an empty tail.
constexpr int TypeEdit = static_cast<int>(ObjectType::EditField);
constexpr int TypeRadio = static_cast<int>(ObjectType::RadioButton);
constexpr int TypePicture = static_cast<int>(ObjectType::PictureButton);

struct SourceType {
    const char* name;  // null: the sources cannot write the type
    int code;
};
// The framework's own list; list and combo boxes have tails of their own
// that no screen of ours uses, so they have no word.
#define LISTXFR_SOURCE_TYPE(name, code, word, windowClass, type) {word, code},
// Each row of the object list is cut down to its source word and its code, so a type added to that
// list can be used here without a second table.
constexpr SourceType SourceTypes[] = {LISTXFR_OBJECT_TYPES(LISTXFR_SOURCE_TYPE)};
#undef LISTXFR_SOURCE_TYPE

// What the header lines gave. A key in values means its line was read, with as many numbers as its
// HeaderFields row asks for, so the map serves to find both repeated and missing lines.
struct Header {
    std::map<std::string, std::vector<long long>> values;
    std::string title;
    // A separate mark because an empty title is valid and so can't stand for a missing one.
    int titleSeen = 0;
};

// State carried from line to line while one screen is read. It borrows the source and the caller's
// reference list, so it must not outlive ParseScreen.
struct ScreenParse {
    const SourceFile& source;
    Header header;
    // Object records gather here apart from the header, because the record puts the object count
    // ahead of them and that is known only at the end.
    ByteWriter objects;
    int objectCount = 0;
    // Rejects a repeated id, and later tells CheckButton which ids exist.
    std::set<long long> objectIds;
    std::vector<Reference>* references;
};

// The numbers of each header keyword and their range.
struct HeaderField {
    const char* keyword;
    int count;
    long long low;
    long long high;
};
// Both the grammar and the list of required lines: ReadHeaderLine looks keywords up here and
// ParseScreen demands every row. A new row must therefore appear in each screen source, and its
// value reaches the record only if ParseScreen also writes it. "default" and "cancel" stop at 127
// because each is stored as one signed byte, with -1 as FF.
constexpr HeaderField HeaderFields[] = {
    {"screen", 1, 1, 32767},   {"version", 1, RecordVersion, RecordVersion},
    {"rect", 4, WordLow, WordHigh}, {"limits", 4, WordLow, WordHigh},
    {"kind", 1, 0, 3},         {"nextid", 1, 0, 32767},
    {"default", 1, -1, 127},   {"cancel", 1, -1, 127},
    {"flags", 1, 0, 0xFFFF},
};

// Checks count tokens from index first against low and high and appends them to values. Appending
// lets ReadObjectLine build one list from several calls with different ranges. Tokens beyond the
// count are not looked at here.
int ReadNumbers(const SourceFile& source, const SourceLine& line, std::size_t first, int count,
                long long low, long long high, std::vector<long long>* values) {
    if (line.tokens.size() < first + count) {
        return source.Fail(line.number, "\"" + line.tokens[0].text + "\" needs " +
                                            std::to_string(count) + " number(s)");
    }
    for (int i = 0; i < count; ++i) {
        long long value = 0;
        if (!source.Number(line, line.tokens[first + i], low, high, &value)) return 0;
        values->push_back(value);
    }
    return 1;
}

// Returns 1 when the line was taken, 0 after a reported error, and -1 without a report when the
// word is no header keyword, which leaves the message to ReadLine.
int ReadHeaderLine(ScreenParse* parse, const SourceLine& line) {
    const std::string& keyword = line.tokens[0].text;
    const SourceFile& source = parse->source;
    if (keyword == "title") {
        if (parse->header.titleSeen) return source.Fail(line.number, "a second title");
        if (line.tokens.size() != 2 || !line.tokens[1].quoted) {
            return source.Fail(line.number, "title needs one quoted text");
        }
        // The length goes into a single byte, where 256 would wrap to 0.
        if (line.tokens[1].text.size() > 255) return source.Fail(line.number, "a title over 255 characters");
        parse->header.title = line.tokens[1].text;
        parse->header.titleSeen = 1;
        return 1;
    }
    for (const HeaderField& field : HeaderFields) {
        if (keyword != field.keyword) continue;
        if (parse->header.values.count(keyword)) return source.Fail(line.number, "a second \"" + keyword + "\"");
        // An exact count, stricter than the minimum in ReadNumbers, so "kind 3 4" fails instead of
        // losing the 4.
        if (line.tokens.size() != static_cast<std::size_t>(field.count) + 1) {
            return source.Fail(line.number, "\"" + keyword + "\" needs " + std::to_string(field.count) +
                                                " number(s)");
        }
        std::vector<long long> values;
        if (!ReadNumbers(source, line, 1, field.count, field.low, field.high, &values)) return 0;
        parse->header.values[keyword] = values;
        return 1;
    }
    return -1;
}

// key=value pairs after the caption.
int ReadTail(const SourceFile& source, const SourceLine& line, std::size_t first,
             std::map<std::string, std::string>* tail) {
    for (std::size_t i = first; i < line.tokens.size(); ++i) {
        const Token& token = line.tokens[i];
        const std::size_t equals = token.text.find('=');
        if (token.quoted || equals == std::string::npos || equals == 0) {
            return source.Fail(line.number, "\"" + token.text + "\" is not a key=value tail entry");
        }
        // Splits at the first equals sign: "a=b=c" gives key "a" and value "b=c". An empty value
        // is kept for the reader of that key to judge.
        const std::string key = token.text.substr(0, equals);
        if (tail->count(key)) return source.Fail(line.number, "\"" + key + "\" given twice");
        (*tail)[key] = token.text.substr(equals + 1);
    }
    return 1;
}

// Takes one tail value out of the map; missing ones give fallback, or fail when required.
int TailNumber(const SourceFile& source, const SourceLine& line, std::map<std::string, std::string>* tail,
               const char* key, long long low, long long high, long long fallback, long long* value) {
    const auto found = tail->find(key);
    if (found == tail->end()) {
        // A fallback below the allowed range marks the key as required. With low 0, "length"
        // passes -1 and must be given, while "decimals" passes 0 and may be left out.
        if (fallback < low) return source.Fail(line.number, std::string("the tail needs ") + key + "=");
        *value = fallback;
        return 1;
    }
    Token token;
    token.text = found->second;
    // Used keys leave the map, so whatever remains at the end of WriteTail is a key the object
    // type does not know.
    tail->erase(found);
    return source.Number(line, token, low, high, value);
}

// Appends 8 bytes, after all the values have been checked. For kind=text length=25 border=1 they
// are 01 00 19 00 01 00 00 00.
int WriteEditTail(const SourceFile& source, const SourceLine& line, std::map<std::string, std::string>* tail,
                  ByteWriter* out) {
    static const std::map<std::string, int> Kinds = {
        {"integer", 0}, {"text", 1}, {"date", 2}, {"number", 3}, {"time", 4}};
    const auto kind = tail->find("kind");
    if (kind == tail->end() || !Kinds.count(kind->second)) {
        return source.Fail(line.number, "an edit field needs kind=integer, text, date, number or time");
    }
    const int kindCode = Kinds.at(kind->second);
    tail->erase(kind);
    long long decimals = 0, length = 0, border = 0, align = 0, style = 0;
    if (!TailNumber(source, line, tail, "decimals", 0, 255, 0, &decimals) ||
        !TailNumber(source, line, tail, "length", 0, 32767, -1, &length) ||
        !TailNumber(source, line, tail, "border", 0, 2, 0, &border) ||
        !TailNumber(source, line, tail, "align", 0, 2, 0, &align) ||
        !TailNumber(source, line, tail, "style", 0, 255, 0, &style)) {
        return 0;
    }
    out->Byte(kindCode);
    out->Byte(static_cast<int>(decimals));
    out->Word(static_cast<int>(length));
    out->Byte(static_cast<int>(border));
    out->Byte(static_cast<int>(align));
    out->Byte(static_cast<int>(style));
    out->Byte(0);
    return 1;
}

// Appends the type's extra bytes right behind the caption, then requires the map to be empty. A
// failure can leave part of an object in the writer, which does no harm because ParseScreen then
// gives up without adding a resource.
int WriteTail(ScreenParse* parse, const SourceLine& line, int type, std::map<std::string, std::string>* tail) {
    const SourceFile& source = parse->source;
    ByteWriter* out = &parse->objects;
    if (type == TypeEdit && !WriteEditTail(source, line, tail, out)) return 0;
    if (type == TypeRadio) {
        long long group = 0;
        if (!TailNumber(source, line, tail, "group", 0, 255, 0, &group)) return 0;
        out->Byte(static_cast<int>(group));
        out->Byte(0);
    }
    if (type == TypePicture) {
        long long picture = 0;
        if (!TailNumber(source, line, tail, "picture", 0, 32767, -1, &picture)) return 0;
        out->Word(static_cast<int>(picture));
        // Only noted here, since the picture may be defined in a source not yet read.
        parse->references->push_back({"SCRB", static_cast<int>(picture), source.Path(), line.number});
    }
    if (!tail->empty()) return source.Fail(line.number, "\"" + tail->begin()->first + "\" does not belong to this object");
    return 1;
}

// Gives the character code, or 0 for a bare dash. Lower case and quoted tokens are refused: Q
// gives 81, while q and "Q" are errors.
int ReadMnemonic(const SourceFile& source, const SourceLine& line, const Token& token, int* mnemonic) {
    const std::string& text = token.text;
    if (!token.quoted && text == "-") {
        *mnemonic = 0;
        return 1;
    }
    const bool single = !token.quoted && text.size() == 1;
    if (!single || !((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'))) {
        return source.Fail(line.number, "a mnemonic is one upper-case letter or digit, or -");
    }
    *mnemonic = static_cast<unsigned char>(text[0]);
    return 1;
}

// type id top left bottom right font flags mnemonic resize caption tail...
int ReadObjectLine(ScreenParse* parse, const SourceLine& line, int type) {
    const SourceFile& source = parse->source;
    constexpr std::size_t CaptionAt = 10;
    if (line.tokens.size() <= CaptionAt || !line.tokens[CaptionAt].quoted) {
        return source.Fail(line.number, "an object line is: type id top left bottom right font flags "
                                        "mnemonic resize \"caption\" tail");
    }
    // Filled in record order: 0 is the id, 1 to 4 the rectangle, 5 the font and 6 the flags. The
    // indexes below depend on the order of these calls.
    std::vector<long long> values;
    if (!ReadNumbers(source, line, 1, 1, 0, WordHigh, &values) ||
        !ReadNumbers(source, line, 2, 4, WordLow, WordHigh, &values) ||
        !ReadNumbers(source, line, 6, 1, 0, 149, &values) ||
        !ReadNumbers(source, line, 7, 1, 0, 0xFFFFFFFFLL, &values)) {
        return 0;
    }
    int mnemonic = 0;
    long long resize = 0;
    if (!ReadMnemonic(source, line, line.tokens[8], &mnemonic) ||
        !source.Number(line, line.tokens[9], 0, 8, &resize)) {
        return 0;
    }
    const std::string& caption = line.tokens[CaptionAt].text;
    if (caption.size() > 255) return source.Fail(line.number, "a caption over 255 characters");
    // insert reports false for an id already present, so one call both checks and records it.
    if (!parse->objectIds.insert(values[0]).second) {
        return source.Fail(line.number, "object id " + std::to_string(values[0]) + " is used twice");
    }
    std::map<std::string, std::string> tail;
    if (!ReadTail(source, line, CaptionAt + 1, &tail)) return 0;

    ByteWriter* out = &parse->objects;
    // The fixed part is 20 bytes, then the counted caption. The sample "&Quit" button takes 6 more
    // (length byte and 5 characters, no pad), 26 in all.
    out->Word(type);
    for (int i = 0; i < 6; ++i) out->Word(static_cast<int>(values[i]));
    out->Dword(static_cast<std::uint32_t>(values[6]));
    out->Byte(mnemonic);
    out->Byte(static_cast<int>(resize));
    out->CountedString(caption);
    if (!WriteTail(parse, line, type, &tail)) return 0;
    // Font 0 names no font resource, so it leaves nothing to check.
    if (values[5] != 0) parse->references->push_back({"SCRF", static_cast<int>(values[5]), source.Path(), line.number});
    ++parse->objectCount;
    return 1;
}

// Returns -1 for an unknown word. The null test must come first, as comparing a string with a null
// pointer is undefined.
int ObjectCode(const std::string& name) {
    for (const SourceType& type : SourceTypes) {
        if (type.name != nullptr && name == type.name) return type.code;
    }
    return -1;
}

// Takes the line by value because Tokenize fills in its tokens, and the source's own lines are
// const. Blank lines yield no tokens and pass.
int ReadLine(ScreenParse* parse, SourceLine line) {
    if (!parse->source.Tokenize(&line)) return 0;
    if (line.tokens.empty()) return 1;
    const Token& first = line.tokens[0];
    const int code = first.quoted ? -1 : ObjectCode(first.text);
    if (code >= 0) return ReadObjectLine(parse, line, code);
    // The first object closes the header: a "rect" line after a "push" line is an error even if no
    // rect was given before.
    if (parse->objectCount > 0) {
        return parse->source.Fail(line.number, "\"" + first.text + "\" is no object type (the header comes first)");
    }
    const int header = first.quoted ? -1 : ReadHeaderLine(parse, line);
    if (header < 0) return parse->source.Fail(line.number, "\"" + first.text + "\" is no screen keyword or object type");
    return header;
}

// Default and cancel buttons must name an object of the screen.
int CheckButton(const ScreenParse& parse, const char* keyword) {
    // at() throws on a missing key, so ParseScreen confirms that every header line is there before
    // calling this.
    const long long id = parse.header.values.at(keyword)[0];
    // -1 means no such button. It can't clash with an object, whose id is at least 0.
    if (id == -1 || parse.objectIds.count(id)) return 1;
    return parse.source.Fail(0, std::string(keyword) + " button " + std::to_string(id) + " is no object of the screen");
}

}  // namespace

// Adds one resource, and only when the whole source is sound. References are appended as lines are
// read, so after a failure the caller's list may already hold some from this screen.
int ParseScreen(const SourceFile& source, std::vector<Resource>* resources, std::vector<Reference>* references) {
    ScreenParse parse{source, {}, {}, 0, {}, references};
    for (const SourceLine& line : source.Lines()) {
        if (!ReadLine(&parse, line)) return 0;
    }
    for (const HeaderField& field : HeaderFields) {
        if (!parse.header.values.count(field.keyword)) {
            return source.Fail(0, std::string("the screen has no \"") + field.keyword + "\" line");
        }
    }
    if (!parse.header.titleSeen) return source.Fail(0, "the screen has no \"title\" line");
    // Has to wait until all lines are read, because these header lines come before the objects
    // they name.
    if (!CheckButton(parse, "default") || !CheckButton(parse, "cancel")) return 0;

    const auto& values = parse.header.values;
    ByteWriter out;
    // The fields up to the flags take 28 bytes. The sample title has 26 characters and takes 28
    // more with its length and pad bytes, which puts its object count at offset 56. The screen's
    // number is not among the bytes; it becomes the resource id.
    out.Word(RecordVersion);
    for (const long long v : values.at("rect")) out.Word(static_cast<int>(v));
    for (const long long v : values.at("limits")) out.Word(static_cast<int>(v));
    out.Word(static_cast<int>(values.at("kind")[0]));
    out.Word(static_cast<int>(values.at("nextid")[0]));
    out.Byte(static_cast<int>(values.at("default")[0]));
    out.Byte(static_cast<int>(values.at("cancel")[0]));
    // The high half of the flags is run-time state, always 0 in a record.
    out.Dword(static_cast<std::uint32_t>(values.at("flags")[0]));
    out.CountedString(parse.header.title);
    // Fits 16 bits, as ids are unique and run from 0 to 32767.
    out.Word(parse.objectCount);
    auto& bytes = out.Bytes();
    bytes.insert(bytes.end(), parse.objects.Bytes().begin(), parse.objects.Bytes().end());

    Resource screen;
    screen.kind = "SCRS";
    screen.id = static_cast<int>(values.at("screen")[0]);
    // Empties the writer's buffer through the reference, so out must not be used after this.
    screen.bytes = std::move(bytes);
    screen.origin = Origin(source, 1);
    resources->push_back(std::move(screen));
    return 1;
}
