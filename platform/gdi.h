// The drawing service: device contexts (window surfaces and memory contexts),
// pens, brushes, fonts, bitmaps, icons, lines, shapes, text and blits, all
// drawn by our own rasteriser into 32-bit pixel buffers. Objects are owned
// by whoever created them; stock objects belong to the service.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Regions share the object handle type; only rectangles are supported.
using HRGN = GdiObject*;

// ---- Device contexts ------------------------------------------------------

// A memory context over a 1 by 1 bitmap until a bitmap is selected into it.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);
// Saves pen, brush, font, bitmap, colours, modes, origins, clip and position;
// returns the level (1 and up) or 0. RestoreDC takes a level or -1 (the last).
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int level);
// The window a surface context belongs to (null for memory contexts).
HWND WindowFromDC(HDC dc);

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
int GetDeviceCaps(HDC dc, int index);

// Logical coordinates: device = logical - window origin + viewport origin.
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);

// ---- Objects ----------------------------------------------------------------

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;  // every other pixel
constexpr int PS_NULL = 5;

constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HOLLOW = BS_NULL;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;  // "System", bold, 16-pixel cell: the default of every context
constexpr int DEFAULT_GUI_FONT = 17;  // "MS Sans Serif", 11-pixel characters

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    std::uintptr_t lbHatch;
};

constexpr int LF_FACESIZE = 32;
struct LOGFONT {
    LONG lfHeight;  // > 0: cell height, < 0: character height, 0: default (16-pixel cell)
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;  // 700 and above is bold
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FF_DONTCARE = 0;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;  // the 32-bit pixels (0x00RRGGBB), row after row
};

// FIXME: pens wider than one pixel draw one pixel wide; nothing here asks for more.
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// Never null for a valid index; stock objects ignore DeleteObject.
HGDIOBJ GetStockObject(int index);
// Returns the previously selected object of that kind, or null on failure.
// A region is copied into the clip instead (the result is then a region kind).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// An object still selected into a context is deleted when it is deselected.
BOOL DeleteObject(HGDIOBJ object);
// Copies the object's LOGPEN, LOGBRUSH, LOGFONT or BITMAP; returns bytes
// written (the size needed when buffer is null), 0 on failure.
int GetObject(HGDIOBJ object, int size, void* buffer);

// ---- Colours and modes -----------------------------------------------------

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;
// The mix of pen lines and brush fills with the destination.
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);

// ---- Lines and shapes --------------------------------------------------------

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// Draws from the current position to (x, y) without the end point.
BOOL LineTo(HDC dc, int x, int y);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);
BOOL Polyline(HDC dc, const POINT* points, int count);
// Outlined with the pen, filled with the brush; covers x in [left, right - 1]
// and y in [top, bottom - 1]. With the null pen one pixel less on the right
// and the bottom.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Filled with the brush (alternate rule), outlined with the pen, closed.
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A one-pixel frame just inside rect, drawn with the brush.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// Dotted frame drawn by exclusive-or: drawing it twice restores the pixels.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
// CLR_INVALID outside the target or the clip.
COLORREF GetPixel(HDC dc, int x, int y);

// ---- Raster operations and bitmaps -------------------------------------------

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, NOTSRCCOPY and the PatBlt codes.
// Overlapping copies within one target work.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop);

// A 32-bit bitmap, filled black.
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
// bits holds rows of bitsPerPixel (1, 24 as blue-green-red, or 32 as
// blue-green-red-unused), each padded to 16 bits; 1 bit per pixel gives black
// (0) and white (1); null bits gives black. Zero width or height gives 1 by 1.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Decodes a BMP file (1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed or
// bit fields, bottom-up or top-down); null when the bytes are not a valid
// bitmap (run-length compression is refused).
HBITMAP CreateBitmapFromBmp(const void* bytes, std::uint32_t size);
// The RT_BITMAP resource id as a new bitmap; null when missing or invalid.
HBITMAP LoadBitmap(HINSTANCE instance, int id);

// ---- Icons ----------------------------------------------------------------

constexpr int IDI_APPLICATION = 32512;
// The RT_ICON resource id (a BMP; with 32 bits, alpha below 128 is
// transparent unless every alpha byte is 0; other depths are opaque), or the
// built-in IDI_APPLICATION. Icons are shared: loading the
// same id again gives the same handle.
HICON LoadIcon(HINSTANCE instance, int id);
// Makes an icon of its own from a BMP file; free it with DestroyIcon.
HICON CreateIconFromBmp(const void* bytes, std::uint32_t size);
BOOL DestroyIcon(HICON icon);  // shared icons ignore it
BOOL GetIconSize(HICON icon, SIZE* size);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Scaled to width by height (nearest pixel); 0 keeps the icon's own size.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height);

// ---- Clipping ---------------------------------------------------------------

constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// A null region removes the context's own clip (the window clip stays).
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// The bounds of what drawing may touch, in logical coordinates.
int GetClipBox(HDC dc, RECT* rect);
BOOL PtVisible(HDC dc, int x, int y);

// ---- Fonts and text ---------------------------------------------------------

struct TEXTMETRIC {
    LONG tmHeight;  // cell height: ascent + descent
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// Faces: "MS Sans Serif", "System", "Arial" and "" are Liberation Sans,
// "Times New Roman" Liberation Serif, "Courier New" Liberation Mono; any
// other face goes through fontconfig. Null when no font file can be had.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                 DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                 DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* face);
HFONT CreateFontIndirect(const LOGFONT* font);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// Copies the family name of the selected font; returns its length.
int GetTextFace(HDC dc, int size, char* face);
// Folder of the Liberation fonts (a default is built in); for tests and
// unusual installs. Fonts created before the call keep their files.
void GdiSetFontDirectory(const char* folder);

constexpr UINT TA_LEFT = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);

// Text is single-byte (Windows-1252). Control characters have no width.
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
constexpr UINT ETO_OPAQUE = 2;
constexpr UINT ETO_CLIPPED = 4;
// ETO_OPAQUE fills rect with the background colour first; ETO_CLIPPED clips
// the text to rect. rect may be null.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text,
                int count, const int* advances);
// Width and cell height of the text; "&" counts as a character.
BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size);
// As above, also giving how many characters fit in maxWidth (when fit is not
// null) and the running width after each character (when widths is not null).
BOOL GetTextExtentExPoint(HDC dc, const char* text, int count, int maxWidth, int* fit,
                          int* widths, SIZE* size);

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;  // single line only
constexpr UINT DT_BOTTOM = 0x0008;   // single line only
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
// Draws text in rect: "&" underlines the next character and "&&" is one "&"
// unless DT_NOPREFIX; lines break at "\n" ("\r\n") unless DT_SINGLELINE, and
// between words with DT_WORDBREAK. DT_CALCRECT only measures: right and
// bottom of rect are set to fit the text. Returns the height of the text
// (count -1: text is zero-terminated).
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format);

// ---- Owners -----------------------------------------------------------------

// Owns a pen, brush, font, bitmap or region and deletes it.
class UniqueGdiObject {
public:
    UniqueGdiObject() = default;
    explicit UniqueGdiObject(HGDIOBJ object) : m_object(object) {}
    UniqueGdiObject(UniqueGdiObject&& other) noexcept : m_object(other.Release()) {}
    UniqueGdiObject& operator=(UniqueGdiObject&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueGdiObject(const UniqueGdiObject&) = delete;
    UniqueGdiObject& operator=(const UniqueGdiObject&) = delete;
    ~UniqueGdiObject() { Reset(); }

    HGDIOBJ Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    HGDIOBJ Release() {
        HGDIOBJ object = m_object;
        m_object = nullptr;
        return object;
    }
    void Reset(HGDIOBJ object = nullptr) {
        if (m_object != nullptr) DeleteObject(m_object);
        m_object = object;
    }

private:
    HGDIOBJ m_object = nullptr;
};

// Owns a memory context made by CreateCompatibleDC.
class UniqueMemoryDC {
public:
    UniqueMemoryDC() = default;
    explicit UniqueMemoryDC(HDC dc) : m_dc(dc) {}
    UniqueMemoryDC(UniqueMemoryDC&& other) noexcept : m_dc(other.m_dc) { other.m_dc = nullptr; }
    UniqueMemoryDC& operator=(UniqueMemoryDC&& other) noexcept {
        if (this != &other) {
            if (m_dc != nullptr) DeleteDC(m_dc);
            m_dc = other.m_dc;
            other.m_dc = nullptr;
        }
        return *this;
    }
    UniqueMemoryDC(const UniqueMemoryDC&) = delete;
    UniqueMemoryDC& operator=(const UniqueMemoryDC&) = delete;
    ~UniqueMemoryDC() {
        if (m_dc != nullptr) DeleteDC(m_dc);
    }

    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HDC m_dc = nullptr;
};

// Selects an object for a scope and puts the previous one back.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    ~ScopedSelect() {
        if (m_previous != nullptr) SelectObject(m_dc, m_previous);
    }
    HGDIOBJ Previous() const { return m_previous; }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// Saves the whole drawing state for a scope.
class ScopedDCState {
public:
    explicit ScopedDCState(HDC dc) : m_dc(dc), m_level(SaveDC(dc)) {}
    ScopedDCState(const ScopedDCState&) = delete;
    ScopedDCState& operator=(const ScopedDCState&) = delete;
    ~ScopedDCState() {
        if (m_level > 0) RestoreDC(m_dc, m_level);
    }

private:
    HDC m_dc;
    int m_level;
};
