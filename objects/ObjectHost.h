// ObjectHost: what an object may ask of the screen that holds it. The
// objects sit below the screen framework; Screen implements this.
#pragma once

#include <cstdint>

#include "platform/types.h"

class FontObject;
class PictureObject;
class Screen;
class ScreenObject;

// How an edit field that takes the focus places its caret.
enum SelectionMode : std::int16_t { SelectNone = 0, CaretToStart = 1, CaretToEnd = 2, SelectAll = 3 };

class ObjectHost {
public:
    // The screen as the application's handlers receive it.
    virtual Screen* HandlerScreen() = 0;
    virtual HWND WindowHandle() const = 0;
    // The module that owns the objects' windows and holds their bitmaps.
    virtual HINSTANCE ModuleInstance() const = 0;
    // The 3D-controls library accepted the framework's registration.
    virtual bool Ctl3dRegistered() const = 0;
    // The platform draws three-dimensional controls itself.
    virtual bool PlatformDraws3D() const = 0;
    virtual std::int16_t Version() const = 0;
    virtual bool Is3D() const = 0;
    virtual FontObject* FontOf(std::int16_t fontId) = 0;
    virtual PictureObject* PictureOf(std::int16_t pictureId) = 0;
    // Marks the screen's data changed (its notify handler hears of it).
    virtual void SetModified() = 0;
    // Whether the host still lives as a screen and holds object under id;
    // ask only while the object itself lives.
    virtual bool HoldsObject(std::int16_t id, const ScreenObject* object) const = 0;
    // The framework's shared pens and brushes by system colour index.
    virtual HPEN FrameworkPenOf(int colorIndex) const = 0;
    virtual HBRUSH FrameworkBrushOf(int colorIndex) const = 0;
    // A message box with the string of that id.
    virtual void ShowMessage(int stringId) = 0;
    // Subclasses the object's new window so the screen sees its input.
    [[nodiscard]] virtual int AttachControl(ScreenObject& object) = 0;

    virtual std::int16_t TakeNextObjectId() = 0;
    virtual std::int8_t DefaultButtonId() const = 0;
    virtual ScreenObject* FocusedObject() const = 0;
    [[nodiscard]] virtual int SetFocusObject(ScreenObject* object, SelectionMode mode) = 0;
    virtual std::int16_t ObjectCount() const = 0;
    virtual ScreenObject* ObjectAt(std::int16_t index) const = 0;

protected:
    ObjectHost() = default;
    ~ObjectHost() = default;
};
