#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Sablewind {

constexpr std::size_t kGlyphPixels = 64;
constexpr std::size_t kGlyphBytes = 24;

// An 8 x 8 glyph of colour indices 0 to 7, row-major, to its 24 bytes: per row, top row
// first, one byte for each of planes 0, 1 and 2, bit 7 the leftmost pixel. Throws
// std::invalid_argument for an index above 7.
std::array<uint8_t, kGlyphBytes> writeGlyph(std::span<const uint8_t, kGlyphPixels> indices);

}  // namespace Sablewind
