// listxfr-make-icon OUTPUT.png: writes the program's icon 1, as the frame
// shows it, for the desktop entry. Runs at build time on the headless
// backend.
#include <cstdio>

#include "platform/backend.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/raster/Framebuffer.h"
#include "platform/raster/png.h"
#include "platform/window.h"
#include "resources/embedded.h"

namespace {

constexpr int IconId = 1;
constexpr int IconSize = 32;

int WriteIcon(const char* path) {
    HICON icon = LoadIcon(GetModuleInstance(), IconId);
    if (icon == nullptr) return 0;
    HDC desktop = GetDC(nullptr);
    if (desktop == nullptr) return 0;
    const BOOL drawn = DrawIcon(desktop, 0, 0, icon);
    ReleaseDC(nullptr, desktop);
    const Framebuffer* screen = GetDesktopFramebuffer();
    if (!drawn || screen == nullptr) return 0;
    Framebuffer image;
    image.Resize(IconSize, IconSize);
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) image.Row(y)[x] = screen->Row(y)[x];
    }
    return WritePng(image, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: listxfr-make-icon OUTPUT.png\n", stderr);
        return 2;
    }
    if (!StartPlatformWith(BackendKind::Headless, 64, 64)) return 1;
    RegisterListxfrResources();
    const int written = WriteIcon(argv[1]);
    StopPlatform();
    if (!written) std::fprintf(stderr, "listxfr-make-icon: could not write %s\n", argv[1]);
    return written ? 0 : 1;
}
