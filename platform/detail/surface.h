// Between the window manager and the drawing layer: the window manager works
// out where a window's device context draws and what it may touch, and the
// drawing layer makes the context. Not for the framework.
#pragma once

#include <vector>

#include "platform/raster/Framebuffer.h"
#include "platform/types.h"

// Rectangles in target pixel coordinates that drawing may touch; they do not
// overlap. An empty list clips everything away.
struct ClipRegion {
    std::vector<RECT> rects;
};

// A context that draws into target with logical (0, 0) at origin (target
// coordinates), clipped to clip. owner is the window it belongs to (null for
// none); WindowFromDC answers it.
HDC CreateSurfaceDC(Framebuffer* target, POINT origin, const ClipRegion& clip, HWND owner);
// Replaces the clip of a surface context (for example when painting starts).
void SetSurfaceClip(HDC dc, const ClipRegion& clip);
// Releases a context made by CreateSurfaceDC, restoring nothing.
void DestroySurfaceDC(HDC dc);
// The pixel buffer a bitmap handle owns (null when the handle is no bitmap).
Framebuffer* BitmapPixels(HBITMAP bitmap);
