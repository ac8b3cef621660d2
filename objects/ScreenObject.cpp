/*
 * Holds the state and behaviour that the controls share, from the stored record to the live
 * window. An object is filled by InitNew or Read; a subclass's CreateControl then builds a
 * ControlSpec and hands it to CreateWindowed, which makes the window and attaches it to the host.
 * Later changes update the members and then the window if there is one, so they also work before
 * creation. Fire runs the handler, which may delete the object, and a Watch tells the caller
 * whether it did. Many virtual methods here are neutral defaults for subclasses to replace.
 */
#include "objects/ScreenObject.h"

#include <utility>

#include "objects/FontObject.h"
#include "platform/controls.h"
#include "platform/ctl3d.h"
#include "platform/window.h"
#include "support/ResourceStream.h"

// The type list expands into one comparison per type, so code 3 gives "BUTTON", while code 2
// matches no line and reaches the last return.
const char* WindowClassOfType(std::int16_t typeCode) {
#define LISTXFR_WINDOW_CLASS(name, code, word, windowClass, type) \
    if (typeCode == (code)) return windowClass;
    LISTXFR_OBJECT_TYPES(LISTXFR_WINDOW_CLASS)
#undef LISTXFR_WINDOW_CLASS
    return "";
}

// Note the order dy, dx. For mode 5 with dy 10 and dx 20, a rectangle of top 0, left 0, bottom 20,
// right 70 becomes top 10, left 0, bottom 30, right 90.
bool ResizeRect(std::uint8_t mode, int dy, int dx, ScrRect& rect) {
    auto add = [](std::int16_t& side, int delta) { side = static_cast<std::int16_t>(side + delta); };
    switch (static_cast<ResizeMode>(mode)) {
    case ResizeMode::GrowHeight: add(rect.bottom, dy); return true;
    case ResizeMode::MoveDown: add(rect.top, dy); add(rect.bottom, dy); return true;
    case ResizeMode::GrowWidth: add(rect.right, dx); return true;
    case ResizeMode::GrowBoth: add(rect.right, dx); add(rect.bottom, dy); return true;
    case ResizeMode::GrowWidthMoveDown:
        add(rect.right, dx);
        add(rect.top, dy);
        add(rect.bottom, dy);
        return true;
    case ResizeMode::MoveRight: add(rect.left, dx); add(rect.right, dx); return true;
    case ResizeMode::MoveRightGrowHeight:
        add(rect.left, dx);
        add(rect.right, dx);
        add(rect.bottom, dy);
        return true;
    case ResizeMode::MoveBoth:
        add(rect.left, dx);
        add(rect.right, dx);
        add(rect.top, dy);
        add(rect.bottom, dy);
        return true;
    case ResizeMode::Fixed: return false;
    }
    // Reached by modes without an enumerator, such as 9; the rectangle is then unchanged, as for
    // Fixed.
    return false;
}

ScreenObject::ScreenObject(ObjectHost& screen) : m_screen(&screen) {}

// Each new watch becomes the head of the object's list and remembers the former head. The list
// lives inside the watches themselves, so nothing is allocated.
ScreenObject::Watch::Watch(const ScreenObject& object) : m_object(&object), m_next(object.m_watches) {
    object.m_watches = this;
}

ScreenObject::Watch::~Watch() {
    // Restoring the former head is right only if watches end in the reverse order of their
    // creation, as local variables do. A watch whose object is gone must not touch it.
    if (m_object != nullptr) m_object->m_watches = m_next;
}

ScreenObject::~ScreenObject() {
    // Every watch is cut loose here, so Alive turns false and the watch's destructor leaves the
    // deleted object alone.
    for (Watch* watch = m_watches; watch != nullptr; watch = watch->m_next) watch->m_object = nullptr;
    DestroyControl();
}

void ScreenObject::DestroyControl() {
    // The window still names this object while WM_DESTROY detaches it.
    if (m_window != nullptr && IsWindow(m_window)) DestroyWindow(m_window);
    m_window = nullptr;
}

void ScreenObject::SetHandler(int kind, ScrHandler handler) {
    // Other kinds are ignored here; a subclass with more handlers has to override this.
    if (kind == HandlerActivate) m_handler = handler;
}

int ScreenObject::InitNew(int y, int x) {
    m_id = m_screen->TakeNextObjectId();
    // A new object is 70 wide and 20 high: y 5 and x 10 give top 5, left 10, bottom 25, right 80.
    m_rect = ScrRect{static_cast<std::int16_t>(y), static_cast<std::int16_t>(x),
                     static_cast<std::int16_t>(y + 20), static_cast<std::int16_t>(x + 70)};
    return 1;
}

int ScreenObject::Read(ResourceStream& stream) {
    // Every field is attempted even after a failed one.
    int ok = stream.ReadInt16(m_id);
    ok &= stream.ReadInt16(m_rect.top);
    ok &= stream.ReadInt16(m_rect.left);
    ok &= stream.ReadInt16(m_rect.bottom);
    ok &= stream.ReadInt16(m_rect.right);
    ok &= stream.ReadInt16(m_fontId);
    ok &= stream.ReadUInt32(m_flags);
    ok &= stream.ReadUInt8(m_mnemonic);
    ok &= stream.ReadUInt8(m_resizeMode);
    ok &= stream.ReadString(m_caption);
    return ok;
}

// Fields go out in the order in which Read takes them, so a change to one needs the same change in
// the other. Unlike Read, this stops at the first failure.
int ScreenObject::Write(ResourceStream& stream) {
    const std::int16_t numbers[] = {m_id, m_rect.top, m_rect.left, m_rect.bottom, m_rect.right, m_fontId};
    for (std::int16_t value : numbers) {
        if (!stream.WriteInt16(value)) return 0;
    }
    if (!stream.WriteUInt32(m_flags)) return 0;
    if (!stream.WriteUInt8(m_mnemonic) || !stream.WriteUInt8(m_resizeMode)) return 0;
    return stream.WriteString(m_caption.Get());
}

int ScreenObject::CreateControl() { return 1; }

int ScreenObject::ChangeFocus(int gain) {
    if (gain != 0 && m_window != nullptr) SetFocus(m_window);
    return 1;
}

int ScreenObject::Validate() { return 1; }

int ScreenObject::Enable(int enable) {
    const bool disabled = HasFlag(ObjDisabled);
    // True when the object is already in the requested state: enabling an enabled one compares
    // true with false and returns 0, disabling a disabled one returns 1. Nothing is repainted
    // then.
    if ((enable != 0) != disabled) return disabled ? 1 : 0;
    // The focus is given up while the object is still enabled, before its flag and window change.
    if (enable == 0 && m_screen->FocusedObject() == this) {
        static_cast<void>(m_screen->SetFocusObject(nullptr, SelectNone));
    }
    SetFlag(ObjDisabled, enable == 0);
    if (m_window != nullptr) EnableWindow(m_window, enable != 0 ? TRUE : FALSE);
    Invalidate();
    return HasFlag(ObjDisabled) ? 1 : 0;
}

void ScreenObject::Show(int show) {
    if (show == 0 && m_screen->FocusedObject() == this) {
        static_cast<void>(m_screen->SetFocusObject(nullptr, SelectNone));
    }
    SetFlag(ObjHidden, show == 0);
    if (m_window != nullptr) ShowWindow(m_window, show != 0 ? SW_SHOW : SW_HIDE);
}

int ScreenObject::CanFocus() { return 0; }

void ScreenObject::PaintSelf(HDC) {}

void ScreenObject::PaintOnScreen(HDC) {}

void ScreenObject::Invalidate() {
    if (m_window != nullptr) InvalidateRect(m_window, nullptr, TRUE);
}

void ScreenObject::MoveTopLeft(int x, int y) {
    ScrRect moved = m_rect;
    MoveRect(moved, x, y);
    PlaceAt(moved);
}

void ScreenObject::SetBounds(const ScrRect& rect) { PlaceAt(rect); }

void ScreenObject::PlaceAt(const ScrRect& rect) {
    // Invalidate is virtual, so an override that works from m_rect sees the old rectangle here and
    // the new one in the call at the end.
    Invalidate();
    m_rect = rect;
    if (m_window != nullptr) {
        MoveWindow(m_window, m_rect.left, m_rect.top, RectWidth(m_rect), RectHeight(m_rect), TRUE);
    }
    Invalidate();
}

void ScreenObject::Notify(HWND, int) {}

std::int16_t ScreenObject::Fire(ScrWord a, ScrWord b, ScrWord c, ScrWord d) {
    // Screen, id and handler are copied out first, so the handler call at the end reads nothing
    // from this object.
    Screen* screen = m_screen->HandlerScreen();
    const std::int16_t id = m_id;
    const ScrHandler handler = m_handler;
    // Marked objects change the screen's data even without a handler.
    if (HasFlag(ObjMarksModified)) m_screen->SetModified();
    if (handler == nullptr) return 0;
    return handler(screen, id, a, b, c, d);
}

int ScreenObject::FilterKey(int) { return 1; }

int ScreenObject::MenuCommand(std::uint16_t) { return 0; }

int ScreenObject::IsMenuCommandEnabled(std::uint16_t) { return 0; }

int ScreenObject::SetTooltip(const char* text) {
    OwnedText copy;
    // Null or "" leaves copy null, which clears the tip below. A failed copy returns before
    // m_tooltip is changed, so the old tip stays.
    if (text != nullptr && text[0] != '\0') {
        copy = OwnedText::Copy(text);
        if (copy.IsNull()) return 0;
    }
    m_tooltip = std::move(copy);
    if (m_window != nullptr) static_cast<void>(SetWindowTooltip(m_window, m_tooltip.Get()));
    return 1;
}

int ScreenObject::SetCaption(const char* text) {
    // Null text becomes "", so a null copy can only mean that copying failed.
    OwnedText copy = OwnedText::Copy(text == nullptr ? "" : text);
    if (copy.IsNull()) return 0;
    m_caption = std::move(copy);
    if (m_window != nullptr) SetWindowText(m_window, m_caption.Get());
    return 1;
}

void ScreenObject::FollowResize(int dy, int dx) {
    ScrRect rect = m_rect;
    // The change goes through the virtual SetBounds, so subclasses that override it take part in
    // resizing too.
    if (ResizeRect(m_resizeMode, dy, dx, rect)) SetBounds(rect);
}

ScreenObject::ControlSpec ScreenObject::StandardSpec(const char* className, DWORD classStyle) const {
    // x comes before y here, the reverse of ScrRect's order. The text pointer is borrowed from
    // m_caption, so use the spec before the caption changes.
    return ControlSpec{className, classStyle, m_caption.Get(), m_rect.left, m_rect.top,
                       RectWidth(m_rect), RectHeight(m_rect), Subclass3D::Standard};
}

int ScreenObject::CreateWindowed(const ControlSpec& spec) {
    DWORD style = WS_CHILD | spec.style;
    if (HasFlag(ObjDisabled)) style |= WS_DISABLED;
    if (!HasFlag(ObjHidden)) style |= WS_VISIBLE;
    m_window = CreateWindowEx(0, spec.className, spec.text, style, spec.x, spec.y, spec.width, spec.height,
                              m_screen->WindowHandle(), ControlId(m_id), m_screen->ModuleInstance(), nullptr);
    if (m_window == nullptr) return 0;
    // A failed attach leaves m_window set; DestroyControl, at the latest from the destructor, then
    // removes the window.
    if (!m_screen->AttachControl(*this)) return 0;
    const bool screen3D = m_screen->Is3D() && m_screen->Ctl3dRegistered();
    // Standard controls are subclassed only when the platform does not draw the 3D look itself;
    // WhenRegistered ones skip that test. Never matches neither case.
    const bool subclass = (spec.subclass3D == Subclass3D::Standard && screen3D &&
                           !m_screen->PlatformDraws3D()) ||
                          (spec.subclass3D == Subclass3D::WhenRegistered && screen3D);
    if (subclass) Ctl3dSubclassCtl(m_window);
    ApplyFont();
    // Last, as the tip replaces the procedure over every other subclass.
    if (!m_tooltip.IsNull()) static_cast<void>(SetWindowTooltip(m_window, m_tooltip.Get()));
    return 1;
}

void ScreenObject::ApplyFont() {
    if (m_fontId == 0 || m_window == nullptr) return;
    const FontObject* font = m_screen->FontOf(m_fontId);
    if (font == nullptr || font->Font() == nullptr) return;
    // WM_SETFONT does not pass ownership, so the FontObject must keep the font alive while the
    // window uses it. The final 0 asks for no immediate redraw.
    SendMessage(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(font->Font()), 0);
}

void ScreenObject::SetFlag(std::uint32_t mask, bool on) { m_flags = on ? (m_flags | mask) : (m_flags & ~mask); }

std::int16_t ScreenObject::ScreenVersion() const { return m_screen->Version(); }

int ScreenObject::DrawItem(const DRAWITEMSTRUCT&) { return 0; }

int ScreenObject::MeasureItem() { return 0; }

// -1 and not 0 means no match, since 0 is a valid item index.
int ScreenObject::CharToItem(std::uint8_t) { return -1; }

void ScreenObject::ActivateByMnemonic() {}

SelectionMode ScreenObject::FocusStopSelection() const { return SelectNone; }

void ScreenObject::SelectForFocus(SelectionMode) {}

void ScreenObject::FireAsKeyButton() { static_cast<void>(Fire(0, 0, 0, 0)); }

bool ScreenObject::KeepsEnter() const { return false; }

int ScreenObject::EnterWithoutDefault() { return 0; }
