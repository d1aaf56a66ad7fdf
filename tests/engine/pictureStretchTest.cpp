#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/pictureStretch.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {
namespace {

std::vector<int> firstPixels(const std::vector<stretchTap>& taps) {
  std::vector<int> shown;
  for (const auto& tap : taps) shown.push_back(tap.first);
  return shown;
}

TEST(nearestTaps, showThePixelUnderEachCentre) {
  // 5 rows become 6, the middle one twice; a whole factor repeats every pixel; fewer shown
  // pixels than there are skip evenly.
  EXPECT_EQ(firstPixels(nearestTaps(5, 6)), (std::vector<int>{0, 1, 2, 2, 3, 4}));
  EXPECT_EQ(firstPixels(nearestTaps(3, 6)), (std::vector<int>{0, 0, 1, 1, 2, 2}));
  EXPECT_EQ(firstPixels(nearestTaps(4, 2)), (std::vector<int>{1, 3}));
  for (const auto& tap : nearestTaps(5, 6)) EXPECT_EQ(tap.weight, 0);

  // 400 rows as 480: every group of 5 rows is 6 shown rows, and every row is shown.
  const auto rows = nearestTaps(400, 480);
  constexpr int kGroup[] = {0, 1, 2, 2, 3, 4};
  for (int group = 0; group < 80; ++group)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rows[group * 6 + i].first, group * 5 + kGroup[i]);
  // 400 rows as 2400 (scale 5): every row exactly 6 times.
  const auto tall = nearestTaps(400, 2400);
  for (int y = 0; y < 2400; ++y) ASSERT_EQ(tall[y].first, y / 6) << y;
}

TEST(sharpBilinearTaps, blendOnlyNeighboursAcrossTheirEdge) {
  // Two pixels shown as three: magnified to four, then three centres over them.
  EXPECT_EQ(sharpBilinearTaps(2, 3), (std::vector<stretchTap>{{0, 0, 0}, {0, 1, 128}, {1, 1, 0}}));
  // 5 rows as 6 (magnified to 10): the outer rows stay, the middle two blend a third and two
  // thirds across the edges of rows 1, 2 and 3.
  EXPECT_EQ(sharpBilinearTaps(5, 6),
            (std::vector<stretchTap>{
                {0, 0, 0}, {1, 1, 0}, {1, 2, 171}, {2, 3, 85}, {3, 3, 0}, {4, 4, 0}}));
  // At a whole factor it is nearest pixels exactly.
  for (int factor : {1, 2, 3, 5})
    EXPECT_EQ(sharpBilinearTaps(7, 7 * factor), nearestTaps(7, 7 * factor));
}

TEST(sharpBilinearTaps, areMirrorImagesAndGoSteadilyAcross) {
  const struct {
    int picture, shown;
  } sizes[] = {{400, 480}, {400, 960}, {400, 1080}, {640, 1440}, {640, 1024}, {400, 768}, {3, 8}};
  for (const auto& size : sizes) {
    const auto taps = sharpBilinearTaps(size.picture, size.shown);
    const std::string label = std::to_string(size.picture) + " as " + std::to_string(size.shown);
    ASSERT_EQ(taps.size(), static_cast<std::size_t>(size.shown)) << label;
    double before = -1;
    std::vector<bool> seen(size.picture);
    for (int i = 0; i < size.shown; ++i) {
      const stretchTap& tap = taps[i];
      const stretchTap& mirror = taps[size.shown - 1 - i];
      // A blend is of two neighbours with a share strictly between none and all.
      if (tap.weight != 0) {
        EXPECT_EQ(tap.second, tap.first + 1) << label << " at " << i;
        EXPECT_LT(tap.weight, 256) << label << " at " << i;
      }
      // The right edge is the left edge mirrored.
      EXPECT_EQ(tap.first, size.picture - 1 - (mirror.weight ? mirror.second : mirror.first))
          << label << " at " << i;
      EXPECT_EQ(tap.weight, mirror.weight ? 256 - mirror.weight : 0) << label << " at " << i;
      // Where a shown pixel lies in the picture never goes back.
      const double position = tap.first + tap.weight / 256.0;
      EXPECT_GE(position, before) << label << " at " << i;
      before = position;
      seen[tap.first] = seen[tap.first] || tap.weight < 128;
      seen[tap.second] = seen[tap.second] || tap.weight >= 128;
    }
    // No picture pixel is left out: each weighs at least half in some shown pixel.
    for (int pixel = 0; pixel < size.picture; ++pixel)
      EXPECT_TRUE(seen[pixel]) << label << ": pixel " << pixel << " never shown";
  }
}

TEST(blendBytes, eachByteOnItsOwnRounded) {
  const std::vector<uint8_t> a = {0, 255, 128, 10, 7};
  const std::vector<uint8_t> b = {255, 0, 128, 20, 8};
  std::vector<uint8_t> out(5);
  blendBytes(a, b, out, 0);
  EXPECT_EQ(out, a);
  blendBytes(a, b, out, 128);
  EXPECT_EQ(out, (std::vector<uint8_t>{128, 128, 128, 15, 8}));  // halves round up
  blendBytes(a, b, out, 64);
  EXPECT_EQ(out, (std::vector<uint8_t>{64, 191, 128, 13, 7}));
  // No carry from one byte into the next: a channel never leaks into its neighbour.
  const std::vector<uint8_t> white = {255, 255, 255, 255};
  const std::vector<uint8_t> black = {0, 0, 0, 0};
  std::vector<uint8_t> grey(4);
  blendBytes(white, black, grey, 255);
  EXPECT_EQ(grey, (std::vector<uint8_t>{1, 1, 1, 1}));
}

uint32_t& pixel(SDL_Surface& surface, int x, int y) {
  return static_cast<uint32_t*>(surface.pixels)[y * surface.pitch / 4 + x];
}

// Every row of the picture a colour of its own, every column another shade: a shown row
// tells which picture row it came from, a shown column which column.
surfacePointer rowsAndColumns(int width, int height) {
  auto picture = createSurface(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixel(*picture, x, y) = static_cast<uint32_t>((y & 0xFF) << 16 | (y >> 8) << 8 | (x & 0xFF));
  return picture;
}

constexpr uint32_t kBorder = 0x123456;

surfacePointer windowOf(int width, int height) {
  auto window = createSurface(width, height);
  SDL_FillRect(window.get(), nullptr, kBorder);
  return window;
}

TEST(pictureStretch, nearestRowsShowEveryRowOfTheBackBufferAndOnlyThose) {
  const auto picture = rowsAndColumns(640, 400);
  for (int factor : {1, 2}) {
    auto window = windowOf(640 * factor + 10, 480 * factor + 6);
    const windowLayout layout{{window->w, window->h},
                              shownSize(factor, aspectMode::nearestRows),
                              5,
                              3,
                              aspectMode::nearestRows};
    pictureStretch(screenArea{640, 400}, layout, 4).draw(*picture, *window);
    const auto rows = nearestTaps(400, 480 * factor);
    for (int y = 0; y < window->h; ++y) {
      for (int x = 0; x < window->w; ++x) {
        const bool inside = x >= 5 && x < 5 + 640 * factor && y >= 3 && y < 3 + 480 * factor;
        const uint32_t expected =
            inside ? pixel(*picture, (x - 5) / factor, rows[y - 3].first) : kBorder;
        ASSERT_EQ(pixel(*window, x, y), expected)
            << "factor " << factor << " at " << x << ", " << y;
      }
    }
  }
}

// Each channel of the shown pixel lies between those of the two picture pixels it blends.
bool between(uint32_t shown, uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16, 24}) {
    const uint32_t value = shown >> shift & 0xFF;
    const uint32_t low = std::min(a >> shift & 0xFF, b >> shift & 0xFF);
    const uint32_t high = std::max(a >> shift & 0xFF, b >> shift & 0xFF);
    if (value < low || value > high) return false;
  }
  return true;
}

TEST(pictureStretch, smoothRowsAreBackBufferRowsOrBlendsOfTwoNeighbours) {
  // Stripes of four rows, so that a blend of two rows differs from either.
  auto picture = createSurface(640, 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) pixel(*picture, x, y) = (y / 4) % 2 ? 0xF0F0F0 : 0x102030 + x % 7;
  auto window = windowOf(1280, 960);
  const windowLayout layout{{1280, 960}, {1280, 960}, 0, 0, aspectMode::smooth};
  pictureStretch stretch(screenArea{640, 400}, layout, 4);
  stretch.draw(*picture, *window);
  const auto rows = sharpBilinearTaps(400, 960);
  int blended = 0;
  for (int y = 0; y < 960; ++y) {
    const stretchTap& tap = rows[y];
    for (int x = 0; x < 1280; ++x) {
      const uint32_t a = pixel(*picture, x / 2, tap.first);
      const uint32_t b = pixel(*picture, x / 2, tap.second);
      const uint32_t shown = pixel(*window, x, y);
      if (tap.weight == 0)
        ASSERT_EQ(shown, a) << x << ", " << y;
      else
        ASSERT_TRUE(between(shown, a, b)) << x << ", " << y;
    }
    blended += tap.weight != 0 && pixel(*window, 0, y) != pixel(*picture, 0, tap.first) &&
               pixel(*window, 0, y) != pixel(*picture, 0, tap.second);
  }
  EXPECT_GT(blended, 0) << "the stripes' edges are blended";

  // The next frame is stretched from its own pixels, not from rows kept from the last one.
  SDL_FillRect(picture.get(), nullptr, 0x405060);
  stretch.draw(*picture, *window);
  for (int y = 0; y < 960; ++y) ASSERT_EQ(pixel(*window, 100, y), 0x405060u) << y;
}

TEST(pictureStretch, smoothAtAFractionAcrossFillsItsAreaAndLeavesTheBorder) {
  // A 4:3 fullscreen on a 1920 x 1080 desktop: 1440 x 1080 at (240, 0).
  const auto picture = rowsAndColumns(640, 400);
  auto window = windowOf(1920, 1080);
  const windowLayout layout = pictureLayout({1920, 1080}, 1920, aspectMode::smooth);
  ASSERT_EQ(layout.shown, (screenArea{1440, 1080}));
  ASSERT_EQ(layout.x, 240);
  pictureStretch(screenArea{640, 400}, layout, 4).draw(*picture, *window);
  const auto columns = sharpBilinearTaps(640, 1440);
  const auto rows = sharpBilinearTaps(400, 1080);
  for (int y = 0; y < 1080; y += 7) {
    EXPECT_EQ(pixel(*window, 239, y), kBorder);
    EXPECT_EQ(pixel(*window, 1680, y), kBorder);
    for (int x = 0; x < 1440; x += 3) {
      const stretchTap& column = columns[x];
      const stretchTap& row = rows[y];
      const uint32_t shown = pixel(*window, 240 + x, y);
      const uint32_t low = pixel(*picture, column.first, row.first);
      const uint32_t high = pixel(*picture, column.second, row.second);
      ASSERT_TRUE(between(shown, low, high)) << x << ", " << y;
      if (row.weight != 0) continue;
      // Across alone, a shown pixel is the linear step between its two columns, byte by byte.
      uint32_t expected = 0;
      blendBytes({reinterpret_cast<const uint8_t*>(&low), 4},
                 {reinterpret_cast<const uint8_t*>(&high), 4},
                 {reinterpret_cast<uint8_t*>(&expected), 4}, column.weight);
      ASSERT_EQ(shown, expected) << x << ", " << y;
    }
  }
}

TEST(pictureStretch, smoothAcrossBlendsEachByteOfAPixelOnItsOwn) {
  // Five columns a, b, a, b, a shown as six: shown column 2 is b blended 171/256 towards a,
  // column 3 is a blended 85/256 towards b, the others are the picture's own.
  const struct {
    uint32_t a, b;
  } pairs[] = {{0xFFFFFFFF, 0x00000000}, {0x00FF00FF, 0xFF00FF00}, {0x80808080, 0x7F7F7F7F},
               {0x01FE01FE, 0xFE01FE01}, {0x12345678, 0x9ABCDEF0}, {0xFF000000, 0x000000FF}};
  for (const auto& pair : pairs) {
    auto picture = createSurface(5, 1);
    for (int x = 0; x < 5; ++x) pixel(*picture, x, 0) = x % 2 ? pair.b : pair.a;
    auto window = windowOf(6, 1);
    pictureStretch({5, 1}, windowLayout{{6, 1}, {6, 1}, 0, 0, aspectMode::smooth}, 4)
        .draw(*picture, *window);
    const auto columns = sharpBilinearTaps(5, 6);
    for (int x = 0; x < 6; ++x) {
      const uint32_t low = pixel(*picture, columns[x].first, 0);
      const uint32_t high = pixel(*picture, columns[x].second, 0);
      uint32_t expected = 0;
      blendBytes({reinterpret_cast<const uint8_t*>(&low), 4},
                 {reinterpret_cast<const uint8_t*>(&high), 4},
                 {reinterpret_cast<uint8_t*>(&expected), 4}, columns[x].weight);
      EXPECT_EQ(pixel(*window, x, 0), expected)
          << std::hex << pair.a << " " << pair.b << " at " << x;
    }
  }
  // Worked by hand: black and white columns, where shown columns 2 and 3 both weigh the white
  // one 85/256: (255 * 85 + 128) / 256 = 85 in every byte.
  auto picture = createSurface(5, 1);
  for (int x = 0; x < 5; ++x) pixel(*picture, x, 0) = x % 2 ? 0xFFFFFFFF : 0;
  auto window = windowOf(6, 1);
  pictureStretch({5, 1}, windowLayout{{6, 1}, {6, 1}, 0, 0, aspectMode::smooth}, 4)
      .draw(*picture, *window);
  EXPECT_EQ(pixel(*window, 2, 0), 0x55555555u);
  EXPECT_EQ(pixel(*window, 3, 0), 0x55555555u);
}

TEST(pictureStretch, smoothOnPixelsWithoutWholeByteChannelsDrawsNearestRows) {
  surfacePointer picture(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 5, 16, 0xF800, 0x07E0, 0x001F, 0));
  surfacePointer window(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 6, 16, 0xF800, 0x07E0, 0x001F, 0));
  ASSERT_TRUE(picture && window);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 4; ++x)
      static_cast<uint16_t*>(picture->pixels)[y * picture->pitch / 2 + x] =
          static_cast<uint16_t>(0x0841 * (y + 1) + x);
  pictureStretch({4, 5}, windowLayout{{4, 6}, {4, 6}, 0, 0, aspectMode::smooth}, 2)
      .draw(*picture, *window);
  const auto rows = nearestTaps(5, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(static_cast<uint16_t*>(window->pixels)[y * window->pitch / 2 + x],
                static_cast<uint16_t*>(picture->pixels)[rows[y].first * picture->pitch / 2 + x])
          << x << ", " << y;
}

}  // namespace
}  // namespace Sablewind
