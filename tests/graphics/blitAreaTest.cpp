/*
 * Checks the keyed blits and the areas they work with. Random pixels drawn through blitArea are
 * compared with a full blit of a masked copy, and the areas that blit and eraseBlit return are
 * compared with positions worked out by hand. For keylessArea the order of calls matters: it finds
 * its rows only after two blits of a source, and writing access to the source's pixels makes it
 * forget them.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/blit.h"
#include "graphics/surfaceTesting.h"

namespace Sablewind {
namespace {

// blitArea is the blit at the top-left corner of the source's pixels inside the area alone.
TEST(blitArea, CopiesTheSourcePixelsInsideTheAreaAndClipsIt) {
  struct {
    const char* name;
    pixelArea area;
  } cases[] = {
      {"inside", {3, 5, 4, 7}},
      {"reaching above and left of both", {-2, -3, 5, 6}},
      {"reaching past the source's right and bottom", {10, 12, 50, 50}},
      {"empty", {4, 4, 0, 3}},
      {"two areas joined", pixelArea{1, 1, 2, 2}.joined({6, 8, 3, 3})},
      {"joined with an empty area", pixelArea{2, 3, 0, 0}.joined({5, 6, 2, 2})},
  };
  // The source is two rows taller and four columns narrower than the destination, so the bottom
  // edge cuts the blit while some columns at the right must keep the background.
  constexpr int kSourceWidth = 16, kSourceHeight = 14, kWidth = 20, kHeight = 12;
  std::mt19937 random(3);
  std::vector<uint32_t> sourcePixels(kSourceWidth * kSourceHeight);
  for (auto& pixel : sourcePixels) pixel = random() % 4 == 0 ? kFillColour : random();
  const auto source = testing::surfaceWithPixels(kSourceWidth, kSourceHeight, sourcePixels);
  for (const auto& c : cases) {
    auto drawn = testing::filledSurface(kWidth, kHeight, 0x00123456);
    blitArea(*source, c.area, *drawn, kFillColour, kFillColour);
    // The reference: every source pixel outside the area keyed out, then the whole blit.
    auto masked = sourcePixels;
    for (int y = 0; y < kSourceHeight; ++y)
      for (int x = 0; x < kSourceWidth; ++x) {
        // The loops visit only source pixels, which clips the area by itself: one that starts at
        // -3 and spans 6 selects 0 to 2.
        const bool inside = y >= c.area.top && y < c.area.top + c.area.rows && x >= c.area.left &&
                            x < c.area.left + c.area.columns;
        if (!inside) masked[static_cast<std::size_t>(y * kSourceWidth + x)] = kFillColour;
      }
    auto expected = testing::filledSurface(kWidth, kHeight, 0x00123456);
    // The temporary surface lives until the end of this statement, so the pointer from get() stays
    // valid during the blit.
    blit(testing::surfaceWithPixels(kSourceWidth, kSourceHeight, masked).get(), 0, 0, *expected,
         kFillColour, kFillColour);
    EXPECT_EQ(testing::pixelsOf(*drawn), testing::pixelsOf(*expected)) << c.name;
  }
}

TEST(blitArea, BlitsReportTheAreaTheyCovered) {
  const auto piece = testing::filledSurface(16, 9, 0x00ABCDEF);
  piece->doubleSize();
  auto layer = testing::filledSurface(640, 400, kFillColour);
  // Doubling makes the piece 32 x 18 and its position count twice: row 21 lands at 42 and column
  // 253 at 506.
  const pixelArea covered = blit(piece.get(), 21, 253, *layer, kFillColour, kBlack);
  EXPECT_EQ((std::vector<int>{covered.top, covered.left, covered.rows, covered.columns}),
            (std::vector<int>{42, 506, 18, 32}));
  // The position becomes row 390, column 620, which leaves 400 - 390 = 10 rows and 640 - 620 = 20
  // columns of the layer.
  const pixelArea clipped = eraseBlit(piece.get(), 195, 310, *layer);
  EXPECT_EQ((std::vector<int>{clipped.top, clipped.left, clipped.rows, clipped.columns}),
            (std::vector<int>{390, 620, 10, 20}));
  EXPECT_TRUE(blit(nullptr, 0, 0, *layer, kFillColour, kFillColour).empty());
  EXPECT_TRUE(blit(piece.get(), 400, 0, *layer, kFillColour, kFillColour).empty());
}

std::vector<int> fieldsOf(const pixelArea& area) {
  return {area.top, area.left, area.rows, area.columns};
}

// A 20 x 10 source whose rows 3 to 6 are the longest without a key pixel (rows 0 and 1 are the
// other ones), placed, doubled and clipped: the area must be those rows where they land, and
// the blit must write every pixel of it.
TEST(keylessArea, IsTheLongestStretchOfRowsWithoutAKeyWhereTheBlitLandsThem) {
  constexpr uint32_t kColour = 0x00204060, kBefore = 0x00ABCDEF;
  // One pixel of each key colour splits the rows into runs 0 to 1, 3 to 6 and 8 to 9. The second
  // sits in the last column, so a search has to read rows to their end.
  std::vector<uint32_t> pixels(20 * 10, kColour);
  pixels[2 * 20 + 11] = kFillColour;
  pixels[7 * 20 + 19] = kLightGrey;
  struct {
    const char* name;
    bool doubled;
    uint16_t row, column;
    // Expected top, left, rows and columns, or nothing for an empty area. With doubled positions
    // the top is 5 * 2 + 3 = 13; in the cut case it is 24 + 3 = 27, leaving 30 - 27 = 3 rows and
    // 40 - 30 = 10 columns.
    std::vector<int> area;
  } const cases[] = {
      {"at the corner", false, 0, 0, {3, 0, 4, 20}},
      {"placed", false, 5, 8, {8, 8, 4, 20}},
      {"with doubled positions", true, 5, 8, {13, 16, 4, 20}},
      {"cut by the bottom and right edges", false, 24, 30, {27, 30, 3, 10}},
      {"below the destination", false, 30, 0, {}},
  };
  for (const auto& c : cases) {
    auto source = testing::surfaceWithPixels(20, 10, pixels);
    source->doubled = c.doubled;
    auto screen = testing::filledSurface(40, 30, kBefore);
    const auto area = [&] {
      return keylessArea(source.get(), c.row, c.column, *screen, kFillColour, kLightGrey);
    };
    for (int blits = 0; blits < 2; ++blits) {
      EXPECT_TRUE(area().empty()) << c.name << ": the runs are not found before two blits";
      blit(source.get(), c.row, c.column, *screen, kFillColour, kLightGrey);
    }
    const pixelArea found = area();
    EXPECT_EQ(found.empty() ? std::vector<int>{} : fieldsOf(found), c.area) << c.name;
    // The first two blits already left the colour here, so without this fill the check below would
    // pass even if the third drew nothing.
    screen->fill(kBefore);
    blit(source.get(), c.row, c.column, *screen, kFillColour, kLightGrey);
    for (int y = found.top; y < found.top + found.rows; ++y)
      for (int x = found.left; x < found.left + found.columns; ++x)
        ASSERT_EQ(screen->pixelAt(x, y), kColour) << c.name << " at " << x << ", " << y;
    // The pixel already has this colour: asking for the row to write is enough to drop the runs,
    // whether or not a value changes.
    source->pixelRow(4)[0] = kColour;
    EXPECT_TRUE(area().empty()) << c.name << ": a change forgets the runs";
  }
  EXPECT_TRUE(
      keylessArea(nullptr, 0, 0, *testing::filledSurface(4, 4, kBefore), kFillColour, kFillColour)
          .empty());
}

}  // namespace
}  // namespace Sablewind
