/*
 * Checks writeGlyph against known bytes, by a round trip through graphicFont, and with an index
 * too large for three planes.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "authoring/glyphWriter.h"
#include "graphics/graphicFont.h"

namespace Sablewind {
namespace {

TEST(writeGlyph, WritesOneByteAPlaneAndRowWithBit7Leftmost) {
  std::array<uint8_t, kGlyphPixels> indices{};
  indices[0] = 7;   // row 0: leftmost pixel in all planes
  indices[15] = 2;  // row 1: rightmost pixel in plane 1
  indices[56] = 1;  // row 7
  indices[57] = 1;
  const auto bytes = writeGlyph(indices);
  // The byte for a row and plane is row * 3 + plane. Index 15 is row 1, pixel 7, so its plane 1
  // bit lands in byte 4; row 7 starts at byte 21, where its two left pixels make 0xC0.
  std::array<uint8_t, kGlyphBytes> expected{};
  expected[0] = expected[1] = expected[2] = 0x80;
  expected[4] = 0x01;
  expected[21] = 0xC0;
  EXPECT_EQ(bytes, expected);
}

TEST(writeGlyph, RoundTripsThroughTheGlyphDecoder) {
  std::mt19937 random(8);
  for (int round = 0; round < 20; ++round) {
    std::array<uint8_t, kGlyphPixels> indices{};
    for (auto& index : indices) index = static_cast<uint8_t>(random() % 8);
    const auto bytes = writeGlyph(indices);
    graphicFont glyph(bytes);
    glyph.decode(bytes);
    ASSERT_EQ(glyph.indices, std::vector<uint8_t>(indices.begin(), indices.end()));
  }
}

TEST(writeGlyph, RejectsIndicesAboveSeven) {
  std::array<uint8_t, kGlyphPixels> indices{};
  indices[9] = 8;
  EXPECT_THROW(writeGlyph(indices), std::invalid_argument);
}

}  // namespace
}  // namespace Sablewind
