// Speed of the drawing service on the paths a redraw of the desktop takes:
// large fills, bevel lines, ellipses, blits and text. Not run by ctest.
#include <benchmark/benchmark.h>

#include "platform/detail/surface.h"
#include "platform/gdi.h"

namespace {

// A 1024 x 768 canvas in memory with a device context made on its address and clipped to its full
// area. The destructor ends the context while the buffer still exists, because members are
// destroyed only after the destructor's body has run.
struct Desktop {
    Desktop() {
        pixels.Resize(1024, 768, 0xC0C0C0);
        ClipRegion clip;
        clip.rects.push_back(RECT{0, 0, 1024, 768});
        dc = CreateSurfaceDC(&pixels, POINT{0, 0}, clip, nullptr);
    }
    ~Desktop() { DestroySurfaceDC(dc); }
    Framebuffer pixels;
    HDC dc = nullptr;
};

void FillDesktop(benchmark::State& state) {
    Desktop desktop;
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    const RECT all{0, 0, 1024, 768};
    for (auto _ : state) {
        FillRect(desktop.dc, &all, brush);
        benchmark::ClobberMemory();
    }
    // Items are pixels here, 786,432 for each fill; the benchmarks below count other things, so
    // their rates do not compare with this one.
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
    DeleteObject(brush);
}
BENCHMARK(FillDesktop);

void BevelLines(benchmark::State& state) {
    Desktop desktop;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    SelectObject(desktop.dc, pen);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            MoveToEx(desktop.dc, 10, 10 + i, nullptr);
            LineTo(desktop.dc, 10, 90 + i);
            LineTo(desktop.dc, 90, 90 + i);
        }
    }
    state.SetItemsProcessed(state.iterations() * 200);
    // A pen must not be deleted while it is selected, so a stock pen takes its place first.
    SelectObject(desktop.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}
BENCHMARK(BevelLines);

void WaitDots(benchmark::State& state) {
    Desktop desktop;
    SelectObject(desktop.dc, GetStockObject(BLACK_BRUSH));
    for (auto _ : state) {
        // Dots 10 pixels wide every 16 pixels: the first spans x 15 to 25, the twelfth 191 to 201.
        for (int i = 0; i < 12; ++i) Ellipse(desktop.dc, 15 + 16 * i, 53, 25 + 16 * i, 63);
    }
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(WaitDots);

void PictureBlit(benchmark::State& state) {
    Desktop desktop;
    // Made from the desktop's context, not the memory one, whose initial bitmap is monochrome in
    // GDI.
    HBITMAP bitmap = CreateCompatibleBitmap(desktop.dc, 67, 70);
    HDC memory = CreateCompatibleDC(desktop.dc);
    SelectObject(memory, bitmap);
    for (auto _ : state) {
        for (int i = 0; i < 6; ++i) BitBlt(desktop.dc, 20 + 80 * i, 40, 67, 70, memory, 0, 0, SRCCOPY);
    }
    state.SetItemsProcessed(state.iterations() * 6);
    DeleteDC(memory);
    DeleteObject(bitmap);
}
BENCHMARK(PictureBlit);

void DialogText(benchmark::State& state) {
    Desktop desktop;
    // A negative height asks for the character height without internal leading: 11 and 48 pixels
    // from the Arg calls.
    HFONT font = CreateFont(static_cast<int>(-state.range(0)), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                            DRAFT_QUALITY, 0, "MS Sans Serif");
    SelectObject(desktop.dc, font);
    SetBkMode(desktop.dc, TRANSPARENT);
    const char* line = "The job-tracking feature in Talvero is organized differently";
    for (auto _ : state) {
        RECT rect{15, 15, 421, 32};
        DrawText(desktop.dc, line, -1, &rect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    state.SetItemsProcessed(state.iterations());
    SelectObject(desktop.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}
BENCHMARK(DialogText)->Arg(11)->Arg(48);

void CaptionFont(benchmark::State& state) {
    // The window frame makes its caption font on every repaint.
    for (auto _ : state) {
        HFONT font = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, DEFAULT_QUALITY, 0, "MS Sans Serif");
        benchmark::DoNotOptimize(font);
        DeleteObject(font);
    }
}
BENCHMARK(CaptionFont);

}  // namespace

BENCHMARK_MAIN();
