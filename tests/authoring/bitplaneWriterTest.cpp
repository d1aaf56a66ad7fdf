/*
 * Checks the bitplane writers against hand-made bytes and against the decoder. Random pictures are
 * written as planes, decoded again through graphicImage and compared; column strips also go
 * through the renderer. Fixed seeds keep the random pictures the same on each run.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "authoring/bitplaneWriter.h"
#include "graphics/animationFrame.h"
#include "graphics/columnStrips.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {
namespace {

TEST(writeRowMajorBitplanes, WritesPlaneWordsBigEndianWithBit15Leftmost) {
  // Each group of 16 pixels gives one word a plane, lowest plane first. Index 5 is binary 101, so
  // planes 0 and 2 get 0x8000 and the others 0. In the fourth case pixel 8 lands on bit 7, and its
  // index 3 sets that bit in both planes: 0x0080 and 0x8080.
  struct {
    std::vector<uint8_t> indices;
    unsigned planeCount;
    std::vector<uint8_t> expected;
  } cases[] = {
      {{5}, 4, {0x80, 0, 0, 0, 0x80, 0, 0, 0}},  // padded to one group of 16
      {std::vector<uint8_t>(16, 7), 3, std::vector<uint8_t>(6, 0xFF)},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 1, {0x00, 0x01}},
      {{2, 0, 0, 0, 0, 0, 0, 0, 3}, 2, {0x00, 0x80, 0x80, 0x80}},
      {{}, 4, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(writeRowMajorBitplanes(c.indices, c.planeCount), c.expected);
}

TEST(writeRowMajorBitplanes, RoundTripsThroughTheDecoder) {
  std::mt19937 random(3);
  for (unsigned planeCount = 1; planeCount <= 4; ++planeCount) {
    std::vector<uint8_t> indices(16 * 23);
    for (auto& index : indices) index = static_cast<uint8_t>(random() % (1u << planeCount));
    const auto planes = writeRowMajorBitplanes(indices, planeCount);
    // Each row is one group, hence 2 bytes a plane: 4 planes make 23 * 2 * 4 = 184.
    ASSERT_EQ(planes.size(), 23 * 2 * planeCount);
    graphicImage picture(16, 23);
    picture.decodePlanes(planeCount, 0, planes);
    EXPECT_EQ(picture.indices, indices) << planeCount << " planes";
    picture.decodePlanes(planeCount, 13, planes);
    for (std::size_t i = 0; i < indices.size(); ++i)
      ASSERT_EQ(picture.indices[i], indices[i] == 0 ? 13 : indices[i]) << i;
  }
}

TEST(writeColumnStripBitplanes, RoundTripsThroughTheStripRenderer) {
  struct {
    unsigned width, stripHeight, planeCount;
  } cases[] = {{32, 44, 3}, {32, 44, 4}, {48, 5, 4}, {16, 1, 2}};
  std::mt19937 random(4);
  for (const auto& c : cases) {
    std::vector<uint8_t> picture(c.width * c.stripHeight);
    // Index 0 is avoided because decoding replaces it with kSpriteZeroColour; 3 planes give 1 to
    // 7.
    for (auto& index : picture)
      index = static_cast<uint8_t>(1 + random() % ((1u << c.planeCount) - 1));
    const auto planes = writeColumnStripBitplanes(picture, c.width, c.stripHeight, c.planeCount);
    graphicImage sprite(static_cast<uint16_t>(c.width), static_cast<uint16_t>(c.stripHeight));
    // A different red for each entry makes a wrong index show up as a wrong pixel.
    for (std::size_t entry = 0; entry < 16; ++entry)
      sprite.palette[entry] = {static_cast<uint8_t>(16 * entry), 0, 0};
    sprite.decodePlanes(c.planeCount, kSpriteZeroColour, planes);
    renderColumnStrips(sprite, static_cast<uint16_t>(c.stripHeight), false);
    for (unsigned y = 0; y < c.stripHeight; ++y)
      for (unsigned x = 0; x < c.width; ++x)
        ASSERT_EQ(sprite.pixelAt(static_cast<int>(x), static_cast<int>(y)),
                  sprite.mapIndex(picture[y * c.width + x]))
            << c.width << " x " << c.stripHeight << " at " << x << ", " << y;
  }
}

TEST(bitplaneWriters, RejectWhatTheFormatCannotHold) {
  const std::vector<uint8_t> eight(16, 8);
  // These 48 pixels also fill 24 x 2, so that refusal is due to the width, which is no multiple of
  // 16. A size of 16 x 2 needs 32 pixels and fails, 16 x 3 fits.
  const std::vector<uint8_t> ones(16 * 3, 1);
  EXPECT_THROW(writeRowMajorBitplanes(eight, 3), std::invalid_argument);
  EXPECT_THROW(writeRowMajorBitplanes(ones, 0), std::invalid_argument);
  EXPECT_THROW(writeRowMajorBitplanes(ones, 5), std::invalid_argument);
  EXPECT_THROW(writeColumnStripBitplanes(ones, 24, 2, 4), std::invalid_argument);
  EXPECT_THROW(writeColumnStripBitplanes(ones, 16, 2, 4), std::invalid_argument);
  EXPECT_NO_THROW(writeColumnStripBitplanes(ones, 16, 3, 4));
}

}  // namespace
}  // namespace Sablewind
