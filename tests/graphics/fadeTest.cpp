/*
 * Compares the fade of pixel runs with a slower reference that takes pixels apart and puts them
 * together through SDL. A table fixes the basic arithmetic, then an exhaustive and a random
 * comparison look for differences between the two. The last test applies the fade to a whole
 * surface.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/blit.h"
#include "graphics/graphicSurface.h"
#include "graphics/pixelKernels.h"
#include "graphics/surfaceTesting.h"

namespace Sablewind {
namespace {

using testing::rgb;

// The reference fade, with the pixel read and written through SDL's own colour conversions.
uint32_t literalFade(const SDL_PixelFormat* format, uint32_t pixel, uint16_t fadeLevel) {
  Uint8 red = 0, green = 0, blue = 0;
  // The pixel is halved as one number, so the lowest bit of red moves into the top of green and
  // that of green into the top of blue; the reference fade receives the channels in this state.
  SDL_GetRGB(pixel >> 1, format, &red, &green, &blue);
  const auto faded = testing::referenceFade({red, green, blue}, fadeLevel);
  return SDL_MapRGB(format, static_cast<Uint8>(faded.red), static_cast<Uint8>(faded.green),
                    static_cast<Uint8>(faded.blue));
}

// The fade of a run of one pixel.
uint32_t fadePixel(uint32_t pixel, uint16_t fadeLevel) {
  // The parameter is a copy, so the fade in place does not reach the caller's pixel.
  fadeRun(std::span(&pixel, 1), fadeLevel);
  return pixel;
}

// The level has one hexadecimal digit per channel, red highest, and each unit takes off 32. Level
// 0x123 turns 96, 160, 224 into 96 - 32, 160 - 64 and 224 - 96, that is 64, 96, 128. A digit of 8
// takes off 256, more than the brightest channel has, so the result stops at 0.
TEST(fadePixel, LowersEachChannelByItsStepAndHoldsItAtZero) {
  struct {
    uint32_t pixel;
    uint16_t level;
    uint32_t expected;
  } cases[] = {
      {rgb(224, 0, 96), 0, rgb(224, 0, 96)},
      {rgb(224, 0, 96), 0x222, rgb(160, 0, 32)},
      {rgb(96, 160, 224), 0x123, rgb(64, 96, 128)},
      {rgb(224, 224, 224), 0x111, rgb(192, 192, 192)},
      {rgb(224, 224, 224), 0x444, rgb(96, 96, 96)},
      {rgb(224, 224, 224), 0x888, kBlack},
      {rgb(32, 192, 160), 0x888, kBlack},
      {kFillColour, 0, rgb(0, 0, 224)},
      {kFillColour, 0x111, rgb(0, 0, 192)},
      {kBlack, 0, kBlack},
      {kBlack, 0x123, kBlack},
      {kBlack, 0x888, kBlack},
      {rgb(16, 0, 0), 0, kBlack},  // off the 3-bit grid: the halved channel loses its low bits
  };
  for (const auto& c : cases)
    EXPECT_EQ(fadePixel(c.pixel, c.level), c.expected)
        << std::hex << c.pixel << " at level " << c.level;
}

TEST(fadePixel, MatchesTheLiteralFormulaForEveryPaletteColourAndLevel) {
  // Serves for its pixel format alone; the format belongs to the surface, which must therefore
  // outlive the loops.
  graphicImage surface(1, 1);
  const SDL_PixelFormat* format = surface.sdlSurface->format;
  std::vector<uint32_t> colours;
  // Twelve bits cover the colour words, and with as many levels this makes 4096 * 4096
  // comparisons. ASSERT ends the test at the first mismatch instead of printing millions.
  for (uint32_t word = 0; word < 0x1000; ++word) {
    const paletteEntry entry = paletteEntryFromWord(static_cast<uint16_t>(word));
    colours.push_back(SDL_MapRGB(format, entry.red, entry.green, entry.blue));
  }
  for (uint32_t level = 0; level < 0x1000; ++level)
    for (const uint32_t colour : colours) {
      const auto fadeLevel = static_cast<uint16_t>(level);
      ASSERT_EQ(fadePixel(colour, fadeLevel), literalFade(format, colour, fadeLevel))
          << std::hex << colour << " at level " << level;
    }
}

// Goes beyond palette colours: the unused top byte of the pixel and the top digit of the level are
// random too, and neither may affect the result.
TEST(fadePixel, MatchesTheLiteralFormulaForRandomPixelsAndLevels) {
  graphicImage surface(1, 1);
  std::mt19937 random(11);
  for (int round = 0; round < 200000; ++round) {
    const uint32_t pixel = random();
    const auto level = static_cast<uint16_t>(random());
    ASSERT_EQ(fadePixel(pixel, level), literalFade(surface.sdlSurface->format, pixel, level))
        << std::hex << pixel << " at level " << level;
  }
}

TEST(fade, FadesEveryPixelOfTheSurface) {
  // The odd width and the total of 481 pixels leave a remainder for code that takes several pixels
  // at a time.
  graphicImage surface(37, 13);
  std::mt19937 random(5);
  for (uint32_t& pixel : surface.pixels()) pixel = random() & 0xFFFFFF;
  const auto before = testing::pixelsOf(surface);
  // Three different digits make swapped channels show.
  fade(surface, 0x213);
  const auto after = testing::pixelsOf(surface);
  for (std::size_t i = 0; i < before.size(); ++i)
    ASSERT_EQ(after[i], literalFade(surface.sdlSurface->format, before[i], 0x213)) << i;
}

}  // namespace
}  // namespace Sablewind
