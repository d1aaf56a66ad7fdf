#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "authoring/glyphWriter.h"
#include "authoring/paletteWriter.h"
#include "authoring/textScreenWriter.h"
#include "data/byteReader.h"
#include "data/gameImage.h"

namespace Sablewind::testing {

// An in-memory game image holding the shared palette, the glyphs and text screens, written
// with the authoring writers. Bytes that would fall past its end are left out.
class imageFixture {
 public:
  explicit imageFixture(std::size_t size) : bytes(size, 0) {}

  void put(std::size_t offset, std::span<const uint8_t> data) {
    for (std::size_t i = 0; i < data.size() && offset + i < bytes.size(); ++i)
      bytes[offset + i] = data[i];
  }
  void putPalette(std::span<const paletteColour> colours) {
    put(gameImage::kSharedPalette, writePalette(colours));
  }
  void putGlyph(std::size_t glyph, std::span<const uint8_t, kGlyphPixels> indices) {
    put(gameImage::kGlyphs + glyph * gameImage::kGlyphSize, writeGlyph(indices));
  }
  void putTextScreen(std::size_t screen, std::span<const textRecord> lines) {
    put(gameImage::kTextScreens[screen], writeTextScreen(lines));
  }
  byteReader reader() const { return byteReader(bytes); }

  std::vector<uint8_t> bytes;
};

// Eight colours none of which is the fill blue.
inline const paletteColour kGlyphColours[8] = {{1, 2, 3}, {7, 0, 0}, {0, 7, 0}, {0, 0, 6},
                                               {7, 7, 0}, {0, 7, 7}, {7, 0, 7}, {5, 5, 5}};

// Glyph g spells g in the bits of its top row (7 for a set bit) above a diagonal pattern, so
// every glyph differs from every other.
inline std::array<uint8_t, kGlyphPixels> glyphPattern(std::size_t glyph) {
  std::array<uint8_t, kGlyphPixels> indices{};
  for (std::size_t x = 0; x < 8; ++x) indices[x] = (glyph >> x) & 1 ? 7 : 0;
  for (std::size_t y = 1; y < 8; ++y)
    for (std::size_t x = 0; x < 8; ++x) indices[y * 8 + x] = static_cast<uint8_t>((x + y) % 8);
  return indices;
}

// A full image with the palette and all 64 glyph patterns.
inline imageFixture fontImage(std::size_t size = gameImage::kGlyphs +
                                                 gameImage::kGlyphCount * gameImage::kGlyphSize) {
  imageFixture image(size);
  image.putPalette(kGlyphColours);
  for (std::size_t glyph = 0; glyph < gameImage::kGlyphCount; ++glyph)
    image.putGlyph(glyph, glyphPattern(glyph));
  return image;
}

}  // namespace Sablewind::testing
