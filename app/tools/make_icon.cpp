// listxfr-make-icon OUTPUT.png [SIZE]: writes the program's icon 1, as the
// frame shows it, at SIZE pixels square (default 32, the art's own size)
// for the desktop's icon theme. Runs at build time on the headless backend.
//
// The 32-pixel art is scaled by a whole number k and then area-averaged
// over m x m blocks, with SIZE = 32 * k / m in lowest terms: multiples of
// 32 stay sharp pixel art (m = 1), 16 averages 2 x 2 pixels, 24 and 48
// average the art tripled over 4 x 4 and 2 x 2. Every art pixel keeps its
// share of the image, so no line of one pixel is dropped at small sizes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "platform/backend.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/raster/Framebuffer.h"
#include "platform/raster/png.h"
#include "platform/window.h"
#include "resources/embedded.h"

namespace {

constexpr int IconId = 1;
constexpr int ArtSize = 32;
constexpr int LargestSize = 1024;

[[nodiscard]] int DrawArt(Framebuffer* art) {
    HICON icon = LoadIcon(GetModuleInstance(), IconId);
    if (icon == nullptr) return 0;
    BOOL drawn = FALSE;
    {
        const WindowDC desktop(nullptr);
        if (!desktop) return 0;
        drawn = DrawIcon(desktop.Get(), 0, 0, icon);
    }
    const Framebuffer* screen = GetDesktopFramebuffer();
    if (!drawn || screen == nullptr) return 0;
    art->Resize(ArtSize, ArtSize);
    for (int y = 0; y < ArtSize; ++y) {
        for (int x = 0; x < ArtSize; ++x) art->Row(y)[x] = screen->Row(y)[x];
    }
    return 1;
}

// One output pixel: the mean of its m x m block of the art scaled by k.
std::uint32_t BlockMean(const Framebuffer& art, int x, int y, int k, int m) {
    unsigned sums[3] = {0, 0, 0};
    for (int v = y * m; v < (y + 1) * m; ++v) {
        for (int u = x * m; u < (x + 1) * m; ++u) {
            const std::uint32_t pixel = art.Row(v / k)[u / k];
            for (int channel = 0; channel < 3; ++channel) sums[channel] += (pixel >> (8 * channel)) & 0xFF;
        }
    }
    const unsigned count = static_cast<unsigned>(m * m);
    std::uint32_t mean = 0;
    for (int channel = 0; channel < 3; ++channel) {
        mean |= ((sums[channel] + count / 2) / count) << (8 * channel);
    }
    return mean;
}

Framebuffer Scale(const Framebuffer& art, int size) {
    const int common = std::gcd(size, ArtSize);
    const int k = size / common;
    const int m = ArtSize / common;
    Framebuffer image;
    image.Resize(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) image.Row(y)[x] = BlockMean(art, x, y, k, m);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[2]) : ArtSize;
    if (argc < 2 || argc > 3 || size < 1 || size > LargestSize) {
        std::fputs("usage: listxfr-make-icon OUTPUT.png [SIZE]\n", stderr);
        return 2;
    }
    if (!StartPlatformWith(BackendKind::Headless, 64, 64)) return 1;
    RegisterListxfrResources();
    Framebuffer art;
    const int drawn = DrawArt(&art);
    StopPlatform();
    const int written = drawn && WritePng(Scale(art, size), argv[1]);
    if (!written) std::fprintf(stderr, "listxfr-make-icon: could not write %s\n", argv[1]);
    return written ? 0 : 1;
}
