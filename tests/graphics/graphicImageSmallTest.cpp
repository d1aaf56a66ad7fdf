/*
 * Checks a piece of which a given number of pixels is drawn, counted row by row, before it is
 * magnified. Each case is compared with a reference filled pixel by pixel and then doubled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "authoring/bitplaneWriter.h"
#include "graphics/graphicImageSmall.h"
#include "graphics/surfaceTesting.h"

namespace Sablewind {
namespace {

TEST(renderSmall, DrawsThePixelCountRowMajorThenMagnifies) {
  struct {
    uint16_t pixelCount;
    // On rows of 16 pixels, 80 gives five full rows and 20 gives one row and four pixels; 1000
    // stops at the end of the piece.
    int drawnPixels;  // of the 144 of a 16 x 9 piece
  } cases[] = {{80, 80}, {20, 20}, {0, 0}, {144, 144}, {1000, 144}};
  std::vector<uint8_t> piece(16 * 9);
  // Indices 1 to 5 match the entries given a colour below.
  for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<uint8_t>(1 + i % 5);
  const auto planes = writeRowMajorBitplanes(piece, 4);
  for (const auto& c : cases) {
    graphicImageSmall bar(16, 9, planes);
    for (uint8_t entry = 1; entry <= 5; ++entry)
      bar.palette[entry] = {0, static_cast<uint8_t>(32 * entry), 32};
    bar.pixelCount = c.pixelCount;
    bar.renderSmall();

    graphicImage expected(16, 9);
    expected.palette = bar.palette;
    expected.fill(kFillColour);
    for (int k = 0; k < c.drawnPixels; ++k)
      expected.pixelRow(k / 16)[k % 16] = expected.mapIndex(piece[static_cast<std::size_t>(k)]);
    expected.doubleSize();

    EXPECT_TRUE(bar.doubled);
    EXPECT_EQ(bar.width, 32);
    EXPECT_EQ(bar.height, 18);
    EXPECT_EQ(testing::pixelsOf(bar), testing::pixelsOf(expected)) << c.pixelCount;
  }
}

}  // namespace
}  // namespace Sablewind
