// Helpers for framework tests: a little-endian record builder, a resource
// table built in the test, and a headless platform with a frame window,
// an MDI client and plain screen window classes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/mdi.h"
#include "platform/resources.h"
#include "platform/script.h"
#include "platform/window.h"
#include "../screen/fresh_context.h"
#include "screen/framework.h"
#include "screen/resource_tables.h"
#include "screen/screens.h"

// Bytes of a record, written field by field independently of the readers.
class RecordBuilder {
public:
    // The mask keeps the low eight bits, so -1 is written as FF. Each writer returns the builder,
    // so calls chain in record order.
    RecordBuilder& U8(int value) {
        m_bytes.push_back(static_cast<unsigned char>(value & 0xFF));
        return *this;
    }
    // Low byte first: 300 is 0x012C and is written as 2C 01.
    RecordBuilder& I16(int value) { return U8(value).U8(value >> 8); }
    // The low half goes first, so 0x00010002 is written as 02 00 01 00.
    RecordBuilder& U32(std::uint32_t value) {
        return I16(static_cast<int>(value & 0xFFFF)).I16(static_cast<int>(value >> 16));
    }
    // top, left, bottom, right
    RecordBuilder& Rect(int top, int left, int bottom, int right) {
        return I16(top).I16(left).I16(bottom).I16(right);
    }
    // Counted string: length, characters, a pad byte after an even length.
    RecordBuilder& Str(const std::string& text) {
        // The count is a single byte, so text must not exceed 255 characters. With the pad, a
        // string fills an even number of bytes: "OK" takes 1 + 2 + 1 = 4, "Hello" 1 + 5 = 6, and
        // an empty string two zero bytes.
        U8(static_cast<int>(text.size()));
        for (char c : text) U8(c);
        if (text.size() % 2 == 0) U8(0);
        return *this;
    }
    // The common object record after the type code.
    RecordBuilder& Object(int type, int id, int top, int left, int bottom, int right, int fontId = 0,
                          std::uint32_t flags = 0, int mnemonic = 0, int resizeMode = 0,
                          const std::string& caption = "") {
        // The fixed part is 20 bytes, followed by the caption. Fields that belong to one type only
        // are appended by the caller straight after this call.
        I16(type).I16(id).Rect(top, left, bottom, right).I16(fontId).U32(flags);
        return U8(mnemonic).U8(resizeMode).Str(caption);
    }
    // A version-5 screen header up to and including the object count.
    RecordBuilder& Header5(int kind, std::uint32_t flags, const std::string& title, int objectCount,
                           int top = 10, int left = 10, int bottom = 110, int right = 210,
                           int defaultId = -1, int cancelId = -1) {
        // The second rectangle holds the limits, as height and width twice. The default position
        // 10, 10, 110, 210 gives 100, 200, 100, 200.
        I16(5).Rect(top, left, bottom, right).Rect(bottom - top, right - left, bottom - top, right - left);
        // The word after the kind is the next free object id, one above the count when objects are
        // numbered from 1.
        I16(kind).I16(objectCount + 1).U8(defaultId).U8(cancelId).U32(flags).Str(title);
        return I16(objectCount);
    }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }

private:
    std::vector<unsigned char> m_bytes;
};

// A resource table owned by the test; installed as the program's table.
class TestResources {
public:
    void Add(const char* kind, int id, const RecordBuilder& record) { Add(kind, id, record.Bytes()); }
    // The entry points into the stored copy, so the builder or vector passed in may go away
    // afterwards. Adding the same kind and id again appends a second entry and does not replace
    // the first.
    void Add(const char* kind, int id, const std::vector<unsigned char>& bytes) {
        m_storage.push_back(bytes);
        m_entries.push_back(ResourceEntry{0, kind, id, m_storage.back().data(),
                                          static_cast<std::uint32_t>(m_storage.back().size())});
    }
    // Pointer and count are taken at this moment. A later Add can move the entries, so Install has
    // to be called again after it.
    void Install() { RegisterResources(m_entries.data(), static_cast<int>(m_entries.size())); }

private:
    // A deque leaves its existing elements in place when it grows at the end, which keeps the data
    // pointers in m_entries valid.
    std::deque<std::vector<unsigned char>> m_storage;
    std::vector<ResourceEntry> m_entries;
};

inline LRESULT TestPopupScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// MDI children need this default procedure, as DefWindowProc does not handle their activation and
// maximizing.
inline LRESULT TestMdiScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefMDIChildProc(window, message, wParam, lParam);
}

// The client is looked up for each message because the frame exists before it does.
inline LRESULT TestFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProc(window, ScrMdiClient(), message, wParam, lParam);
}

// A started headless platform with the framework's state set up as
// start-up would, but with plain window procedures.
class FrameworkTest : public ::testing::Test {
protected:
    static constexpr int DesktopWidth = 800;
    static constexpr int DesktopHeight = 600;

    // Order matters: the platform has to run before classes are registered, the classes have to
    // exist before the windows, and the frame before its client. If an assertion here fails, the
    // test body is skipped but TearDown still runs.
    void SetUp() override {
        m_context.Renew();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, DesktopWidth, DesktopHeight));
        RegisterStandardControls();
        RegisterMdiClient();
        ScrSetClassNames("LISTXFR");
        RegisterTestClass("LISTXFRTESTFRAME", &TestFrameProc, 0);
        // The extra window bytes hold the pointer to the screen, read back at offset 0 with
        // GetWindowLongPtr.
        RegisterTestClass(ScrScreenClassName(), &TestPopupScreenProc, 4);
        RegisterTestClass(ScrMdiScreenClassName(), &TestMdiScreenProc, 4);
        const HWND frame = CreateWindowEx(0, "LISTXFRTESTFRAME", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                          DesktopWidth, DesktopHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        // There is no window menu, and MDI children are numbered from 100.
        CLIENTCREATESTRUCT client{nullptr, 100};
        RECT area{};
        GetClientRect(frame, &area);
        // Without MDIS_ALLCHILDSTYLES the client would force default styles on its children, and
        // the tests for absent styles could not hold.
        const HWND mdiClient =
            CreateWindowEx(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES, 0,
                           0, area.right, area.bottom, frame, ControlId(1), nullptr, &client);
        ASSERT_NE(mdiClient, nullptr);
        ScrSetFrameWindows(frame, mdiClient);
        ASSERT_TRUE(ScrAddPropertyAtoms());
        ScrSetFrameworkFlags(0);
    }

    void TearDown() override {
        // A forced close, so a refusing handler left behind by a test cannot keep its screen. It
        // comes first, while the fonts, atoms and platform are still there.
        ScrCloseAll(0);
        FreePictures();
        FreeFonts();
        ScrDeletePropertyAtoms();
        ScrSetFrameWindows(nullptr, nullptr);
        m_context.Drop();
        StopPlatform();
        // The registered table points into m_resources, which is destroyed with the fixture.
        RegisterResources(nullptr, 0);
    }

    // The assertion returns only from this helper. SetUp carries on, but the recorded failure
    // still keeps the test body from running.
    static void RegisterTestClass(const char* name, WNDPROC procedure, int extra) {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.cbWndExtra = extra;
        windowClass.lpszClassName = name;
        ASSERT_NE(RegisterClass(&windowClass), 0) << name;
    }

    TestResources m_resources;
    RenewableContext m_context;
};

// Counts live windows of a class: top-level windows and their descendants.
inline int CountWindowsOfClass(const char* className) {
    struct Search {
        const char* name;
        int count;
    } search{className, 0};
    // Static, so that visitTop can use it without a capture; a lambda with captures does not
    // convert to a plain callback pointer.
    static constexpr auto countOne = [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        char name[64] = {};
        GetClassName(window, name, sizeof name);
        if (std::string(name) == s->name) ++s->count;
        return TRUE;
    };
    auto visitTop = [](HWND window, LPARAM data) -> BOOL {
        countOne(window, data);
        // EnumChildWindows reaches all descendants and not just direct children, so controls
        // inside an MDI child are counted as well.
        EnumChildWindows(window, countOne, data);
        return TRUE;
    };
    EnumWindows(visitTop, reinterpret_cast<LPARAM>(&search));
    return search.count;
}
