// FrameworkContext: all of the framework's state in one object, as the
// program has it once: the module state, the frame, the modal runs, the
// screen registry and the font and picture tables. The flat functions
// keep their shapes and reach the current context; the program's own is
// current unless another is made current for a while, as each test does
// with a fresh one instead of resetting what an earlier test left.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "screen/WindowStack.h"
#include "screen/frame.h"
#include "screen/framework.h"
#include "support/OwningArray.h"

class FontObject;
class PictureObject;
class Screen;

// The frame's part: the start-up answer, the drawing objects every screen
// shares and the application's command routing.
struct FrameState {
    bool secondInstance = false;
    COLORREF faceColor = 0;
    HBRUSH brushes[2] = {};
    HPEN pens[4] = {};
    MenuCommandHandler commandHandler = nullptr;
    MenuCommandHandler enableQuery = nullptr;
    const CommandEntry* commands = nullptr;
    int commandCount = 0;
};

// Told the flags and text of each message box just before it shows.
using MessageListener = void (*)(std::uint16_t flags, const char* text);

struct FrameworkContext final {
    FrameworkContext();
    FrameworkContext(const FrameworkContext&) = delete;
    FrameworkContext& operator=(const FrameworkContext&) = delete;
    // Deletes what is left: screens first, then the pictures and fonts
    // they borrow. Shut-down has normally emptied all three already. A
    // context is destroyed only when it is not current.
    ~FrameworkContext();

    FrameworkState state;
    FrameState frame;
    // Screens run modally or shown modeless now, and their windows.
    int modalDepth = 0;
    WindowStack modalStack;
    // The quit message was seen: every loop is on its way out.
    bool ending = false;
    OwningArray<FontObject> fonts;
    OwningArray<PictureObject> pictures;
    // The live screens in loading order.
    OwningArray<Screen> screens;
    // Null: no one listens.
    MessageListener messageListener = nullptr;
};

// The current context.
FrameworkContext& ScrContext();

// Makes a context current for its own life, then puts back the one that
// was current before. Scopes nest; they end in the reverse order.
class CurrentContext final {
public:
    explicit CurrentContext(FrameworkContext& context);
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;
    ~CurrentContext();

private:
    FrameworkContext* m_previous;
};
