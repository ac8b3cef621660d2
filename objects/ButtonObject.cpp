#include "objects/ButtonObject.h"

#include "platform/controls.h"
#include "platform/window.h"

int ButtonObject::GetCheck() {
    if (WindowHandle() == nullptr) return 0;
    return static_cast<int>(SendMessage(WindowHandle(), BM_GETCHECK, 0, 0));
}

void ButtonObject::SetCheck(int checked) {
    if (WindowHandle() == nullptr) return;
    SendMessage(WindowHandle(), BM_SETCHECK, checked != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}
