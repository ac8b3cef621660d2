/*
 * Most shapes are reduced to horizontal runs of pixels: axis-parallel solid lines, ellipses and
 * polygons all end in RasterFillRect, which cuts each run against every clip rectangle and passes
 * the remaining rows to MixSpan. Slanted or dotted lines and focus frames go pixel by pixel
 * through MixPixel, which tests the clip list itself. Blits and glyphs cut their own area with
 * ClipTo, then find the matching source data from the offset of the cut part. Nothing is kept
 * between calls, and an empty clip list draws nothing.
 */
#include "platform/raster/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Keeps the unused top byte out of the arithmetic: a masked colour cannot set it through Xor or
// Or, and Invert flips the 24 colour bits alone.
constexpr std::uint32_t ColourMask = 0x00FFFFFF;

// The part of rect inside both the clip rectangle and the target.
bool ClipTo(const RECT& rect, const RECT& clip, const Framebuffer& target, RECT* out) {
    // The larger of the near edges and the smaller of the far ones: x 5 to 20, clipped to 0 to 12
    // in a target 10 wide, gives 5 to 10. The target limits keep later Row() pointers inside the
    // buffer, even when a clip rectangle reaches beyond it.
    out->left = std::max({rect.left, clip.left, 0});
    out->top = std::max({rect.top, clip.top, 0});
    out->right = std::min({rect.right, clip.right, static_cast<LONG>(target.width)});
    out->bottom = std::min({rect.bottom, clip.bottom, static_cast<LONG>(target.height)});
    return out->left < out->right && out->top < out->bottom;
}

// Checks no bounds, so callers must have clipped the run and masked the colour first.
void MixSpan(std::uint32_t* pixel, int count, std::uint32_t colour, PixelOp op) {
    switch (op) {
    case PixelOp::Copy:
        std::fill_n(pixel, count, colour);
        break;
    case PixelOp::Xor:
        for (int i = 0; i < count; ++i) pixel[i] ^= colour;
        break;
    case PixelOp::Invert:
        for (int i = 0; i < count; ++i) pixel[i] ^= ColourMask;
        break;
    case PixelOp::Or:
        for (int i = 0; i < count; ++i) pixel[i] |= colour;
        break;
    case PixelOp::And:
        for (int i = 0; i < count; ++i) pixel[i] &= colour;
        break;
    }
}

// Returns at the first rectangle that holds the point, so a pixel is mixed once per call however
// many rectangles there are.
bool InsideClip(int x, int y, const Framebuffer& target, ClipRects clip) {
    if (x < 0 || y < 0 || x >= target.width || y >= target.height) return false;
    for (int i = 0; i < clip.count; ++i) {
        const RECT& r = clip.rects[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
}

void MixPixel(Framebuffer& target, int x, int y, std::uint32_t colour, PixelOp op, ClipRects clip) {
    if (!InsideClip(x, y, target, clip)) return;
    MixSpan(target.Row(y) + x, 1, colour, op);
}

// Spans of an ellipse, one per row of the box: x in [first, last], empty
// when first > last.
struct RowSpan {
    int first;
    int last;
};

// A double cannot hold every 64-bit integer exactly, so its square root is only an estimate; the
// two loops move it to the exact floor.
std::int64_t FloorSqrt(std::int64_t value) {
    if (value <= 0) return 0;
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(value)));
    while (root * root > value) --root;
    while ((root + 1) * (root + 1) <= value) ++root;
    return root;
}

// A pixel belongs to the ellipse when its centre lies inside it. With
// u = 2i + 1 - W and v = 2j + 1 - H (i, j counted from the box corner) that
// is u²H² + v²W² <= W²H², all in integers so the shape never depends on
// rounding.
std::vector<RowSpan> EllipseSpans(const RECT& box) {
    const std::int64_t w = box.right - box.left;
    const std::int64_t h = box.bottom - box.top;
    std::vector<RowSpan> spans(static_cast<std::size_t>(h));
    for (std::int64_t j = 0; j < h; ++j) {
        const std::int64_t v = 2 * j + 1 - h;
        const std::int64_t room = w * w * h * h - v * v * w * w;
        RowSpan& span = spans[static_cast<std::size_t>(j)];
        if (room < 0) {
            span = {1, 0};
            continue;
        }
        // Dividing the inequality by H² leaves u² <= room / H², so uMax is the largest |u| allowed
        // in this row. In a 4 by 4 box, row 0 has v = -3 and room = 112, so uMax = 2 and the span
        // is 1 to 2; row 1 has uMax = 3 and spans 0 to 3.
        const std::int64_t uMax = FloorSqrt(room / (h * h));
        // |2i + 1 - W| <= uMax
        const std::int64_t low = w - 1 - uMax;
        // Half of low, rounded up. Integer division truncates towards zero, so the two signs need
        // separate forms; in the middle row of an odd height uMax equals W, low is -1 and first is
        // 0.
        const std::int64_t first = low <= 0 ? -((-low) / 2) : (low + 1) / 2;
        const std::int64_t last = (w - 1 + uMax) / 2;
        span = {static_cast<int>(box.left + first), static_cast<int>(box.left + last)};
    }
    return spans;
}

// Takes an inclusive last column and turns it into the exclusive right edge of a RECT; an empty
// span draws nothing.
void SpanRow(Framebuffer& target, int y, int first, int last, std::uint32_t colour, PixelOp op,
             ClipRects clip) {
    if (first > last) return;
    RasterFillRect(target, RECT{first, y, last + 1, y + 1}, colour, op, clip);
}

// Weights each 8-bit channel separately; adding 127 before dividing by 255 rounds to nearest.
// White over black at coverage 128 gives (255 * 128 + 127) / 255 = 128.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned coverage) {
    const unsigned inverse = 255 - coverage;
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned d = (under >> shift) & 0xFF;
        const unsigned s = (over >> shift) & 0xFF;
        const unsigned mixed = (s * coverage + d * inverse + 127) / 255;
        result |= mixed << shift;
    }
    return result;
}

}  // namespace

void RasterFillRect(Framebuffer& target, const RECT& rect, std::uint32_t colour, PixelOp op,
                    ClipRects clip) {
    colour &= ColourMask;
    for (int i = 0; i < clip.count; ++i) {
        RECT part;
        if (!ClipTo(rect, clip.rects[i], target, &part)) continue;
        const int count = part.right - part.left;
        for (int y = part.top; y < part.bottom; ++y) MixSpan(target.Row(y) + part.left, count, colour, op);
    }
}

void RasterLine(Framebuffer& target, int x0, int y0, int x1, int y1, std::uint32_t colour,
                PixelOp op, std::uint32_t dotPattern, ClipRects clip) {
    colour &= ColourMask;
    // Dotted lines skip this shortcut even when straight, because the pattern needs a pixel index
    // counted from the start point.
    if (dotPattern == 0 && (y0 == y1 || x0 == x1)) {
        // Straight lines are spans: much the commonest case (bevels, frames).
        if (y0 == y1) {
            // Going left, the omitted end point is the smaller x, so the span starts one past it:
            // from 5 to 2 draws 3, 4 and 5. Equal points give an empty span.
            const int first = x0 <= x1 ? x0 : x1 + 1;
            const int last = x0 <= x1 ? x1 - 1 : x0;
            SpanRow(target, y0, first, last, colour, op, clip);
        } else {
            const int top = y0 <= y1 ? y0 : y1 + 1;
            const int bottom = y0 <= y1 ? y1 : y0 + 1;
            RasterFillRect(target, RECT{x0, top, x0 + 1, bottom}, colour, op, clip);
        }
        return;
    }
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    // The error term covers both axes, so one loop serves all directions, and a step may move x, y
    // or both. From (0, 0) to (3, 1) the error starts at 2 and the pixels are (0, 0), (1, 0) and
    // (2, 1).
    int error = dx + dy;
    int x = x0;
    int y = y0;
    for (unsigned index = 0; x != x1 || y != y1; ++index) {
        // The index also advances over clipped pixels, so clipping never shifts the dot pattern.
        if (dotPattern == 0 || (dotPattern >> (index % 32)) & 1U) MixPixel(target, x, y, colour, op, clip);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void RasterEllipse(Framebuffer& target, const RECT& box, const EllipseStyle& style, ClipRects clip) {
    if (box.right <= box.left || box.bottom <= box.top) return;
    // Beyond 16-bit sizes the integer test below could overflow.
    if (box.right - box.left > 32767 || box.bottom - box.top > 32767) return;
    const std::vector<RowSpan> spans = EllipseSpans(box);
    const int rows = static_cast<int>(spans.size());
    for (int j = 0; j < rows; ++j) {
        const RowSpan span = spans[static_cast<std::size_t>(j)];
        // Narrow, tall boxes can have rows near the tips where no pixel centre lies inside the
        // ellipse.
        if (span.first > span.last) continue;
        const int y = box.top + j;
        if (!style.drawOutline) {
            if (style.drawFill) SpanRow(target, y, span.first, span.last, style.fill, style.op, clip);
            continue;
        }
        // The inside: pixels whose four neighbours all belong to the shape.
        int innerFirst = span.first + 1;
        int innerLast = span.last - 1;
        // The first and last rows lack a neighbour above or below, so the inside is made empty and
        // the whole span becomes outline.
        if (j == 0 || j == rows - 1) {
            innerFirst = span.last + 1;
        } else {
            // A pixel is inside only if the rows above and below cover its column too. In the 4 by
            // 4 box, row 1 spans 0 to 3 but row 0 only 1 to 2, leaving 1 to 2 as the inside.
            const RowSpan above = spans[static_cast<std::size_t>(j) - 1];
            const RowSpan below = spans[static_cast<std::size_t>(j) + 1];
            innerFirst = std::max({innerFirst, above.first, below.first});
            innerLast = std::min({innerLast, above.last, below.last});
        }
        // With no inside, the left and right outline runs could overlap, and Xor or Invert would
        // cancel where they did; one run over the whole span avoids that.
        if (innerFirst > innerLast) {
            SpanRow(target, y, span.first, span.last, style.outline, style.op, clip);
            continue;
        }
        SpanRow(target, y, span.first, innerFirst - 1, style.outline, style.op, clip);
        if (style.drawFill) SpanRow(target, y, innerFirst, innerLast, style.fill, style.op, clip);
        SpanRow(target, y, innerLast + 1, span.last, style.outline, style.op, clip);
    }
}

void RasterPolygonFill(Framebuffer& target, const POINT* points, int count, std::uint32_t colour, PixelOp op,
                       ClipRects clip) {
    if (points == nullptr || count < 3) return;
    int top = points[0].y;
    int bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min<int>(top, points[i].y);
        bottom = std::max<int>(bottom, points[i].y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, target.height);
    std::vector<double> crossings;
    for (int y = top; y < bottom; ++y) {
        const double centre = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            // Vertices have whole coordinates and centre ends in .5, so no vertex lies on the scan
            // line. Horizontal edges are skipped here, which keeps the division below from
            // dividing by zero, and a closed outline always yields an even number of crossings.
            if ((a.y <= centre) == (b.y <= centre)) continue;
            crossings.push_back(a.x + (centre - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Pixels whose centres lie between the two crossings.
            const int first = static_cast<int>(std::ceil(crossings[k] - 0.5));
            // A centre exactly on the right crossing is left out while one on the left crossing is
            // kept, so shapes sharing an edge do not both draw it. Crossings 2.0 and 5.0 give
            // pixels 2 to 4.
            const int last = static_cast<int>(std::ceil(crossings[k + 1] - 0.5)) - 1;
            SpanRow(target, y, first, last, colour, op, clip);
        }
    }
}

void RasterFocusRect(Framebuffer& target, const RECT& rect, int phaseX, int phaseY, ClipRects clip) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    auto dot = [&](int x, int y) {
        // Comparing the remainder with 0 also works for negative sums, where an odd value gives
        // -1.
        if (((x - phaseX) + (y - phaseY)) % 2 == 0) MixPixel(target, x, y, 0, PixelOp::Invert, clip);
    };
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    for (int x = rect.left; x <= right; ++x) {
        dot(x, rect.top);
        // In a frame one pixel high the top and bottom edges coincide, and inverting a pixel twice
        // would erase the dot. The side loop below skips the corner rows and tests the width for
        // the same reason.
        if (bottom != rect.top) dot(x, bottom);
    }
    for (int y = rect.top + 1; y < bottom; ++y) {
        dot(rect.left, y);
        if (right != rect.left) dot(right, y);
    }
}

void RasterBlit(Framebuffer& target, int x, int y, int width, int height, const Framebuffer& source,
                int sourceX, int sourceY, PixelOp op, bool invertSource, ClipRects clip) {
    // Keep only the part whose source lies inside the source buffer.
    if (sourceX < 0) {
        // The target moves along with the dropped source columns: sourceX = -3, x = 20 and width =
        // 10 become 0, 23 and 7.
        x -= sourceX;
        width += sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        y -= sourceY;
        height += sourceY;
        sourceY = 0;
    }
    width = std::min(width, source.width - sourceX);
    height = std::min(height, source.height - sourceY);
    if (width <= 0 || height <= 0) return;

    const Framebuffer* from = &source;
    Framebuffer copy;
    if (&source == &target) {
        // An overlapping copy within one buffer reads from a snapshot.
        copy.Resize(width, height);
        for (int row = 0; row < height; ++row)
            std::memcpy(copy.Row(row), source.Row(sourceY + row) + sourceX,
                        static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        from = &copy;
        // The snapshot holds just the requested part, so its own origin replaces the source
        // offset.
        sourceX = 0;
        sourceY = 0;
    }
    const RECT area{x, y, x + width, y + height};
    for (int i = 0; i < clip.count; ++i) {
        RECT part;
        if (!ClipTo(area, clip.rects[i], target, &part)) continue;
        const int count = part.right - part.left;
        for (int row = part.top; row < part.bottom; ++row) {
            std::uint32_t* out = target.Row(row) + part.left;
            // The row and column offsets within area carry over to the source, so a clipped part
            // still shows the pixels that belong there.
            const std::uint32_t* in = from->Row(sourceY + row - y) + sourceX + (part.left - x);
            if (op == PixelOp::Copy && !invertSource) {
                for (int k = 0; k < count; ++k) out[k] = in[k] & ColourMask;
                continue;
            }
            for (int k = 0; k < count; ++k) {
                // Masking comes after the inversion, since ~ also sets the unused top byte.
                const std::uint32_t s = (invertSource ? ~in[k] : in[k]) & ColourMask;
                MixSpan(out + k, 1, s, op);
            }
        }
    }
}

void RasterGlyph(Framebuffer& target, int x, int y, const GlyphMask& mask, std::uint32_t colour,
                 ClipRects clip) {
    if (mask.bits == nullptr || mask.width <= 0 || mask.height <= 0) return;
    colour &= ColourMask;
    const RECT area{x, y, x + mask.width, y + mask.height};
    for (int i = 0; i < clip.count; ++i) {
        RECT part;
        if (!ClipTo(area, clip.rects[i], target, &part)) continue;
        for (int row = part.top; row < part.bottom; ++row) {
            const std::uint8_t* bits = mask.bits + static_cast<std::ptrdiff_t>(row - y) * mask.pitch;
            std::uint32_t* out = target.Row(row);
            for (int column = part.left; column < part.right; ++column) {
                const int k = column - x;
                if (mask.monochrome) {
                    // Column k is bit 7 - (k & 7) of byte k >> 3: column 10 is bit 5 of byte 1.
                    // Clear bits leave the background untouched.
                    if ((bits[k >> 3] >> (7 - (k & 7))) & 1) out[column] = colour;
                    continue;
                }
                const unsigned coverage = bits[k];
                if (coverage == 0) continue;
                // Full coverage would blend to exactly colour, so the arithmetic is skipped.
                out[column] = coverage == 255 ? colour : Blend(out[column], colour, coverage);
            }
        }
    }
}
