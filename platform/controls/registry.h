// Registration of the ui library's classes and non-client hooks, one
// function per source. Internal to the ui platform library.
#pragma once

#include "platform/detail/nonclient.h"
#include "platform/types.h"

namespace ui {

BOOL RegisterButtonClass();
BOOL RegisterStaticClass();
BOOL RegisterEditClass();
BOOL RegisterListBoxClass();
BOOL RegisterComboBoxClass();

void InstallScrollBarHooks(NonClientHooks& hooks);
void InstallMenuHooks(NonClientHooks& hooks);
void ForgetScrollBars(HWND window);
void ForgetMenus(HWND window, HMENU menu);
BOOL RegisterTooltipClass();
void ForgetTooltip(HWND window);

}  // namespace ui
