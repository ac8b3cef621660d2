// Fonts (SCRF), pictures (SCRB), the string table, the menu and the
// accelerator table.
//
//   font 1 "MS Sans Serif" 0 11            id face style height
//   picture 1 "Accounts" "account.bmp"     id name fileName
//   2049 "The export file has been converted."   (strings.txt: id text)
#include <set>

#include "records.h"

namespace {

// True when the line has exactly these tokens, quoted where marked.
bool HasShape(const SourceLine& line, std::initializer_list<bool> quotedAt) {
    // The count is compared first, which keeps the index below within the tokens. Callers rely on
    // a true result before they index tokens by position.
    if (line.tokens.size() != quotedAt.size()) return false;
    std::size_t i = 0;
    for (const bool quoted : quotedAt) {
        if (line.tokens[i++].quoted != quoted) return false;
    }
    return true;
}

int CountedText(const SourceFile& source, const SourceLine& line, const std::string& text, ByteWriter* out) {
    // The limit applies to the decoded text, so \x41 counts as one character. It is tested before
    // anything is written, and out stays as it was on failure.
    if (text.size() > 255) return source.Fail(line.number, "a text over 255 characters");
    out->CountedString(text);
    return 1;
}

// Adds a resource that is identified by its kind name instead of a numeric type. The bytes are
// moved out of the writer, so callers use a new ByteWriter for each line.
void AddCustom(const SourceFile& source, const SourceLine& line, const char* kind, int id, ByteWriter* out,
               std::vector<Resource>* resources) {
    Resource resource;
    resource.kind = kind;
    resource.id = id;
    resource.bytes = std::move(out->Bytes());
    resource.origin = Origin(source, line.number);
    resources->push_back(std::move(resource));
}

// "1 MENU" or "1 ACCELERATORS": the id of the table a file holds.
int ReadTableId(const SourceFile& source, const SourceLine& line, const char* keyword, int* id) {
    // The size test comes first because the later tests read the second token. The id itself is
    // left to Number, which also refuses a quoted one.
    if (line.tokens.size() != 2 || line.tokens[1].quoted || line.tokens[1].text != keyword) {
        return source.Fail(line.number, std::string("the file begins with: id ") + keyword);
    }
    long long value = 0;
    if (!source.Number(line, line.tokens[0], 1, 32767, &value)) return 0;
    *id = static_cast<int>(value);
    return 1;
}

// The bytes are exactly the characters of text, with no terminating zero added.
Resource TextResource(int type, int id, const std::string& text, const std::string& origin) {
    Resource resource;
    resource.type = type;
    resource.id = id;
    resource.bytes.assign(text.begin(), text.end());
    resource.origin = origin;
    return resource;
}

// Checks one menu line and appends it to text in a uniform layout. The depth is 1 at the top level
// and grows by one inside each POPUP; it must be at least 1 on entry, since the indent is (depth -
// 1) * 4 spaces.
int ReadMenuLine(const SourceFile& source, const SourceLine& line, int* depth, std::string* text) {
    const auto& tokens = line.tokens;
    // A quoted first token becomes an empty keyword, so "END" in quotes matches none of the
    // statements and ends in the error below.
    const std::string& keyword = tokens[0].quoted ? std::string() : tokens[0].text;
    const std::string indent(static_cast<std::size_t>(*depth - 1) * 4, ' ');
    if (keyword == "END" && tokens.size() == 1) {
        // Refusing END at depth 1 keeps the depth from reaching 0, where the indent would turn
        // into a huge unsigned count.
        if (*depth == 1) return source.Fail(line.number, "an END without its POPUP");
        // The depth drops before the line is written, so END lines up with its POPUP: from depth 3
        // it goes to 2 and gets 4 spaces.
        --*depth;
        *text += std::string(static_cast<std::size_t>(*depth - 1) * 4, ' ') + "END\n";
        return 1;
    }
    if (keyword == "POPUP" && tokens.size() == 2 && tokens[1].quoted) {
        *text += indent + "POPUP \"" + tokens[1].raw + "\"\n";
        ++*depth;
        return 1;
    }
    if (keyword == "MENUITEM" && tokens.size() == 2 && !tokens[1].quoted && tokens[1].text == "SEPARATOR") {
        *text += indent + "MENUITEM SEPARATOR\n";
        return 1;
    }
    // Four tokens are accepted only when the last is the plain word GRAYED; any other fourth word
    // leads to the error below.
    const bool grayed = tokens.size() == 4 && !tokens[3].quoted && tokens[3].text == "GRAYED";
    // The order of the tests matters: tokens[1] is read only once the line is known to hold three
    // or four tokens.
    if (keyword != "MENUITEM" || (tokens.size() != 3 && !grayed) || !tokens[1].quoted) {
        return source.Fail(line.number, "expected POPUP \"label\", MENUITEM \"label\", id[, GRAYED], "
                                        "MENUITEM SEPARATOR or END");
    }
    long long id = 0;
    // Labels are written from raw, not from the decoded text, so their escapes stay intact and a
    // quote inside a label cannot end it early.
    if (!source.Number(line, tokens[2], 1, 65535, &id)) return 0;
    *text += indent + "MENUITEM \"" + tokens[1].raw + "\", " + std::to_string(id) + (grayed ? ", GRAYED" : "") + "\n";
    return 1;
}

// Checks one key line and appends it to text in normal form. VK_F5 100 VIRTKEY SHIFT becomes
// "VK_F5, 100, VIRTKEY, SHIFT", with the options in the order they were given.
int ReadAcceleratorLine(const SourceFile& source, const SourceLine& line, std::string* text) {
    static const std::set<std::string> Options = {"VIRTKEY", "SHIFT", "CONTROL", "ALT"};
    const auto& tokens = line.tokens;
    if (tokens.size() < 2) return source.Fail(line.number, "expected: KEY, id[, VIRTKEY][, SHIFT][, CONTROL][, ALT]");
    const Token& key = tokens[0];
    // The length test refuses a bare VK_ with no name behind it.
    const bool virtualKey = !key.quoted && key.text.rfind("VK_", 0) == 0 && key.text.size() > 3;
    // The single character is counted after decoding, so "\x41" is a valid key although it is
    // written back as four characters.
    if (!virtualKey && !(key.quoted && key.text.size() == 1)) {
        return source.Fail(line.number, "a key is a VK_ name or one quoted character");
    }
    long long id = 0;
    if (!source.Number(line, tokens[1], 1, 65535, &id)) return 0;
    std::string entry = (key.quoted ? "\"" + key.raw + "\"" : key.text) + ", " + std::to_string(id);
    std::set<std::string> seen;
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        // insert reports false for a value already in the set, which is how a repeated option is
        // caught.
        if (tokens[i].quoted || !Options.count(tokens[i].text) || !seen.insert(tokens[i].text).second) {
            return source.Fail(line.number, "\"" + tokens[i].text + "\" is no accelerator option, or given twice");
        }
        entry += ", " + tokens[i].text;
    }
    // Tested after the loop because VIRTKEY may stand anywhere among the options. A quoted key may
    // go with or without it.
    if (virtualKey && !seen.count("VIRTKEY")) return source.Fail(line.number, "a VK_ key needs VIRTKEY");
    *text += entry + "\n";
    return 1;
}

}  // namespace

std::string Origin(const SourceFile& source, int line) { return source.Path() + ":" + std::to_string(line); }

// Turns each font line into one resource holding the face name, then a style byte and a height
// byte. Resources from earlier lines stay in the vector when a later line fails.
int ParseFonts(const SourceFile& source, std::vector<Resource>* resources) {
    // The loop copies each line because Tokenize fills in its tokens, while Lines gives read-only
    // access.
    for (SourceLine line : source.Lines()) {
        if (!source.Tokenize(&line)) return 0;
        // Blank lines and lines with only a comment produce no tokens.
        if (line.tokens.empty()) continue;
        if (!HasShape(line, {false, false, true, false, false}) || line.tokens[0].text != "font") {
            return source.Fail(line.number, "expected: font id \"face\" style height");
        }
        long long id = 0, style = 0, height = 0;
        // The height range is that of a signed byte, since the value is stored in one byte below.
        // The || stops at the first bad number, so one line gives one message.
        if (!source.Number(line, line.tokens[1], 1, 149, &id) ||
            !source.Number(line, line.tokens[3], 0, 7, &style) ||
            !source.Number(line, line.tokens[4], -128, 127, &height)) {
            return 0;
        }
        ByteWriter out;
        if (!CountedText(source, line, line.tokens[2].text, &out)) return 0;
        out.Byte(static_cast<int>(style));
        out.Byte(static_cast<int>(height));
        AddCustom(source, line, "SCRF", static_cast<int>(id), &out, resources);
    }
    return 1;
}

// Stores the name first and the file name second in each resource. The picture file is only named
// here, not opened.
int ParsePictures(const SourceFile& source, std::vector<Resource>* resources) {
    for (SourceLine line : source.Lines()) {
        if (!source.Tokenize(&line)) return 0;
        if (line.tokens.empty()) continue;
        if (!HasShape(line, {false, false, true, true}) || line.tokens[0].text != "picture") {
            return source.Fail(line.number, "expected: picture id \"name\" \"file name\"");
        }
        long long id = 0;
        if (!source.Number(line, line.tokens[1], 1, 149, &id)) return 0;
        ByteWriter out;
        if (!CountedText(source, line, line.tokens[2].text, &out) ||
            !CountedText(source, line, line.tokens[3].text, &out)) {
            return 0;
        }
        AddCustom(source, line, "SCRB", static_cast<int>(id), &out, resources);
    }
    return 1;
}

int ParseStrings(const SourceFile& source, std::vector<Resource>* resources) {
    for (SourceLine line : source.Lines()) {
        if (!source.Tokenize(&line)) return 0;
        if (line.tokens.empty()) continue;
        if (!HasShape(line, {false, true})) return source.Fail(line.number, "expected: id \"text\"");
        long long id = 0;
        // Unlike fonts and pictures, strings may use id 0.
        if (!source.Number(line, line.tokens[0], 0, 65535, &id)) return 0;
        // The platform reads an empty string resource as a missing one.
        if (line.tokens[1].text.empty()) return source.Fail(line.number, "an empty string");
        resources->push_back(TextResource(TypeString, static_cast<int>(id), line.tokens[1].text,
                                          Origin(source, line.number)));
    }
    return 1;
}

// Collects the whole file into one text resource. It is added only after the checks at the end, so
// a failed menu leaves the resources untouched.
int ParseMenu(const SourceFile& source, std::vector<Resource>* resources) {
    int id = 0;
    // A negative depth means that the "id MENU" line has not been met yet; after it the depth
    // stays at 1 or above.
    int depth = -1;
    int firstLine = 0;
    std::string text;
    for (SourceLine line : source.Lines()) {
        if (!source.Tokenize(&line)) return 0;
        if (line.tokens.empty()) continue;
        if (depth < 0) {
            if (!ReadTableId(source, line, "MENU", &id)) return 0;
            depth = 1;
            firstLine = line.number;
            continue;
        }
        if (!ReadMenuLine(source, line, &depth, &text)) return 0;
    }
    if (depth < 0) return source.Fail(0, "no menu in the file");
    // Each open POPUP leaves the depth one higher, so two missing ENDs would end at 3.
    if (depth != 1) return source.Fail(0, "a POPUP without its END");
    if (text.empty()) return source.Fail(0, "an empty menu");
    resources->push_back(TextResource(TypeMenu, id, text, Origin(source, firstLine)));
    return 1;
}

int ParseAccelerators(const SourceFile& source, std::vector<Resource>* resources) {
    int id = 0;
    int firstLine = 0;
    std::string text;
    for (SourceLine line : source.Lines()) {
        if (!source.Tokenize(&line)) return 0;
        if (line.tokens.empty()) continue;
        // Line numbers start at 1, so a zero firstLine also serves as the sign that the heading is
        // still to come.
        if (firstLine == 0) {
            if (!ReadTableId(source, line, "ACCELERATORS", &id)) return 0;
            firstLine = line.number;
            continue;
        }
        if (!ReadAcceleratorLine(source, line, &text)) return 0;
    }
    // This also covers a file without a heading, because text grows only after the heading was
    // read.
    if (text.empty()) return source.Fail(0, "no accelerator entries in the file");
    resources->push_back(TextResource(TypeAccelerator, id, text, Origin(source, firstLine)));
    return 1;
}
