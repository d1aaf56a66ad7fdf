#include "benchFixtures.h"

#include <hwy/highway.h>

#include <algorithm>
#include <random>

#include "engine/pacing.h"
#include "screens/hud.h"
#include "world/level.h"
#include "world/room.h"

namespace Sablewind::bench {

namespace {

// A colour of the palette grid (each channel a 3-bit value x 32), never black or a key.
uint32_t paletteColour(std::mt19937& random) {
  for (;;) {
    const uint32_t word = random() & 0x777;
    // Moves each 3-bit digit to the top of its own byte: 0x123 becomes 0x204060.
    const uint32_t pixel = (word >> 8) << 21 | ((word >> 4) & 7) << 13 | (word & 7) << 5;
    if (pixel != kBlack && pixel != kLightGrey) return pixel;
  }
}

}  // namespace

std::vector<uint32_t> picturePixels(std::size_t count, double keyedShare,
                                    std::vector<uint32_t> keys, uint32_t seed) {
  std::mt19937 random(seed);
  std::bernoulli_distribution keyed(keyedShare);
  std::uniform_int_distribution<std::size_t> runLength(1, 24);
  // Needs at least one key: for an empty list size() - 1 wraps to the largest std::size_t.
  std::uniform_int_distribution<std::size_t> whichKey(0, keys.size() - 1);
  std::vector<uint32_t> pixels;
  pixels.reserve(count);
  while (pixels.size() < count) {
    const uint32_t value = keyed(random) ? keys[whichKey(random)] : paletteColour(random);
    // The last run is cut to what is left: at 95 of 100 pixels, a run of 24 adds 5.
    pixels.insert(pixels.end(), std::min(runLength(random), count - pixels.size()), value);
  }
  return pixels;
}

std::unique_ptr<graphicImage> frameSurface(const std::vector<uint32_t>& pixels) {
  auto surface = std::make_unique<graphicImage>(kFrameWidth, kFrameHeight);
  std::copy(pixels.begin(), pixels.end(), surface->pixels().begin());
  return surface;
}

void pixelDouble(uint32_t* out, const uint32_t* in, unsigned width, unsigned height) {
  for (unsigned y = 0; y < height; ++y) {
    // One input row fills two output rows of 2 x width each: at width 320, input row 1 goes to
    // pixel 1280.
    uint32_t* upper = out + std::size_t{4} * width * y;
    uint32_t* lower = upper + 2 * width;
    const uint32_t* row = in + std::size_t{width} * y;
    for (unsigned x = 0; x < width; ++x) {
      upper[2 * x] = row[x];
      upper[2 * x + 1] = row[x];
    }
    std::copy(upper, upper + 2 * width, lower);
  }
}

// Where the build's own vector target is a real one (NEON, WebAssembly SIMD128) the rows go
// through Highway's interleaved stores: the compiler for WebAssembly does not vectorise the
// loop. Elsewhere (x86-64, whose baseline Highway emulates) the loop is left to the compiler,
// which vectorises it: source and output do not overlap, and the index is a size.
namespace {

#if HWY_STATIC_TARGET == HWY_EMU128 || HWY_STATIC_TARGET == HWY_SCALAR
void doubleRow(uint32_t* __restrict upper, uint32_t* __restrict lower,
               const uint32_t* __restrict row, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x) {
    upper[2 * x] = row[x];
    upper[2 * x + 1] = row[x];
    lower[2 * x] = row[x];
    lower[2 * x + 1] = row[x];
  }
}
#else
void doubleRow(uint32_t* upper, uint32_t* lower, const uint32_t* row, std::size_t width) {
  namespace hn = hwy::HWY_NAMESPACE;
  const hn::ScalableTag<uint32_t> d;
  const std::size_t lanes = hn::Lanes(d);
  std::size_t x = 0;
  for (; x + lanes <= width; x += lanes) {
    const auto pixels = hn::LoadU(d, row + x);
    hn::StoreInterleaved2(pixels, pixels, d, upper + 2 * x);
    hn::StoreInterleaved2(pixels, pixels, d, lower + 2 * x);
  }
  for (; x < width; ++x) upper[2 * x] = upper[2 * x + 1] = lower[2 * x] = lower[2 * x + 1] = row[x];
}
#endif

}  // namespace

void pixelDoubleVector(uint32_t* out, const uint32_t* in, std::size_t width, std::size_t height) {
  for (std::size_t y = 0; y < height; ++y) {
    uint32_t* upper = out + 4 * width * y;
    doubleRow(upper, upper + 2 * width, in + width * y, width);
  }
}

std::unique_ptr<engine> buildEngine(const std::string& dataDirectory, int32_t levelNumber) {
  // Building an engine resets the pacing, so a caller that wants another rule sets it afterwards.
  setPacing(pacingRule::none);
  auto game = std::make_unique<engine>(levelNumber, engineSettings{dataDirectory, true});
  game->build();
  return game;
}

bool showBusiestRoom(engine& game) {
  Sablewind::level& shown = *game.level;
  shown.titleTicks = 0;
  for (uint16_t number = 1; shown.isRealRoom(number); ++number) {
    room* candidate = shown.getOrCreateRoom(number);
    if (candidate->overlays.empty() || !candidate->item || !candidate->enemy) continue;
    // Pointer and number change together so that both mean the same room; without a match neither
    // changes, though titleTicks is already 0.
    shown.currentRoom = candidate;
    shown.currentRoomNumber = number;
    game.hud->resetEnemyBar();
    return true;
  }
  return false;
}

}  // namespace Sablewind::bench
