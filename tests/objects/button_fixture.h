// Helpers for the button, picture-button and keyboard tests: screens built
// from small records and opened on the framework's real screen window
// procedure, a recording handler, a stepped tick source that watches the
// pushed look, and a message pump that plays the headless script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../screen/screen_fixture.h"
#include "objects/EditFieldObject.h"
#include "objects/ListBoxObject.h"
#include "objects/ScreenObject.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/script.h"
#include "platform/window.h"
#include "screen/frame.h"
#include "screen/object_api.h"
#include "screen/resource_tables.h"
#include "screen/screenproc.h"
#include "screen/screens.h"
#include "support/ResourceStream.h"
#include "support/ticks.h"

namespace buttons {

constexpr int KindPopupBorder = 2;
constexpr std::uint32_t EveryScreenBit = 0x0002;

// One call of an object's handler.
struct Fired {
    int id;
    ScrWord a, b, c, d;
    bool operator==(const Fired&) const = default;
};

inline std::vector<Fired>& FiredLog() {
    static std::vector<Fired> log;
    return log;
}

inline std::int16_t RecordFired(Screen*, std::int16_t id, ScrWord a, ScrWord b, ScrWord c, ScrWord d) {
    FiredLog().push_back(Fired{id, a, b, c, d});
    return 1;
}

inline std::vector<int> FiredIds() {
    std::vector<int> ids;
    for (const Fired& fired : FiredLog()) ids.push_back(fired.id);
    return ids;
}

// Time advances 5 ms each time it is read. While a button is watched, each
// reading also notes whether it is drawn pushed at that moment.
struct TickWatch {
    std::uint32_t now = 1000;
    HWND watched = nullptr;
    int pushedReadings = 0;
    std::uint32_t firstPushed = 0;
    std::uint32_t lastPushed = 0;
    std::function<void()> onReading;
};

inline TickWatch& Ticks() {
    static TickWatch watch;
    return watch;
}

inline std::uint32_t SteppedTicks() {
    TickWatch& watch = Ticks();
    watch.now += 5;
    if (watch.watched != nullptr && IsWindow(watch.watched) &&
        (SendMessage(watch.watched, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0) {
        if (watch.pushedReadings++ == 0) watch.firstPushed = watch.now;
        watch.lastPushed = watch.now;
    }
    if (watch.onReading) watch.onReading();
    return watch.now;
}

// Object records of the test screens; captions keep their "&".
inline void AddEdit(RecordBuilder& record, int id, int top, int left, std::uint32_t flags = 0, int mnemonic = 0) {
    record.Object(0, id, top, left, top + 20, left + 100, 0, flags, mnemonic, 0, "");
    record.U8(1).U8(0).I16(40).U8(1).U8(0).U8(0).U8(0);
}
inline void AddPush(RecordBuilder& record, int id, int top, int left, const std::string& caption, int mnemonic = 0,
                    std::uint32_t flags = 0) {
    record.Object(1, id, top, left, top + 24, left + 70, 0, flags, mnemonic, 0, caption);
}
inline void AddRadio(RecordBuilder& record, int id, int top, int left, int group, const std::string& caption,
                     int mnemonic = 0, std::uint32_t flags = 0) {
    record.Object(3, id, top, left, top + 16, left + 90, 0, flags, mnemonic, 0, caption).U8(group).U8(0);
}
inline void AddCheck(RecordBuilder& record, int id, int top, int left, const std::string& caption, int mnemonic = 0) {
    record.Object(4, id, top, left, top + 16, left + 90, 0, 0, mnemonic, 0, caption);
}
inline void AddStatic(RecordBuilder& record, int id, int top, int left, const std::string& caption, int mnemonic = 0) {
    record.Object(7, id, top, left, top + 16, left + 90, 0, 0, mnemonic, 0, caption);
}
inline void AddGroup(RecordBuilder& record, int id, int top, int left, const std::string& caption, int mnemonic = 0) {
    record.Object(8, id, top, left, top + 40, left + 120, 0, 0, mnemonic, 0, caption);
}
// A 71 by 74 picture button, the size of the main screen's.
inline void AddPicture(RecordBuilder& record, int id, int top, int left, int pictureId, int mnemonic = 0,
                       std::uint32_t flags = 0) {
    record.Object(9, id, top, left, top + 74, left + 71, 0, flags, mnemonic, 0, "Untitled").I16(pictureId);
}
inline void AddList(RecordBuilder& record, int id, int top, int left, std::uint32_t flags, int mnemonic = 0) {
    record.Object(5, id, top, left, top + 60, left + 100, 0, flags, mnemonic, 0, "").I16(0).I16(0);
}

// An edit field that can take the focus, and can be told to refuse to give
// it up or to swallow characters; it notes what FilterKey saw.
class TestField : public EditFieldObject {
public:
    explicit TestField(Screen& screen) : EditFieldObject(screen) {}
    int CanFocus() override { return HasFlag(ObjHidden | ObjDisabled) ? 0 : 1; }
    int ChangeFocus(int gain) override {
        if (gain == 0 && refuseToLeave) {
            ++refusals;
            return 0;
        }
        return EditFieldObject::ChangeFocus(gain);
    }
    int FilterKey(int character) override {
        filtered.push_back(static_cast<char>(character));
        return swallowed.find(static_cast<char>(character)) == std::string::npos ? 1 : 0;
    }

    bool refuseToLeave = false;
    int refusals = 0;
    std::string swallowed;
    std::string filtered;
};

class TestScreen : public Screen {
public:
    std::unique_ptr<ScreenObject> CreateObject(std::int16_t typeCode) override {
        if (typeCode == static_cast<std::int16_t>(ObjectType::EditField)) return std::make_unique<TestField>(*this);
        return Screen::CreateObject(typeCode);
    }
};

// Resources of every kind, owned by the test.
class ResourceSet {
public:
    void AddScreen(int id, const RecordBuilder& record) { Add(0, "SCRS", id, record.Bytes()); }
    void AddPicture(int id, const std::string& name, const std::vector<unsigned char>& bitmap) {
        RecordBuilder record;
        record.Str(name).Str(name + ".bmp");
        Add(0, "SCRB", id, record.Bytes());
        Add(RT_BITMAP, nullptr, id, bitmap);
    }
    void Install() { RegisterResources(m_entries.data(), static_cast<int>(m_entries.size())); }

private:
    void Add(int type, const char* kind, int id, const std::vector<unsigned char>& bytes) {
        m_storage.push_back(bytes);
        m_entries.push_back(ResourceEntry{type, kind, id, m_storage.back().data(),
                                          static_cast<std::uint32_t>(m_storage.back().size())});
    }
    std::deque<std::vector<unsigned char>> m_storage;
    std::vector<ResourceEntry> m_entries;
};

// A 24-bit BMP file of rows of characters, each mapped to a colour.
inline std::vector<unsigned char> BmpOf(const std::vector<std::string>& rows,
                                        const std::vector<std::pair<char, COLORREF>>& colours) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride * height);
    std::vector<unsigned char> bytes;
    auto u16 = [&](std::uint32_t v) { bytes.push_back(v & 0xFF); bytes.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    bytes.push_back('B');
    bytes.push_back('M');
    u32(54 + pixelBytes); u32(0); u32(54);
    u32(40); u32(static_cast<std::uint32_t>(width)); u32(static_cast<std::uint32_t>(height));
    u16(1); u16(24); u32(0); u32(pixelBytes); u32(2835); u32(2835); u32(0); u32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            COLORREF colour = 0;
            for (const auto& [key, value] : colours) if (key == rows[y][x]) colour = value;
            bytes.push_back(GetBValue(colour));
            bytes.push_back(GetGValue(colour));
            bytes.push_back(GetRValue(colour));
        }
        for (int pad = width * 3; pad < stride; ++pad) bytes.push_back(0);
    }
    return bytes;
}

// The headless platform with a frame, on which screens open with the
// framework's own screen window procedure and drawing objects.
class ButtonTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        if (HasFatalFailure()) return;
        ScrSetClassNames("BUTTONTEST");
        RegisterTestClass(ScrScreenClassName(), &SCRSCREENPROC, 4);
        RegisterTestClass(ScrMdiScreenClassName(), &SCRMDISCREENPROC, 4);
        ScrCreateDrawingObjects();
        FiredLog().clear();
        Ticks() = TickWatch{};
        m_previousTicks = SetTickSource(&SteppedTicks);
    }

    void TearDown() override {
        SetTickSource(m_previousTicks);
        Ticks() = TickWatch{};
        ScriptClear();
        SetScriptExhaustedHandler(nullptr);
        // Pens and brushes go while the platform that made them still runs.
        ScrCloseAll(0);
        ScrDeleteDrawingObjects();
        FrameworkTest::TearDown();
    }

    // Reads and opens the record as a TestScreen, registers it, shows it
    // and gives every object the recording handler.
    TestScreen* Open(const RecordBuilder& record, int id = 300) {
        m_set.AddScreen(id, record);
        m_set.Install();
        auto screen = std::make_unique<TestScreen>();
        screen->SetResourceId(static_cast<std::int16_t>(id));
        const int read = ReadResourceRecord(KindScreen, id, [&](ResourceStream& stream) { return screen->Read(stream); });
        if (read != 1 || !screen->Open()) return nullptr;
        TestScreen* opened = screen.get();
        if (!ScreenRegistry().Append(screen)) return nullptr;
        for (std::int16_t i = 0; i < opened->ObjectCount(); ++i) {
            static_cast<void>(ScrSetObjectHandler(opened, opened->ObjectAt(i)->Id(), HandlerActivate, &RecordFired));
        }
        ScrShowScreen(opened, 1);
        Pump();
        return opened;
    }

    // Dispatches everything waiting, playing the script to its end.
    static void Pump() {
        MSG message{};
        while (true) {
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) continue;
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
            if (ScriptRemaining() == 0) break;
        }
        UpdateWindow(GetDesktopWindow());
    }

    static int FocusedId(const Screen* screen) {
        const ScreenObject* focused = screen->FocusedObject();
        return focused != nullptr ? focused->Id() : -1;
    }

    static HWND WindowOf(Screen* screen, int id) { return ScrFindObject(screen, id)->WindowHandle(); }

    // The desktop pixel at a point of a window's client area.
    static COLORREF ClientPixel(HWND window, int x, int y) {
        POINT point{x, y};
        ClientToScreen(window, &point);
        const Framebuffer* desktop = GetDesktopFramebuffer();
        const std::uint32_t pixel = desktop->Row(point.y)[point.x];
        const auto channel = [pixel](int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
        return RGB(channel(16), channel(8), channel(0));
    }

    ResourceSet m_set;
    TickSource m_previousTicks = nullptr;
};

}  // namespace buttons
