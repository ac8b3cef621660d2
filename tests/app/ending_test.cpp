// How the program ends from outside: the display's close button, Alt+F4,
// SIGINT and SIGTERM, and the display going away, during a conversion and
// with any dialog open; and the wait window's share read.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "conversion_fixture.h"
#include "screen/edit_api.h"
#include "screen/screens.h"

namespace {

// Each test queues script steps first, and RunRecordedShell then plays them into the real program
// on a headless display; the checks follow once the shell has returned. Steps queue further steps
// as they are played, so an end request can be placed at an exact point, such as the moment the
// wait window is visible. Callbacks and test bodies share data through g_seen, g_boxes and static
// locals. Tests that loop over cases call Restart after each one, because one run may leave the
// display lost or the results filled.
int g_boxes = 0;

// Traces print the value as a number: a failure at 3 is Terminate, which goes through
// ScriptTerminate, and one at 4 is TerminateSignal, a real SIGTERM.
enum class Request { CloseButton, AltF4, Interrupt, Terminate, TerminateSignal, DisplayLost };

// The two raised signals are wrapped in ScriptCall so that they arrive when the step is played;
// raised directly, they would arrive while the script is still being queued.
void ScriptRequest(Request request) {
    switch (request) {
    case Request::CloseButton: ScriptCloseRequest(); return;
    case Request::AltF4: ScriptKey(VK_F4, ScriptAlt); return;
    case Request::Interrupt: ScriptCall([] { std::raise(SIGINT); }); return;
    case Request::Terminate: ScriptTerminate(); return;
    case Request::TerminateSignal: ScriptCall([] { std::raise(SIGTERM); }); return;
    case Request::DisplayLost: ScriptLoseDisplay(); return;
    }
}

// Both fallbacks fail IsShareMessage: the text in brackets when the window is not there, and an
// empty string from the zeroed buffer when nothing is written to it.
std::string WaitMessage() {
    Screen* wait = FindScreen(WaitScreenId);
    if (wait == nullptr) return "(no wait window)";
    char text[64] = {};
    static_cast<void>(ScrGetObjectText(wait, 1, text, sizeof text));
    return text;
}

// "Converting Data " and a share of one or two digits. (Not std::regex:
// under the sanitizers g++ warns falsely inside it.)
bool IsShareMessage(const std::string& text) {
    const std::string lead = "Converting Data ";
    // The lead is 16 characters, so only sizes 18 and 19 pass: "Converting Data 7%" and
    // "Converting Data 42%" do, "Converting Data 100%" with 20 does not.
    if (text.size() < lead.size() + 2 || text.size() > lead.size() + 3) return false;
    if (text.compare(0, lead.size(), lead) != 0 || text.back() != '%') return false;
    // Stops one short of the end, where the percent sign already checked stands.
    for (std::size_t i = lead.size(); i + 1 < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// A press of Customers up to its wait window, then the test's own steps.
void ScriptUpToTheWaitWindow(const std::string& input, const char* outputName, void (*then)()) {
    ScriptClickMainButton(3);
    ScriptType(input.c_str());
    ScriptKey(VK_RETURN);
    ScriptWaitVisible(SaveTitle);
    ScriptType(outputName);
    ScriptKey(VK_RETURN);
    ScriptOption(Press::Option::JobCardsDefault);
    ScriptWaitVisible(WaitTitle);
    // Queued last, so the steps that the callback queues come after the wait window is up.
    ScriptCall(then);
}

// Adds signal handling to the conversion fixture, and a way to run the program several times
// within one test.
class EndingTest : public ConversionTest {
protected:
    void SetUp() override {
        ConversionTest::SetUp();
        // Must come before any scripted signal: with the default action, SIGINT or SIGTERM would
        // end the whole test process.
        ASSERT_EQ(CatchTerminationSignals(), 1);
    }
    void TearDown() override {
        ReleaseTerminationSignals();
        ConversionTest::TearDown();
    }
    // Brings the next case to a fresh start: no steps left over, a new context, a new platform and
    // empty records. A case after DisplayLost expects DisplayConnectionLost() to be 0 again, and
    // the counts in g_seen are checked per case.
    void Restart() {
        ScriptClear();
        m_context.Renew();
        StopPlatform();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 1024, 768));
        g_seen = Seen{};
    }
};

// The request is taken as a press of Stop: the question comes, and Cancel
// lets the conversion finish as if nothing had happened.
TEST_F(EndingTest, ACloseRequestDuringAConversionAsksTheStopQuestion) {
    const std::string input = CopyIn("customers_many.iif");
    const std::string expected = ConvertWithCli("customers", input, m_folder, "");
    // Static because the callback is passed as a plain function pointer, which a capturing lambda
    // cannot become.
    static std::string typedInput;
    typedInput = input;
    for (const Request request : {Request::CloseButton, Request::AltF4, Request::Interrupt}) {
        SCOPED_TRACE(static_cast<int>(request));
        static Request planned;
        // Assigned apart from the declaration, since an initializer on a static would run in the
        // first pass only.
        planned = request;
        ScriptWaitVisible(MainTitle);
        ScriptCall([] {
            ScriptUpToTheWaitWindow(typedInput, "resumed.txt", [] {
                ScriptRequest(planned);
                ScriptWaitVisible("Stop");
                ScriptCall([] {
                    g_seen.stopQuestions += FindWindow(MessageBoxClassName, "Stop") != nullptr ? 1 : 0;
                    // A second request while the question is up changes nothing.
                    ScriptCloseRequest();
                    ScriptKey(VK_ESCAPE);
                    ScriptWaitVisible("Note");
                    ScriptKey(VK_RETURN);
                    // Cancel has withdrawn the request, so the program is still running and needs
                    // this key to end.
                    ScriptAltKey('Q');
                });
            });
        });
        EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
        // Counts waits for input that found the script empty; zero means the program asked for
        // nothing beyond the planned steps.
        EXPECT_EQ(ScriptExhaustedCount(), 0);
        EXPECT_EQ(g_seen.stopQuestions, 1);
        ASSERT_EQ(g_seen.results.size(), 1u);
        EXPECT_EQ(g_seen.results[0], Converted);
        EXPECT_EQ(ReadFile(m_folder + "/resumed.txt"), expected);
        // The next pass saves under the same name, and a leftover file could pass for its output.
        std::remove((m_folder + "/resumed.txt").c_str());
        Restart();
    }
}

// SIGTERM and a lost display stop the run at its next report as a
// confirmed Stop does, with whole lines in the file, and end the program
// without a further key.
TEST_F(EndingTest, SigtermOrALostDisplayDuringAConversionStopsItAndEndsTheProgram) {
    const std::string input = CopyIn("customers_many.iif");
    const std::string expected = ConvertWithCli("customers", input, m_folder, "");
    struct Case {
        Request request;
        bool duringTheStopQuestion;
    } const cases[] = {
        {Request::Terminate, false},
        {Request::TerminateSignal, false},
        {Request::DisplayLost, false},
        {Request::TerminateSignal, true},
        {Request::DisplayLost, true},
    };
    for (const Case& c : cases) {
        const Request request = c.request;
        SCOPED_TRACE(std::to_string(static_cast<int>(request)) + (c.duringTheStopQuestion ? " at the question" : ""));
        static Case planned;
        static std::string typedInput;
        planned = c;
        typedInput = input;
        ScriptWaitVisible(MainTitle);
        ScriptCall([] {
            ScriptUpToTheWaitWindow(typedInput, "stopped.txt", [] {
                if (planned.duringTheStopQuestion) {
                    // Opens the question first, so that the request arrives while it is waiting
                    // for an answer.
                    ScriptClickWindow("BUTTON", "Stop");
                    ScriptWaitVisible("Stop");
                }
                ScriptRequest(planned.request);
            });
        });
        EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
        EXPECT_EQ(ScriptExhaustedCount(), 0);
        EXPECT_EQ(DisplayConnectionLost(), request == Request::DisplayLost ? 1 : 0);
        ASSERT_EQ(g_seen.results.size(), 1u);
        EXPECT_EQ(g_seen.results[0], "Conversion has been canceled. The lines written so far stay in the output file.");
        const std::string partial = ReadFile(m_folder + "/stopped.txt");
        // Also guards the substr below, where size() - 2 would wrap round on an empty file.
        ASSERT_FALSE(partial.empty());
        // Together these require a true beginning of the full output: shorter than it, equal to it
        // over its own length, and cut after a line end. The input must be long enough that the
        // request comes before the conversion is done.
        EXPECT_LT(partial.size(), expected.size());
        EXPECT_EQ(expected.compare(0, partial.size(), partial), 0);
        EXPECT_EQ(partial.substr(partial.size() - 2), "\r\n");
        std::remove((m_folder + "/stopped.txt").c_str());
        Restart();
    }
}

// Outside a conversion, the close button, SIGTERM and a lost display end
// the program whatever is open: each dialog ends as its Cancel would, and
// nothing is converted.
TEST_F(EndingTest, OutsideAConversionEveryEndRequestEndsTheProgramFromAnyDialog) {
    const std::string input = CopyIn("customers.iif");
    static std::string typedInput;
    typedInput = input;
    struct State {
        const char* name;
        void (*reach)();
    };
    // The order matters: the check of g_boxes picks the message box row by its index, 4.
    static const State states[] = {
        {"the main screen", [] {}},
        {"the open dialog", [] { ScriptClickMainButton(3); }},
        {"the save dialog",
         [] {
             ScriptClickMainButton(3);
             ScriptType(typedInput.c_str());
             ScriptKey(VK_RETURN);
             ScriptWaitVisible(SaveTitle);
         }},
        {"the job-card screen",
         [] {
             ScriptClickMainButton(3);
             ScriptType(typedInput.c_str());
             ScriptKey(VK_RETURN);
             ScriptWaitVisible(SaveTitle);
             ScriptType("out.txt");
             ScriptKey(VK_RETURN);
             ScriptWaitVisible("Conversion Utility");
         }},
        {"a message box over the open dialog",
         [] {
             ScriptClickMainButton(3);
             ScriptType("no such file.iif");
             ScriptKey(VK_RETURN);
             // Counted before the request is played, as proof that the box really was open when
             // the program was told to end.
             ScriptCall([] { g_boxes += FindWindow(MessageBoxClassName, nullptr) != nullptr ? 1 : 0; });
         }},
    };
    for (const Request request : {Request::CloseButton, Request::Terminate, Request::DisplayLost}) {
        for (const State& state : states) {
            SCOPED_TRACE(std::string(state.name) + ", request " + std::to_string(static_cast<int>(request)));
            // Points into the static table, so it stays valid while the callback runs.
            static const State* reached;
            static Request planned;
            reached = &state;
            planned = request;
            g_boxes = 0;
            ScriptWaitVisible(MainTitle);
            ScriptCall([] {
                reached->reach();
                ScriptRequest(planned);
            });
            EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
            EXPECT_EQ(ScriptExhaustedCount(), 0);
            // With the check above, this shows that the script fitted exactly: the program neither
            // ended before the request was played nor waited for more afterwards.
            EXPECT_EQ(ScriptRemaining(), 0);
            EXPECT_TRUE(g_seen.results.empty());
            // One box for the row with the missing file name, none for the other four.
            EXPECT_EQ(g_boxes, state.reach == states[4].reach ? 1 : 0);
            EXPECT_FALSE(Exists(m_folder + "/out.txt"));
            EXPECT_EQ(DisplayConnectionLost(), request == Request::DisplayLost ? 1 : 0);
            Restart();
        }
    }
}

// With the input's size known, the message line says how much was read.
TEST_F(EndingTest, TheWaitWindowShowsTheShareOfTheInputRead) {
    const std::string input = CopyIn("customers_many.iif");
    static std::string shown;
    static std::string typedInput;
    shown.clear();
    typedInput = input;
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        ScriptUpToTheWaitWindow(typedInput, "out.txt", [] {
            ScriptClickWindow("BUTTON", "Stop");
            ScriptWaitVisible("Stop");
            // Read while the question is up, before Escape lets the conversion go on to its end
            // and the wait window go.
            ScriptCall([] { shown = WaitMessage(); });
            ScriptKey(VK_ESCAPE);
            ScriptWaitVisible("Note");
            ScriptKey(VK_RETURN);
            ScriptAltKey('Q');
        });
    });
    EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
    EXPECT_TRUE(IsShareMessage(shown)) << shown;
    ASSERT_EQ(g_seen.results.size(), 1u);
    EXPECT_EQ(g_seen.results[0], Converted);
}

}  // namespace
