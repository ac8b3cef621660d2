/*
 * Converts between 0x00RRGGBB pixels and tightly packed RGB bytes, three per pixel, and leaves the
 * file format to libpng's simplified API. Both directions check sizes before touching memory, go
 * through a temporary byte buffer and turn libpng's result into 1 or 0.
 */
#include "platform/raster/png.h"

#include <png.h>

#include <cstring>
#include <vector>

int WritePng(const Framebuffer& image, const char* path) {
    if (path == nullptr || image.width <= 0 || image.height <= 0) return 0;
    // The byte buffer is sized from width and height but filled by walking pixels, so a mismatch
    // between them would write past its end.
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) return 0;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
    std::size_t at = 0;
    for (const std::uint32_t pixel : image.pixels) {
        rgb[at++] = static_cast<std::uint8_t>(pixel >> 16);
        rgb[at++] = static_cast<std::uint8_t>(pixel >> 8);
        rgb[at++] = static_cast<std::uint8_t>(pixel);
    }
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGB;
    const int written = png_image_write_to_file(&info, path, 0, rgb.data(), 0, nullptr);
    png_image_free(&info);
    return written != 0 ? 1 : 0;
}

int ReadPng(const char* path, Framebuffer* image) {
    if (image == nullptr) return 0;
    *image = Framebuffer{};
    if (path == nullptr) return 0;
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&info, path) == 0) return 0;
    // Set after the header is read, because that call stores the file's own format here;
    // PNG_IMAGE_SIZE then counts three bytes per pixel.
    info.format = PNG_FORMAT_RGB;
    // Checked before the buffer is allocated, so a header alone can demand at most 16384 * 16384 *
    // 3 bytes.
    if (info.width == 0 || info.height == 0 || info.width > 16384 || info.height > 16384) {
        png_image_free(&info);
        return 0;
    }
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(info));
    // Alpha, if any, is composed over black.
    png_color black{0, 0, 0};
    if (png_image_finish_read(&info, &black, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&info);
        return 0;
    }
    // Sized only once decoding has succeeded, which keeps image empty on each failure path.
    image->Resize(static_cast<int>(info.width), static_cast<int>(info.height));
    std::size_t at = 0;
    for (std::uint32_t& pixel : image->pixels) {
        pixel = (static_cast<std::uint32_t>(rgb[at]) << 16) | (static_cast<std::uint32_t>(rgb[at + 1]) << 8) |
                rgb[at + 2];
        at += 3;
    }
    return 1;
}
