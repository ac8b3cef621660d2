// The rasteriser: spans, lines, ellipses, focus frames, blits and glyph
// masks drawn into a Framebuffer, clipped to a list of rectangles. It knows
// nothing of contexts, windows or backends. Colours are 0x00RRGGBB; every
// coordinate here is a target pixel coordinate.
#pragma once

#include <cstdint>

#include "platform/raster/Framebuffer.h"
#include "platform/types.h"

// Rectangles (left and top inside, right and bottom outside) that drawing
// may touch; they must not overlap, or a pixel could be mixed twice.
struct ClipRects {
    const RECT* rects = nullptr;
    int count = 0;
};

// How a source colour mixes with the destination pixel.
enum class PixelOp : std::uint8_t {
    Copy,    // d = c
    Xor,     // d ^= c
    Invert,  // d = ~d (c unused)
    Or,      // d |= c
    And,     // d &= c
};

// Fills x in [left, right - 1], y in [top, bottom - 1].
void RasterFillRect(Framebuffer& target, const RECT& rect, std::uint32_t colour, PixelOp op,
                    ClipRects clip);
// Bresenham from (x0, y0) towards (x1, y1), the end point left out. dotPattern
// is 0 for a solid line, else a bit mask over the pixel index (bit i % 32 set:
// drawn), counted from the start point.
void RasterLine(Framebuffer& target, int x0, int y0, int x1, int y1, std::uint32_t colour,
                PixelOp op, std::uint32_t dotPattern, ClipRects clip);
// The ellipse inscribed in x in [left, right - 1], y in [top, bottom - 1]:
// a one-pixel outline when drawOutline, the inside filled when drawFill (the
// whole shape when there is no outline).
struct EllipseStyle {
    bool drawOutline = true;
    std::uint32_t outline = 0;
    bool drawFill = true;
    std::uint32_t fill = 0;
    PixelOp op = PixelOp::Copy;
};
void RasterEllipse(Framebuffer& target, const RECT& box, const EllipseStyle& style, ClipRects clip);
// Fills the inside of a closed polygon (alternate rule: a pixel whose centre
// crosses an odd number of edges to its left is inside).
void RasterPolygonFill(Framebuffer& target, const POINT* points, int count, std::uint32_t colour, PixelOp op,
                       ClipRects clip);
// Inverts every other pixel of the one-pixel frame of rect: the pixels whose
// (x - phaseX) + (y - phaseY) is even. Drawing it twice restores the target.
void RasterFocusRect(Framebuffer& target, const RECT& rect, int phaseX, int phaseY, ClipRects clip);

// Copies width by height pixels from source at (sourceX, sourceY) to
// (x, y), mixing with op; parts outside either buffer are left out. Source
// and target may be the same buffer, overlapping.
void RasterBlit(Framebuffer& target, int x, int y, int width, int height, const Framebuffer& source,
                int sourceX, int sourceY, PixelOp op, bool invertSource, ClipRects clip);

// A glyph's coverage: 1 bit per pixel (most significant bit first) or 8 bits
// (0 none to 255 full), rows pitch bytes apart.
struct GlyphMask {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    bool monochrome = true;
};
// Draws the mask with its top-left pixel at (x, y) in colour, blending grey
// coverage with the target.
void RasterGlyph(Framebuffer& target, int x, int y, const GlyphMask& mask, std::uint32_t colour,
                 ClipRects clip);
