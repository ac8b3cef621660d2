#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/detail/nonclient.h"
#include "platform/dialogs.h"

namespace {

class MessageBoxTest : public UiTest {
protected:
    HWND Box() const { return FindWindow(MessageBoxClassName, nullptr); }
    // The pixels of the box's client area, row by row.
    std::vector<std::uint32_t> ClientPixels() const {
        RECT client{};
        GetClientRect(Box(), &client);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) pixels.push_back(ClientPixel(Box(), x, y));
        return pixels;
    }
};

struct AnswerCase {
    const char* name;
    UINT style;
    // Only queues input; the input plays once the box is running its message loop.
    std::function<void()> script;
    int expected;
};

TEST_F(MessageBoxTest, AnswersForEveryButtonSet) {
    // Escape depends on the button set: it answers IDOK when OK is the only button and IDCANCEL
    // where Cancel exists. With only Yes and No it does nothing, so that case needs a following
    // "y" to end the box.
    const AnswerCase cases[] = {
        {"OK by Enter", MB_OK, [] { ScriptKey(VK_RETURN); }, IDOK},
        {"OK by Escape", MB_OK, [] { ScriptKey(VK_ESCAPE); }, IDOK},
        {"OK of OK and Cancel", MB_OKCANCEL, [] { ScriptKey(VK_RETURN); }, IDOK},
        {"Cancel by Escape", MB_OKCANCEL, [] { ScriptKey(VK_ESCAPE); }, IDCANCEL},
        {"Cancel by click", MB_OKCANCEL, [] { ScriptClickWindow("BUTTON", "Cancel"); }, IDCANCEL},
        {"Yes by Enter", MB_YESNO, [] { ScriptKey(VK_RETURN); }, IDYES},
        {"No by letter", MB_YESNO, [] { ScriptType("n"); }, IDNO},
        {"No by Alt+N", MB_YESNO, [] { ScriptAltKey('N'); }, IDNO},
        {"No by arrow and space", MB_YESNO, [] { ScriptKey(VK_RIGHT); ScriptKey(VK_SPACE); }, IDNO},
        {"Escape ignored without Cancel", MB_YESNO, [] { ScriptKey(VK_ESCAPE); ScriptType("y"); }, IDYES},
        {"Yes of three", MB_YESNOCANCEL, [] { ScriptClickWindow("BUTTON", "&Yes"); }, IDYES},
        {"No of three", MB_YESNOCANCEL, [] { ScriptClickWindow("BUTTON", "&No"); }, IDNO},
        {"Cancel of three", MB_YESNOCANCEL, [] { ScriptKey(VK_ESCAPE); }, IDCANCEL},
        {"second default", MB_YESNO | MB_DEFBUTTON2, [] { ScriptKey(VK_RETURN); }, IDNO},
        {"Close from the system menu", MB_OKCANCEL, [] { ScriptAltKey(VK_SPACE); ScriptType("c"); }, IDCANCEL},
        {"Alt+F4", MB_OKCANCEL, [] { ScriptKey(VK_F4, ScriptAlt); }, IDCANCEL},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        EXPECT_EQ(MessageBox(m_parent, "Question?", "Caption", c.style), c.expected);
        EXPECT_EQ(Box(), nullptr);
        // Let the rest of the keys (releases) play.
        Pump();
    }
}

// The box answers for what it says as a window: its caption as its own
// text, its text as given (not as cut to fit) in the holder, which draws
// nothing and leaves the focus where it goes without it, its letter (Q
// here) no mnemonic.
TEST_F(MessageBoxTest, TheWindowAnswersForItsCaptionAndText) {
    const std::string word(200, 'W');
    struct Case {
        const char* name;
        std::string text;
        const char* caption;
        UINT style;
        std::vector<std::string> focused;  // after Tab, Tab and Q
    } const cases[] = {
        {"lines and a mnemonic sign",
         "Save &quit?\n\nThe file is kept.",
         "Stop",
         MB_YESNOCANCEL | MB_ICONQUESTION,
         {"&No", "Cancel", "Cancel"}},
        {"a word cut to fit", "Replace " + word + "?", "Save Talvero File:", MB_OKCANCEL, {"Cancel", "OK", "OK"}},
        {"no text", "", "", MB_OK, {"OK", "OK", "OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string caption;
        std::string text;
        std::vector<std::uint32_t> drawn;
        std::vector<std::uint32_t> withoutHolder;
        std::vector<std::string> focused;
        ScriptCall([&] {
            caption = Text(Box());
            text = ShownBoxText();
        });
        for (const int key : {VK_TAB, VK_TAB, static_cast<int>('Q')}) {
            ScriptKey(key);
            ScriptCall([&] { focused.push_back(Text(GetFocus())); });
        }
        ScriptCall([&] {
            HWND holder = GetDlgItem(Box(), MessageBoxTextId);
            ASSERT_NE(holder, nullptr);
            drawn = ClientPixels();
            DestroyWindow(holder);
            InvalidateRect(Box(), nullptr, TRUE);
            UpdateWindow(Box());
            withoutHolder = ClientPixels();
        });
        ScriptKey(VK_ESCAPE);
        MessageBox(m_parent, c.text.c_str(), c.caption, c.style);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(drawn == withoutHolder) << "the holder changes what is drawn";
        EXPECT_EQ(focused, c.focused);
        Pump();
    }
}

TEST_F(MessageBoxTest, OwnerIsDisabledWhileShownAndTheBoxIsCentred) {
    ScriptCall([&] {
        HWND box = Box();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(IsWindowEnabled(m_parent));
        char caption[32] = {};
        GetWindowText(box, caption, sizeof caption);
        EXPECT_STREQ(caption, "Note");
        RECT owner{};
        RECT frame{};
        GetWindowRect(m_parent, &owner);
        GetWindowRect(box, &frame);
        // Centres in whole pixels, as the box is placed.
        const POINT frameCentre{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
        const POINT ownerCentre{(owner.left + owner.right) / 2, (owner.top + owner.bottom) / 2};
        EXPECT_NEAR(frameCentre.x, ownerCentre.x, 1);
        EXPECT_NEAR(frameCentre.y, ownerCentre.y, 1);
    });
    ScriptKey(VK_RETURN);
    EXPECT_EQ(MessageBox(m_parent, "Done.", "Note", MB_OK | MB_ICONASTERISK), IDOK);
    EXPECT_TRUE(IsWindowEnabled(m_parent));
}

TEST_F(MessageBoxTest, FocusComesBackToTheControlThatHadIt) {
    HWND edit = Child("EDIT", "", ES_AUTOHSCROLL, 10, 10, 100, 20, 5);
    // The focus has to be on the control before the box opens, since that is the window expected
    // to get it back.
    SetFocus(edit);
    ScriptKey(VK_RETURN);
    MessageBox(m_parent, "Bad Date Format. (MM/DD/YY)", "", MB_OK);
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(MessageBoxTest, LineBreaksAndWrappingMakeItTaller) {
    int heights[3] = {};
    const char* texts[3] = {
        "One line.",
        "The export file has not been converted yet. \n\nClick OK to return to Main Window. \nClick Cancel to resume converting.",
        ("A long text without line breaks that goes on and on, well past half the width of the screen, so that the box "
         "has to wrap it onto several lines to show all of it to the person reading it."),
    };
    for (int i = 0; i < 3; ++i) {
        ScriptCall([&, i] {
            RECT frame{};
            GetWindowRect(Box(), &frame);
            // Written while this iteration's box is open, because the window no longer exists once
            // MessageBox returns.
            heights[i] = frame.bottom - frame.top;
            // Wrapped at about half the screen's width.
            EXPECT_LE(frame.right - frame.left, 460);
        });
        ScriptKey(VK_RETURN);
        MessageBox(m_parent, texts[i], "", MB_OKCANCEL);
    }
    // The second text has three line breaks, one of them making a blank line, so it takes at least
    // four lines against one. Three extra lines must add more than 30 pixels; for the wrapped text
    // a single extra line of over 10 is enough.
    EXPECT_GT(heights[1], heights[0] + 30);
    EXPECT_GT(heights[2], heights[0] + 10);
}

TEST_F(MessageBoxTest, IconsAreDrawn) {
    struct Case {
        const char* name;
        UINT icon;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"hand", MB_ICONHAND, 0xFF0000},
        {"asterisk", MB_ICONASTERISK, 0x0000FF},
        {"question", MB_ICONQUESTION, 0x000080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int found = 0;
        ScriptCall([&] {
            HWND box = Box();
            // Counts exact colour matches in the 32 by 32 square at (16, 16). More than 20 of its
            // 1024 pixels must match, which shows that the icon is there without fixing its shape.
            for (int y = 16; y < 48; ++y)
                for (int x = 16; x < 48; ++x) found += ClientPixel(box, x, y) == c.colour ? 1 : 0;
        });
        ScriptKey(VK_RETURN);
        MessageBox(m_parent, "Text", "Caption", MB_OK | c.icon);
        EXPECT_GT(found, 20);
    }
}

// The close box's centre on the desktop, found by hit testing the caption.
POINT CloseBoxCentre(HWND box) {
    RECT frame{};
    GetWindowRect(box, &frame);
    RECT found{frame.right, frame.bottom, frame.left, frame.top};
    for (int y = frame.top; y < frame.top + GetSystemMetrics(SM_CYCAPTION) * 2; ++y) {
        for (int x = frame.left; x < frame.right; ++x) {
            if (SendMessage(box, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTCLOSE) continue;
            found = RECT{std::min<LONG>(found.left, x), std::min<LONG>(found.top, y), std::max<LONG>(found.right, x + 1),
                         std::max<LONG>(found.bottom, y + 1)};
        }
    }
    return POINT{(found.left + found.right) / 2, (found.top + found.bottom) / 2};
}

// A box without Cancel cannot be closed from its close box, so the box is
// drawn grey and a click on it is no answer; with Cancel (or OK alone) it
// is drawn as usable and answers.
TEST_F(MessageBoxTest, CloseBoxIsGreyWhereItDoesNothing) {
    struct Case {
        const char* name;
        UINT style;
        COLORREF ink;
        int expected;  // after a click on the close box, then Enter
    } const cases[] = {
        {"Yes and No", MB_YESNO, GetSysColor(COLOR_GRAYTEXT), IDYES},
        {"OK and Cancel", MB_OKCANCEL, GetSysColor(COLOR_BTNTEXT), IDCANCEL},
        {"OK alone", MB_OK, GetSysColor(COLOR_BTNTEXT), IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t centre = 0;
        ScriptCall([&] {
            const POINT at = CloseBoxCentre(Box());
            centre = GetDesktopFramebuffer()->Row(at.y)[at.x];
            ScriptClickAt(at);
            ScriptCall([] {
                if (FindWindow(MessageBoxClassName, nullptr) != nullptr) ScriptKey(VK_RETURN);
            });
        });
        EXPECT_EQ(MessageBox(m_parent, "Question?", "Caption", c.style), c.expected);
        EXPECT_EQ(centre, Pixel(c.ink));
        Pump();
    }
}

TEST_F(MessageBoxTest, WaitsInsteadOfSpinning) {
    // The box takes its input through GetMessage; with nothing to play the
    // script's end makes the platform post a quit, which ends the box as
    // its cancel answer and leaves the quit for the program.
    EXPECT_EQ(MessageBox(m_parent, "Nothing will answer.", "Caption", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(ScriptExhaustedCount(), 1);
    MSG message{};
    // Taking the quit out of the queue also keeps it from ending a later message loop.
    EXPECT_TRUE(PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// A box with a long path fits the desktop less its margin, wraps the path
// into lines instead, and keeps every button on screen.
// A short message under a long title: the box is wide enough for the
// title beside its boxes, where the desktop allows it.
TEST_F(MessageBoxTest, TheTitleFitsBesideItsBoxes) {
    const char* title = "Open QuickBooks Export File:";
    int client = 0;
    ScriptCall([&] {
        RECT rect{};
        GetClientRect(Box(), &rect);
        client = rect.right - rect.left;
    });
    ScriptKey(VK_RETURN);
    MessageBox(m_parent, "The path is too long.", title, MB_OK);
    EXPECT_GT(CaptionClientWidth(title), CaptionClientWidth("Note"));
    EXPECT_GE(client, CaptionClientWidth(title));
}

TEST_F(MessageBoxTest, FitsTheDesktopWithLongPathsAndWords) {
    std::string path = "/home/someone";
    while (path.size() < 230) path += "/a-rather-long-folder-name";
    const std::string word(200, 'W');
    struct Case {
        const char* name;
        std::string text;
        SIZE desktop;
        UINT style;
    };
    const Case cases[] = {
        {"path alone", path, SIZE{1024, 768}, MB_OK},
        {"path in a sentence", "There was a problem opening " + path + " for writing.", SIZE{1024, 768}, MB_OKCANCEL | MB_ICONHAND},
        {"word without a separator", word, SIZE{1024, 768}, MB_YESNOCANCEL},
        {"small desktop", "Replace " + path + "?", SIZE{320, 240}, MB_YESNOCANCEL | MB_ICONQUESTION},
        {"tiny desktop, tall text", path + path + path, SIZE{200, 150}, MB_OKCANCEL},
    };
    constexpr int DesktopMargin = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptResizeDesktop(c.desktop.cx, c.desktop.cy);
        Pump();
        int lines = 0;
        ScriptCall([&] {
            HWND box = Box();
            ASSERT_NE(box, nullptr);
            RECT frame{};
            GetWindowRect(box, &frame);
            EXPECT_LE(frame.right - frame.left, c.desktop.cx - 2 * DesktopMargin);
            EXPECT_GE(frame.left, 0);
            EXPECT_GE(frame.top, 0);
            EXPECT_LE(frame.right, c.desktop.cx);
            EXPECT_LE(frame.bottom, c.desktop.cy);
            int buttons = 0;
            for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                if (GetDlgCtrlID(child) == MessageBoxTextId) continue;  // the holder of the text, no button
                RECT button{};
                GetWindowRect(child, &button);
                EXPECT_GE(button.left, frame.left);
                EXPECT_LE(button.right, frame.right);
                EXPECT_LE(button.bottom, frame.bottom);
                EXPECT_GT(button.right - button.left, 20);
                ++buttons;
            }
            EXPECT_EQ(buttons, c.style & MB_TYPEMASK ? (c.style & MB_TYPEMASK) == MB_YESNOCANCEL ? 3 : 2 : 1);
            lines = (frame.bottom - frame.top) / 10;
        });
        ScriptKey(VK_RETURN);
        MessageBox(m_parent, c.text.c_str(), "Caption", c.style);
        // The text took several lines rather than one wide one.
        EXPECT_GT(lines, 10);
        Pump();
    }
}

}  // namespace
