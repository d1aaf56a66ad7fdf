/*
 * Covers pictures stored as strips 16 pixels wide, whose groups of 16 indices run down one strip
 * before the next begins to its right. The first tests hand renderColumnStrips ready indices or
 * encoded planes and look up each surface pixel's group. The animationFrame tests encode a random
 * picture, let the frame decode and draw it, and compare the result with the picture, where index
 * 0 takes a colour of its own.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "authoring/bitplaneWriter.h"
#include "graphics/animationFrame.h"
#include "graphics/columnStrips.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {
namespace {

// Red alone tells the entries apart: it runs from 0 to 240 in steps of 16 and so stays within a
// byte.
void setDistinctPalette(graphicSurface& surface) {
  for (std::size_t entry = 0; entry < 16; ++entry)
    surface.palette[entry] = {static_cast<uint8_t>(16 * entry), 0,
                              static_cast<uint8_t>(224 - 8 * entry)};
}

// Group g of the index buffer holds the index g + 1 in its first pixel and (g + k) mod 16 in
// pixel k, so both the group's place and the order within it show.
std::vector<uint8_t> numberedGroups(std::size_t groups) {
  // Group 5, for example, is 6, 6, 7 and so on up to 15, then 0 to 4.
  std::vector<uint8_t> indices;
  for (std::size_t g = 0; g < groups; ++g)
    for (std::size_t k = 0; k < 16; ++k)
      indices.push_back(static_cast<uint8_t>((g + (k == 0 ? 1 : k)) % 16));
  return indices;
}

// One row of the expected picture: the groups drawn there, or -1 for 255.
struct stripCase {
  const char* name;
  int width, height;
  uint16_t stripHeight;
  std::size_t groups;
  // The group at row r of strip s is s * stripHeight + r, as long as the data reaches that far:
  // with strips of three rows, row 1 of strip 1 shows group 4.
  std::vector<std::vector<int>> groupAt;  // [row][strip]
};

// Groups outside the surface still take up their place. With strips of three rows on a surface of
// two, groups 2 and 5 are dropped, yet the second strip starts at group 3. A strip height of 0
// draws nothing.
TEST(renderColumnStrips, LaysGroupsOutInStripsAndDropsWhatFallsOutside) {
  const stripCase cases[] = {
      {"two strips of three rows", 32, 3, 3, 6, {{0, 3}, {1, 4}, {2, 5}}},
      {"data ending within a strip", 32, 3, 3, 4, {{0, 3}, {1, -1}, {2, -1}}},
      {"more strips than the surface is wide", 16, 3, 3, 6, {{0}, {1}, {2}}},
      {"strips taller than the surface", 32, 2, 3, 6, {{0, 3}, {1, 4}}},
      {"surface wider than the strips", 48, 2, 2, 4, {{0, 2, -1}, {1, 3, -1}}},
      {"no strip height", 16, 2, 0, 2, {{-1}, {-1}}},
  };
  for (const stripCase& c : cases) {
    graphicImage surface(c.width, c.height);
    setDistinctPalette(surface);
    surface.indices = numberedGroups(c.groups);
    // The indices are put in by hand and there is no source to decode, so the surface has to count
    // as decoded before rendering.
    surface.decoded = true;
    renderColumnStrips(surface, c.stripHeight, false);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // x / 16 picks the strip and x % 16 the pixel within its group.
        const int group = c.groupAt[y][x / 16];
        const uint32_t expected =
            group < 0 ? kFillColour : surface.mapIndex(surface.indices[16 * group + x % 16]);
        ASSERT_EQ(surface.pixelAt(x, y), expected) << c.name << " at " << x << ", " << y;
      }
  }
}

TEST(renderColumnStrips, DecodesFirstAndMagnifiesWhenAsked) {
  const std::vector<uint8_t> strip(16 * 4, 2);
  const auto planes = writeColumnStripBitplanes(strip, 16, 4, 4);
  graphicImage surface(16, 4, planes);
  setDistinctPalette(surface);
  // Nothing has been decoded yet, so rendering must do that first. The picture has a single
  // colour, so magnifying it to 32 x 8 cannot bring in another.
  renderColumnStrips(surface, 4, true);
  EXPECT_TRUE(surface.decoded);
  EXPECT_TRUE(surface.doubled);
  ASSERT_EQ(surface.sdlSurface->w, 32);
  ASSERT_EQ(surface.sdlSurface->h, 8);
  for (const uint32_t pixel : surface.pixels()) ASSERT_EQ(pixel, surface.mapIndex(2));
}

// A random 32 x 44 frame picture, indices below 2^planeCount, with zeros in it.
std::vector<uint8_t> randomFrame(unsigned planeCount, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> picture(32 * 44);
  for (auto& index : picture) index = static_cast<uint8_t>(random() % (1u << planeCount));
  return picture;
}

// The frame is given bytes but no plane count, so their number has to settle it: 32 * 44 = 1408
// pixels take 1408 * 3 / 8 = 528 bytes with three planes and 704 with four.
TEST(animationFrame, DecodesByItsSizeAndDrawsTwoStripsWithZeroAsColour13) {
  struct {
    unsigned planeCount;
    std::size_t expectedBytes;
  } cases[] = {{3, 528}, {4, 704}};
  for (const auto& c : cases) {
    const auto picture = randomFrame(c.planeCount, c.planeCount);
    const auto planes = writeColumnStripBitplanes(picture, 32, 44, c.planeCount);
    ASSERT_EQ(planes.size(), c.expectedBytes);
    animationFrame frame(planes);
    setDistinctPalette(frame);
    frame.render(false);
    for (int y = 0; y < 44; ++y)
      for (int x = 0; x < 32; ++x) {
        const uint8_t index = picture[static_cast<std::size_t>(y * 32 + x)];
        // Index 0 is drawn through the palette like the others, under another entry, and does not
        // leave the fill colour showing.
        ASSERT_EQ(frame.pixelAt(x, y), frame.mapIndex(index == 0 ? kSpriteZeroColour : index))
            << c.expectedBytes << " bytes at " << x << ", " << y;
      }
  }
}

// The data holds 44 groups per strip, so the right strip starts at group 44 even on a surface of
// 22 rows. Strips of 22 rows would put the lower half of the left strip there instead.
TEST(animationFrame, KeepsStripsOf44RowsWhateverItsHeight) {
  const auto picture = randomFrame(4, 9);
  const auto planes = writeColumnStripBitplanes(picture, 32, 44, 4);
  animationFrame frame(planes, 32, 22);
  setDistinctPalette(frame);
  frame.render(true);
  EXPECT_EQ(frame.width, 64);
  EXPECT_EQ(frame.height, 44);
  graphicImage expected(32, 22);
  // mapIndex goes through the surface's own palette, so the reference needs the frame's colours
  // before it is filled.
  expected.palette = frame.palette;
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint8_t index = picture[static_cast<std::size_t>(y * 32 + x)];
      expected.pixelRow(y)[x] = expected.mapIndex(index == 0 ? kSpriteZeroColour : index);
    }
  // Magnification looks at neighbouring pixels, so the reference is completed at single size and
  // then doubled as a whole.
  expected.doubleSize();
  EXPECT_TRUE(std::equal(frame.pixels().begin(), frame.pixels().end(), expected.pixels().begin()));
}

}  // namespace
}  // namespace Sablewind
