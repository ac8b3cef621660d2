// The shared fixture of the ui tests (built into the same program).
#include "fixture.h"

#include <algorithm>

#include "platform/dialogs.h"

// These are static because ParentProcedure is a free function with no fixture object to reach. The
// tests and the procedure share them, so SetUp resets all four before each test.
std::vector<Record> UiTest::records;
UINT UiTest::measureHeight = 0;
LRESULT UiTest::charToItemAnswer = -1;
HBRUSH UiTest::controlBrush = nullptr;

namespace {

// Records each message the tests ask about, in order of arrival. Cases that end in break still go
// to DefWindowProc; cases that return have given the control its final answer.
LRESULT ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_INITMENU:
        case WM_INITMENUPOPUP:
        case WM_SYSCOMMAND:
        case WM_MOUSEWHEEL:  // passed on by a control that does not scroll
            UiTest::records.push_back(Record{message, wParam, lParam});
            break;
        case WM_DRAWITEM: {
            // The structure belongs to the sender and need not outlive the message, so its fields
            // are copied now. The lParam kept in the record must not be followed later.
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            Record record{message, wParam, lParam};
            record.action = draw->itemAction;
            record.state = draw->itemState;
            record.item = draw->itemID;
            UiTest::records.push_back(record);
            return TRUE;
        }
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            UiTest::records.push_back(Record{message, wParam, lParam});
            // Zero leaves the height that the control itself put into the structure.
            if (UiTest::measureHeight != 0) measure->itemHeight = UiTest::measureHeight;
            return TRUE;
        }
        case WM_CTLCOLOR:
            UiTest::records.push_back(Record{message, wParam, lParam});
            if (UiTest::controlBrush != nullptr) {
                // The colour behind text is this green whatever brush the test chose, so text and
                // background match only with a brush of the same colour.
                SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 128, 0));
                return reinterpret_cast<LRESULT>(UiTest::controlBrush);
            }
            break;
        case WM_CHARTOITEM:
            UiTest::records.push_back(Record{message, wParam, lParam});
            return UiTest::charToItemAnswer;
        default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

void UiTest::SetUp() {
    records.clear();
    measureHeight = 0;
    charToItemAnswer = -1;
    controlBrush = nullptr;
    // A failed assertion here makes gtest skip the test body but still run TearDown.
    ASSERT_EQ(StartPlatformWith(BackendKind::Headless, 800, 600), 1) << PlatformStartError();
    GdiSetFontDirectory(LISTXFR_FONT_DIR);
    ASSERT_TRUE(RegisterStandardControls());
    WNDCLASS parentClass{};
    parentClass.lpfnWndProc = ParentProcedure;
    // A window class takes a system colour as its index plus one, so that index 0 is not mistaken
    // for no brush.
    parentClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
    parentClass.lpszClassName = "UiTestParent";
    parentClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(RegisterClass(&parentClass), 0);
    m_parent = CreateWindowEx(0, "UiTestParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 600, 440,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
    SetActiveWindow(m_parent);
    // Creation and activation send messages of their own. They are played out and then forgotten,
    // so a test starts with empty records.
    Pump();
    records.clear();
}

void UiTest::TearDown() {
    ScriptClear();
    StopPlatform();
}

// The queue can run empty while script steps remain, so the outer loop polls again until none are
// left. The steps advance only through the calls made in the inner loop.
void UiTest::Pump() {
    MSG message{};
    while (true) {
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A quit message is dropped, so the steps and messages behind it are still handled.
            if (message.message == WM_QUIT) continue;
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        if (ScriptRemaining() == 0) break;
    }
    UpdateWindow(GetDesktopWindow());
}

HWND UiTest::Child(const char* className, const char* text, DWORD style, int x, int y, int width, int height, int id) {
    HWND control = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_parent,
                                  ControlId(id), nullptr, nullptr);
    // EXPECT is used because ASSERT cannot return from a function with a result. After a failure
    // the caller gets null.
    EXPECT_NE(control, nullptr) << className;
    UpdateWindow(m_parent);
    return control;
}

std::vector<WORD> UiTest::Notifications(int id) const {
    std::vector<WORD> codes;
    // WM_COMMAND carries the id in the low word and the code in the high word. The sender in
    // lParam is not checked, so a menu command with the same id would be listed too.
    for (const Record& record : records)
        if (record.message == WM_COMMAND && LOWORD(record.wParam) == id) codes.push_back(HIWORD(record.wParam));
    return codes;
}

int UiTest::Count(UINT message) const {
    int count = 0;
    for (const Record& record : records) count += record.message == message ? 1 : 0;
    return count;
}

std::vector<Record> UiTest::Of(UINT message) const {
    std::vector<Record> found;
    for (const Record& record : records)
        if (record.message == message) found.push_back(record);
    return found;
}

std::string UiTest::Text(HWND window) {
    // Text beyond 1023 characters is cut; the zero fill gives an empty string if nothing is
    // written.
    char buffer[1024] = {};
    GetWindowText(window, buffer, sizeof buffer);
    return buffer;
}

std::string UiTest::ShownBoxText() {
    const HWND box = FindWindow(MessageBoxClassName, nullptr);
    if (box == nullptr) return "(no box)";
    const HWND holder = GetDlgItem(box, MessageBoxTextId);
    // One extra character makes room for the terminator, and the resize then drops it: a text of 5
    // needs 6, and comes back as 5.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(holder)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(std::max(0, GetWindowText(holder, text.data(), static_cast<int>(text.size())))));
    return text;
}

POINT UiTest::ClientPoint(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

std::uint32_t UiTest::ClientPixel(HWND window, int x, int y) {
    const POINT point = ClientPoint(window, x, y);
    const Framebuffer* desktop = GetDesktopFramebuffer();
    // A point off the desktop gives a value with its top byte set, which no 0x00RRGGBB pixel can
    // equal.
    if (desktop == nullptr || point.x < 0 || point.y < 0 || point.x >= desktop->width || point.y >= desktop->height) return 0xFFFFFFFF;
    return desktop->Row(point.y)[point.x];
}
