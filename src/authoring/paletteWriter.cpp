/*
 * Packs colours into a fixed 32-byte block of palette words, range-checking each one before it is
 * stored and leaving the unfilled tail zero.
 */
#include "authoring/paletteWriter.h"

#include <stdexcept>

namespace Sablewind {

uint16_t paletteWord(paletteColour colour) {
  if (colour.red > 7 || colour.green > 7 || colour.blue > 7)
    throw std::invalid_argument("palette: a channel is above 7");
  // Red 7, green 0 and blue 3 give 0x703; the check above keeps each channel inside its own
  // nibble.
  return static_cast<uint16_t>(colour.red << 8 | colour.green << 4 | colour.blue);
}

std::array<uint8_t, kPaletteBytes> writePalette(std::span<const paletteColour> colours) {
  if (colours.size() > kPaletteBytes / 2)
    throw std::invalid_argument("palette: more than 16 colours");
  std::array<uint8_t, kPaletteBytes> out{};
  for (std::size_t entry = 0; entry < colours.size(); ++entry) {
    const uint16_t word = paletteWord(colours[entry]);
    out[2 * entry] = static_cast<uint8_t>(word >> 8);
    out[2 * entry + 1] = static_cast<uint8_t>(word);
  }
  return out;
}

}  // namespace Sablewind
