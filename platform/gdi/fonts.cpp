/*
 * Answers a logical font with a shared FreeType face at one pixel size and renders its glyphs on
 * demand. OpenFontInstance tries the cache of answered requests, then finds a file through the
 * name table or fontconfig, sizes the face and looks for an instance with the same file, size and
 * style. A new instance measures itself while it is built, so its face must already be sized.
 * Glyphs are then rendered and cached one character at a time. The library, the font folder and
 * both caches live in one registry, which SetFontDirectory also changes.
 */
#include "platform/gdi/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <tuple>

#include "platform/gdi.h"
#include "support/codepage.h"

namespace gdi {

struct FontInstance::Private {
    FT_Face face = nullptr;
    int pixelSize = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    bool monochrome = true;
    bool underline = false;
    ~Private() {
        // Closes the face on every way out, so the early returns in OpenFontInstance need no
        // cleanup of their own. The face must be null or open here.
        if (face != nullptr) FT_Done_Face(face);
    }
};

namespace {

// UI text up to this em size keeps the crisp hinted monochrome look.
constexpr int LargestMonochromeSize = 16;
// Height 0 asks for the classic 16-pixel cell of the system font.
constexpr int DefaultCellHeight = 16;

// Our faces for the names the classic programs ask for.
struct FaceMapping {
    const char* name;
    const char* family;  // for fontconfig when the file is not in the folder
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
};
constexpr FaceMapping FaceMappings[] = {
    {"", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
     "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"},
    {"MS Sans Serif", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
     "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"},
    {"System", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
     "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"},
    {"Arial", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
     "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"},
    {"Times New Roman", "Liberation Serif", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
     "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf"},
    {"Courier New", "Liberation Mono", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf",
     "LiberationMono-Italic.ttf", "LiberationMono-BoldItalic.ttf"},
};

// index picks one face in a file that holds several; the synthetic flags name a requested style
// the file lacks, for GlyphFor to make up.
struct ResolvedFile {
    std::string path;
    int index = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

struct FontRegistry {
    FT_Library library = nullptr;
    bool libraryFailed = false;
    std::string folder = "/usr/share/fonts/truetype/liberation";
    // The library stays until the process ends: font handles may outlive
    // this registry at exit, and their faces need it.
    std::map<std::tuple<std::string, int, int, bool, bool>, std::shared_ptr<FontInstance>> instances;
    // Requests already answered: (face in lower case, bold, italic, height).
    // Fonts are created often (a caption font per repaint), and finding the
    // file and sizing it each time would parse the font file again.
    std::map<std::tuple<std::string, bool, bool, int>, std::shared_ptr<FontInstance>> requests;
};

FontRegistry& Registry() {
    static FontRegistry registry;
    return registry;
}

FT_Library Library() {
    FontRegistry& registry = Registry();
    if (registry.library == nullptr && !registry.libraryFailed) {
        if (FT_Init_FreeType(&registry.library) != 0) {
            registry.library = nullptr;
            registry.libraryFailed = true;
        }
    }
    return registry.library;
}

bool SameName(const char* a, const char* b) {
    for (; *a != 0 && *b != 0; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    // Equal only when both names end together: "Arial" against "Arial Black" stops with a zero
    // byte against a space and gives false.
    return *a == *b;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// fontconfig's best file for a family; weight and slant tell what the file
// lacks, which is then made up by emboldening or slanting.
bool MatchWithFontconfig(const char* family, bool bold, bool italic, ResolvedFile* out) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: they apply the user's configuration and
    // fill in the properties left open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    FcChar8* file = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    // fontconfig owns the string behind file through match, so the path is copied into out before
    // match is destroyed.
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
    if (found) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        out->path = reinterpret_cast<const char*>(file);
        out->index = index;
        // The match is the nearest font, not an exact one, so a bold request may come back with a
        // regular weight. A file that states no weight or slant counts as regular and roman.
        out->syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        out->syntheticItalic = italic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return found;
}

bool ResolveFile(const char* face, bool bold, bool italic, ResolvedFile* out) {
    const char* name = face != nullptr ? face : "";
    for (const FaceMapping& mapping : FaceMappings) {
        // The first row with the name decides. If its file is not in the folder, fontconfig is
        // asked for the row's family, so "Arial" becomes Liberation Sans. A name in no row goes
        // there unchanged.
        if (!SameName(mapping.name, name)) continue;
        const char* file = bold ? (italic ? mapping.boldItalic : mapping.bold)
                                : (italic ? mapping.italic : mapping.regular);
        std::string path = Registry().folder + "/" + file;
        if (FileExists(path)) {
            *out = ResolvedFile{path, 0, false, false};
            return true;
        }
        return MatchWithFontconfig(mapping.family, bold, italic, out);
    }
    return MatchWithFontconfig(name, bold, italic, out);
}

// Scales font units to whole pixels, rounding halves away from zero: 1854 units at 13 pixels and
// 2048 units per em give 24102, plus 1024 is 25126, and the division yields 12. Negative values
// are rounded by magnitude because integer division cuts toward zero.
int RoundScaled(long units, int pixelSize, int unitsPerEm) {
    if (unitsPerEm <= 0) return 0;
    const long long scaled = static_cast<long long>(units) * pixelSize;
    const long long half = unitsPerEm / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / unitsPerEm : -((-scaled + half) / unitsPerEm));
}

// The cell height at an em size, from the Windows ascent and descent.
int CellHeight(FT_Face face, int pixelSize) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. Ascent and descent are rounded
    // apart, as in Measure, so the cell tested here equals the height the finished instance
    // reports.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return RoundScaled(os2->usWinAscent, pixelSize, face->units_per_EM) +
               RoundScaled(os2->usWinDescent, pixelSize, face->units_per_EM);
    }
    return RoundScaled(face->ascender, pixelSize, face->units_per_EM) +
           RoundScaled(-face->descender, pixelSize, face->units_per_EM);
}

// A negative height is the em size; a positive one the cell, matched by the
// largest em size whose cell fits.
int PixelSizeFor(FT_Face face, int height) {
    // Comparing before negating keeps the smallest int from overflowing: -13 gives 13, while -5000
    // is held at 1024.
    if (height < 0) return height < -1024 ? 1024 : -height;
    const int cell = height == 0 ? DefaultCellHeight : std::min(height, 1024);
    // The result is at least 1, even when the smallest cell is already too high. With a cell of 15
    // at size 13 and 17 at size 14, a height of 16 gives 13.
    int size = 1;
    while (size < 1024 && CellHeight(face, size + 1) <= cell) ++size;
    return size;
}

}  // namespace

FontInstance::FontInstance(std::unique_ptr<Private> data) : m_data(std::move(data)) {
    // The family stays empty when the face has no name. Measure comes last because it can call
    // Advance, which needs the face and its settings in m_data.
    if (m_data->face->family_name != nullptr) m_family = m_data->face->family_name;
    Measure();
}

FontInstance::~FontInstance() = default;

void FontInstance::Measure() {
    FT_Face face = m_data->face;
    const int size = m_data->pixelSize;
    const int upem = face->units_per_EM;
    FontMetrics& m = m_metrics;
    m.pixelSize = size;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        m.ascent = RoundScaled(os2->usWinAscent, size, upem);
        m.descent = RoundScaled(os2->usWinDescent, size, upem);
    } else {
        m.ascent = RoundScaled(face->ascender, size, upem);
        m.descent = RoundScaled(-face->descender, size, upem);
    }
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - size);
    if (hhea != nullptr) {
        const int lineHeight = RoundScaled(hhea->Ascender - hhea->Descender + hhea->Line_Gap, size, upem);
        m.externalLeading = std::max(0, lineHeight - m.height);
    }
    if (os2 != nullptr && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) {
        m.averageWidth = RoundScaled(os2->xAvgCharWidth, size, upem);
    } else {
        m.averageWidth = Advance('x');
    }
    if (m_data->syntheticBold) m.averageWidth += 1;
    m.averageWidth = std::max(1, m.averageWidth);
    m.maxWidth = std::max(m.averageWidth, RoundScaled(face->max_advance_width, size, upem));
    // Font units count upward, so the position is negated to get rows below the baseline. The
    // inner max keeps the bounds in the order std::clamp needs. With a descent of 4 the offset
    // lies in 1 to 3, and an offset of 2 leaves at most 2 rows of thickness.
    m.underlineOffset = std::clamp(RoundScaled(-face->underline_position, size, upem), 1,
                                   std::max(1, m.descent - 1));
    m.underlineThickness = std::clamp(RoundScaled(face->underline_thickness, size, upem), 1,
                                      std::max(1, m.descent - m.underlineOffset));
}

const Glyph& FontInstance::GlyphFor(unsigned char character) {
    Glyph& glyph = m_glyphs[character];
    if (glyph.loaded) return glyph;
    // Set before any work, so a character that fails to load is kept as an empty glyph and not
    // tried again.
    glyph.loaded = true;
    if (character < 0x20 || character == 0x7F) return glyph;
    // The bytes the code page leaves empty draw as "?".
    std::uint32_t code = CodePageCharacter(character);
    if (code >= 0x80 && code < 0xA0) code = '?';

    FT_Face face = m_data->face;
    const bool mono = m_data->monochrome;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Every size takes the full hinting of the font's own instructions, which
    // gives the advance widths the classic platform measures; larger sizes
    // only render that outline in grey levels. The lighter hinting of the
    // grey target keeps unhinted widths, which make a heading a few pixels
    // wider than the box it was laid out in.
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (m_data->syntheticBold) FT_GlyphSlot_Embolden(slot);
    if (m_data->syntheticItalic) FT_GlyphSlot_Oblique(slot);
    // Advances are in 64ths of a pixel; adding 32 rounds to the nearest: 480 (7.5 pixels) becomes
    // 512 and gives 8. Reading it after emboldening takes in any width that added.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return glyph;

    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.monochrome = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!glyph.monochrome && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        glyph.width = 0;
        glyph.height = 0;
        return glyph;
    }
    // Monochrome rows pack eight pixels to a byte, grey rows hold one byte a pixel: a width of 10
    // needs 2 or 10 bytes.
    const int rowBytes = glyph.monochrome ? (glyph.width + 7) / 8 : glyph.width;
    glyph.pitch = rowBytes;
    glyph.bits.resize(static_cast<std::size_t>(rowBytes) * glyph.height);
    for (int row = 0; row < glyph.height; ++row) {
        // FreeType's own pitch may include padding, so rows are copied one by one into tightly
        // packed storage. The glyph needs its own copy because the next load reuses the slot.
        const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(glyph.bits.data() + static_cast<std::size_t>(row) * rowBytes, from,
                    static_cast<std::size_t>(rowBytes));
    }
    return glyph;
}

std::shared_ptr<FontInstance> OpenFontInstance(const LOGFONT& font) {
    FT_Library library = Library();
    if (library == nullptr) return nullptr;
    const bool bold = font.lfWeight >= 600;
    const bool italic = font.lfItalic != 0;
    // lfFaceName may fill all LF_FACESIZE bytes without a terminator, so the copy has room for one
    // more.
    char face[LF_FACESIZE + 1];
    std::memcpy(face, font.lfFaceName, LF_FACESIZE);
    face[LF_FACESIZE] = 0;
    std::string lowered(face);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    FontRegistry& registry = Registry();
    const auto request = std::make_tuple(lowered, bold, italic, static_cast<int>(font.lfHeight));
    if (auto known = registry.requests.find(request); known != registry.requests.end()) return known->second;

    ResolvedFile file;
    if (!ResolveFile(face, bold, italic, &file)) return nullptr;

    auto data = std::make_unique<FontInstance::Private>();
    if (FT_New_Face(library, file.path.c_str(), file.index, &data->face) != 0) {
        // Null keeps the Private destructor from closing a face that was never opened.
        data->face = nullptr;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(data->face)) return nullptr;
    const int size = PixelSizeFor(data->face, font.lfHeight);
    if (FT_Set_Pixel_Sizes(data->face, 0, static_cast<FT_UInt>(size)) != 0) return nullptr;

    // Different requests can meet here: two names mapped to one file, or a cell height and an em
    // height that give the same size. They share the instance, and the face just opened closes
    // with data.
    auto key = std::make_tuple(file.path, file.index, size, file.syntheticBold, file.syntheticItalic);
    auto found = registry.instances.find(key);
    if (found != registry.instances.end()) {
        registry.requests.emplace(request, found->second);
        return found->second;
    }
    data->pixelSize = size;
    data->syntheticBold = file.syntheticBold;
    data->syntheticItalic = file.syntheticItalic;
    data->monochrome = size <= LargestMonochromeSize;
    auto instance = std::make_shared<FontInstance>(std::move(data));
    registry.instances.emplace(key, instance);
    registry.requests.emplace(request, instance);
    return instance;
}

void SetFontDirectory(const char* folder) {
    if (folder == nullptr) return;
    FontRegistry& registry = Registry();
    // Only the answered requests depend on the folder. Instances are keyed by the full path, so
    // they stay valid for later requests that resolve to the same file.
    if (registry.folder != folder) registry.requests.clear();
    registry.folder = folder;
}

}  // namespace gdi
