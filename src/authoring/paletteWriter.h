#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Sablewind {

// A colour of the game's palettes: three channels of 3 bits (0 to 7).
struct paletteColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

constexpr std::size_t kPaletteBytes = 32;

// The palette word 0x0RGB of a colour; throws std::invalid_argument for a channel above 7.
uint16_t paletteWord(paletteColour colour);
// Up to 16 colours as 16 big-endian palette words, entry 0 first; missing entries are black.
// Throws std::invalid_argument for more than 16 colours.
std::array<uint8_t, kPaletteBytes> writePalette(std::span<const paletteColour> colours);

}  // namespace Sablewind
