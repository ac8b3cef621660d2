// Running screens: modally or modelessly through the ModalStack (declared
// with the registry in screen/screens.h), the application's message loop
// and the pump that long work calls. Owned by the framework core.
#pragma once

class Screen;

// Shows the screen, disables every other screen and the frame, and
// dispatches messages until the screen is closed or gone, or the quit
// message comes (put back for the caller's loop). The screen is not
// deleted here: it stays live until the next sweep.
void ScrRunModal(Screen* screen);
// The first half of a modal run: shows the screen and disables the rest.
void ScrShowModeless(Screen* screen);
// Ends a modeless show; the ModalStack loses its top entry whichever
// window that is.
void ScrHideModeless(Screen* screen);
// Number of screens run modally or shown modeless now.
int ScrModalDepth();

// Loads accelerator table 1 and dispatches until the quit message, running
// the sweep after every message.
void ScrMessageLoop();
// Dispatches every waiting message and returns when the queue is empty or
// the quit message comes (it is put back); never waits, no sweep. Returns 1.
int ScrPumpMessages();
// 1 once the program is ending (the quit message was posted): every loop
// is on its way out, and work should stop as a confirmed Stop would.
int ScrEnding();
