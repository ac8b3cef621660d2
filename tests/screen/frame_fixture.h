// Helpers for the frame, dispatcher, modal-run and message-box tests: a
// resource table built in the test (strings, menu, accelerators, screens),
// and a headless platform on which the real ScrStartup runs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "../screen/fresh_context.h"
#include "../screen/screen_fixture.h"
#include "platform/ctl3d.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/script.h"
#include "platform/window.h"
#include "screen/frame.h"
#include "screen/framework.h"
#include "screen/modal.h"
#include "screen/screens.h"

// The texts every started framework needs, as the program carries them.
constexpr const char* TestClassName = "LISTXFR";
constexpr const char* TestFrameTitle = "Talvero/QuickBooks Conversion Utility: Version 1.0.1";
constexpr const char* TestMenu =
    "POPUP \"&File\"\n"
    "    MENUITEM \"E&xit\", 1032\n"
    "END\n"
    "POPUP \"&Edit\"\n"
    "    MENUITEM \"&Undo\\tCtrl+Z\", 1033\n"
    "    MENUITEM SEPARATOR\n"
    "    MENUITEM \"Cu&t\\tCtrl+X\", 1034\n"
    "    MENUITEM \"&Copy\\tCtrl+C\", 1035\n"
    "    MENUITEM \"&Paste\\tCtrl+V\", 1036\n"
    "    MENUITEM \"C&lear\\tDelete\", 1037\n"
    "    MENUITEM \"Select &All\", 1038\n"
    "END\n";
constexpr const char* TestAccelerators =
    "VK_DELETE, 1034, VIRTKEY, SHIFT\n"
    "VK_INSERT, 1035, VIRTKEY, CONTROL\n"
    "VK_INSERT, 1036, VIRTKEY, SHIFT\n";

// Screen kinds and the flag bit every screen record carries.
constexpr int KindMdiSizable = 0;
constexpr int KindMdiFixed = 1;
constexpr int KindPopupBorder = 2;
constexpr int KindPopupCaption = 3;
constexpr std::uint32_t EveryScreenBit = 0x0002;

// A resource table of every kind, owned by the test.
class ResourceTable {
public:
    void AddString(int id, const std::string& text) { AddBytes(RT_STRING, nullptr, id, Bytes(text)); }
    void AddMenu(int id, const std::string& text) { AddBytes(RT_MENU, nullptr, id, Bytes(text)); }
    void AddAccelerators(int id, const std::string& text) { AddBytes(RT_ACCELERATOR, nullptr, id, Bytes(text)); }
    void AddScreen(int id, const RecordBuilder& record) { AddBytes(0, "SCRS", id, record.Bytes()); }
    // The strings, menu and accelerators of the program; without string 1
    // when asked.
    void AddProgramTexts(bool withClassName = true) {
        if (withClassName) AddString(1, TestClassName);
        AddString(2, "Talvero/QuickBooks Conversion Utility");
        AddString(3, "Version 1.0.1");
        AddString(16, "Errors occurred opening the window.");
        AddString(2051, "The file you have chosen does not contain QuickBooks %s list information.");
        AddMenu(1, TestMenu);
        AddAccelerators(1, TestAccelerators);
    }
    void Install() { RegisterResources(m_entries.data(), static_cast<int>(m_entries.size())); }

private:
    static std::vector<unsigned char> Bytes(const std::string& text) {
        return std::vector<unsigned char>(text.begin(), text.end());
    }
    void AddBytes(int type, const char* kind, int id, const std::vector<unsigned char>& bytes) {
        m_storage.push_back(bytes);
        m_entries.push_back(ResourceEntry{type, kind, id, m_storage.back().data(),
                                          static_cast<std::uint32_t>(m_storage.back().size())});
    }

    std::deque<std::vector<unsigned char>> m_storage;
    std::vector<ResourceEntry> m_entries;
};

// A popup screen with push buttons 1 ("&Close") and 2 ("&Inner") and a
// static text 3; the buttons' captions may be others.
inline RecordBuilder PopupWithButtons(const std::string& title, int kind = KindPopupCaption,
                                      std::uint32_t flags = EveryScreenBit | 0x0004,
                                      const std::string& first = "&Close", const std::string& second = "&Inner") {
    RecordBuilder record;
    record.Header5(kind, flags, title, 3, 40, 40, 160, 300);
    record.Object(1, 1, 10, 10, 34, 90, 0, 0, first[1], 0, first);
    record.Object(1, 2, 10, 100, 34, 180, 0, 0, second[1], 0, second);
    record.Object(7, 3, 50, 10, 70, 200, 0, 0, 0, 0, "Text");
    return record;
}

// The headless platform with the program's texts; Start runs ScrStartup.
class StartedFrameTest : public ::testing::Test {
protected:
    static constexpr int DesktopWidth = 800;
    static constexpr int DesktopHeight = 600;

    void SetUp() override {
        m_context.Renew();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, DesktopWidth, DesktopHeight));
    }

    void TearDown() override {
        static_cast<void>(ScrShutdown());
        ScriptClear();
        SetScriptExhaustedHandler(nullptr);
        SetReportedVersion(PlatformVersionMajor, PlatformVersionMinor);
        Ctl3dRefuseRegistration(FALSE);
        m_context.Drop();
        StopPlatform();
        RegisterResources(nullptr, 0);
    }

    // Installs the table (with the program's texts unless the test added
    // its own) and starts the framework; a second start in one test runs
    // in a fresh context, as a second run of the program would.
    void Start(HINSTANCE previous = nullptr) {
        if (m_startedBefore) m_context.Renew();
        m_startedBefore = true;
        m_resources.Install();
        ScrSetInstance(GetModuleInstance(), previous, "", SW_SHOWDEFAULT);
        m_started = ScrStartup();
    }

    Screen* LoadScreen(int id, int userDataSize = 0) { return ScrLoadScreen(id, userDataSize); }

    ResourceTable m_resources;
    int m_started = 0;
    bool m_startedBefore = false;
    RenewableContext m_context;
};

// 1 when a top-level window of the class exists.
inline bool HasTopLevelWindowOfClass(const char* className) { return FindWindow(className, nullptr) != nullptr; }

inline bool AtomExists(const char* name) { return GlobalFindAtom(name) != 0; }

constexpr const char* PropertyAtomNames[4] = {"TrellisBaseObjAtomLow", "TrellisBaseObjAtomHigh",
                                              "TrellisWndProcAtomLow", "TrellisWndProcAtomHigh"};
