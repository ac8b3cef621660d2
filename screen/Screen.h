// Screen: one window of the application built from an SCRS record. It owns
// its objects, title and user data, keeps the focus among its objects and
// carries eight handler slots. The ScreenRegistry owns every live screen.
#pragma once

#include <cstdint>
#include <memory>

#include "objects/ObjectHost.h"
#include "objects/geometry.h"
#include "objects/handlers.h"
#include "platform/types.h"
#include "support/OwnedText.h"
#include "support/OwningArray.h"
#include "support/memory.h"

class FontObject;
class PictureObject;
class ResourceStream;
class ScreenObject;

enum class ScreenKind : std::int16_t { MdiSizable = 0, MdiFixed = 1, PopupBorder = 2, PopupCaption = 3 };

// Screen flags: the low word comes from the record (0x0002 is set in every
// screen and means nothing), the high word is run-time state.
constexpr std::uint32_t ScreenSysMenu = 0x0004;
constexpr std::uint32_t ScreenMaxBox = 0x0008;
constexpr std::uint32_t ScreenCenterH = 0x0020;
constexpr std::uint32_t ScreenCenterV = 0x0040;
constexpr std::uint32_t Screen3D = 0x0080;
constexpr std::uint32_t ScreenClosed = 0x10000;
constexpr std::uint32_t ScreenModified = 0x20000;
constexpr std::uint32_t ScreenRunning = 0x40000;

// Handler slots; 3, 6 and 7 can be set but are never called.
constexpr int HandlerPaint = 0;
constexpr int HandlerCommand = 1;
constexpr int HandlerCommandEnabled = 2;
constexpr int HandlerNotify = 4;
constexpr int HandlerClose = 5;
constexpr int ScreenHandlerSlots = 8;

// The format version every screen of this system has, and writing produces.
constexpr std::int16_t CurrentScreenVersion = 5;

// Modifier bits of an event.
constexpr std::uint8_t EvAlt = 1;
constexpr std::uint8_t EvShift = 2;
constexpr std::uint8_t EvControl = 4;
constexpr std::uint8_t EvDoubleClick = 8;

// A key or click given to a screen; point in its client coordinates (0 for
// keys). arrowKey tells an arrow key press from a typed character of the
// same value.
struct ScrEvent {
    ScrPoint point{};
    std::uint8_t character = 0;
    std::uint8_t modifiers = 0;
    std::uint8_t arrowKey = 0;
};

enum class DisableRequest { Enable, Disable };

class Screen : public ObjectHost {
public:
    Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    virtual ~Screen();
    virtual std::unique_ptr<ScreenObject> CreateObject(std::int16_t typeCode);
    [[nodiscard]] virtual int Read(ResourceStream& stream);
    [[nodiscard]] virtual int Write(ResourceStream& stream);
    [[nodiscard]] virtual int Open();
    virtual void CallPaintHandler(HDC dc);
    virtual void Paint(HDC dc);
    virtual int Click(ScreenObject* object, const ScrEvent& event);
    virtual int Key(const ScrEvent& event);
    virtual int MenuCommand(std::uint16_t commandId);
    virtual int IsMenuCommandEnabled(std::uint16_t commandId);
    virtual FontObject* FindFont(std::int16_t fontId);
    virtual PictureObject* FindPicture(std::int16_t pictureId);

    // What the objects may ask of their screen.
    Screen* HandlerScreen() override { return this; }
    bool Is3D() const override { return HasFlag(Screen3D); }
    HINSTANCE ModuleInstance() const override;
    bool Ctl3dRegistered() const override;
    bool PlatformDraws3D() const override;
    FontObject* FontOf(std::int16_t fontId) override { return FindFont(fontId); }
    PictureObject* PictureOf(std::int16_t pictureId) override { return FindPicture(pictureId); }
    void SetModified() override;
    bool HoldsObject(std::int16_t id, const ScreenObject* object) const override;
    HPEN FrameworkPenOf(int colorIndex) const override;
    HBRUSH FrameworkBrushOf(int colorIndex) const override;
    void ShowMessage(int stringId) override;
    [[nodiscard]] int AttachControl(ScreenObject& object) override;

    ScreenObject* FocusedObject() const override;
    std::int16_t IndexOfObject(std::int16_t id) const;
    // The first object in list order with that id, or null.
    ScreenObject* ObjectWithId(std::int16_t id) const;
    // The object at a list index, or null.
    ScreenObject* ObjectAt(std::int16_t index) const override;
    std::int16_t ObjectCount() const override { return m_objects.Count(); }
    [[nodiscard]] int SetFocusObject(ScreenObject* object, SelectionMode mode) override;
    void SetDisabled(DisableRequest request);
    // The window reports a new client rectangle: store it and, when the
    // size changed, let every object follow by its resize mode.
    void SetClientRect(const ScrRect& rect);

    // Frame thicknesses (top, left, bottom, right) around the client area
    // of a window of this kind, from the platform's metrics.
    static ScrRect FrameThickness(std::int16_t kind);
    // The window rectangle for a client rectangle (placement rule).
    ScrRect PlaceWindow(const ScrRect& client) const;

    std::int16_t ResourceId() const { return m_resourceId; }
    void SetResourceId(std::int16_t id) { m_resourceId = id; }
    HWND WindowHandle() const override { return m_window; }
    std::int16_t Version() const override { return m_version; }
    const ScrRect& Rect() const { return m_rect; }
    const ScrRect& Limits() const { return m_limits; }
    std::int16_t Kind() const { return m_kind; }
    std::int16_t NextObjectId() const { return m_nextObjectId; }
    // Hands out the next free object id (for new objects).
    std::int16_t TakeNextObjectId() override { return m_nextObjectId++; }
    std::int8_t DefaultButtonId() const override { return m_defaultButtonId; }
    void SetDefaultButtonId(std::int8_t id) { m_defaultButtonId = id; }
    std::int8_t CancelButtonId() const { return m_cancelButtonId; }
    std::uint32_t Flags() const { return m_flags; }
    std::uint32_t ChangeFlags(std::uint32_t mask, bool set);
    bool HasFlag(std::uint32_t mask) const { return (m_flags & mask) != 0; }
    const char* Title() const { return m_title.Get(); }
    // A copy of text becomes the title and the window text; 0 and no
    // change when memory runs out.
    [[nodiscard]] int SetTitle(const char* text);
    ScrHandler Handler(int slot) const;
    void SetHandler(int slot, ScrHandler handler);
    std::int16_t FocusIndex() const { return m_focusIndex; }
    void* UserData() const { return m_userData.get(); }
    // Zero-filled user data of size bytes; 0 when memory runs out.
    [[nodiscard]] int AllocateUserData(int size);
    std::int16_t DisableCount() const { return m_disableCount; }

private:
    [[nodiscard]] int ReadHeader(ResourceStream& stream);
    [[nodiscard]] int ReadObjects(ResourceStream& stream, std::int16_t count);
    [[nodiscard]] int CreateScreenWindow(const ScrRect& placed);
    void TrimSystemMenu();
    void DestroyScreenWindow();
    void DeleteObjects();

    std::int16_t m_resourceId = 0;
    HWND m_window = nullptr;
    std::int16_t m_version = 0;
    ScrRect m_rect{};
    ScrRect m_limits{};
    std::int16_t m_kind = 0;
    std::int16_t m_nextObjectId = 1;
    std::int8_t m_defaultButtonId = -1;
    std::int8_t m_cancelButtonId = -1;
    std::uint32_t m_flags = 0;
    OwnedText m_title;
    ScrHandler m_handlers[ScreenHandlerSlots] = {};
    std::int16_t m_focusIndex = -1;
    // The objects in record order.
    OwningArray<ScreenObject> m_objects;
    SmallPtr<void> m_userData;
    std::int16_t m_disableCount = 0;
};
