// PNG files of pixel buffers, for screenshots and golden images in tests.
#pragma once

#include "platform/raster/Framebuffer.h"

// Writes the buffer as an 8-bit RGB PNG; 1 on success, 0 on failure.
[[nodiscard]] int WritePng(const Framebuffer& image, const char* path);
// Reads a PNG of any colour type into image (alpha dropped); 1 or 0, and on
// failure image is left empty.
[[nodiscard]] int ReadPng(const char* path, Framebuffer* image);
