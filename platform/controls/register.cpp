// Registration of every class of the ui library and installation of the
// non-client hooks (menu bar, system menu, scroll bars).
#include "platform/controls.h"
#include "platform/controls/registry.h"
#include "platform/mdi.h"

namespace {

void WindowDestroyed(HWND window, HMENU menu) {
    ui::ForgetMenus(window, menu);
    ui::ForgetScrollBars(window);
    ui::ForgetTooltip(window);
}

}  // namespace

BOOL RegisterStandardControls() {
    NonClientHooks hooks = GetNonClientHooks();
    ui::InstallScrollBarHooks(hooks);
    ui::InstallMenuHooks(hooks);
    hooks.windowDestroyed = WindowDestroyed;
    SetNonClientHooks(hooks);
    const bool registered = ui::RegisterButtonClass() && ui::RegisterStaticClass() && ui::RegisterEditClass() &&
                            ui::RegisterListBoxClass() && ui::RegisterComboBoxClass() && ui::RegisterTooltipClass() && RegisterMdiClient();
    return registered ? TRUE : FALSE;
}
