// ScreenObject: the base of every control on a screen. The screen creates
// it from its record's type code, lets it read the rest of the record and
// later create its window; the screen owns it, and it owns its caption and
// its window.
#pragma once

#include <cstdint>

#include "objects/ObjectHost.h"
#include "objects/geometry.h"
#include "objects/handlers.h"
#include "objects/object_types.h"
#include "platform/types.h"
#include "support/OwnedText.h"

class ResourceStream;
struct DRAWITEMSTRUCT;

// The window class of a type code; "" for codes without a class.
const char* WindowClassOfType(std::int16_t typeCode);

// Object flags; bits 16 to 31 belong to the subclasses.
constexpr std::uint32_t ObjDisabled = 0x1;
constexpr std::uint32_t ObjHidden = 0x2;
constexpr std::uint32_t ObjMarksModified = 0x4;

// The activation handler's kind.
constexpr int HandlerActivate = 1;

// How an object follows a change of its screen's client size; values above
// MoveBoth behave as Fixed.
enum class ResizeMode : std::uint8_t {
    Fixed = 0,
    GrowHeight = 1,
    MoveDown = 2,
    GrowWidth = 3,
    GrowBoth = 4,
    GrowWidthMoveDown = 5,
    MoveRight = 6,
    MoveRightGrowHeight = 7,
    MoveBoth = 8,
};

// The rectangle after a size change of (dy, dx); false when the mode
// leaves the object where it is.
bool ResizeRect(std::uint8_t mode, int dy, int dx, ScrRect& rect);

class ScreenObject {
public:
    explicit ScreenObject(ObjectHost& screen);
    ScreenObject(const ScreenObject&) = delete;
    ScreenObject& operator=(const ScreenObject&) = delete;

    virtual ~ScreenObject();
    virtual ObjectType TypeCode() const = 0;
    virtual void SetHandler(int kind, ScrHandler handler);
    virtual int InitNew(int y, int x);
    [[nodiscard]] virtual int Read(ResourceStream& stream);
    [[nodiscard]] virtual int Write(ResourceStream& stream);
    [[nodiscard]] virtual int CreateControl();
    virtual int ChangeFocus(int gain);
    virtual int Validate();
    // Returns the disabled bit as it then is.
    virtual int Enable(int enable);
    virtual void Show(int show);
    virtual int CanFocus();
    virtual void PaintSelf(HDC dc);
    virtual void PaintOnScreen(HDC dc);
    virtual void Invalidate();
    virtual void MoveTopLeft(int x, int y);
    virtual void SetBounds(const ScrRect& rect);
    virtual void Notify(HWND control, int code);
    virtual std::int16_t Fire(ScrWord a, ScrWord b, ScrWord c, ScrWord d);
    virtual int FilterKey(int character);
    virtual int MenuCommand(std::uint16_t commandId);
    virtual int IsMenuCommandEnabled(std::uint16_t commandId);

    // What an object does by its type; the framework never asks the type.
    // Draws an owner-drawn item; 0 when the object draws none.
    virtual int DrawItem(const DRAWITEMSTRUCT& item);
    // The height of the control's owner-drawn items; 0 leaves it as it is.
    virtual int MeasureItem();
    // The item that a typed character selects, or -1.
    virtual int CharToItem(std::uint8_t character);
    // Alt and the object's mnemonic, once the object can take the focus.
    virtual void ActivateByMnemonic();
    // How the text is selected when Tab brings the focus here.
    virtual SelectionMode FocusStopSelection() const;
    // Places the caret as the focus arrives (mode) or leaves (CaretToStart).
    virtual void SelectForFocus(SelectionMode mode);
    // Fires as the screen's default or cancel button.
    virtual void FireAsKeyButton();
    // Whether Enter belongs to the focused object, not to the screen.
    virtual bool KeepsEnter() const;
    // Enter on the focused object when no default button took it; 1 used.
    virtual int EnterWithoutDefault();

    // A copy of text becomes the caption and the window text; 0 and the
    // old caption kept when memory runs out.
    [[nodiscard]] int SetCaption(const char* text);
    // A tip that the control shows when the pointer rests on it (the
    // picture buttons carry no text of their own); null or "" takes it
    // away. Kept for a control made later. 1, or 0 when memory runs out.
    [[nodiscard]] int SetTooltip(const char* text);
    // Applies the resize mode for a size change of the screen.
    void FollowResize(int dy, int dx);

    ObjectHost& OwnerScreen() const { return *m_screen; }
    HWND WindowHandle() const { return m_window; }
    std::int16_t Id() const { return m_id; }
    const ScrRect& Rect() const { return m_rect; }
    std::int16_t FontId() const { return m_fontId; }
    std::uint32_t Flags() const { return m_flags; }
    bool HasFlag(std::uint32_t mask) const { return (m_flags & mask) != 0; }
    const char* Caption() const { return m_caption.Get(); }
    ScrHandler ActivationHandler() const { return m_handler; }
    std::uint8_t Mnemonic() const { return m_mnemonic; }
    void SetMnemonic(std::uint8_t mnemonic) { m_mnemonic = mnemonic; }
    std::uint8_t ResizeModeCode() const { return m_resizeMode; }

    // Tells whether the object was deleted meanwhile (a handler may run a
    // loop that closes and deletes its screen). Watches nest.
    class Watch {
    public:
        explicit Watch(const ScreenObject& object);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        bool Alive() const { return m_object != nullptr; }
        // The object lives, and its screen, still a live screen, still
        // holds it under id.
        bool StillHeld(std::int16_t id) const {
            return m_object != nullptr && m_object->OwnerScreen().HoldsObject(id, m_object);
        }

    private:
        friend class ScreenObject;
        const ScreenObject* m_object;
        Watch* m_next;
    };

protected:
    // Whether the 3D-controls library may subclass the control.
    enum class Subclass3D { Standard, WhenRegistered, Never };

    struct ControlSpec {
        const char* className;
        DWORD style;          // class bits and extra window styles
        const char* text;     // window text, or null
        int x;                // placement in the screen's client area
        int y;
        int width;
        int height;
        Subclass3D subclass3D;
    };

    // The common creation pattern: window with the disabled and visible
    // rules, attached to the object, 3D look, font. 1 or 0.
    [[nodiscard]] int CreateWindowed(const ControlSpec& spec);
    // The placement, text and subclassing that most controls use.
    ControlSpec StandardSpec(const char* className, DWORD classStyle) const;
    // Sends the record's font to the window when it names a created font.
    void ApplyFont();
    void SetFlag(std::uint32_t mask, bool on);
    std::int16_t ScreenVersion() const;

    // Destroys the control window when it still exists.
    void DestroyControl();

private:
    // Repaints where the object was, moves it and its window, repaints.
    void PlaceAt(const ScrRect& rect);

    ObjectHost* m_screen;
    HWND m_window = nullptr;
    std::int16_t m_id = 0;
    ScrRect m_rect{};
    std::int16_t m_fontId = 0;
    std::uint32_t m_flags = 0;
    OwnedText m_caption;
    OwnedText m_tooltip;
    ScrHandler m_handler = nullptr;
    std::uint8_t m_mnemonic = 0;
    std::uint8_t m_resizeMode = 0;
    mutable Watch* m_watches = nullptr;

};
