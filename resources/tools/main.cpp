// listxfr_rcgen: turns the readable resource sources into the program's
// embedded resource table (a C++ source of byte arrays and one table of
// entries), the 4-bit BMP files and a PNG preview of the pictures.
//
//   listxfr_rcgen --output embedded_data.cpp --bitmaps DIR [--preview FILE]
//                 --strings F --menu F --accelerators F --fonts F --pictures F
//                 --screen F... --bitmap F... --icon F
//
// Any bad source line stops it with "file:line: error: ..." and exit code 1.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <tuple>

#include "bitmaps.h"
#include "records.h"

namespace {

// A repeated source option adds another entry, in command line order, while a repeated output,
// bitmap folder or preview replaces the earlier value.
struct Options {
    std::string output;
    std::string bitmapFolder;
    std::string preview;
    std::vector<std::pair<std::string, std::string>> sources;  // (option, path)
};

// An option added here also needs a branch in ReadSource; without one its file would be parsed as
// a pixel art bitmap.
constexpr const char* SourceOptions[] = {"--strings", "--menu",   "--accelerators", "--fonts",
                                         "--pictures", "--screen", "--bitmap",       "--icon"};

// Options come strictly in pairs of name and value. Only the command line is checked here; whether
// a source exists shows when Generate loads it.
int ReadOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Tested before the name is looked at, so a last option without a value gets this message
        // even when its name is unknown.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "listxfr_rcgen: %s needs a value\n", option.c_str());
            return 0;
        }
        // Stepping i here consumes the value, so the loop's own step lands on the next option
        // name.
        const std::string value = argv[++i];
        if (option == "--output") {
            options->output = value;
        } else if (option == "--bitmaps") {
            options->bitmapFolder = value;
        } else if (option == "--preview") {
            options->preview = value;
        } else if (std::find(std::begin(SourceOptions), std::end(SourceOptions), option) != std::end(SourceOptions)) {
            options->sources.emplace_back(option, value);
        } else {
            std::fprintf(stderr, "listxfr_rcgen: unknown option %s\n", option.c_str());
            return 0;
        }
    }
    // An empty value counts as missing. The preview may be left out, and Generate then skips it.
    if (options->output.empty() || options->bitmapFolder.empty()) {
        std::fprintf(stderr, "listxfr_rcgen: --output and --bitmaps are required\n");
        return 0;
    }
    return 1;
}

// Sends one loaded file to the parser for its option. The text formats append their resources
// themselves; pixel art is turned into a resource here, because its picture is needed again for
// the BMP files and the preview.
int ReadSource(const std::string& option, const SourceFile& source, std::vector<Resource>* resources,
               std::vector<Reference>* references, std::vector<PixelArt>* pictures) {
    if (option == "--strings") return ParseStrings(source, resources);
    if (option == "--menu") return ParseMenu(source, resources);
    if (option == "--accelerators") return ParseAccelerators(source, resources);
    if (option == "--fonts") return ParseFonts(source, resources);
    if (option == "--pictures") return ParsePictures(source, resources);
    if (option == "--screen") return ParseScreen(source, resources, references);
    // Only --bitmap and --icon get this far.
    PixelArt art;
    if (!ParsePixelArt(source, &art)) return 0;
    // The type comes from the first word of the file and is checked against the option, so an icon
    // passed as --bitmap is an error and does not end up in the table under the wrong type.
    const int wanted = option == "--icon" ? TypeIcon : TypeBitmap;
    if (art.type != wanted) return source.Fail(0, option == "--icon" ? "an icon file begins with \"icon\"" : "a bitmap file begins with \"bitmap\"");
    Resource resource;
    resource.type = art.type;
    resource.id = art.id;
    // Bitmaps and icons alike are embedded as the complete BMP file, the same bytes that Generate
    // writes to the bitmap folder.
    resource.bytes = EncodeBmp(art);
    resource.origin = Origin(source, 1);
    resources->push_back(std::move(resource));
    // Moved last, since the resource above is built from art.
    pictures->push_back(std::move(art));
    return 1;
}

// One resource per kind and id; every font and picture that a screen names exists.
int CheckTable(const std::vector<Resource>& resources, const std::vector<Reference>& references) {
    // Custom resources are keyed by kind and the standard ones by type number as text. Bitmap 1 is
    // ("2", 1) and picture record 1 is ("SCRB", 1), so the two do not collide.
    std::map<std::pair<std::string, int>, std::string> seen;
    for (const Resource& resource : resources) {
        const std::string kind = resource.type == TypeCustom ? resource.kind : std::to_string(resource.type);
        // A failed emplace hands back the entry already there, which lets the message name both
        // places.
        const auto inserted = seen.emplace(std::make_pair(kind, resource.id), resource.origin);
        if (!inserted.second) {
            std::fprintf(stderr, "%s: error: resource %s %d is also defined at %s\n", resource.origin.c_str(),
                         kind.c_str(), resource.id, inserted.first->second.c_str());
            return 0;
        }
    }
    // Runs once seen is complete, so a screen may come before the fonts and pictures it names on
    // the command line.
    for (const Reference& reference : references) {
        if (!seen.count({reference.kind, reference.id})) {
            std::fprintf(stderr, "%s:%d: error: there is no %s %d\n", reference.file.c_str(), reference.line,
                         reference.kind.c_str(), reference.id);
            return 0;
        }
    }
    return 1;
}

// Binary mode matters for the BMP files, whose bytes travel in a string: text mode on Windows
// would put a carriage return before each byte 0x0A.
int WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closed before the test, because buffered bytes may reach the disk only now. A failed open
    // leaves the stream false as well, so one test covers both.
    out.close();
    if (out) return 1;
    std::fprintf(stderr, "listxfr_rcgen: cannot write %s\n", path.c_str());
    return 0;
}

// These names are written as text and get their values where the generated source is compiled. The
// default serves TypeCustom, whose entry carries its kind as a string.
std::string TypeName(int type) {
    switch (type) {
        case TypeBitmap: return "RT_BITMAP";
        case TypeIcon: return "RT_ICON";
        case TypeMenu: return "RT_MENU";
        case TypeString: return "RT_STRING";
        case TypeAccelerator: return "RT_ACCELERATOR";
        default: return "0";
    }
}

// Writes the arrays first and the table after them, tied together by the index: resource 3 becomes
// Data3 and the fourth entry names it. The list must not be reordered between the two loops.
std::string GeneratedSource(const std::vector<Resource>& resources) {
    std::string text =
        "// Generated by listxfr_rcgen from the sources in resources/; edit those instead.\n"
        "#include \"resources/embedded.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& resource = resources[i];
        text += "// " + resource.origin + "\nconst unsigned char Data" + std::to_string(i) + "[] = {";
        for (std::size_t b = 0; b < resource.bytes.size(); ++b) {
            char hex[8];
            // A byte gives five characters, such as 0x0A and its comma, so with the closing zero
            // it fits the 8.
            std::snprintf(hex, sizeof hex, "0x%02X,", resource.bytes[b]);
            // Bytes 0, 16, 32 and so on start a new line.
            text += (b % 16 == 0 ? "\n    " : " ") + std::string(hex);
        }
        text += "\n};\n\n";
    }
    text += "const ResourceEntry Entries[] = {\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& resource = resources[i];
        // Only custom resources have a kind string; the others get a null pointer and go by their
        // type.
        const std::string kind = resource.type == TypeCustom ? "\"" + resource.kind + "\"" : "nullptr";
        text += "    {" + TypeName(resource.type) + ", " + kind + ", " + std::to_string(resource.id) + ", Data" +
                std::to_string(i) + ", " + std::to_string(resource.bytes.size()) + "},\n";
    }
    text += "};\n\n}  // namespace\n\n"
            "const ResourceEntry* ListxfrResources(int* count) {\n"
            "    if (count != nullptr) *count = static_cast<int>(sizeof Entries / sizeof Entries[0]);\n"
            "    return Entries;\n}\n";
    return text;
}

// Sources are read and checked in full before anything is written, so a bad source leaves the
// earlier output files as they were. The embedded table is written last, after the bitmaps and the
// preview have succeeded.
int Generate(const Options& options) {
    std::vector<Resource> resources;
    std::vector<Reference> references;
    std::vector<PixelArt> pictures;
    for (const auto& [option, path] : options.sources) {
        SourceFile source;
        if (!source.Load(path) || !ReadSource(option, source, &resources, &references, &pictures)) return 0;
    }
    for (const Resource& resource : resources) {
        // A zero-length array is not C++; the platform reads an empty entry as missing anyway.
        if (resource.bytes.empty()) {
            std::fprintf(stderr, "%s: error: an empty resource\n", resource.origin.c_str());
            return 0;
        }
    }
    if (!CheckTable(resources, references)) return 0;
    // Gives the order that embedded.h promises. CheckTable has ruled out equal keys, so the table
    // does not depend on the order of the sources on the command line.
    std::stable_sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
        return std::tie(a.type, a.kind, a.id) < std::tie(b.type, b.kind, b.id);
    });
    // The pictures were not sorted, so the preview shows them in command line order. A BMP file is
    // named after its source file, not after its id.
    for (const PixelArt& art : pictures) {
        const std::vector<std::uint8_t> bmp = EncodeBmp(art);
        if (!WriteFile(options.bitmapFolder + "/" + art.name + ".bmp", std::string(bmp.begin(), bmp.end()))) return 0;
    }
    if (!options.preview.empty() && !WritePreview(pictures, options.preview)) {
        std::fprintf(stderr, "listxfr_rcgen: cannot write %s\n", options.preview.c_str());
        return 0;
    }
    return WriteFile(options.output, GeneratedSource(resources));
}

}  // namespace

// Exit code 2 means a bad command line; 1 means that a source, an output or memory failed.
int main(int argc, char** argv) {
    try {
        Options options;
        if (!ReadOptions(argc, argv, &options)) return 2;
        return Generate(options) ? 0 : 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "listxfr_rcgen: out of memory\n");
        return 1;
    }
}
