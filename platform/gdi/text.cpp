// Text on a context: drawing runs of glyphs, measuring, metrics and the
// layout of DrawText (prefix letters, line breaks, word wrap, alignment).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/internal.h"
#include "support/text.h"

using namespace gdi;

namespace {

// Metrics when no font file could be had: text then draws nothing, but
// layouts still get sensible numbers.
constexpr FontMetrics FallbackMetrics{13, 3, 16, 3, 0, 7, 14, 1, 1, 13};

// Null is a normal value for a font here: callers take their numbers from this function and need
// no check of their own. The result is a reference, either into the font instance or to the
// constant above.
const FontMetrics& MetricsOf(FontInstance* font) {
    return font != nullptr ? font->Metrics() : FallbackMetrics;
}

int TabWidth(FontInstance* font) { return 8 * MetricsOf(font).averageWidth; }

// The pen position after one more character, with tabs to the next stop
// when they are expanded (tab stops count from the start of the run).
int Advance(FontInstance* font, unsigned char c, int x, bool expandTabs, int tabWidth) {
    // The division rounds down, so a pen standing exactly on a stop still moves on by a whole one.
    // With stops 56 apart, x = 60 gives (60 / 56 + 1) * 56 = 112, and x = 56 gives 112 as well.
    // The test for a positive width keeps out a division by zero.
    if (c == '\t' && expandTabs && tabWidth > 0) return (x / tabWidth + 1) * tabWidth;
    // A tab that is not expanded comes through here too and counts as an ordinary character.
    return x + (font != nullptr ? font->Advance(c) : FallbackMetrics.averageWidth);
}

// Measuring goes through the same Advance as DrawRun, so a measured width matches what is drawn. A
// count of 0 returns 0 without reading text, which may then be null.
int RunWidth(FontInstance* font, const char* text, int count, bool expandTabs) {
    const int tabWidth = TabWidth(font);
    int x = 0;
    for (int i = 0; i < count; ++i) x = Advance(font, static_cast<unsigned char>(text[i]), x, expandTabs, tabWidth);
    return x;
}

// The pointers are borrowed and must stay valid until DrawRun returns; underline and advances,
// when set, need count entries. With advances set, expandTabs has no effect.
struct Run {
    const char* text = nullptr;
    int count = 0;
    const std::uint8_t* underline = nullptr;  // per character, or null
    const int* advances = nullptr;            // ExtTextOut's own spacing, or null
    bool expandTabs = false;
};

// Draws a run with the top of its cell at target (x, y).
void DrawRun(DeviceContext& dc, int x, int y, const Run& run, ClipRects clip, bool opaque) {
    Framebuffer* target = ContextTarget(dc);
    FontInstance* font = ContextFont(dc);
    if (target == nullptr) return;
    const FontMetrics& m = MetricsOf(font);
    const LOGFONT* logFont = ContextLogFont(dc);
    const std::uint32_t colour = ToPixel(dc.state.textColour);
    const int tabWidth = TabWidth(font);
    int width = 0;
    // The total is needed before the first glyph, because the background lies under all of them
    // and must not overwrite them later.
    if (run.advances != nullptr) {
        for (int i = 0; i < run.count; ++i) width += run.advances[i];
    } else {
        width = RunWidth(font, run.text, run.count, run.expandTabs);
    }
    // This comes before the test for a missing font, so a run without one still paints its
    // background, sized by the fallback metrics.
    if (opaque)
        RasterFillRect(*target, RECT{x, y, x + width, y + m.height}, ToPixel(dc.state.backColour),
                       PixelOp::Copy, clip);
    if (font == nullptr) return;
    // Vertical positions hang from the baseline: with y = 20, an ascent of 13 and an underline
    // offset of 1, glyphs stand on row 33 and the underline starts at row 34.
    const int baseline = y + m.ascent;
    const int underlineTop = baseline + m.underlineOffset;
    int pen = 0;
    for (int i = 0; i < run.count; ++i) {
        const auto c = static_cast<unsigned char>(run.text[i]);
        const Glyph& glyph = font->GlyphFor(c);
        // A glyph without pixels, such as a blank, is not drawn, but the pen below still moves
        // past it.
        if (glyph.width > 0) {
            const GlyphMask mask{glyph.bits.data(), glyph.width, glyph.height, glyph.pitch, glyph.monochrome};
            RasterGlyph(*target, x + pen + glyph.left, baseline - glyph.top, mask, colour, clip);
        }
        // The next pen position is worked out before the prefix underline, which spans the
        // character's full advance and not just its inked part.
        const int next = run.advances != nullptr ? pen + run.advances[i] : Advance(font, c, pen, run.expandTabs, tabWidth);
        if (run.underline != nullptr && run.underline[i] != 0)
            RasterFillRect(*target, RECT{x + pen, underlineTop, x + next, underlineTop + m.underlineThickness},
                           colour, PixelOp::Copy, clip);
        pen = next;
    }
    // The font's own underline is one bar over the whole run, spaces included, and is independent
    // of the prefix marks drawn in the loop.
    if (logFont != nullptr && logFont->lfUnderline != 0)
        RasterFillRect(*target, RECT{x, underlineTop, x + width, underlineTop + m.underlineThickness}, colour,
                       PixelOp::Copy, clip);
    if (logFont != nullptr && logFont->lfStrikeOut != 0) {
        // The bar sits a third of the way up the ascent without its internal leading: 13 and 3
        // give 10 / 3 = 3 rows above the baseline. The maximum keeps it at least one row above for
        // tiny fonts.
        const int strike = baseline - std::max(1, (m.ascent - m.internalLeading) / 3);
        RasterFillRect(*target, RECT{x, strike, x + width, strike + m.underlineThickness}, colour, PixelOp::Copy,
                       clip);
    }
}

// The context's clip narrowed to a logical rectangle.
std::vector<RECT> ClipWithin(DeviceContext& dc, const RECT& logical) {
    // The rectangle is converted to target coordinates before the intersection, since the clip
    // list is already in them. The result is a new list, which the caller has to keep for as long
    // as it draws.
    const ClipRects clip = ContextClip(dc);
    const std::vector<RECT> base(clip.rects, clip.rects + clip.count);
    return IntersectLists(base, {ToTarget(dc, logical)});
}

// Only a view: the vector must outlive the result and stay unchanged, so callers declare it in the
// scope that also does the drawing.
ClipRects AsClip(const std::vector<RECT>& rects) {
    return ClipRects{rects.data(), static_cast<int>(rects.size())};
}

// Only -1 asks for the length of a terminated string; other negative counts give 0, so LayOut gets
// no negative count.
int TextLength(const char* text, int count) {
    if (text == nullptr) return 0;
    if (count < 0) return count == -1 ? static_cast<int>(std::strlen(text)) : 0;
    return count;
}

// One line of DrawText: the shown characters and which are underlined.
struct TextLine {
    // Text and underline have one entry per shown character and must grow and shrink together. The
    // width stays 0 until LayOut fills it in at its end.
    std::string text;
    std::vector<std::uint8_t> underline;
    int width = 0;
};

// "&x" underlines x, "&&" shows one "&", a last lone "&" shows nothing.
TextLine WithoutPrefixes(const char* text, int count, bool noPrefix) {
    TextLine line;
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        std::uint8_t mark = 0;
        // For example "&Save && E&xit" becomes "Save & Exit" with marks at positions 0 and 8. With
        // noPrefix the ampersands are kept and no mark is set.
        if (c == '&' && !noPrefix) {
            if (i + 1 >= count) break;
            // Stepping over the character here keeps the second "&" of a pair from being read as a
            // new prefix.
            c = text[++i];
            mark = c == '&' ? 0 : 1;
        }
        line.text.push_back(c);
        line.underline.push_back(mark);
    }
    return line;
}

// Copies the half-open range from first to last, marks included; first must not exceed last, nor
// last the length.
TextLine Slice(const TextLine& line, std::size_t first, std::size_t last) {
    TextLine part;
    part.text = line.text.substr(first, last - first);
    part.underline.assign(line.underline.begin() + static_cast<std::ptrdiff_t>(first),
                          line.underline.begin() + static_cast<std::ptrdiff_t>(last));
    return part;
}

// Greedy word wrap: lines end at spaces; a word wider than the rectangle
// stays whole on a line of its own.
void WrapLine(FontInstance* font, const TextLine& line, int maxWidth, bool expandTabs, std::vector<TextLine>* out) {
    const std::size_t length = line.text.size();
    const int tabWidth = TabWidth(font);
    std::size_t start = 0;
    // The body runs at least once, so an empty line still yields one entry and keeps its height in
    // the layout.
    do {
        int x = 0;
        std::size_t i = start;
        std::size_t lastSpace = std::string::npos;
        for (; i < length; ++i) {
            const auto c = static_cast<unsigned char>(line.text[i]);
            if (c == ' ') lastSpace = i;
            const int next = Advance(font, c, x, expandTabs, tabWidth);
            // A space may run past the edge, since it is trimmed afterwards, and the first
            // character is accepted at any width. With characters 10 wide and a limit of 75, "one
            // two three" breaks at the "t" of "three", and the line becomes "one two".
            if (next > maxWidth && i > start && c != ' ') break;
            x = next;
        }
        std::size_t end = length;
        std::size_t resume = length;
        if (i < length) {
            // A space at the very start is no break point, as it would give an empty line.
            if (lastSpace != std::string::npos && lastSpace > start) {
                end = lastSpace;
            } else {
                // No usable space was passed, so the line runs on to the next space or the end. At
                // a limit of 50 and 10 per character, "abcdefgh ij" gives "abcdefgh" and then
                // "ij".
                end = line.text.find(' ', i);
                if (end == std::string::npos) end = length;
            }
            // The whole group of spaces at the break is swallowed, so the next line starts with a
            // word. Both ways of choosing end put it beyond start, which is what lets the outer
            // loop finish.
            resume = end;
            while (resume < length && line.text[resume] == ' ') ++resume;
        }
        // Trailing spaces are left out so that centred and right-aligned lines are placed by their
        // visible text.
        std::size_t shown = end;
        while (shown > start && line.text[shown - 1] == ' ') --shown;
        out->push_back(Slice(line, start, shown));
        start = resume;
    } while (start < length);
}

// Lines that fit are left alone. Otherwise characters go from the end until the dots fit: ten
// characters of 10 with dots 15 wide and a limit of 60 leave four, 55 in all. When even the dots
// are too wide, they alone remain.
void AddEllipsis(FontInstance* font, TextLine* line, int maxWidth, bool expandTabs) {
    if (RunWidth(font, line->text.data(), static_cast<int>(line->text.size()), expandTabs) <= maxWidth) return;
    const int dots = RunWidth(font, "...", 3, false);
    while (!line->text.empty() &&
           RunWidth(font, line->text.data(), static_cast<int>(line->text.size()), expandTabs) + dots > maxWidth) {
        line->text.pop_back();
        line->underline.pop_back();
    }
    line->text += "...";
    line->underline.insert(line->underline.end(), 3, 0);
}

std::vector<TextLine> LayOut(FontInstance* font, const char* text, int count, const RECT& rect, UINT format) {
    const bool expandTabs = (format & DT_EXPANDTABS) != 0;
    const bool noPrefix = (format & DT_NOPREFIX) != 0;
    const int maxWidth = rect.right - rect.left;
    std::vector<TextLine> lines;
    // Prefixes are resolved before wrapping, so the wrap measures only characters that will be
    // shown. DT_SINGLELINE overrides DT_WORDBREAK.
    auto addLine = [&](const char* start, int length) {
        TextLine line = WithoutPrefixes(start, length, noPrefix);
        if ((format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0) {
            WrapLine(font, line, maxWidth, expandTabs, &lines);
        } else {
            lines.push_back(std::move(line));
        }
    };
    if ((format & DT_SINGLELINE) != 0) {
        addLine(text, count);
    } else {
        int start = 0;
        // The loop includes count itself to close the last piece, which has no newline after it.
        // So "a\nb" gives two lines, "a\n" gives "a" and an empty one, and empty text gives a
        // single empty line.
        for (int i = 0; i <= count; ++i) {
            if (i < count && text[i] != '\n') continue;
            // A carriage return before the break is dropped; the test against start keeps the look
            // back inside the current line.
            const int end = i > start && text[i - 1] == '\r' ? i - 1 : i;
            addLine(text + start, end - start);
            start = i + 1;
        }
    }
    // Widths are taken last, because the ellipsis changes the text they describe.
    for (TextLine& line : lines) {
        if ((format & DT_END_ELLIPSIS) != 0) AddEllipsis(font, &line, maxWidth, expandTabs);
        line.width = RunWidth(font, line.text.data(), static_cast<int>(line.text.size()), expandTabs);
    }
    return lines;
}

// The top-left corner of a run's cell from the reference point and the text
// alignment; with TA_UPDATECP the current position is the reference point
// and moves past the run.
POINT PlaceRun(DeviceContext& dc, int x, int y, int width, const FontMetrics& m) {
    const UINT align = dc.state.textAlign;
    // The old position is read before it is moved, so this run starts where the last one ended.
    // Left-aligned text moves it right by the width, right-aligned text moves it left, and centred
    // text leaves it.
    if ((align & TA_UPDATECP) != 0) {
        x = dc.state.position.x;
        y = dc.state.position.y;
        if ((align & TA_CENTER) != TA_CENTER) dc.state.position.x += (align & TA_RIGHT) != 0 ? -width : width;
    }
    POINT cell{x, y};
    // TA_CENTER includes the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the wider
    // value is compared in full first. Centring at x = 100 with a width of 31 starts the cell at
    // 85.
    if ((align & TA_CENTER) == TA_CENTER) {
        cell.x = x - width / 2;
    } else if ((align & TA_RIGHT) != 0) {
        cell.x = x - width;
    }
    if ((align & TA_BASELINE) == TA_BASELINE) {
        cell.y = y - m.ascent;
    } else if ((align & TA_BOTTOM) != 0) {
        cell.y = y - m.height;
    }
    return cell;
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* advances) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || count < 0) return FALSE;
    // Null text is allowed: nothing is drawn or read, not even the advances, but the opaque
    // rectangle is still filled.
    if (text == nullptr) count = 0;
    FontInstance* font = ContextFont(*context);
    int width = 0;
    if (advances != nullptr) {
        for (int i = 0; i < count; ++i) width += advances[i];
    } else {
        width = RunWidth(font, text, count, false);
    }
    // Placing comes before the test for a target, so the current position moves even when there is
    // nothing to draw on.
    const POINT cell = PlaceRun(*context, x, y, width, MetricsOf(font));
    Framebuffer* target = ContextTarget(*context);
    if (target == nullptr) return TRUE;
    // Declared out here because the clip may point into it until DrawRun has finished.
    std::vector<RECT> clipped;
    ClipRects clip = ContextClip(*context);
    // This fill covers the whole rectangle under the context's own clip. It is separate from the
    // background mode, which paints only behind the cells.
    if (rect != nullptr && (options & ETO_OPAQUE) != 0)
        RasterFillRect(*target, ToTarget(*context, *rect), ToPixel(context->state.backColour), PixelOp::Copy, clip);
    if (rect != nullptr && (options & ETO_CLIPPED) != 0) {
        clipped = ClipWithin(*context, *rect);
        clip = AsClip(clipped);
    }
    const POINT at = ToTarget(*context, cell.x, cell.y);
    Run run;
    run.text = text;
    run.count = count;
    run.advances = advances;
    DrawRun(*context, at.x, at.y, run, clip, context->state.backMode == OPAQUE);
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int count) {
    return ExtTextOut(dc, x, y, 0, nullptr, text, count, nullptr);
}

BOOL GetTextExtentExPoint(HDC dc, const char* text, int count, int maxWidth, int* fit, int* widths,
                          SIZE* size) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
    FontInstance* font = ContextFont(*context);
    int x = 0;
    int fitting = 0;
    for (int i = 0; i < count; ++i) {
        x = Advance(font, static_cast<unsigned char>(text[i]), x, false, 0);
        // Widths are running totals: three characters of 7 store 7, 14 and 21.
        if (widths != nullptr) widths[i] = x;
        // The loop carries on past the limit because size needs the full run. With characters of 7
        // and a limit of 16, the count that fits stays at 2.
        if (x <= maxWidth) fitting = i + 1;
    }
    if (fit != nullptr) *fit = fitting;
    if (size != nullptr) *size = SIZE{x, MetricsOf(font).height};
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size) {
    // The limit of 0 has no effect, as no fit count is asked for.
    return GetTextExtentExPoint(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || metrics == nullptr) return FALSE;
    const FontMetrics& m = MetricsOf(ContextFont(*context));
    const LOGFONT* logFont = ContextLogFont(*context);
    TEXTMETRIC tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.averageWidth;
    tm.tmMaxCharWidth = m.maxWidth;
    // The weight is reported in two steps only: 500 comes back as normal, 700 as bold.
    tm.tmWeight = logFont != nullptr && logFont->lfWeight >= 600 ? FW_BOLD : FW_NORMAL;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    tm.tmItalic = logFont != nullptr ? logFont->lfItalic : 0;
    tm.tmUnderlined = logFont != nullptr ? logFont->lfUnderline : 0;
    tm.tmStruckOut = logFont != nullptr ? logFont->lfStrikeOut : 0;
    tm.tmPitchAndFamily = 0x06;  // variable pitch, outline font
    tm.tmCharSet = ANSI_CHARSET;
    *metrics = tm;
    return TRUE;
}

int GetTextFace(HDC dc, int size, char* face) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return 0;
    FontInstance* font = ContextFont(*context);
    const std::string name = font != nullptr ? font->Family() : std::string();
    // A null buffer asks for the size needed, terminator included, while a filled buffer returns
    // the length without it: 6 and 5 for a five-letter name. Without a font the name is empty and
    // the answer is 1.
    if (face == nullptr) return static_cast<int>(name.size()) + 1;
    if (size <= 0) return 0;
    CopyText(face, size, name.c_str());
    return static_cast<int>(std::strlen(face));
}

int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || rect == nullptr) return 0;
    count = TextLength(text, count);
    // The length was taken first, so null has already become 0; the empty string just gives LayOut
    // a valid pointer to work from.
    if (text == nullptr) text = "";
    FontInstance* font = ContextFont(*context);
    const int cell = MetricsOf(font).height;
    const std::vector<TextLine> lines = LayOut(font, text, count, *rect, format);
    int widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    const int total = cell * static_cast<int>(lines.size());
    // Measuring only: left and top stay, and nothing is drawn. Wrapping has already used the width
    // that the rectangle came in with.
    if ((format & DT_CALCRECT) != 0) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int top = rect->top;
    // Vertical placement applies to single lines only. A cell taller than the rectangle starts
    // above it when centred: a height of 10 and a cell of 16 give an offset of -3.
    if ((format & DT_SINGLELINE) != 0) {
        if ((format & DT_VCENTER) != 0) {
            top = rect->top + (rect->bottom - rect->top - cell) / 2;
        } else if ((format & DT_BOTTOM) != 0) {
            top = rect->bottom - cell;
        }
    }
    Framebuffer* target = ContextTarget(*context);
    // The same value as after drawing: the distance from the rectangle's top to the lower edge of
    // the text.
    if (target == nullptr) return top - rect->top + total;
    std::vector<RECT> clipped;
    ClipRects clip = ContextClip(*context);
    if ((format & DT_NOCLIP) == 0) {
        clipped = ClipWithin(*context, *rect);
        clip = AsClip(clipped);
    }
    int y = top;
    for (const TextLine& line : lines) {
        // The start is worked out per line from its own width: a line of 41 centred in 100 starts
        // 29 in.
        int x = rect->left;
        if ((format & DT_CENTER) != 0) {
            x = rect->left + (rect->right - rect->left - line.width) / 2;
        } else if ((format & DT_RIGHT) != 0) {
            x = rect->right - line.width;
        }
        const POINT at = ToTarget(*context, x, y);
        Run run;
        run.text = line.text.data();
        run.count = static_cast<int>(line.text.size());
        run.underline = line.underline.data();
        run.expandTabs = (format & DT_EXPANDTABS) != 0;
        DrawRun(*context, at.x, at.y, run, clip, context->state.backMode == OPAQUE);
        y += cell;
    }
    return top - rect->top + total;
}
