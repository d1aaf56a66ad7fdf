/*
 * Checks that colours of 3 bits a channel, packed into big-endian palette words, come back as the
 * 8-bit values a surface holds, each level times 32. The first test sends all 512 colours through
 * the two conversions one by one, the second sends a whole palette through its byte form and
 * setPalette, and the last covers what is refused.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "authoring/paletteWriter.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {
namespace {

TEST(paletteWord, RoundTripsEveryColourThroughTheConversion) {
  for (uint8_t red = 0; red < 8; ++red)
    for (uint8_t green = 0; green < 8; ++green)
      for (uint8_t blue = 0; blue < 8; ++blue) {
        const paletteEntry expected{static_cast<uint8_t>(red * 32),
                                    static_cast<uint8_t>(green * 32),
                                    static_cast<uint8_t>(blue * 32)};
        ASSERT_EQ(paletteEntryFromWord(paletteWord({red, green, blue})), expected)
            << int(red) << int(green) << int(blue);
      }
  // Each level has its own hex digit. The fixed value is needed because the round trip would still
  // pass if both conversions swapped the same two channels.
  EXPECT_EQ(paletteWord({7, 0, 5}), 0x0705);
}

TEST(writePalette, RoundTripsThroughSetPalette) {
  std::vector<paletteColour> colours;
  for (uint8_t entry = 0; entry < 12; ++entry)
    colours.push_back({static_cast<uint8_t>(entry % 8), static_cast<uint8_t>(7 - entry % 8),
                       static_cast<uint8_t>(entry / 2)});
  const auto bytes = writePalette(colours);
  EXPECT_EQ(bytes[2], 0x01);  // entry 1: red 1, green 6, blue 0
  EXPECT_EQ(bytes[3], 0x60);
  graphicImage surface(1, 1);
  surface.setPalette(bytes);
  for (std::size_t entry = 0; entry < 16; ++entry) {
    // Only 12 colours were given, so entries 12 to 15 must read as a default colour.
    const paletteColour colour = entry < colours.size() ? colours[entry] : paletteColour{};
    EXPECT_EQ(surface.palette[entry], (paletteEntry{static_cast<uint8_t>(colour.red * 32),
                                                    static_cast<uint8_t>(colour.green * 32),
                                                    static_cast<uint8_t>(colour.blue * 32)}))
        << entry;
  }
}

TEST(writePalette, RejectsWhatAPaletteCannotHold) {
  EXPECT_THROW(paletteWord({8, 0, 0}), std::invalid_argument);
  EXPECT_THROW(paletteWord({0, 0, 9}), std::invalid_argument);
  const std::vector<paletteColour> seventeen(17);
  EXPECT_THROW(writePalette(seventeen), std::invalid_argument);
}

}  // namespace
}  // namespace Sablewind
