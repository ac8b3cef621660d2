// What the SDL backend asks of the X connection behind its window, kept
// apart because the X headers define names (None, Bool) that clash with
// ours. Every function is harmless on other video drivers.
#pragma once

struct SDL_Window;

// Finds the X connection of the window and catches its loss: from then on
// the connection is marked broken instead of ending the process. 1 on X.
int AttachX11(SDL_Window* window);
// 1 once the X connection was found broken.
int X11ConnectionLost();
// The connection's descriptor, -1 when not on X.
int X11Descriptor();
// 1 when events wait in the X library's queue (the socket may be empty).
int X11EventsQueued();
// 1 when a window manager runs (it announces itself, or it has framed our
// window); off X, 1: a compositor decorates.
int X11HasWindowManager(SDL_Window* window);
// Gives the window the keyboard; needed where no window manager does it.
void X11TakeFocus(SDL_Window* window);
