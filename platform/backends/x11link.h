// What the SDL backend asks of the X connection behind its window, kept
// apart because the X headers define names (None, Bool) that clash with
// ours. Every function is harmless on other video drivers.
#pragma once

#include <string>

struct SDL_Window;
struct SDL_SysWMmsg;

// Finds the X connection of the window and catches its loss: from then on
// the connection is marked broken instead of ending the process. 1 on X.
int AttachX11(SDL_Window* window);
// What an X event of the window (an SDL_SYSWMEVENT) means to the program.
constexpr int X11Nothing = 0;
constexpr int X11WindowGone = 1;     // destroyed by another client: as lost
constexpr int X11KeyboardTaken = 2;  // grabbed by another client for a while
int X11ReadMessage(const SDL_SysWMmsg* message);
// 1 once the X connection was found broken, or the window destroyed.
int X11ConnectionLost();
// The connection's descriptor, -1 when not on X.
int X11Descriptor();
// 1 when events wait in the X library's queue (the socket may be empty).
int X11EventsQueued();
// 1 when a window manager runs (it announces itself, or it has framed our
// window); off X, 1: a compositor decorates.
int X11HasWindowManager(SDL_Window* window);
// The X server the connection goes to, without its screen number (":0"
// for ":0.0" and "unix:0"); empty when not on X.
std::string X11ServerName();
// Mapping the window leaves the screen under it as it was until the first
// frame is put there, instead of filling it black.
void X11KeepScreenOnMap(SDL_Window* window);
// Asks the window manager how much its frame will take around the window
// (left and right together, top and bottom together); 1 when it said.
int X11FrameExtents(SDL_Window* window, int* horizontal, int* vertical);
// Whether a window manager runs, before the window is mapped: one that
// announces itself can maximize it; off X, as announced.
constexpr int X11NoManager = 0;
constexpr int X11ManagerSilent = 1;
constexpr int X11ManagerAnnounced = 2;
int X11ManagerKind();
// Gives the window the keyboard; needed where no window manager does it.
void X11TakeFocus(SDL_Window* window);
