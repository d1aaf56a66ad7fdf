#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "authoring/paletteWriter.h"

namespace Sablewind {

constexpr unsigned kScreenPictureWidth = 320;
constexpr unsigned kScreenPictureHeight = 200;

// A screen picture (the panel and logo layout, before packing): bytes 0-3 zero, the 16
// palette words at byte 4, zeros up to byte 128, then the 4-plane row-major planes of the
// 320 x 200 picture, 32,128 bytes in all. indices holds the picture row after row. Throws
// std::invalid_argument for another number of indices or an index above 15.
std::vector<uint8_t> writeScreenPicture(std::span<const paletteColour> palette,
                                        std::span<const uint8_t> indices);

}  // namespace Sablewind
