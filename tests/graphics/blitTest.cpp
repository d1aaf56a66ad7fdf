/*
 * Exercises blit, eraseBlit and blitAndFade on surfaces filled with known colours. Tables of cases
 * give a source, a position and the outcome, and the pixels are then read back from the
 * destination. Pixels that must stay untouched are recognised by the colour the destination was
 * filled with beforehand. Positions count in undoubled pixels when the source is doubled, which
 * several of the expected rectangles depend on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/blit.h"
#include "graphics/graphicSurface.h"
#include "graphics/surfaceTesting.h"

namespace Sablewind {
namespace {

using testing::filledSurface;
using testing::pixelsOf;
using testing::rgb;

// Must differ from each patternSource pixel: the largest source, 320 x 280, ends at 0x00010000 +
// 89599 = 0x00025DFF, well below this value.
constexpr uint32_t kMarker = 0x00123456;

// A source whose pixels are all different and none a key colour; doubled by magnifying it,
// which for pixels without equal neighbours is plain pixel doubling.
std::unique_ptr<graphicImage> patternSource(int width, int height, bool doubled) {
  auto source = std::make_unique<graphicImage>(width, height);
  auto pixels = source->pixels();
  // The base keeps the first pixels away from 0, which is black.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x00010000 + static_cast<uint32_t>(i);
  // Doubling comes last because it magnifies the pixels already there; the span taken above
  // belongs to the undoubled surface and is not used afterwards.
  if (doubled) source->doubleSize();
  return source;
}

// Every destination pixel in the covered rectangle holds the source pixel over it, every
// other keeps the marker.
void expectCovered(const graphicSurface& destination, const graphicSurface& source, int top,
                   int left, int rows, int columns, const char* name) {
  // The bounds come from the SDL surface itself, so the whole destination is checked and a stray
  // write far from the rectangle is found as well.
  for (int y = 0; y < destination.sdlSurface->h; ++y)
    for (int x = 0; x < destination.sdlSurface->w; ++x) {
      // The upper bounds are exclusive, so zero rows or columns make this false everywhere and
      // demand an untouched destination.
      const bool inside = y >= top && y < top + rows && x >= left && x < left + columns;
      // A failed ASSERT leaves just this helper, so the caller goes on with its next case.
      ASSERT_EQ(destination.pixelAt(x, y), inside ? source.pixelAt(x - left, y - top) : kMarker)
          << name << " at " << x << ", " << y;
    }
}

// The source's doubled state decides whether row and column are doubled. At the right edge 630 +
// 16 passes 640 and leaves 10 columns; at the bottom 195 becomes 390 and leaves 10 rows. The
// doubled position is kept to 16 bits: 2 * (32768 + 5) = 65546 wraps to row 10, and 2 * (32768 +
// 2) wraps to column 4.
TEST(blit, PlacesAndClipsTheSource) {
  struct {
    const char* name;
    int width, height;
    bool doubled;
    uint16_t row, column;
    int top, left, rows, columns;  // the covered rectangle on a 640 x 400 destination
  } cases[] = {
      {"doubled positions", 16, 9, true, 21, 253, 42, 506, 18, 32},
      {"undoubled positions", 16, 9, false, 8, 16, 8, 16, 9, 16},
      {"clipped at the right edge", 16, 9, false, 3, 630, 3, 630, 9, 10},
      {"clipped at the bottom", 16, 9, true, 195, 0, 390, 0, 10, 32},
      {"text page onto the back buffer", 320, 280, true, 0, 0, 0, 0, 400, 640},
      {"doubled row wraps at 65536", 16, 9, true, 32768 + 5, 32768 + 2, 10, 4, 18, 32},
      {"entirely right of the destination", 16, 9, false, 0, 640, 0, 0, 0, 0},
      {"entirely below the destination", 16, 9, false, 400, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto source = patternSource(c.width, c.height, c.doubled);
    auto destination = filledSurface(640, 400, kMarker);
    // Neither key occurs in the source, so the covered rectangle must be filled without gaps.
    blit(source.get(), c.row, c.column, *destination, kFillColour, kFillColour);
    expectCovered(*destination, *source, c.top, c.left, c.rows, c.columns, c.name);
  }
}

// A source pixel is left out when it equals either key, in whichever position the key is passed.
// Passing the same colour twice leaves one key, which is why black is copied in the second case.
TEST(blit, LeavesOutPixelsOfEitherKey) {
  struct {
    uint32_t firstKey, secondKey, sourcePixel;
    bool copied;
  } cases[] = {
      {kFillColour, kBlack, kBlack, false},
      {kFillColour, kFillColour, kBlack, true},
      {kFillColour, kBlack, kFillColour, false},
      {kBlack, kFillColour, kFillColour, false},
      {kFillColour, kLightGrey, kLightGrey, false},
      {kFillColour, kLightGrey, kBlack, true},
      {kFillColour, kLightGrey, rgb(224, 224, 192), true},
  };
  for (const auto& c : cases) {
    const auto source = filledSurface(2, 2, c.sourcePixel);
    auto destination = filledSurface(4, 4, kMarker);
    blit(source.get(), 1, 1, *destination, c.firstKey, c.secondKey);
    // The undoubled 2 x 2 source placed at 1, 1 covers rows and columns 1 and 2, so this reads its
    // last pixel.
    EXPECT_EQ(destination->pixelAt(2, 2), c.copied ? c.sourcePixel : kMarker)
        << std::hex << c.firstKey << " " << c.secondKey << " " << c.sourcePixel;
  }
}

TEST(blit, NullSourceDrawsNothing) {
  auto destination = filledSurface(4, 4, kMarker);
  blit(nullptr, 0, 0, *destination, kFillColour, kFillColour);
  eraseBlit(nullptr, 0, 0, *destination);
  EXPECT_EQ(pixelsOf(*destination), std::vector<uint32_t>(16, kMarker));
}

// A pixel turns black when the destination still equals the source there and the source pixel is
// not the fill colour. One channel differing, 64 against 32 in blue, is enough to keep the
// destination.
TEST(eraseBlit, BlackensOnlyWhatStillMatchesTheSource) {
  struct {
    uint32_t sourcePixel, destinationPixel, expected;
  } cases[] = {
      {rgb(96, 0, 32), rgb(96, 0, 32), kBlack},
      {rgb(96, 0, 32), rgb(96, 0, 64), rgb(96, 0, 64)},
      {kFillColour, kFillColour, kFillColour},
      {kFillColour, kMarker, kMarker},
      {kBlack, kBlack, kBlack},
  };
  for (const auto& c : cases) {
    const auto source = filledSurface(2, 2, c.sourcePixel);
    auto destination = filledSurface(4, 4, c.destinationPixel);
    eraseBlit(source.get(), 1, 1, *destination);
    EXPECT_EQ(destination->pixelAt(1, 1), c.expected)
        << std::hex << c.sourcePixel << " over " << c.destinationPixel;
    // Both corners lie just outside the covered rows and columns 1 to 2, so they must keep their
    // colour even where it equals the source's.
    EXPECT_EQ(destination->pixelAt(0, 0), c.destinationPixel);
    EXPECT_EQ(destination->pixelAt(3, 3), c.destinationPixel);
  }
}

TEST(eraseBlit, UsesDoubledPositionsAndClips) {
  const auto piece = filledSurface(8, 3, rgb(0, 224, 0));
  piece->doubleSize();  // 16 x 6
  // The layer has the piece's colour throughout, so the position alone decides what turns black.
  auto layer = filledSurface(40, 20, rgb(0, 224, 0));
  eraseBlit(piece.get(), 2, 16, *layer);  // lands at row 4, column 32, clipped to 8 columns
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool erased = y >= 4 && y < 10 && x >= 32;
      ASSERT_EQ(layer->pixelAt(x, y), erased ? kBlack : rgb(0, 224, 0)) << x << ", " << y;
    }
}

// Black and fill-coloured source pixels leave the destination's grey in place, the others replace
// it, and the fade then applies to the entire destination. Level 0x111 takes 32 off each channel:
// 224, 96, 32 becomes 192, 64, 0 and the grey goes from 64 to 32.
TEST(blitAndFade, RepaintsTheSourceOverBlackAndBlueAndFadesEverything) {
  // Row by row: the first and last pixels are drawn, the second and third are the two colours left
  // out.
  const uint32_t sourcePixels[] = {rgb(224, 96, 32), kBlack, kFillColour, rgb(0, 0, 224)};
  const auto source = testing::surfaceWithPixels(2, 2, sourcePixels);
  struct {
    uint16_t level;
    uint32_t expected[4];
  } cases[] = {
      {0, {rgb(224, 96, 32), rgb(64, 64, 64), rgb(64, 64, 64), rgb(0, 0, 224)}},
      {0x111, {rgb(192, 64, 0), rgb(32, 32, 32), rgb(32, 32, 32), rgb(0, 0, 192)}},
  };
  for (const auto& c : cases) {
    auto destination = filledSurface(3, 2, rgb(64, 64, 64));
    blitAndFade(source.get(), *destination, c.level);
    EXPECT_EQ(destination->pixelAt(0, 0), c.expected[0]) << c.level;
    EXPECT_EQ(destination->pixelAt(1, 0), c.expected[1]) << c.level;
    EXPECT_EQ(destination->pixelAt(0, 1), c.expected[2]) << c.level;
    EXPECT_EQ(destination->pixelAt(1, 1), c.expected[3]) << c.level;
    EXPECT_EQ(destination->pixelAt(2, 1), c.expected[1]) << c.level;  // outside the source
  }
}

}  // namespace
}  // namespace Sablewind
