#include "screen/frame.h"

#include "platform/controls.h"
#include "platform/ctl3d.h"
#include "platform/gdi.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "screen/FrameworkContext.h"
#include "screen/Screen.h"
#include "screen/framework.h"
#include "screen/modal.h"
#include "screen/resource_tables.h"
#include "screen/screenproc.h"
#include "screen/screens.h"
#include "screen/wait.h"
#include "screen/framework.h"
#include "support/ItemArray.h"
#include "support/text.h"

namespace {

constexpr int TextSize = 256;
constexpr int MdiClientId = 1;
// The MDI client numbers its children upward from this id. A WM_COMMAND with such an id that
// RouteCommand leaves unhandled reaches DefFrameProc, which activates that child.
constexpr UINT FirstMdiChildId = 100;

// The cached drawing objects, by the system colour they are made of.
constexpr int BrushColors[] = {COLOR_WINDOWFRAME, COLOR_BTNFACE};
// A colour's position here is its slot in FrameState::pens, as BrushColors gives the slot in
// brushes. The lengths 4 and 2 are repeated in FrameState and in the loops of
// ScrCreateDrawingObjects, so a new colour means changing all three places.
constexpr int PenColors[] = {COLOR_WINDOWFRAME, COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};

FrameState& Frame() { return ScrContext().frame; }

// Turns a system colour index into a slot, or -1 when the table lacks it. COLOR_BTNSHADOW gives 2
// in PenColors but -1 in BrushColors, which FrameworkBrush then answers with null.
template <std::size_t N>
int SlotOf(const int (&colors)[N], int colorIndex) {
    for (std::size_t i = 0; i < N; ++i) {
        if (colors[i] == colorIndex) return static_cast<int>(i);
    }
    return -1;
}

Screen* RegisteredScreenWithId(std::uint16_t resourceId) {
    for (std::int16_t i = 0; i < ScreenRegistry().Count(); ++i) {
        Screen* screen = ScreenRegistry().At(i);
        if (screen != nullptr && static_cast<std::uint16_t>(screen->ResourceId()) == resourceId) return screen;
    }
    return nullptr;
}

// Another copy holds the single-instance lock: bring its frame forward.
void RaisePreviousInstance() {
    // The other copy registered its frame under the same class name, so ScrSetClassNames must have
    // run before this search.
    const HWND other = FindWindow(ScrClassName(), nullptr);
    if (other == nullptr) return;
    if (IsIconic(other)) {
        ShowWindow(other, SW_RESTORE);
    } else {
        SetActiveWindow(other);
    }
}

// GetVersion keeps the major version in the lowest byte and the minor in the next. 0x5F03 reads as
// 3.95 and gives 1; 0x0A03 reads as 3.10 and gives 0.
int PlatformDrawsIn3D() {
    const DWORD version = GetVersion();
    const int major = static_cast<int>(version & 0xFF);
    const int minor = static_cast<int>((version >> 8) & 0xFF);
    return major > 3 || (major == 3 && minor >= 90);
}

int RegisterFrameworkClass(const char* name, WNDPROC procedure, UINT style, int extraBytes, HICON icon) {
    WNDCLASS windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    // The platform zeroes these bytes, so a window reads null there until its pointer is stored.
    windowClass.cbWndExtra = extraBytes;
    windowClass.hInstance = ScrInstance();
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = name;
    return RegisterClass(&windowClass) != 0 ? 1 : 0;
}

// Stops at the first class that fails. CS_DBLCLKS is set for the screen and object classes because
// a window without it receives no double-click messages.
int RegisterFrameworkClasses() {
    HICON frameIcon = LoadIcon(ScrInstance(), 1);
    if (frameIcon == nullptr) frameIcon = LoadIcon(nullptr, IDI_APPLICATION);
    const HICON appIcon = LoadIcon(nullptr, IDI_APPLICATION);
    const UINT redraw = CS_HREDRAW | CS_VREDRAW;
    // A screen window keeps its Screen pointer in its window data.
    return RegisterFrameworkClass(ScrClassName(), &SCRMAINPROC, redraw, 0, frameIcon) &&
           RegisterFrameworkClass(ScrScreenClassName(), &SCRSCREENPROC, redraw | CS_DBLCLKS, 4, appIcon) &&
           RegisterFrameworkClass(ScrMdiScreenClassName(), &SCRMDISCREENPROC, redraw | CS_DBLCLKS, 4, appIcon) &&
           RegisterFrameworkClass(ScrGenObjClassName(), &SCRGENOBJPROC, redraw | CS_DBLCLKS, 4, nullptr);
}

int CreateFrameWindow() {
    char title[TextSize] = {};
    char part[TextSize] = {};
    LoadString(ScrInstance(), 2, part, TextSize);
    CopyText(title, TextSize, part);
    AppendText(title, TextSize, ": ");
    // Emptied so that string 2 cannot appear twice if loading string 3 writes nothing. With
    // "Orders" and "North" the title becomes "Orders: North".
    part[0] = '\0';
    LoadString(ScrInstance(), 3, part, TextSize);
    AppendText(title, TextSize, part);

    // WM_CREATE records the frame and its MDI client.
    const HWND frame = CreateWindow(ScrClassName(), title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, ScrInstance(), nullptr);
    if (frame == nullptr) return 0;
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    // The client passed back is the one OnCreate recorded during CreateWindow. Both handles are
    // stored by one call, so a null here would lose it.
    ScrSetFrameWindows(frame, ScrMdiClient());
    return 1;
}

LRESULT OnCreate(HWND frame) {
    // The null menu handle means that no menu receives the list of open MDI children.
    CLIENTCREATESTRUCT clientData{nullptr, FirstMdiChildId};
    const HWND client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES,
                                     0, 0, 0, 0, frame, ControlId(MdiClientId), ScrInstance(), &clientData);
    ScrSetFrameWindows(frame, client);
    return 0;
}

int IsCommandEnabled(std::uint16_t commandId, Screen* active) {
    if (active != nullptr && active->IsMenuCommandEnabled(commandId)) return 1;
    const FrameState& frame = Frame();
    if (frame.enableQuery != nullptr && frame.enableQuery(nullptr, commandId)) return 1;
    if (commandId == CommandExit) return 1;
    for (int i = 0; i < frame.commandCount; ++i) {
        if (frame.commands[i].commandId == commandId && frame.commands[i].routine != nullptr) return 1;
    }
    return 0;
}

enum class MenuLevel { Bar, Popup };

// Walks one menu; items below the bar are enabled or greyed by position,
// the popups on the bar itself are left alone. 1 when any item is enabled.
int EnableMenuItems(HMENU menu, Screen* active, MenuLevel level) {
    int anyEnabled = 0;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        int enabled = 0;
        if (const HMENU popup = GetSubMenu(menu, position)) {
            // The popup's result becomes the state of the item that opens it: a submenu with
            // nothing enabled is greyed in its parent popup, while on the bar it is left as it is.
            enabled = EnableMenuItems(popup, active, MenuLevel::Popup);
        } else {
            // Separators and ids of 32768 and above are not commands.
            const std::int16_t id = static_cast<std::int16_t>(GetMenuItemID(menu, position));
            // As a signed 16-bit value, id 40000 becomes -25536 and is skipped along with a
            // separator's 0. Skipped items keep their state and do not count as enabled.
            if (id <= 0) continue;
            enabled = IsCommandEnabled(static_cast<std::uint16_t>(id), active);
        }
        if (enabled) anyEnabled = 1;
        if (level == MenuLevel::Bar) continue;
        // By position, because an item that opens a popup has no command id to address it by.
        EnableMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    return anyEnabled;
}

void CloseAllAndQuit() {
    // The argument 1 lets a screen refuse to close; any result other than 1 then keeps the program
    // running.
    if (ScrCloseAll(1) == 1) PostQuitMessage(0);
}

// The frame is not destroyed here; the quit message ends the run. While
// screens run the frame is disabled, so the request came from outside (the
// display's close button, SIGINT): long work is asked to stop as its Stop
// button would, otherwise every running screen and dialog ends as a cancel
// does and the shut-down closes the screens.
void OnClose() {
    if (ScrWaitRequestStop()) return;
    if (ScrModalDepth() > 0) {
        PostQuitMessage(0);
        return;
    }
    CloseAllAndQuit();
}

int RunCommandTable(std::uint16_t commandId, Screen* active) {
    for (int i = 0; i < Frame().commandCount; ++i) {
        const CommandEntry& entry = Frame().commands[i];
        if (entry.commandId != commandId || entry.routine == nullptr) continue;
        entry.routine(active, 0, 0, 0, 0, 0);
        return 1;
    }
    return 0;
}

// First success wins: the active screen, the application, Exit, the
// command table, an open screen of that id, a screen of that id loaded now.
int RouteCommand(std::uint16_t commandId) {
    Screen* active = ScrActiveScreen();
    if (active != nullptr && active->MenuCommand(commandId)) return 1;
    if (Frame().commandHandler != nullptr && Frame().commandHandler(nullptr, commandId)) return 1;
    if (commandId == CommandExit) {
        CloseAllAndQuit();
        return 1;
    }
    // The active screen may be gone by now; the routine gets it only when live.
    if (RunCommandTable(commandId, ScrIsScreen(active) ? active : nullptr)) return 1;
    if (Screen* open = RegisteredScreenWithId(commandId)) {
        ScrActivateScreen(open);
        return 1;
    }
    if (Screen* loaded = ScrLoadScreen(commandId, 0)) {
        ScrShowScreen(loaded, 1);
        return 1;
    }
    return 0;
}

LRESULT DefaultFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProc(window, ScrMdiClient(), message, wParam, lParam);
}

}  // namespace

int ScrStartup() {
    char className[TextSize] = {};
    LoadString(ScrInstance(), 1, className, TextSize);
    if (className[0] == '\0') return 0;
    ScrSetClassNames(className);

    if (ScrPreviousInstance() != nullptr) {
        RaisePreviousInstance();
        Frame().secondInstance = true;
        return 0;
    }
    ScrSetFrameworkFlags(PlatformDrawsIn3D() ? FlagPlatform3D : 0);
    // The platform's controls, MDI client and menu bar come first.
    if (!RegisterStandardControls() || !RegisterFrameworkClasses()) return 0;
    if (!ScrAddPropertyAtoms()) return 0;
    if (Ctl3dRegister(ScrInstance())) ScrSetFrameworkFlags(ScrFrameworkFlags() | FlagCtl3d);
    ScrCreateDrawingObjects();
    if (!CreateFrameWindow()) return 0;
    if (!LoadFonts()) return 0;
    if (!LoadPictures()) return 0;
    return 1;
}

int ScrShutdown() {
    if (Frame().secondInstance) return 0;
    // Handler 5 is told the close cannot be refused, and its answer ignored.
    static_cast<void>(ScrCloseAll(0));
    FreePictures();
    FreeFonts();
    ScrDeletePropertyAtoms();
    if (HasFrameworkFlag(FlagCtl3d)) Ctl3dUnregister(ScrInstance());
    ScrSetFrameworkFlags(ScrFrameworkFlags() & ~FlagCtl3d);
    ScrDeleteDrawingObjects();

    const HWND frame = ScrFrameWindow();
    int destroyed = 0;
    if (frame != nullptr && IsWindow(frame)) destroyed = DestroyWindow(frame) ? 1 : 0;
    ScrSetFrameWindows(nullptr, nullptr);
    return destroyed;
}

int ScrIsSecondInstance() { return Frame().secondInstance ? 1 : 0; }

int ScrSetMainMenu(int menuId, MenuCommandHandler commandHandler, MenuCommandHandler enableQuery) {
    const HMENU menu = LoadMenu(ScrInstance(), menuId);
    if (menu == nullptr) return 0;
    if (ScrFrameWindow() == nullptr || !SetMenu(ScrFrameWindow(), menu)) {
        DestroyMenu(menu);
        return 0;
    }
    Frame().commandHandler = commandHandler;
    Frame().enableQuery = enableQuery;
    return 1;
}

int ScrSetCommandTable(const CommandEntry* entries, int count) {
    Frame().commands = entries;
    Frame().commandCount = entries == nullptr ? 0 : count;
    return 1;
}

LRESULT SCRMAINPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_SYSCOLORCHANGE:
        ScrCreateDrawingObjects();
        if (HasFrameworkFlag(FlagCtl3d)) Ctl3dColorChange();
        break;
    case WM_COMMAND:
        if (RouteCommand(LOWORD(wParam))) return 0;
        break;
    case WM_SYSCOMMAND:
        // The platform uses the low four bits of a system command itself, so they are masked off:
        // 0xF063 becomes 0xF060, which is SC_CLOSE.
        if ((wParam & 0xFFF0) != SC_CLOSE) break;
        OnClose();
        // Returning here keeps DefFrameProc from turning the request into WM_CLOSE and destroying
        // the frame without asking the screens.
        return 0;
    case WM_INITMENU: {
        const HMENU menu = reinterpret_cast<HMENU>(wParam);
        // Only the frame's own menu bar is walked; other menus go to the default handling.
        if (menu == nullptr || menu != GetMenu(window)) break;
        static_cast<void>(EnableMenuItems(menu, ScrActiveScreen(), MenuLevel::Bar));
        return 0;
    }
    default: break;
    }
    return DefaultFrame(window, message, wParam, lParam);
}

HBRUSH FrameworkBrush(int colorIndex) {
    const int slot = SlotOf(BrushColors, colorIndex);
    return slot < 0 ? nullptr : Frame().brushes[slot];
}

HPEN FrameworkPen(int colorIndex) {
    const int slot = SlotOf(PenColors, colorIndex);
    return slot < 0 ? nullptr : Frame().pens[slot];
}

COLORREF FrameworkFaceColor() { return Frame().faceColor; }

void ScrCreateDrawingObjects() {
    FrameState& frame = Frame();
    frame.faceColor = GetSysColor(COLOR_BTNFACE);
    for (int i = 0; i < 2; ++i) {
        if (frame.brushes[i] != nullptr) DeleteObject(frame.brushes[i]);
        frame.brushes[i] = CreateSolidBrush(GetSysColor(BrushColors[i]));
    }
    for (int i = 0; i < 4; ++i) {
        if (frame.pens[i] != nullptr) DeleteObject(frame.pens[i]);
        frame.pens[i] = CreatePen(PS_SOLID, 1, GetSysColor(PenColors[i]));
    }
}

void ScrDeleteDrawingObjects() {
    FrameState& frame = Frame();
    for (HBRUSH& brush : frame.brushes) {
        if (brush != nullptr) DeleteObject(brush);
        brush = nullptr;
    }
    for (HPEN& pen : frame.pens) {
        if (pen != nullptr) DeleteObject(pen);
        pen = nullptr;
    }
}
