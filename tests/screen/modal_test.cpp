/*
 * Runs screens modally, nested and modeless, and checks the message loops that carry them. SetUp
 * loads three screens into g_view: an outer one, an inner one and a bystander that shows what
 * happens to screens outside the run. ScrRunModal keeps control until its screen closes, so checks
 * during a run sit in handlers or in script steps queued beforehand. Closing happens in two
 * stages: a closed screen is hidden but stays valid until a sweep removes it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frame_fixture.h"
#include "objects/ScreenObject.h"
#include "screen/object_api.h"
#include "support/ItemArray.h"

namespace {

constexpr int OuterId = 200;
constexpr int InnerId = 201;
constexpr int BystanderId = 202;
// Stands for "the next message" in the queue; whether it is still there tells how far a run has
// read.
constexpr UINT MarkerMessage = WM_USER + 5;

// Handlers and script steps here carry no state of their own, so they reach the screens and report
// back through this one global.
struct ModalView {
    Screen* outer = nullptr;
    Screen* inner = nullptr;
    Screen* bystander = nullptr;
    int closeCalls = 0;
    // Neither 0 nor 1, so it differs from both answers the framework could give.
    ScrWord closeMayRefuse = 99;
    bool innerRunReturned = false;
};
ModalView g_view;

HWND TopOfStack() { return ModalStack().Top(); }

// The Close and Done buttons close their own screen.
std::int16_t CloseOwnScreen(Screen* screen, std::int16_t, ScrWord, ScrWord, ScrWord, ScrWord) {
    // Closing a screen from its own button's handler works because the screen stays valid until
    // the next sweep.
    static_cast<void>(ScrCloseScreen(screen));
    return 1;
}

// Runs the inner screen from the outer screen's button and checks what
// the end of the inner run left behind.
std::int16_t RunInnerHandler(Screen*, std::int16_t, ScrWord, ScrWord, ScrWord, ScrWord) {
    // Loaded while the outer screen runs, as the application does.
    g_view.inner = ScrLoadScreen(InnerId, 0);
    EXPECT_NE(g_view.inner, nullptr);
    // Has to be in place before the run starts, since the script's click on "&Done" is what ends
    // that run.
    static_cast<void>(ScrSetObjectHandler(g_view.inner, 1, HandlerActivate, &CloseOwnScreen));
    // Starts a second loop inside the outer screen's button handler. Everything below sees the
    // state after the inner run has ended and while the outer one still goes on.
    ScrRunModal(g_view.inner);
    g_view.innerRunReturned = true;
    EXPECT_EQ(ScrModalDepth(), 1);
    EXPECT_EQ(g_view.outer->DisableCount(), 0);
    EXPECT_TRUE(IsWindowEnabled(g_view.outer->WindowHandle()));
    // Two runs had raised the count to 2 and one has ended. The window is enabled again only when
    // the count is back at 0.
    EXPECT_EQ(g_view.bystander->DisableCount(), 1);
    EXPECT_FALSE(IsWindowEnabled(g_view.bystander->WindowHandle()));
    EXPECT_FALSE(IsWindowEnabled(ScrFrameWindow()));
    const HWND focus = GetFocus();
    // The focus may rest on the screen's window or on a control inside it; either means that it
    // came back.
    EXPECT_TRUE(focus == g_view.outer->WindowHandle() || IsChild(g_view.outer->WindowHandle(), focus));
    // Closed but not yet swept: still live, hidden, no longer running.
    EXPECT_TRUE(ScrIsScreen(g_view.inner));
    EXPECT_FALSE(IsWindowVisible(g_view.inner->WindowHandle()));
    EXPECT_FALSE(g_view.inner->HasFlag(ScreenRunning));
    // Ends this pass over the messages, so the loop sweeps next.
    PostMessage(ScrFrameWindow(), WM_NULL, 0, 0);
    return 0;
}

// Called in the outer loop's wait once the script is done.
void CheckSweptAndCloseOuter(const char*) {
    EXPECT_FALSE(ScrIsScreen(g_view.inner));
    // No script step is left to close the outer screen, so without this the run would go on
    // waiting.
    static_cast<void>(ScrCloseScreen(g_view.outer));
    PostMessage(ScrFrameWindow(), WM_NULL, 0, 0);
}

// Allows the close by returning 1 and keeps the word that says whether a refusal would have
// counted.
std::int16_t CountingCloseHandler(Screen*, std::int16_t, ScrWord a, ScrWord, ScrWord, ScrWord) {
    ++g_view.closeCalls;
    g_view.closeMayRefuse = a;
    return 1;
}

void ClosingExhaustedHandler(const char*) {
    static_cast<void>(ScrCloseScreen(g_view.outer));
    // Wakes the wait so the loop sees the closed screen.
    PostMessage(ScrFrameWindow(), WM_NULL, 0, 0);
}

class ModalTest : public StartedFrameTest {
protected:
    void SetUp() override {
        StartedFrameTest::SetUp();
        g_view = ModalView{};
        m_resources.AddProgramTexts();
        m_resources.AddScreen(OuterId, PopupWithButtons("Outer"));
        m_resources.AddScreen(InnerId, PopupWithButtons("Inner", KindPopupCaption, EveryScreenBit, "&Done", "&Other"));
        m_resources.AddScreen(BystanderId, PopupWithButtons("Bystander", KindMdiFixed));
        Start();
        ASSERT_EQ(m_started, 1);
        // The only screen loaded with a second argument; the nested test later expects its user
        // data to be there even after the close.
        g_view.outer = LoadScreen(OuterId, 4);
        g_view.inner = LoadScreen(InnerId);
        g_view.bystander = LoadScreen(BystanderId);
        ASSERT_NE(g_view.outer, nullptr);
        ASSERT_NE(g_view.inner, nullptr);
        ASSERT_NE(g_view.bystander, nullptr);
    }
};

// As the runs nest, the bystander's disable count goes 0, 1, 2, 1, 0 and the outer screen's goes
// 0, 1, 0. Plain on and off switches could not tell the end of the inner run from the end of both.
TEST_F(ModalTest, NestedRunsCountDisablesAndGiveTheFocusBack) {
    // The button's handler loads its own inner screen during the run, so the one from SetUp is
    // removed first. Closing alone would leave it loaded; the sweep takes it away.
    static_cast<void>(ScrCloseScreen(g_view.inner));
    ScrSweepScreens();
    ASSERT_EQ(ScrSetObjectHandler(g_view.outer, 2, HandlerActivate, &RunInnerHandler), 1);
    // All steps are queued before ScrRunModal and then run in this order from inside it.
    ScriptWaitVisible("Outer");
    ScriptCall([] {
        EXPECT_EQ(ScrModalDepth(), 1);
        EXPECT_FALSE(IsWindowEnabled(ScrFrameWindow()));
        EXPECT_EQ(g_view.bystander->DisableCount(), 1);
        EXPECT_EQ(g_view.outer->DisableCount(), 0);
        EXPECT_TRUE(g_view.outer->HasFlag(ScreenRunning));
    });
    // The outer screen's button handler runs the inner screen.
    ScriptClickWindow("BUTTON", "&Inner");
    ScriptWaitVisible("Inner");
    ScriptCall([] {
        EXPECT_EQ(ScrModalDepth(), 2);
        EXPECT_EQ(TopOfStack(), g_view.inner->WindowHandle());
        EXPECT_EQ(ScrActiveScreen(), g_view.inner);
        EXPECT_EQ(g_view.outer->DisableCount(), 1);
        EXPECT_FALSE(IsWindowEnabled(g_view.outer->WindowHandle()));
        EXPECT_EQ(g_view.bystander->DisableCount(), 2);
        EXPECT_EQ(g_view.inner->DisableCount(), 0);
    });
    // The inner screen's own button closes it and ends its run.
    ScriptClickWindow("BUTTON", "&Done");
    SetScriptExhaustedHandler(&CheckSweptAndCloseOuter);

    ScrRunModal(g_view.outer);
    EXPECT_TRUE(g_view.innerRunReturned);
    // An empty script shows that the run did not end early and skip some of the checks above.
    EXPECT_EQ(ScriptRemaining(), 0);
    EXPECT_EQ(ScrModalDepth(), 0);
    EXPECT_EQ(ModalStack().Count(), 0);
    EXPECT_TRUE(IsWindowEnabled(ScrFrameWindow()));
    EXPECT_EQ(g_view.bystander->DisableCount(), 0);
    EXPECT_TRUE(IsWindowEnabled(g_view.bystander->WindowHandle()));
    // The caller can still read the closed screen's data until the sweep.
    EXPECT_TRUE(ScrIsScreen(g_view.outer));
    EXPECT_NE(ScrGetUserData(g_view.outer), nullptr);
    EXPECT_FALSE(IsWindowVisible(g_view.outer->WindowHandle()));
    ScrSweepScreens();
    EXPECT_FALSE(ScrIsScreen(g_view.outer));
}

TEST_F(ModalTest, CloseFromAHandlerEndsTheRunBeforeTheNextMessage) {
    ScrSetScreenHandler(g_view.outer, HandlerClose, &CountingCloseHandler);
    // Both messages are posted from inside the run, the close first. A run that emptied the queue
    // before looking at the closed screen would swallow the marker too.
    ScriptCall([] {
        PostMessage(g_view.outer->WindowHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        PostMessage(ScrFrameWindow(), MarkerMessage, 0, 0);
    });
    ScrRunModal(g_view.outer);
    EXPECT_EQ(g_view.closeCalls, 1);
    EXPECT_EQ(g_view.closeMayRefuse, 1u);
    // The run ended on the close: the next message is still waiting, and
    // the window was kept for the run to hide.
    MSG message{};
    EXPECT_TRUE(PeekMessage(&message, nullptr, MarkerMessage, MarkerMessage, PM_REMOVE));
    EXPECT_TRUE(ScrIsScreen(g_view.outer));
    EXPECT_TRUE(IsWindow(g_view.outer->WindowHandle()));
    EXPECT_FALSE(IsWindowVisible(g_view.outer->WindowHandle()));
}

TEST_F(ModalTest, AnIdleRunWaitsForInputInsteadOfPolling) {
    // The handler is only called from a wait; a polling loop would never
    // get there and never end.
    SetScriptExhaustedHandler(&ClosingExhaustedHandler);
    ScrRunModal(g_view.outer);
    EXPECT_GE(ScriptExhaustedCount(), 1);
    EXPECT_TRUE(g_view.outer->HasFlag(ScreenClosed));
    EXPECT_EQ(ScrModalDepth(), 0);
}

TEST_F(ModalTest, FullModalStackClosesTheScreenInsteadOfShowingIt) {
    // Pushes the frame's handle until the stack refuses, so the test does not depend on its
    // capacity.
    int fillers = 0;
    const HWND filler = ScrFrameWindow();
    while (ModalStack().Push(filler)) ++fillers;
    ASSERT_GT(fillers, 0);
    ScrRunModal(g_view.outer);
    EXPECT_TRUE(g_view.outer->HasFlag(ScreenClosed));
    EXPECT_FALSE(IsWindowVisible(g_view.outer->WindowHandle()));
    // The depth counts runs and not stack entries, so it is 0 even though the stack is full.
    EXPECT_EQ(ScrModalDepth(), 0);
    // An unchanged count shows that the failed run popped nothing it had not pushed.
    EXPECT_EQ(ModalStack().Count(), fillers);
}

// A modeless show does the same bookkeeping as a modal run, with depth, stack, disable counts and
// a disabled frame, but without a loop. Each show therefore needs its hide, here in reverse order.
TEST_F(ModalTest, ModelessShowReturnsAtOnceAndHideUndoesIt) {
    ScrShowModeless(g_view.outer);
    EXPECT_TRUE(IsWindowVisible(g_view.outer->WindowHandle()));
    EXPECT_TRUE(g_view.outer->HasFlag(ScreenRunning));
    EXPECT_EQ(ScrModalDepth(), 1);
    EXPECT_FALSE(IsWindowEnabled(ScrFrameWindow()));
    EXPECT_EQ(g_view.inner->DisableCount(), 1);
    EXPECT_EQ(ScrActiveScreen(), g_view.outer);

    ScrShowModeless(g_view.inner);
    EXPECT_EQ(g_view.outer->DisableCount(), 1);
    ScrHideModeless(g_view.inner);
    EXPECT_EQ(g_view.outer->DisableCount(), 0);
    EXPECT_EQ(GetFocus(), g_view.outer->WindowHandle());
    // The outer screen is still shown, so the frame stays disabled until the last hide.
    EXPECT_FALSE(IsWindowEnabled(ScrFrameWindow()));

    ScrHideModeless(g_view.outer);
    EXPECT_FALSE(IsWindowVisible(g_view.outer->WindowHandle()));
    EXPECT_FALSE(g_view.outer->HasFlag(ScreenRunning));
    EXPECT_EQ(ScrModalDepth(), 0);
    EXPECT_TRUE(IsWindowEnabled(ScrFrameWindow()));
    EXPECT_EQ(g_view.bystander->DisableCount(), 0);
    EXPECT_EQ(ModalStack().Count(), 0);
}

std::vector<std::uint16_t> g_commands;

// Notes the exit command but declines it, so the framework's own exit handling closes the screens
// and ends the loop.
int RecordingCommandHandler(Screen*, std::uint16_t commandId) {
    g_commands.push_back(commandId);
    return commandId == CommandExit ? 0 : 1;
}

// Accelerators of greyed items are eaten, so the edit commands are enabled.
int EnablesEverything(Screen*, std::uint16_t) { return 1; }

TEST_F(ModalTest, MessageLoopUsesAcceleratorTableOneAndSweepsAfterEveryMessage) {
    g_commands.clear();
    ASSERT_EQ(ScrSetMainMenu(1, &RecordingCommandHandler, &EnablesEverything), 1);
    SetFocus(ScrFrameWindow());
    // The three keys must arrive as 1034, 1035 and 1036, in this order.
    ScriptKey(VK_DELETE, ScriptShift);
    ScriptKey(VK_INSERT, ScriptControl);
    ScriptKey(VK_INSERT, ScriptShift);
    ScriptCall([] {
        // The closed screen goes only with a sweep, and the loop sweeps after a message. The empty
        // message provides one, so the next step can expect the screen to be gone.
        static_cast<void>(ScrCloseScreen(g_view.inner));
        PostMessage(ScrFrameWindow(), WM_NULL, 0, 0);
    });
    ScriptCall([] {
        EXPECT_FALSE(ScrIsScreen(g_view.inner));
        // The MDI keys come before the accelerators: Ctrl+F4 closes the child.
        ScrShowScreen(g_view.bystander, 1);
        // Queued from inside the step, so the key comes after the bystander has been shown.
        ScriptKey(VK_F4, ScriptControl);
        ScriptCall([] {
            EXPECT_FALSE(ScrIsScreen(g_view.bystander));
            PostMessage(ScrFrameWindow(), WM_COMMAND, MAKEWPARAM(CommandExit, 0), 0);
        });
    });
    ScrMessageLoop();
    // Ctrl+F4 left no entry here, which shows that it was used up before it could become a
    // command.
    EXPECT_EQ(g_commands, std::vector<std::uint16_t>({1034, 1035, 1036, CommandExit}));
    EXPECT_EQ(ScreenRegistry().Count(), 0);
}

TEST_F(ModalTest, PumpDispatchesWhatIsWaitingWithoutSweeping) {
    g_commands.clear();
    // No enabling handler is needed, because a posted WM_COMMAND is not held back by a greyed item
    // as an accelerator is.
    ASSERT_EQ(ScrSetMainMenu(1, &RecordingCommandHandler, nullptr), 1);
    for (std::uint16_t id : {1040, 1041, 1042}) PostMessage(ScrFrameWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    // Closed before the pump and expected to survive it: unlike ScrMessageLoop, pumping leaves
    // closed screens in place, so code that pumps halfway through its work can still use them.
    static_cast<void>(ScrCloseScreen(g_view.inner));
    EXPECT_EQ(ScrPumpMessages(), 1);
    EXPECT_EQ(g_commands, std::vector<std::uint16_t>({1040, 1041, 1042}));
    EXPECT_TRUE(ScrIsScreen(g_view.inner));
    MSG message{};
    // PM_NOREMOVE only looks, and finds nothing, since a single call has dispatched all three
    // commands.
    EXPECT_FALSE(PeekMessage(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
}

}  // namespace
