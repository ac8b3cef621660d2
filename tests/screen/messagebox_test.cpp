/*
 * Shows real message boxes and lets a scripted step read each one and click its answer. The call
 * that shows a box returns only after the click, so a test queues the step first, then makes the
 * call, and afterwards compares the result with what the step left in g_box. The listener test
 * records in g_heard what the framework's context reports. The last two tests check the loading
 * and formatting of texts without a box.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "platform/dialogs.h"
#include "screen/FrameworkContext.h"
#include "screen/messagebox.h"

namespace {

// What one message box showed.
struct ShownBox {
    // Set as soon as the step has found a box, so false means that no box was read.
    bool seen = false;
    std::string caption;
    // Labels without mnemonics, in the order in which the platform lists the children.
    std::vector<std::string> buttons;
    HWND owner = nullptr;
};
ShownBox g_box;
// Label of the button to press, without its mnemonic. It is read when the scripted step runs, so
// it has to be set before the box is shown.
std::string g_answer;

// Drops every ampersand, so "&Yes" compares equal to "Yes".
std::string WithoutMnemonic(const char* text) {
    std::string plain;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '&') plain.push_back(*p);
    }
    return plain;
}

// Searches by class and ignores the caption. Null means that no box is up, which a test also uses
// to see that one has gone.
HWND FindMessageBox() { return FindWindow(MessageBoxClassName, nullptr); }

// Travels through EnumChildWindows as its LPARAM, since the callback is a plain function. The
// handles are kept beside the labels so that the right button can be clicked.
struct ButtonSearch {
    std::vector<std::pair<std::string, HWND>> buttons;
};

BOOL CollectChild(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<ButtonSearch*>(data);
    char className[32] = {};
    char text[256] = {};
    GetClassName(child, className, sizeof className);
    GetWindowText(child, text, sizeof text);
    if (std::string(className) == "BUTTON") search->buttons.emplace_back(WithoutMnemonic(text), child);
    // TRUE keeps the enumeration going; FALSE would stop it at the first child.
    return TRUE;
}

// Reads the box that is up and queues a click on the answer's button.
void ReadBoxAndAnswer() {
    const HWND box = FindMessageBox();
    // A failed ASSERT leaves only this function, so the calling test carries on and finds seen
    // still false.
    ASSERT_NE(box, nullptr);
    g_box.seen = true;
    char caption[64] = {};
    GetWindowText(box, caption, sizeof caption);
    g_box.caption = caption;
    g_box.owner = GetWindow(box, GW_OWNER);
    ButtonSearch search;
    EnumChildWindows(box, &CollectChild, reinterpret_cast<LPARAM>(&search));
    HWND answer = nullptr;
    for (const auto& [label, button] : search.buttons) {
        g_box.buttons.push_back(label);
        if (label == g_answer) answer = button;
    }
    ASSERT_NE(answer, nullptr) << "no button " << g_answer;
    // The click is handled only after this step has returned and the box reads its input again, so
    // everything above sees the box still open.
    ScriptClickAt(WindowCentre(answer));
}

// Starts the framework in SetUp, so the tests can show boxes at once. If a check in SetUp fails
// fatally, the test body is not run.
class MessageBoxTest : public StartedFrameTest {
protected:
    void SetUp() override {
        StartedFrameTest::SetUp();
        g_box = ShownBox{};
        m_resources.AddProgramTexts();
        m_resources.AddScreen(200, PopupWithButtons("Owner"));
        Start();
        ASSERT_EQ(m_started, 1);
    }

    // The order counts: the old reading is cleared and the answer chosen before the step is
    // queued, and the step is queued before the box appears, because ScrMessageBox keeps control
    // until a button is pressed.
    int Answer(const std::string& button, std::uint16_t flags, const char* text) {
        g_box = ShownBox{};
        g_answer = button;
        ScriptCall(&ReadBoxAndAnswer);
        return ScrMessageBox(flags, text);
    }
};

// When several flags of one group are set, the first one wins: 0x0003 still shows OK and Cancel,
// 0x0300 gives the caption "Stop", and 0x0600 gives "Note". With no caption flag the caption is
// empty, and with no button flag there is a single OK.
TEST_F(MessageBoxTest, FlagsChooseButtonsAndCaptionAndTheAnswerIsMapped) {
    struct Case {
        const char* name;
        std::uint16_t flags;
        const char* press;
        std::vector<std::string> buttons;
        const char* caption;
        int result;
    };
    const Case cases[] = {
        {"no flags", 0x0000, "OK", {"OK"}, "", MsgResultOk},
        {"ok cancel, ok", MsgOkCancel, "OK", {"OK", "Cancel"}, "", MsgResultOk},
        {"ok cancel, cancel", MsgOkCancel | MsgStop, "Cancel", {"OK", "Cancel"}, "Stop", MsgResultCancel},
        {"first button flag wins", 0x0003, "Cancel", {"OK", "Cancel"}, "", MsgResultCancel},
        {"yes no, yes", MsgYesNo | MsgNote, "Yes", {"Yes", "No"}, "Note", MsgResultYes},
        {"yes no, no", MsgYesNo | MsgCaution, "No", {"Yes", "No"}, "Caution", MsgResultNo},
        {"yes no cancel, cancel", MsgYesNoCancel, "Cancel", {"Yes", "No", "Cancel"}, "", MsgResultCancel},
        {"first caption flag wins", 0x0300, "OK", {"OK"}, "Stop", MsgResultOk},
        {"note before caution", 0x0600, "OK", {"OK"}, "Note", MsgResultOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Answer(c.press, c.flags, "Question?"), c.result);
        EXPECT_TRUE(g_box.seen);
        EXPECT_EQ(g_box.caption, c.caption);
        EXPECT_EQ(g_box.buttons, c.buttons);
        // A box left open would be found again by the next case and read in place of the new one.
        EXPECT_EQ(FindMessageBox(), nullptr);
    }
}

TEST_F(MessageBoxTest, OwnerIsTheTopModalScreenElseTheFrame) {
    EXPECT_EQ(Answer("OK", MsgNote, "Frame"), MsgResultOk);
    EXPECT_EQ(g_box.owner, ScrFrameWindow());
    Screen* screen = LoadScreen(200);
    ASSERT_NE(screen, nullptr);
    // A modeless show counts as well: it puts the screen on top of the modal stack, and the next
    // box belongs to that screen instead of the frame.
    ScrShowModeless(screen);
    EXPECT_EQ(Answer("OK", MsgNote, "Screen"), MsgResultOk);
    EXPECT_EQ(g_box.owner, screen->WindowHandle());
    ScrHideModeless(screen);
}

// Answer covers only ScrMessageBox, so the steps for the other two calls are queued by hand. Id
// 9999 has no string, yet the flags still decide the buttons and the caption.
TEST_F(MessageBoxTest, StringBoxesKeepTheFlagsOfTheCall) {
    g_answer = "Cancel";
    ScriptCall(&ReadBoxAndAnswer);
    EXPECT_EQ(ScrMessageBoxId(MsgOkCancel | MsgStop, 9999), MsgResultCancel);
    EXPECT_EQ(g_box.caption, "Stop");
    EXPECT_EQ(g_box.buttons, std::vector<std::string>({"OK", "Cancel"}));

    g_box = ShownBox{};
    g_answer = "No";
    ScriptCall(&ReadBoxAndAnswer);
    EXPECT_EQ(ScrMessageBoxFormat(MsgYesNo | MsgCaution, "%d of %s?", 3, "four"), MsgResultNo);
    EXPECT_EQ(g_box.caption, "Caution");
}

// What the context's listener heard, and how much of it while a box was up.
struct Heard {
    std::uint16_t flags;
    // A copy, so the entry does not depend on how long the listener's pointer stays valid.
    std::string text;
};
std::vector<Heard> g_heard;
std::size_t g_heardWhileUp = 0;

// Builds a string from text, which therefore must not be null. The test below relies on a box with
// a null text being reported with an empty one.
void Listen(std::uint16_t flags, const char* text) { g_heard.push_back({flags, text}); }

// Every way of showing a box tells the listener the flags of the call and
// the text shown, before the box comes up.
TEST_F(MessageBoxTest, TheContextsListenerHearsEachBoxBeforeItShows) {
    // SetUp does not clear this list, so the test does.
    g_heard.clear();
    ScrContext().messageListener = &Listen;
    g_answer = "No";
    // Counts from inside the step, while the box is up. A listener called only after the answer
    // would leave the count at 0 here.
    ScriptCall([] {
        g_heardWhileUp = g_heard.size();
        ReadBoxAndAnswer();
    });
    EXPECT_EQ(ScrMessageBox(MsgYesNo | MsgSecondDefault | MsgCaution, "Replace it?"), MsgResultNo);
    EXPECT_EQ(g_heardWhileUp, 1u);
    g_answer = "OK";
    ScriptCall(&ReadBoxAndAnswer);
    EXPECT_EQ(ScrMessageBoxId(MsgNote, 2051, "Items"), MsgResultOk);
    EXPECT_EQ(Answer("OK", 0, nullptr), MsgResultOk);
    // Null switches the reporting off while boxes go on working. Four boxes are shown in all, so
    // three entries prove that the last went unheard.
    ScrContext().messageListener = nullptr;
    EXPECT_EQ(Answer("OK", MsgStop, "Unheard"), MsgResultOk);
    ASSERT_EQ(g_heard.size(), 3u);
    EXPECT_EQ(g_heard[0].flags, MsgYesNo | MsgSecondDefault | MsgCaution);
    EXPECT_EQ(g_heard[0].text, "Replace it?");
    EXPECT_EQ(g_heard[1].flags, MsgNote);
    EXPECT_EQ(g_heard[1].text, "The file you have chosen does not contain QuickBooks Items list information.");
    EXPECT_EQ(g_heard[2].flags, 0);
    EXPECT_EQ(g_heard[2].text, "");
}

// The argument "Items" is passed for each id and shows up only where the string has a place for
// it. An id without a string gives a fixed text instead of an empty one.
TEST_F(MessageBoxTest, StringTextsAreFormattedOrUnknown) {
    struct Case {
        const char* name;
        int id;
        const char* expected;
    };
    const Case cases[] = {
        {"string with its argument", 2051,
         "The file you have chosen does not contain QuickBooks Items list information."},
        {"missing string", 9999, "Unknown error."},
        {"plain string", 16, "Errors occurred opening the window."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[256] = {};
        EXPECT_STREQ(ScrFormatStringId(text, sizeof text, c.id, "Items"), c.expected);
    }
    char small[10] = {};
    // Ten bytes hold nine characters and the closing null, so "Unknown error." is cut after its
    // ninth character.
    EXPECT_STREQ(ScrFormatStringId(small, sizeof small, 9999), "Unknown e");
}

TEST_F(MessageBoxTest, LoadTextIsBoundedAndLeavesTheBufferForAMissingString) {
    char buffer[8] = "unset";
    // No substitute text is written here, unlike in ScrFormatStringId; the caller gets its own
    // buffer back with the old content.
    EXPECT_EQ(ScrLoadText(9999, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "unset");
    // Eight bytes leave room for seven characters: the six of "Errors" and the space after it.
    EXPECT_STREQ(ScrLoadText(16, buffer, sizeof buffer), "Errors ");
    char whole[64] = {};
    EXPECT_STREQ(ScrLoadText(16, whole, sizeof whole), "Errors occurred opening the window.");
}

}  // namespace
