#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "browser/canvasPixels.h"

namespace Sablewind::browser {
namespace {

constexpr uint32_t kKey = 0xFFFFFF;

// The canvas pixel as the page's ImageData holds it: four bytes R, G, B, A.
std::array<uint8_t, 4> bytesOf(uint32_t canvasPixel) {
  std::array<uint8_t, 4> bytes;
  std::memcpy(bytes.data(), &canvasPixel, 4);
  return bytes;
}

// A pixel that is not the key as the canvas shows it.
uint32_t canvasPixelOf(uint32_t framePixel) {
  const std::array<uint8_t, 4> bytes = {static_cast<uint8_t>(framePixel >> 16),
                                        static_cast<uint8_t>(framePixel >> 8),
                                        static_cast<uint8_t>(framePixel), 0xFF};
  uint32_t pixel;
  std::memcpy(&pixel, bytes.data(), 4);
  return pixel;
}

// Frames of every length around the vector widths, so that whole vectors and the pixels left
// over are both checked; every third pixel is the colour key.
std::vector<uint32_t> frameOf(std::size_t count) {
  std::vector<uint32_t> frame(count);
  for (std::size_t i = 0; i < count; ++i)
    frame[i] = i % 3 == 1 ? kKey : static_cast<uint32_t>(0x10203 * (i + 1)) & 0xFFFFFF;
  return frame;
}

TEST(canvasPixels, eachPixelBecomesOpaqueRgbaBytesAndTheKeyKeepsWhatWasShown) {
  for (std::size_t count : {0u, 1u, 3u, 4u, 5u, 15u, 16u, 17u, 33u}) {
    const auto frame = frameOf(count);
    std::vector<uint32_t> canvas(count, 0x44332211);
    EXPECT_EQ(convertToCanvas(frame, canvas), count > 0) << count;
    for (std::size_t i = 0; i < count; ++i) {
      const std::array<uint8_t, 4> expected =
          frame[i] == kKey ? std::array<uint8_t, 4>{0x11, 0x22, 0x33, 0x44}
                           : std::array<uint8_t, 4>{static_cast<uint8_t>(frame[i] >> 16),
                                                    static_cast<uint8_t>(frame[i] >> 8),
                                                    static_cast<uint8_t>(frame[i]), 0xFF};
      EXPECT_EQ(bytesOf(canvas[i]), expected) << "pixel " << i << " of " << count;
    }
  }
}

// The lengths reach past several of the blocks the still frame is compared in (16 vectors
// of up to 16 pixels), so that a change in any block, and in the pixels after the last, is
// both reported and shown.
TEST(canvasPixels, aChangeIsReportedAndShownWhereverItLiesAndOnlyThen) {
  for (std::size_t count : {1u, 5u, 16u, 17u, 33u, 260u, 777u}) {
    auto frame = frameOf(count);
    std::vector<uint32_t> canvas(count, 0);
    convertToCanvas(frame, canvas);
    EXPECT_FALSE(convertToCanvas(frame, canvas)) << "the same frame again, " << count;
    for (std::size_t at = 0; at < count; ++at) {
      auto changed = frame;
      changed[at] = changed[at] == kKey ? 0x123456 : changed[at] ^ 0x800000;
      auto shown = canvas;
      EXPECT_TRUE(convertToCanvas(changed, shown)) << "pixel " << at << " of " << count;
      auto expected = canvas;
      expected[at] = canvasPixelOf(changed[at]);
      EXPECT_EQ(shown, expected) << "pixel " << at << " of " << count;
      // A key pixel where another was shows what was there: nothing changes.
      auto keyed = frame;
      keyed[at] = kKey;
      shown = canvas;
      EXPECT_FALSE(convertToCanvas(keyed, shown)) << "key at " << at << " of " << count;
      EXPECT_EQ(shown, canvas) << "key at " << at << " of " << count;
    }
  }
}

}  // namespace
}  // namespace Sablewind::browser
