#pragma once

#include <memory>
#include <vector>

#include "data/byteReader.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

// One 8 x 8 glyph of 3 planes: 8 rows of 3 bytes (planes 0, 1, 2), bit 7 leftmost; index 0
// is an ordinary colour. Never magnified.
class graphicFont : public graphicSurface {
 public:
  static constexpr uint16_t kSize = 8;
  explicit graphicFont(std::span<const uint8_t> source) : graphicSurface(kSize, kSize, source) {}
  void decodePlanes(unsigned planeCount, uint8_t zeroColour,
                    std::span<const uint8_t> source) override;
  void decode(std::span<const uint8_t> source) override { decodePlanes(3, 0, source); }
};

// The 64 glyphs of the game image, in glyph order, drawn through the shared palette. A glyph
// whose bytes run past the image is drawn as far as they go.
std::vector<std::unique_ptr<graphicFont>> buildFonts(const byteReader& image);

}  // namespace Sablewind
