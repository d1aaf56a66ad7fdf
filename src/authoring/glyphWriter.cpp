/*
 * Converts a glyph's colour indices to interleaved bitplane bytes by setting bits in an output
 * that starts as zeros.
 */
#include "authoring/glyphWriter.h"

#include <stdexcept>

namespace Sablewind {

namespace {

constexpr std::size_t kRowPixels = 8;
constexpr std::size_t kPlanes = 3;

}  // namespace

std::array<uint8_t, kGlyphBytes> writeGlyph(std::span<const uint8_t, kGlyphPixels> indices) {
  std::array<uint8_t, kGlyphBytes> out{};
  for (std::size_t pixel = 0; pixel < kGlyphPixels; ++pixel) {
    const uint8_t index = indices[pixel];
    if (index > 7) throw std::invalid_argument("glyph: index above 7");
    const std::size_t row = pixel / kRowPixels;
    const auto bit = static_cast<uint8_t>(0x80 >> (pixel % kRowPixels));
    // Pixel 9 with index 5 is row 1, bit 0x40, planes 0 and 2, so it sets that bit in bytes 3 and
    // 5.
    for (std::size_t plane = 0; plane < kPlanes; ++plane)
      if ((index >> plane) & 1) out[row * kPlanes + plane] |= bit;
  }
  return out;
}

}  // namespace Sablewind
