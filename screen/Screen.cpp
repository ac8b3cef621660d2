#include "screen/Screen.h"

#include <utility>

#include "objects/ObjectFactory.h"
#include "objects/ScreenObject.h"
#include "platform/mdi.h"
#include "platform/window.h"
#include "screen/control_attach.h"
#include "screen/frame.h"
#include "screen/framework.h"
#include "screen/messagebox.h"
#include "screen/resource_tables.h"
#include "screen/screens.h"
#include "support/ResourceStream.h"
#include "support/memory.h"

Screen::Screen() : m_objects(16) {}

Screen::~Screen() {
    if (m_window != nullptr && IsWindow(m_window)) ShowWindow(m_window, SW_HIDE);
    DeleteObjects();
    m_userData.reset();
    m_title.Reset();
    DestroyScreenWindow();
}

void Screen::DeleteObjects() {
    // Cleared before the deletion, so FocusedObject gives null while the objects are going away.
    m_focusIndex = -1;
    m_objects.DeleteAll();
}

void Screen::DestroyScreenWindow() {
    if (m_window == nullptr) return;
    const HWND window = m_window;
    // Cleared before the destruction, which sends messages: a nested call returns at once, and
    // other methods see a screen without a window.
    m_window = nullptr;
    if (!IsWindow(window)) return;
    // The window must not find this screen while it is being torn down.
    SetWindowLongPtr(window, 0, 0);
    if (m_kind == static_cast<std::int16_t>(ScreenKind::MdiSizable) ||
        m_kind == static_cast<std::int16_t>(ScreenKind::MdiFixed)) {
        // An MDI child has to be closed through its MDI client, which keeps its own record of the
        // children; DestroyWindow is for the other kinds.
        SendMessage(ScrMdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    } else {
        DestroyWindow(window);
    }
}

std::unique_ptr<ScreenObject> Screen::CreateObject(std::int16_t typeCode) {
    return MakeObjectOfType(typeCode, *this);
}

int Screen::ReadHeader(ResourceStream& stream) {
    // Every header field is attempted; one failure fails the whole read.
    int ok = stream.ReadInt16(m_version);
    ok &= stream.ReadInt16(m_rect.top);
    ok &= stream.ReadInt16(m_rect.left);
    ok &= stream.ReadInt16(m_rect.bottom);
    ok &= stream.ReadInt16(m_rect.right);
    // Records below version 5 hold no limits, and reading them anyway would shift every field that
    // follows.
    if (m_version >= 5) {
        ok &= stream.ReadInt16(m_limits.top);
        ok &= stream.ReadInt16(m_limits.left);
        ok &= stream.ReadInt16(m_limits.bottom);
        ok &= stream.ReadInt16(m_limits.right);
    } else {
        // Older records fix the client size.
        m_limits = ScrRect{RectHeight(m_rect), RectWidth(m_rect), RectHeight(m_rect), RectWidth(m_rect)};
    }
    ok &= stream.ReadInt16(m_kind);
    ok &= stream.ReadInt16(m_nextObjectId);
    ok &= stream.ReadInt8(m_defaultButtonId);
    ok &= stream.ReadInt8(m_cancelButtonId);
    ok &= stream.ReadUInt32(m_flags);
    ok &= stream.ReadString(m_title);
    return ok;
}

int Screen::ReadObjects(ResourceStream& stream, std::int16_t count) {
    // Each object is stored as a type code followed by its own data, so an unknown code ends the
    // read: the length of its data is not known here. Objects appended before a failure stay in
    // the list.
    for (std::int16_t i = 0; i < count; ++i) {
        std::int16_t typeCode = 0;
        if (!stream.ReadInt16(typeCode)) return 0;
        std::unique_ptr<ScreenObject> object = CreateObject(typeCode);
        if (object == nullptr) return 0;
        if (!object->Read(stream)) return 0;
        if (!m_objects.Append(object)) return 0;
    }
    return 1;
}

int Screen::Read(ResourceStream& stream) {
    int ok = ReadHeader(stream);
    std::int16_t count = 0;
    // The count is read even after a header failure, but no object is created unless both
    // succeeded.
    ok &= stream.ReadInt16(count);
    if (!ok) return 0;
    return ReadObjects(stream, count);
}

int Screen::Write(ResourceStream& stream) {
    const ScrRect& r = m_rect;
    const ScrRect& l = m_limits;
    // Saving stores CurrentScreenVersion, not the version that was read. The limits are always
    // written, so that constant must be at least 5 for ReadHeader to expect them.
    const std::int16_t header[] = {CurrentScreenVersion, r.top, r.left, r.bottom, r.right,
                                   l.top, l.left, l.bottom, l.right, m_kind, m_nextObjectId};
    for (std::int16_t value : header) {
        if (!stream.WriteInt16(value)) return 0;
    }
    if (!stream.WriteInt8(m_defaultButtonId) || !stream.WriteInt8(m_cancelButtonId)) return 0;
    // The field takes 32 bits but only the low 16 flags are saved: 0x00010003 is stored as 3.
    if (!stream.WriteUInt32(m_flags & 0xFFFF)) return 0;
    if (!stream.WriteString(m_title.Get())) return 0;
    if (!stream.WriteInt16(m_objects.Count())) return 0;
    for (std::int16_t i = 0; i < m_objects.Count(); ++i) {
        ScreenObject* object = ObjectAt(i);
        if (object == nullptr) return 0;
        if (!stream.WriteInt16(static_cast<std::int16_t>(object->TypeCode()))) return 0;
        if (!object->Write(stream)) return 0;
    }
    return 1;
}

void Screen::CallPaintHandler(HDC dc) {
    if (m_handlers[HandlerPaint] != nullptr) {
        m_handlers[HandlerPaint](this, 0, reinterpret_cast<ScrWord>(dc), 0, 0, 0);
    }
}

void Screen::Paint(HDC dc) {
    CallPaintHandler(dc);
    // Objects are painted in list order after the handler, so a later object is drawn over an
    // earlier one.
    for (std::int16_t i = 0; i < m_objects.Count(); ++i) {
        if (ScreenObject* object = ObjectAt(i)) object->PaintOnScreen(dc);
    }
}

int Screen::Click(ScreenObject* object, const ScrEvent&) {
    if (object == nullptr || object == FocusedObject() || !object->CanFocus()) return 0;
    // The result is turned round: 1 means that the focus change was refused, 0 that it succeeded
    // or that there was nothing to change.
    return SetFocusObject(object, SelectNone) ? 0 : 1;
}

int Screen::MenuCommand(std::uint16_t commandId) {
    // A nonzero result from the handler ends the command here; with zero or no handler the focused
    // object gets it.
    if (m_handlers[HandlerCommand] != nullptr &&
        m_handlers[HandlerCommand](this, 0, LowWord(commandId), HighWord(commandId), 0, 0) != 0) {
        return 1;
    }
    ScreenObject* focused = FocusedObject();
    return focused != nullptr ? focused->MenuCommand(commandId) : 0;
}

int Screen::IsMenuCommandEnabled(std::uint16_t commandId) {
    // A zero from the handler does not disable the command, since the focused object may still
    // enable it.
    if (m_handlers[HandlerCommandEnabled] != nullptr &&
        m_handlers[HandlerCommandEnabled](this, 0, LowWord(commandId), HighWord(commandId), 0, 0) != 0) {
        return 1;
    }
    ScreenObject* focused = FocusedObject();
    return focused != nullptr ? focused->IsMenuCommandEnabled(commandId) : 0;
}

// The leading :: picks the global function; without it the method would call itself without end.
FontObject* Screen::FindFont(std::int16_t fontId) { return ::FindFont(fontId); }

PictureObject* Screen::FindPicture(std::int16_t pictureId) { return ::FindPicture(pictureId); }

ScreenObject* Screen::ObjectAt(std::int16_t index) const {
    return m_objects.At(index);
}

ScreenObject* Screen::FocusedObject() const {
    if (m_focusIndex == -1) return nullptr;
    return ObjectAt(m_focusIndex);
}

std::int16_t Screen::IndexOfObject(std::int16_t id) const {
    // The first match wins, so ids should be unique within a screen.
    for (std::int16_t i = 0; i < m_objects.Count(); ++i) {
        ScreenObject* object = ObjectAt(i);
        if (object != nullptr && object->Id() == id) return i;
    }
    return -1;
}

ScreenObject* Screen::ObjectWithId(std::int16_t id) const {
    const std::int16_t index = IndexOfObject(id);
    return index < 0 ? nullptr : ObjectAt(index);
}

int Screen::SetFocusObject(ScreenObject* object, SelectionMode mode) {
    if (ScreenObject* current = FocusedObject()) {
        // The focused object may refuse to let go, and then the focus stays where it was.
        if (!current->ChangeFocus(0)) return 0;
        current->SelectForFocus(CaretToStart);
    }
    // Cleared before SetFocus, because that call sends focus messages at once. If the new object
    // then refuses, the screen is left with no focused object.
    m_focusIndex = -1;
    if (m_window != nullptr) SetFocus(m_window);
    if (object == nullptr) return 1;
    if (!object->CanFocus()) return 0;
    object->SelectForFocus(mode);
    if (!object->ChangeFocus(1)) return 0;
    // The index is looked up by id, so the object has to belong to this screen; otherwise the
    // result is -1.
    m_focusIndex = IndexOfObject(object->Id());
    return 1;
}

void Screen::SetDisabled(DisableRequest request) {
    if (request == DisableRequest::Disable) {
        // Requests are counted, and the window changes only between 0 and 1: after two Disable
        // requests it takes two Enable requests to free it. Each Enable must follow a Disable of
        // its own.
        if (++m_disableCount == 1 && m_window != nullptr) EnableWindow(m_window, FALSE);
    } else {
        if (--m_disableCount == 0 && m_window != nullptr) EnableWindow(m_window, TRUE);
    }
}

void Screen::SetClientRect(const ScrRect& rect) {
    const int dy = RectHeight(rect) - RectHeight(m_rect);
    const int dx = RectWidth(rect) - RectWidth(m_rect);
    // The new rectangle is stored before the objects follow, so one that asks the screen for its
    // size gets the new one. A height going from 300 to 320 passes dy = 20; a pure move passes
    // nothing.
    m_rect = rect;
    if (dy == 0 && dx == 0) return;
    for (std::int16_t i = 0; i < m_objects.Count(); ++i) {
        if (ScreenObject* object = ObjectAt(i)) object->FollowResize(dy, dx);
    }
}

std::uint32_t Screen::ChangeFlags(std::uint32_t mask, bool set) {
    m_flags = set ? (m_flags | mask) : (m_flags & ~mask);
    return m_flags;
}

int Screen::SetTitle(const char* text) {
    // The copy is made before the old title is released, so a failed copy keeps the old title. A
    // null text counts as empty.
    OwnedText copy = OwnedText::Copy(text == nullptr ? "" : text);
    if (copy.IsNull()) return 0;
    m_title = std::move(copy);
    if (m_window != nullptr) SetWindowText(m_window, m_title.Get());
    return 1;
}

ScrHandler Screen::Handler(int slot) const {
    if (slot < 0 || slot >= ScreenHandlerSlots) return nullptr;
    return m_handlers[slot];
}

void Screen::SetHandler(int slot, ScrHandler handler) {
    if (slot < 0 || slot >= ScreenHandlerSlots) return;
    m_handlers[slot] = handler;
}

int Screen::AllocateUserData(int size) {
    // The old data is given back before the new is asked for.
    m_userData.reset();
    m_userData.reset(AllocSmall(size));
    return m_userData != nullptr ? 1 : 0;
}

HINSTANCE Screen::ModuleInstance() const { return ScrInstance(); }

bool Screen::Ctl3dRegistered() const { return HasFrameworkFlag(FlagCtl3d) != 0; }

bool Screen::PlatformDraws3D() const { return HasFrameworkFlag(FlagPlatform3D) != 0; }

void Screen::SetModified() { ScrSetModified(this, 1); }

bool Screen::HoldsObject(std::int16_t id, const ScreenObject* object) const {
    // ScrIsScreen is asked before the object list is touched. The pointers are compared, so
    // another object that has the same id does not count.
    return ScrIsScreen(this) != 0 && ObjectWithId(id) == object;
}

HPEN Screen::FrameworkPenOf(int colorIndex) const { return FrameworkPen(colorIndex); }

HBRUSH Screen::FrameworkBrushOf(int colorIndex) const { return FrameworkBrush(colorIndex); }

// The answer of the message box is dropped, so this suits only messages that offer no choice.
void Screen::ShowMessage(int stringId) { static_cast<void>(ScrMessageBoxId(0, stringId)); }

int Screen::AttachControl(ScreenObject& object) { return ::AttachControl(object); }
