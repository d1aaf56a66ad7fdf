/*
 * Follows a surface through its stages: palette words become colours, bitplanes become indices,
 * indices are drawn through the palette, and the finished picture is magnified. Each stage is
 * checked separately with small tables, and the later tests encode a known picture so that
 * rendering has to decode it first. Pixels nothing was drawn on are expected in the fill colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "authoring/bitplaneWriter.h"
#include "graphics/graphicSurface.h"
#include "graphics/scale2x.h"
#include "graphics/surfaceTesting.h"

namespace Sablewind {
namespace {

using testing::filledSurface;
using testing::pixelsOf;

// Each hexadecimal digit gives a channel in steps of 32: 0x0325 is 3 * 32, 2 * 32, 5 * 32, or 96,
// 64, 160. The top bit of a digit spills into the channel above as 16, so 0x0080 adds to red and
// 0x0008 to green; from the red digit upwards it is lost.
TEST(paletteEntryFromWord, ConvertsTheThreeBitChannels) {
  struct {
    uint16_t word;
    paletteEntry expected;
  } cases[] = {
      {0x0777, {224, 224, 224}}, {0x0700, {224, 0, 0}}, {0x0070, {0, 224, 0}},
      {0x0007, {0, 0, 224}},     {0x0080, {16, 0, 0}},  {0x0008, {0, 16, 0}},
      {0xF000, {0, 0, 0}},       {0x0800, {0, 0, 0}},   {0x0325, {96, 64, 160}},
  };
  for (const auto& c : cases) EXPECT_EQ(paletteEntryFromWord(c.word), c.expected) << c.word;
}

TEST(graphicSurface, SetPaletteReadsBigEndianWordsAndLeavesMissingEntriesBlack) {
  graphicImage surface(1, 1);
  const uint8_t words[] = {0x07, 0x00, 0x00, 0x70, 0x00, 0x07, 0x03};  // three words and a byte
  surface.setPalette(words);
  EXPECT_EQ(surface.palette[0], (paletteEntry{224, 0, 0}));
  EXPECT_EQ(surface.palette[1], (paletteEntry{0, 224, 0}));
  EXPECT_EQ(surface.palette[2], (paletteEntry{0, 0, 224}));
  // The single byte left after three words makes no entry, so entry 3 stays black like those after
  // it.
  for (std::size_t entry = 3; entry < 16; ++entry)
    EXPECT_EQ(surface.palette[entry], paletteEntry{}) << entry;
}

TEST(graphicSurface, IsAKeyedDefaultMaskSurfaceOfItsSize) {
  graphicImage surface(24, 5);
  ASSERT_NE(surface.sdlSurface, nullptr);
  EXPECT_EQ(surface.sdlSurface->w, 24);
  EXPECT_EQ(surface.sdlSurface->h, 5);
  // Four bytes per pixel and no padding between rows.
  EXPECT_EQ(surface.sdlSurface->pitch, 24 * 4);
  // Fixes red in bits 16 to 23, green below it and blue lowest, the layout that literal pixel
  // values such as 0x123456 assume.
  EXPECT_EQ(SDL_MapRGB(surface.sdlSurface->format, 0x12, 0x34, 0x56), 0x123456u);
  EXPECT_TRUE(surface.sdlSurface->flags & SDL_SRCCOLORKEY);
  EXPECT_EQ(surface.sdlSurface->format->colorkey, 0xFFFFFFu);
  EXPECT_FALSE(surface.decoded);
  EXPECT_FALSE(surface.doubled);
}

struct groupCase {
  const char* name;
  unsigned planeCount;
  // Stored in place of index 0 while decoding.
  uint8_t zeroColour;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> expected;
};

std::vector<uint8_t> repeated(std::size_t count, uint8_t value) {
  return std::vector<uint8_t>(count, value);
}

std::vector<uint8_t> joined(std::vector<uint8_t> head, const std::vector<uint8_t>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// A group is one big-endian word per plane and yields 16 indices, the highest bit leftmost. In the
// first case the words of planes 0 and 2 have their top bit set, so the first index is 1 + 4 = 5
// and the other 15 become the zero colour, 9. Plane counts outside 1 to 4 give no indices.
TEST(graphicSurface, DecodePlanesTurnsGroupsIntoColourIndices) {
  const groupCase cases[] = {
      {"planes 0 and 2 at the first pixel",
       4,
       9,
       {0x80, 0, 0, 0, 0x80, 0, 0, 0},
       joined({5}, repeated(15, 9))},
      {"three full planes", 3, 13, repeated(6, 0xFF), repeated(16, 7)},
      {"plane 3 at the last pixel",
       4,
       0,
       {0, 0, 0, 0, 0, 0, 0x00, 0x01},
       joined(repeated(15, 0), {8})},
      {"one plane, low byte", 1, 0, {0x00, 0xAA}, joined(repeated(8, 0), {1, 0, 1, 0, 1, 0, 1, 0})},
      {"two groups",
       2,
       4,
       {0x80, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
       joined(joined({1}, repeated(15, 4)), repeated(16, 3))},
      {"trailing part group ignored", 4, 0, joined(repeated(8, 0xFF), {0xFF, 0xFF}),
       repeated(16, 15)},
      {"empty source", 4, 0, {}, {}},
      {"no plane count", 0, 0, repeated(8, 0xFF), {}},
      {"too many planes", 5, 0, repeated(10, 0xFF), {}},
  };
  for (const groupCase& c : cases) {
    graphicImage surface(4, 4);
    // Another colour is put in first so that the check below proves decoding repaints the surface
    // with the fill colour.
    surface.fill(0x123456);
    surface.decodePlanes(c.planeCount, c.zeroColour, c.bytes);
    EXPECT_EQ(surface.indices, c.expected) << c.name;
    // Holds even when the source is empty or the plane count unusable.
    EXPECT_TRUE(surface.decoded) << c.name;
    const auto pixels = pixelsOf(surface);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) {
      return p == kFillColour;
    })) << c.name;
  }
}

// A palette whose entry i is a colour no other entry has.
void setDistinctPalette(graphicSurface& surface) {
  for (std::size_t entry = 0; entry < 16; ++entry)
    surface.palette[entry] = {static_cast<uint8_t>(16 * entry),
                              static_cast<uint8_t>(240 - 16 * entry),
                              static_cast<uint8_t>(entry % 8 * 32)};
}

// The title picture's 89 rows start at row 17, so rows 106 to 135 keep the fill colour. The 48
// pixels of the third case fill row 1 and half of row 2. A picture that is too long stops at the
// last row, and a start row equal to the height draws nothing.
TEST(graphicSurface, RenderFromRowDrawsRowMajorFromTheStartRowAsFarAsTheLastRow) {
  struct {
    const char* name;
    int width, height;
    std::size_t pixelCount;
    uint16_t startRow;
  } cases[] = {
      {"title picture", 240, 136, 240 * 89, 17},
      {"longer than the surface", 32, 4, 32 * 7, 0},
      {"shorter than the surface", 32, 4, 48, 1},
      {"start row past the surface", 16, 4, 64, 4},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> picture(c.pixelCount);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7 % 16);
    const auto planes = writeRowMajorBitplanes(picture, 4);
    graphicImage surface(c.width, c.height, planes);
    setDistinctPalette(surface);
    surface.renderFromRow(c.startRow, false);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // Above the start row the difference is negative and turns into a huge unsigned number;
        // those rows count as not drawn.
        const std::size_t k = static_cast<std::size_t>((y - c.startRow) * c.width + x);
        const bool drawn = y >= c.startRow && k < picture.size();
        ASSERT_EQ(surface.pixelAt(x, y), drawn ? surface.mapIndex(picture[k]) : kFillColour)
            << c.name << " at " << x << ", " << y;
      }
  }
}

// Having nothing to decode is no reason to skip the magnification: 8 x 8 still becomes 16 x 16.
TEST(graphicSurface, RenderingWithoutASourceLeavesEverythingBlue) {
  graphicImage surface(8, 8);
  surface.render(true);
  EXPECT_EQ(pixelsOf(surface), std::vector<uint32_t>(16 * 16, kFillColour));
  EXPECT_TRUE(surface.doubled);
}

TEST(graphicSurface, DoubleSizeMagnifiesIntoATwiceAsLargeSurface) {
  graphicImage surface(320, 200);
  auto pixels = surface.pixels();
  // With three values, equal neighbours are frequent, which is what the magnification's choice of
  // pixels depends on.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i * 2654435761u) % 3;
  // The single-size pixels have to be copied now, as doubling replaces them.
  const auto before = pixelsOf(surface);
  surface.doubleSize();
  EXPECT_EQ(surface.width, 640);
  EXPECT_EQ(surface.height, 400);
  EXPECT_EQ(surface.sdlSurface->w, 640);
  EXPECT_EQ(surface.sdlSurface->h, 400);
  EXPECT_TRUE(surface.doubled);
  // The colour key has to carry over to the larger surface.
  EXPECT_EQ(surface.sdlSurface->format->colorkey, 0xFFFFFFu);
  std::vector<uint32_t> expected(640 * 400);
  // Row lengths are given in bytes, four per pixel.
  scale2xPicture(expected.data(), 640 * 4, before.data(), 320 * 4, 4, 320, 200);
  EXPECT_EQ(pixelsOf(surface), expected);
}

TEST(graphicSurface, DoubleSizeFollowsTheSdlSurfaceAndCopesWithTinySizes) {
  struct {
    int width, height;
  } cases[] = {{0, 0}, {0, 3}, {1, 1}, {1, 5}};
  for (const auto& c : cases) {
    auto surface = filledSurface(c.width, c.height, 0x00ABCDEF);
    surface->width = 99;  // the recorded size does not steer the magnification
    surface->doubleSize();
    EXPECT_EQ(surface->width, 2 * c.width);
    EXPECT_EQ(surface->height, 2 * c.height);
    // Twice the width and twice the height make 4 * width * height pixels, none at all when the
    // width is 0.
    EXPECT_EQ(pixelsOf(*surface),
              std::vector<uint32_t>(static_cast<std::size_t>(4 * c.width * c.height), 0x00ABCDEF));
  }
}

}  // namespace
}  // namespace Sablewind
