// Decoding BMP files into pixel buffers. Private to platform/gdi/.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/raster/Framebuffer.h"

namespace gdi {

// Decodes a whole BMP file; alpha (when not null) gets one byte a pixel from
// a 32-bit image with an alpha channel, else stays empty. Refuses anything
// truncated, oversized or compressed with run lengths.
bool DecodeBmp(const std::uint8_t* bytes, std::uint32_t size, Framebuffer* image,
               std::vector<std::uint8_t>* alpha);

}  // namespace gdi
