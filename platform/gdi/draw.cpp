// Lines, shapes, fills, pixels and blits on a context, through the rasteriser.
#include <algorithm>
#include <vector>

#include "platform/gdi/internal.h"

using namespace gdi;

namespace {

// Draws lines, shapes, fills, single pixels and copies between contexts. A drawing call finds its
// live context, picks the selected pen or brush, and pairs a pixel operation with a colour, either
// from the context's mode or fixed by the call. FillTarget and LineTarget then map logical
// coordinates to target pixels and pass them to the rasteriser with the current clip, so their
// callers must not map first. MoveToEx and LineTo share the current position kept in the context's
// state. Where a context has no target, the fill and line helpers draw nothing.
struct Mix {
    PixelOp op;
    std::uint32_t colour;
};

// Pens and brushes in Rectangle, Ellipse and LineTo mix by the context's mode.
Mix MixFor(const DeviceContext& dc, COLORREF colour) {
    // Only the exclusive-or and copy modes use the colour passed in; the other three fix the
    // result whatever the pen or brush.
    switch (dc.state.rop2) {
    case R2_XORPEN: return Mix{PixelOp::Xor, ToPixel(colour)};
    case R2_NOT: return Mix{PixelOp::Invert, 0};
    case R2_BLACK: return Mix{PixelOp::Copy, 0};
    case R2_WHITE: return Mix{PixelOp::Copy, 0xFFFFFF};
    default: return Mix{PixelOp::Copy, ToPixel(colour)};
    }
}

// The selected pen, or null when it draws nothing.
const LOGPEN* DrawingPen(DeviceContext& dc) {
    // The result points into the pen object itself, so it is good only while that pen lives. A
    // dead handle and a PS_NULL pen look the same to callers.
    GdiObject* pen = LiveObject(dc.state.pen, GdiKind::Pen);
    if (pen == nullptr || pen->pen.lopnStyle == PS_NULL) return nullptr;
    return &pen->pen;
}

// Null means nothing to fill, for a dead handle as well as a BS_NULL brush. Callers that must tell
// these apart check LiveObject first.
const LOGBRUSH* FillingBrush(HGDIOBJ handle) {
    GdiObject* brush = LiveObject(handle, GdiKind::Brush);
    if (brush == nullptr || brush->brush.lbStyle == BS_NULL) return nullptr;
    return &brush->brush;
}

// Each bit stands for one pixel, so 0x55555555 alternates on and off. Styles without a case get 0,
// which Rectangle takes as the sign that a plain frame will do.
std::uint32_t DotPattern(const LOGPEN& pen) {
    switch (pen.lopnStyle) {
    case PS_DOT: return 0x55555555U;
    case PS_DASH: return 0x3F3F3F3FU;  // six on, two off
    default: return 0;
    }
}

// Corners may come in any order: 10, 10, 2, 4 becomes 2, 4, 10, 10.
RECT Normalised(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Takes a logical rectangle but a colour already in pixel form, so a COLORREF must go through
// ToPixel first. A missing target is silently skipped.
void FillTarget(DeviceContext& dc, const RECT& logical, std::uint32_t colour, PixelOp op) {
    Framebuffer* target = ContextTarget(dc);
    if (target == nullptr) return;
    RasterFillRect(*target, ToTarget(dc, logical), colour, op, ContextClip(dc));
}

// The one-pixel frame of rect, each pixel once (exclusive-or stays exact).
void FrameTarget(DeviceContext& dc, const RECT& r, std::uint32_t colour, PixelOp op) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // For 0, 0, 5, 4 the top and bottom rows take 5 pixels each and the two sides 2 each, 14 in
    // all. The sides leave out the corner rows already drawn.
    FillTarget(dc, RECT{r.left, r.top, r.right, r.top + 1}, colour, op);
    // A frame one pixel high is all top row; drawing the bottom as well would hit the same pixels
    // twice.
    if (r.bottom - 1 > r.top) FillTarget(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour, op);
    if (r.bottom - r.top > 2) {
        FillTarget(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour, op);
        // Likewise, a frame one pixel wide has a single column for both sides.
        if (r.right - 1 > r.left)
            FillTarget(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour, op);
    }
}

void LineTarget(DeviceContext& dc, int x0, int y0, int x1, int y1, const LOGPEN& pen) {
    Framebuffer* target = ContextTarget(dc);
    if (target == nullptr) return;
    const Mix mix = MixFor(dc, pen.lopnColor);
    const POINT a = ToTarget(dc, x0, y0);
    const POINT b = ToTarget(dc, x1, y1);
    RasterLine(*target, a.x, a.y, b.x, b.y, mix.colour, mix.op, DotPattern(pen), ContextClip(dc));
}

// False means either an unknown code or a brush code without a usable brush, and mix is then left
// alone. The context's mode plays no part, as the code alone picks the operation.
bool PatternMix(DWORD rop, const LOGBRUSH* brush, Mix* mix) {
    switch (rop) {
    case PATCOPY:
        if (brush == nullptr) return false;
        *mix = Mix{PixelOp::Copy, ToPixel(brush->lbColor)};
        return true;
    case PATINVERT:
        if (brush == nullptr) return false;
        *mix = Mix{PixelOp::Xor, ToPixel(brush->lbColor)};
        return true;
    case DSTINVERT: *mix = Mix{PixelOp::Invert, 0}; return true;
    case BLACKNESS: *mix = Mix{PixelOp::Copy, 0}; return true;
    case WHITENESS: *mix = Mix{PixelOp::Copy, 0xFFFFFF}; return true;
    default: return false;
    }
}

}  // namespace

// The position is kept in logical units and mapped only when a line is drawn, so an origin changed
// in between also moves the start of that line.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return FALSE;
    if (previous != nullptr) *previous = context->state.position;
    context->state.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return FALSE;
    const POINT from = context->state.position;
    // The position moves even when the pen draws nothing, so a chain of LineTo calls stays
    // connected. The old one is copied first, as it is the line's start.
    context->state.position = POINT{x, y};
    if (const LOGPEN* pen = DrawingPen(*context)) LineTarget(*context, from.x, from.y, x, y, *pen);
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || position == nullptr) return FALSE;
    *position = context->state.position;
    return TRUE;
}

// The current position is neither used nor changed. A pen that draws nothing still counts as
// success, but fewer than two points is a failure.
BOOL Polyline(HDC dc, const POINT* points, int count) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || points == nullptr || count < 2) return FALSE;
    const LOGPEN* pen = DrawingPen(*context);
    if (pen == nullptr) return TRUE;
    for (int i = 1; i < count; ++i)
        LineTarget(*context, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, *pen);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return FALSE;
    const RECT r = Normalised(left, top, right, bottom);
    const LOGPEN* pen = DrawingPen(*context);
    const LOGBRUSH* brush = FillingBrush(context->state.brush);
    if (pen == nullptr) {
        // The null pen leaves out the right column and the bottom row.
        if (brush != nullptr) {
            const Mix mix = MixFor(*context, brush->lbColor);
            FillTarget(*context, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, mix.colour, mix.op);
        }
        return TRUE;
    }
    if (brush != nullptr) {
        const Mix mix = MixFor(*context, brush->lbColor);
        // The fill stays inside the frame so no pixel is mixed twice, which exclusive-or would
        // show. For 0, 0, 5, 4 it covers 3 by 2 pixels, and with the 14 of the frame that makes
        // all 20.
        FillTarget(*context, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, mix.colour, mix.op);
    }
    // Solid pens take the plain frame; dotted and dashed ones need real lines so that the pattern
    // applies.
    if (DotPattern(*pen) == 0) {
        const Mix mix = MixFor(*context, pen->lopnColor);
        FrameTarget(*context, r, mix.colour, mix.op);
        return TRUE;
    }
    // FrameTarget does this check for itself, but the lines below would run even for an empty
    // rectangle.
    if (r.right <= r.left || r.bottom <= r.top) return TRUE;
    // The edges run clockwise, each naming an end one step past its last pixel and starting beyond
    // the corner before it. For 0, 0, 5, 4 the top goes from x 0 to 5, the right side from y 1 to
    // 4, the bottom from x 3 to -1 and the left side from y 2 to 0.
    LineTarget(*context, r.left, r.top, r.right, r.top, *pen);
    LineTarget(*context, r.right - 1, r.top + 1, r.right - 1, r.bottom, *pen);
    LineTarget(*context, r.right - 2, r.bottom - 1, r.left - 1, r.bottom - 1, *pen);
    LineTarget(*context, r.left, r.bottom - 2, r.left, r.top, *pen);
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || points == nullptr || count < 2) return FALSE;
    Framebuffer* target = ContextTarget(*context);
    if (target == nullptr) return TRUE;
    // The fill comes first so the outline lies on top of it.
    if (const LOGBRUSH* brush = FillingBrush(context->state.brush)) {
        // RasterPolygonFill takes target pixels, so the corners are mapped here, while the outline
        // below passes logical points because LineTarget maps them itself.
        std::vector<POINT> corners(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) corners[static_cast<std::size_t>(i)] = ToTarget(*context, points[i].x, points[i].y);
        const Mix mix = MixFor(*context, brush->lbColor);
        RasterPolygonFill(*target, corners.data(), count, mix.colour, mix.op, ContextClip(*context));
    }
    if (const LOGPEN* pen = DrawingPen(*context)) {
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            // The remainder closes the shape: with three points, the last edge runs from index 2
            // back to index 0.
            const POINT& b = points[(i + 1) % count];
            LineTarget(*context, a.x, a.y, b.x, b.y, *pen);
        }
    }
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return FALSE;
    Framebuffer* target = ContextTarget(*context);
    if (target == nullptr) return TRUE;
    RECT box = Normalised(left, top, right, bottom);
    const LOGPEN* pen = DrawingPen(*context);
    const LOGBRUSH* brush = FillingBrush(context->state.brush);
    EllipseStyle style;
    if (pen == nullptr) {
        // As in Rectangle, a missing outline costs the shape its right column and bottom row.
        box.right -= 1;
        box.bottom -= 1;
        style.drawOutline = false;
    } else {
        const Mix mix = MixFor(*context, pen->lopnColor);
        style.outline = mix.colour;
        style.op = mix.op;
    }
    style.drawFill = brush != nullptr;
    if (brush != nullptr) {
        const Mix mix = MixFor(*context, brush->lbColor);
        style.fill = mix.colour;
        // Overwriting the pen's operation loses nothing: MixFor picks the operation from the
        // context's mode alone, so pen and brush get the same one.
        style.op = mix.op;
    }
    if (!style.drawOutline && !style.drawFill) return TRUE;
    RasterEllipse(*target, ToTarget(*context, box), style, ContextClip(*context));
    return TRUE;
}

// A dead brush fails with 0, while a BS_NULL brush succeeds and draws nothing. The fill is always
// a copy, whatever the context's mode, and the rectangle is not sorted first.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || rect == nullptr || LiveObject(brush, GdiKind::Brush) == nullptr) return 0;
    if (const LOGBRUSH* fill = FillingBrush(brush)) FillTarget(*context, *rect, ToPixel(fill->lbColor), PixelOp::Copy);
    return 1;
}

// Follows the same brush rules as FillRect, but draws only the one-pixel border inside the
// rectangle.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || rect == nullptr || LiveObject(brush, GdiKind::Brush) == nullptr) return 0;
    if (const LOGBRUSH* fill = FillingBrush(brush)) FrameTarget(*context, *rect, ToPixel(fill->lbColor), PixelOp::Copy);
    return 1;
}

// The colour is 0 because inverting works from the pixels already there.
BOOL InvertRect(HDC dc, const RECT* rect) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || rect == nullptr) return FALSE;
    FillTarget(*context, *rect, 0, PixelOp::Invert);
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || rect == nullptr) return FALSE;
    Framebuffer* target = ContextTarget(*context);
    if (target == nullptr) return TRUE;
    // The dots keep their phase to the context's device origin, so the same
    // rectangle always inverts the same pixels.
    RasterFocusRect(*target, ToTarget(*context, *rect), context->origin.x, context->origin.y,
                    ContextClip(*context));
    return TRUE;
}

// The visibility test comes first so that a clipped pixel is reported as CLR_INVALID. The result
// is the colour asked for without its top byte, not one read back from the target.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || !PtVisible(dc, x, y)) return CLR_INVALID;
    FillTarget(*context, RECT{x, y, x + 1, y + 1}, ToPixel(colour), PixelOp::Copy);
    return colour & 0xFFFFFF;
}

// Pixels outside the clip are refused, even where the target does hold a value for them.
COLORREF GetPixel(HDC dc, int x, int y) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || !PtVisible(dc, x, y)) return CLR_INVALID;
    Framebuffer* target = ContextTarget(*context);
    const POINT at = ToTarget(*context, x, y);
    // The target may have shrunk since the clip was worked out.
    if (target == nullptr || at.x < 0 || at.y < 0 || at.x >= target->width || at.y >= target->height)
        return CLR_INVALID;
    return ToColorRef(target->Row(at.y)[at.x]);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return FALSE;
    Mix mix{};
    const LOGBRUSH* brush = FillingBrush(context->state.brush);
    // A brush code that fails here only lacked a brush to paint with, which counts as success; any
    // other failure is an unknown code.
    if (!PatternMix(rop, brush, &mix)) return rop == PATCOPY || rop == PATINVERT ? TRUE : FALSE;
    // Negative sizes extend the other way: x 10 with width -4 fills columns 6 to 9.
    FillTarget(*context, Normalised(x, y, x + width, y + height), mix.colour, mix.op);
    return TRUE;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
    DeviceContext* to = LiveContext(destination);
    if (to == nullptr) return FALSE;
    // This comes before the source is looked up, so an empty copy succeeds even with a dead
    // source. Negative sizes also stop here and do not reach PatBlt.
    if (width <= 0 || height <= 0) return TRUE;
    PixelOp op = PixelOp::Copy;
    bool invert = false;
    switch (rop) {
    case SRCCOPY: break;
    case SRCPAINT: op = PixelOp::Or; break;
    case SRCAND: op = PixelOp::And; break;
    case SRCINVERT: op = PixelOp::Xor; break;
    case NOTSRCCOPY: invert = true; break;
    // Codes that need no source go to PatBlt, which is why the source handle is checked only
    // afterwards and may be null for them.
    default: return PatBlt(destination, x, y, width, height, rop);
    }
    DeviceContext* from = LiveContext(source);
    if (from == nullptr) return FALSE;
    Framebuffer* target = ContextTarget(*to);
    Framebuffer* pixels = ContextTarget(*from);
    if (target == nullptr || pixels == nullptr) return FALSE;
    const POINT at = ToTarget(*to, x, y);
    // The source point goes through the source context's own origins, so the two contexts may be
    // set up differently.
    const POINT origin = ToTarget(*from, sourceX, sourceY);
    // Only the destination's clip applies; a clip set on the source context does not limit what is
    // read. One width and height serve both sides, so nothing is scaled.
    RasterBlit(*target, at.x, at.y, width, height, *pixels, origin.x, origin.y, op, invert, ContextClip(*to));
    return TRUE;
}
