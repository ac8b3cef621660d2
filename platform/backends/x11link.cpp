/*
 * Reaches through SDL to the X connection under its window and turns the loss of that connection
 * into a flag the program can poll. AttachX11 comes first: it stores the display and installs the
 * error handlers, and the other calls then answer from that display and the flag. Once the flag is
 * set they stop using the connection. Builds without X11 get stubs with fixed answers.
 */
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
    // Clears a loss recorded on an earlier connection.
    g_lost = 0;
    XSetIOErrorHandler(SilentIoError);
    XSetIOErrorExitHandler(g_display, MarkLost, nullptr);
    return 1;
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
int X11ConnectionLost() { return 0; }
int X11Descriptor() { return -1; }
int X11EventsQueued() { return 0; }
int X11HasWindowManager(SDL_Window*) { return 1; }
void X11TakeFocus(SDL_Window*) {}

#endif
