#include "objects/PictureButtonObject.h"

#include "objects/picture_images.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "support/ResourceStream.h"

namespace {

// Lines exclude their end point.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

void FrameWhole(const ObjectHost& host, HDC dc, const ScrRect& rect) {
    const RECT frame = ToRECT(rect);
    FrameRect(dc, &frame, host.FrameworkBrushOf(COLOR_WINDOWFRAME));
}

void DrawRaisedBevel(const ObjectHost& host, HDC dc, const ScrRect& rect) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    FrameWhole(host, dc, rect);
    const ScopedSelect pen(dc, host.FrameworkPenOf(COLOR_BTNHIGHLIGHT));
    // In a 70 by 20 rectangle at 0,0 this fills column 1 from row 17 up to row 2; LineTo then goes
    // on from the corner and fills row 1 from column 1 to 67.
    Line(dc, l + 1, b - 3, l + 1, t + 1);
    LineTo(dc, r - 2, t + 1);
    SelectObject(dc, host.FrameworkPenOf(COLOR_BTNSHADOW));
    Line(dc, r - 2, t + 2, r - 2, b - 2);
    LineTo(dc, l + 1, b - 2);
    // Face clears the two corners where highlight and shadow meet.
    SelectObject(dc, host.FrameworkPenOf(COLOR_BTNFACE));
    Line(dc, l + 1, b - 2, l + 2, b - 2);
    Line(dc, r - 2, t + 1, r - 3, t + 1);
}

void DrawSunkenBevel(const ObjectHost& host, HDC dc, const ScrRect& rect) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    FrameWhole(host, dc, rect);
    const ScopedSelect pen(dc, host.FrameworkPenOf(COLOR_BTNSHADOW));
    Line(dc, l + 1, b - 2, l + 1, t + 1);
    LineTo(dc, r - 1, t + 1);
    SelectObject(dc, host.FrameworkPenOf(COLOR_BTNFACE));
    // Frame, shadow and this face line take 3 pixels at the left and top, which is where
    // DrawButton puts the shifted picture.
    Line(dc, l + 2, b - 2, l + 2, t + 2);
    LineTo(dc, r - 1, t + 2);
}

// Button face with a cross from corner to corner.
void DrawPlaceholder(const ObjectHost& host, HDC dc, const ScrRect& inner) {
    const RECT area = ToRECT(inner);
    FillRect(dc, &area, host.FrameworkBrushOf(COLOR_BTNFACE));
    const ScopedSelect pen(dc, host.FrameworkPenOf(COLOR_WINDOWFRAME));
    Line(dc, inner.left, inner.top, inner.right, inner.bottom - 1);
    // Ending one pixel outside, at left - 1, lets the line still cover the left column.
    Line(dc, inner.right - 1, inner.top, inner.left - 1, inner.bottom - 1);
}

}  // namespace

int PictureButtonObject::Read(ResourceStream& stream) {
    int ok = ScreenObject::Read(stream);
    ok &= stream.ReadInt16(m_pictureId);
    return ok;
}

int PictureButtonObject::Write(ResourceStream& stream) {
    if (!ScreenObject::Write(stream)) return 0;
    return stream.WriteInt16(m_pictureId);
}

int PictureButtonObject::CreateControl() {
    // The framework draws the bevel itself; the 3D library stays away.
    return CreateButton(BS_OWNERDRAW, Subclass3D::Never);
}

void PictureButtonObject::DrawButton(HDC dc, const ScrRect& rect, int state) {
    const ObjectHost& host = OwnerScreen();
    PictureObject* picture = OwnerScreen().PictureOf(m_pictureId);
    ScrRect inner = rect;
    InsetRect(inner, 2, 2);
    if (state == Pressed) {
        DrawSunkenBevel(host, dc, rect);
        MoveRect(inner, inner.left + 1, inner.top + 1);
    } else {
        DrawRaisedBevel(host, dc, rect);
    }
    const int disabled = state == Disabled ? 1 : 0;
    if (picture == nullptr || !DrawPicture(*picture, host.ModuleInstance(), dc, inner, disabled)) DrawPlaceholder(host, dc, inner);
}

void PictureButtonObject::DrawFocus(HDC dc, const ScrRect& rect, int state) {
    ScrRect focus = rect;
    InsetRect(focus, 3, 3);
    if (state == Pressed) MoveRect(focus, focus.left + 1, focus.top + 1);
    const RECT mark = ToRECT(focus);
    DrawFocusRect(dc, &mark);
}

int PictureButtonObject::DrawItem(const DRAWITEMSTRUCT& item) {
    const ScrRect rect = ToScrRect(item.rcItem);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        int state = Normal;
        // Selected wins over disabled when both bits are set.
        if (selected) {
            state = Pressed;
        } else if (item.itemState & ODS_DISABLED) {
            state = Disabled;
        }
        DrawButton(item.hDC, rect, state);
        if (item.itemState & ODS_FOCUS) DrawFocus(item.hDC, rect, state);
    } else if (item.itemAction & ODA_FOCUS) {
        // A pure focus change toggles the mark, so it must hit the same pixels as the call before.
        // Only the pressed state shifts them, so Disabled needs no case here.
        DrawFocus(item.hDC, rect, selected ? Pressed : Normal);
    }
    return 1;
}
