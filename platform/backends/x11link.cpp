#include "platform/backends/x11link.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <csignal>

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Borrowed from SDL, which opened the connection; it is not closed here.
Display* g_display = nullptr;
volatile std::sig_atomic_t g_lost = 0;

// Xlib's default prints its own line and exits, from deep inside the
// display library; the program says why itself once the loops are left.
int SilentIoError(Display*) { return 0; }

// Xlib calls this after the I/O error handler returns, in place of its default, which exits the
// process.
void MarkLost(Display*, void*) { g_lost = 1; }

Window g_own = 0;
XErrorHandler g_previousErrors = nullptr;

// Another client may destroy our window (a kill request such as xdotool's
// windowclose): the errors that every later call on it gives mean the
// window is gone, which ends the program as a lost display does instead
// of the library's default, which exits from inside a call.
int NoteError(Display* display, XErrorEvent* error) {
    if (g_own != 0 && (error->resourceid == g_own || g_lost != 0)) {
        g_lost = 1;
        return 0;
    }
    return g_previousErrors != nullptr ? g_previousErrors(display, error) : 0;
}

Window WindowOf(SDL_Window* window) {
    // SDL reads the version from the struct, so it must be filled in before the query.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return info.info.x11.window;
}

// The checking window that an EWMH window manager names on the root, and
// names again on itself while it runs.
bool AnnouncedManager() {
    // True means look up only: if no client has ever created the atom, there can be no
    // announcement to read.
    const Atom check = XInternAtom(g_display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    auto childOf = [&](Window owner, Window* found) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(g_display, owner, check, 0, 1, False, XA_WINDOW, &type, &format,
                                              &count, &after, &data);
        const bool ok = status == Success && data != nullptr && type == XA_WINDOW && format == 32 && count == 1;
        // Xlib hands over format 32 data as an array of longs, whatever their size, so reading a
        // Window from it is right on 64-bit systems too.
        if (ok) *found = *reinterpret_cast<Window*>(data);
        if (data != nullptr) XFree(data);
        return ok;
    };
    Window child = 0;
    Window again = 0;
    // Both answers must agree: if the root names window 7, window 7 must name 7 as well. A
    // property left on the root alone is not enough.
    return childOf(DefaultRootWindow(g_display), &child) && childOf(child, &again) && again == child;
}

bool g_refused = false;
int NoteRefusal(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess) g_refused = true;
    return 0;
}

// Only one client may redirect the root's children: a window manager that
// announces nothing (twm) still holds that.
bool RedirectTaken() {
    const Window root = DefaultRootWindow(g_display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(g_display, root, &attributes) == 0) return false;
    XSync(g_display, False);
    g_refused = false;
    const XErrorHandler previous = XSetErrorHandler(NoteRefusal);
    XSelectInput(g_display, root, attributes.your_event_mask | SubstructureRedirectMask);
    XSync(g_display, False);
    // Never kept: the program manages no windows.
    if (!g_refused) XSelectInput(g_display, root, attributes.your_event_mask);
    XSync(g_display, False);
    XSetErrorHandler(previous);
    return g_refused;
}

bool Reparented(Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(g_display, window, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    // An unframed top-level window has the root as its parent; a frame puts another window in
    // between.
    return parent != 0 && parent != root;
}
#endif

}  // namespace

#if defined(SDL_VIDEO_DRIVER_X11)

int AttachX11(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    g_display = info.info.x11.display;
    g_lost = 0;
    XSetIOErrorHandler(SilentIoError);
    XSetIOErrorExitHandler(g_display, MarkLost, nullptr);
    g_own = info.info.x11.window;
    // Started again (tests do), the handler in place is already ours.
    const XErrorHandler previous = XSetErrorHandler(NoteError);
    if (previous != NoteError) g_previousErrors = previous;
    // The window's own X events come too: its destruction, and the keyboard
    // taken by a window manager's shortcut.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return 1;
}

int X11ReadMessage(const SDL_SysWMmsg* message) {
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || g_own == 0) return X11Nothing;
    const XEvent& event = message->msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == g_own) {
        g_lost = 1;
        return X11WindowGone;
    }
    if ((event.type == FocusOut || event.type == FocusIn) && event.xfocus.window == g_own &&
        (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab)) {
        return X11KeyboardTaken;
    }
    return X11Nothing;
}

int X11ConnectionLost() { return g_lost != 0 ? 1 : 0; }

// Gives -1 after a loss, so that nobody waits on a dead socket.
int X11Descriptor() { return g_display != nullptr && g_lost == 0 ? ConnectionNumber(g_display) : -1; }

int X11EventsQueued() {
    if (g_display == nullptr || g_lost != 0) return 0;
    // QueuedAlready neither reads the socket nor flushes, so this cannot block.
    return XEventsQueued(g_display, QueuedAlready) > 0 ? 1 : 0;
}

int X11HasWindowManager(SDL_Window* window) {
    if (g_display == nullptr) return 1;
    if (g_lost != 0) return 0;
    const Window own = WindowOf(window);
    return AnnouncedManager() || (own != 0 && Reparented(own)) ? 1 : 0;
}

int X11ManagerKind() {
    if (g_display == nullptr) return X11ManagerAnnounced;
    if (g_lost != 0) return X11NoManager;
    if (AnnouncedManager()) return X11ManagerAnnounced;
    return RedirectTaken() ? X11ManagerSilent : X11NoManager;
}

void X11KeepScreenOnMap(SDL_Window* window) {
    const Window own = WindowOf(window);
    if (g_display == nullptr || g_lost != 0 || own == 0) return;
    XSetWindowBackgroundPixmap(g_display, own, 0);
}

int X11FrameExtents(SDL_Window* window, int* horizontal, int* vertical) {
    const Window own = WindowOf(window);
    if (g_display == nullptr || g_lost != 0 || own == 0) return 0;
    const Atom request = XInternAtom(g_display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(g_display, "_NET_FRAME_EXTENTS", False);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = own;
    message.xclient.message_type = request;
    message.xclient.format = 32;
    XSendEvent(g_display, DefaultRootWindow(g_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    // The manager answers at once or not at all; a short wait suffices.
    for (int round = 0; round < 20; ++round) {
        XSync(g_display, False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(g_display, own, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                                              &count, &after, &data);
        const bool found = status == Success && data != nullptr && format == 32 && count == 4;
        if (found) {
            const auto* sides = reinterpret_cast<const long*>(data);
            *horizontal = static_cast<int>(sides[0] + sides[1]);
            *vertical = static_cast<int>(sides[2] + sides[3]);
        }
        if (data != nullptr) XFree(data);
        if (found) return 1;
        SDL_Delay(5);
    }
    return 0;
}

std::string X11ServerName() {
    if (g_display == nullptr) return std::string();
    std::string name = XDisplayString(g_display);
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos) return name;
    const std::size_t dot = name.find('.', colon);
    if (dot != std::string::npos) name.erase(dot);
    if (name.compare(0, colon, "unix") == 0) name.erase(0, colon);
    return name;
}

void X11TakeFocus(SDL_Window* window) {
    const Window own = WindowOf(window);
    if (g_display == nullptr || g_lost != 0 || own == 0) return;
    // The window must be viewable, or the server answers with a BadMatch error.
    XSetInputFocus(g_display, own, RevertToParent, CurrentTime);
    // The request would otherwise sit in Xlib's output buffer until something else flushed it.
    XFlush(g_display);
}

#else

int AttachX11(SDL_Window*) { return 0; }
int X11ReadMessage(const SDL_SysWMmsg*) { return X11Nothing; }
int X11ConnectionLost() { return 0; }
int X11Descriptor() { return -1; }
int X11EventsQueued() { return 0; }
int X11HasWindowManager(SDL_Window*) { return 1; }
int X11ManagerKind() { return X11ManagerAnnounced; }
void X11KeepScreenOnMap(SDL_Window* window) {
    const Window own = WindowOf(window);
    if (g_display == nullptr || g_lost != 0 || own == 0) return;
    XSetWindowBackgroundPixmap(g_display, own, 0);
}

std::string X11ServerName() { return std::string(); }
int X11FrameExtents(SDL_Window*, int*, int*) { return 0; }
void X11KeepScreenOnMap(SDL_Window*) {}
void X11TakeFocus(SDL_Window*) {}

#endif
