// Helpers for the edit field tests: field records, a started headless
// framework on which screens of fields are shown modeless, and a scripted
// answer for the message boxes that bad dates and times bring up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../screen/frame_fixture.h"
#include "objects/EditFieldObject.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/script.h"
#include "platform/window.h"
#include "screen/edit_api.h"
#include "screen/modal.h"
#include "screen/object_api.h"
#include "screen/screens.h"

constexpr std::uint32_t ThreeDimensional = 0x0080;
constexpr int DefaultButtonId = 9;

// One edit field record.
struct FieldSpec {
    int id = 1;
    FieldKind kind = FieldKind::Integer;
    std::uint32_t flags = 0;
    int maxLength = 10;
    int style = 0;
    int decimals = 0;
    int border = BorderNormal;
    int alignment = AlignLeft;
};

// The field's rectangle on its screen: one row of 30 pixels per id.
inline ScrRect FieldRect(int id) {
    const auto top = static_cast<std::int16_t>(20 + 30 * (id - 1));
    return ScrRect{top, 20, static_cast<std::int16_t>(top + 17), 120};
}

inline RecordBuilder& AddField(RecordBuilder& record, const FieldSpec& field) {
    const ScrRect r = FieldRect(field.id);
    record.Object(0, field.id, r.top, r.left, r.bottom, r.right, 0, field.flags);
    record.U8(static_cast<std::uint8_t>(field.kind)).U8(field.decimals).I16(field.maxLength).U8(field.border).U8(field.alignment);
    return record.U8(field.style).U8(0);
}

// A popup screen with the fields and an "OK" push button that is its
// default button.
inline RecordBuilder ScreenOfFields(const std::vector<FieldSpec>& fields, std::uint32_t screenFlags = 0) {
    RecordBuilder record;
    record.Header5(KindPopupCaption, EveryScreenBit | screenFlags, "Fields", static_cast<int>(fields.size()) + 1,
                   40, 40, 300, 400, DefaultButtonId);
    for (const FieldSpec& field : fields) AddField(record, field);
    record.Object(1, DefaultButtonId, 220, 200, 244, 270, 0, 0, 0, 0, "OK");
    return record;
}

// Message boxes seen by AnswerMessageBox.
inline int& MessageBoxesSeen() {
    static int seen = 0;
    return seen;
}

// A script step: when a message box is up, count it and press its OK.
inline void AnswerMessageBox() {
    if (FindWindow(MessageBoxClassName, nullptr) == nullptr) return;
    ++MessageBoxesSeen();
    ScriptKey(VK_RETURN);
}

// Calls of RecordFire, by object id.
inline std::vector<int>& FiredIds() {
    static std::vector<int> fired;
    return fired;
}

inline std::int16_t RecordFire(Screen*, std::int16_t id, ScrWord, ScrWord, ScrWord, ScrWord) {
    FiredIds().push_back(id);
    return 1;
}

class EditFieldTest : public StartedFrameTest {
protected:
    void SetUp() override {
        StartedFrameTest::SetUp();
        MessageBoxesSeen() = 0;
        FiredIds().clear();
        m_resources.AddProgramTexts();
        m_resources.AddString(9, "Bad Date Format. (MM/DD/YY)");
        m_resources.AddString(10, "Bad Date Format. (MM/YY)");
        m_resources.AddString(11, "Bad Time Format. (HH:MMA)");
        m_resources.AddString(12, "Bad Time Format. (HH:MM:SSA)");
    }

    void TearDown() override {
        for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it) {
            if (ScrIsScreen(*it) && (*it)->HasFlag(ScreenRunning)) ScrHideModeless(*it);
        }
        StartedFrameTest::TearDown();
    }

    // Loads the record, shows it modeless (so it is the active screen) and
    // lets it paint. The default button records its presses.
    Screen* Open(const RecordBuilder& record) {
        const int id = 300 + static_cast<int>(m_shown.size());
        m_resources.AddScreen(id, record);
        if (!m_started) {
            Start();
        } else {
            m_resources.Install();
        }
        EXPECT_EQ(m_started, 1);
        Screen* screen = ScrLoadScreen(id, 0);
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) return nullptr;
        static_cast<void>(ScrSetObjectHandler(screen, DefaultButtonId, HandlerActivate, &RecordFire));
        ScrShowModeless(screen);
        m_shown.push_back(screen);
        Pump();
        return screen;
    }

    Screen* OpenFields(const std::vector<FieldSpec>& fields, std::uint32_t screenFlags = 0) {
        return Open(ScreenOfFields(fields, screenFlags));
    }

    // Plays the script and dispatches until nothing is left, paints included.
    static void Pump() { ScrPumpMessages(); }

    static EditFieldObject* Field(Screen* screen, int id) { return AsEditField(ScrFindObject(screen, id)); }

    static std::string TextOf(Screen* screen, int id) {
        char text[300] = {};
        const ScreenObject* object = ScrFindObject(screen, id);
        if (object != nullptr && object->WindowHandle() != nullptr) GetWindowText(object->WindowHandle(), text, sizeof text);
        return text;
    }

    static void SetText(Screen* screen, int id, const char* text) {
        SetWindowText(ScrFindObject(screen, id)->WindowHandle(), text);
    }

    static int FocusedId(Screen* screen) {
        const ScreenObject* focused = screen->FocusedObject();
        return focused != nullptr ? focused->Id() : -1;
    }

    // Puts the focus into the field with its text selected.
    static void FocusField(Screen* screen, int id) {
        ASSERT_EQ(ScrSetFocusObject(screen, id, SelectAll), 1);
        ASSERT_EQ(GetFocus(), ScrFindObject(screen, id)->WindowHandle());
    }

    // A menu command sent to the frame, as choosing it from the menu does.
    static void ChooseCommand(std::uint16_t commandId) {
        SendMessage(ScrFrameWindow(), WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
    }

    std::vector<Screen*> m_shown;
};
