#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graphics/graphicSurface.h"

namespace Sablewind::testing {

// A row-major picture surface whose raw pixels are set directly.
inline std::unique_ptr<graphicImage> surfaceWithPixels(int width, int height,
                                                       std::span<const uint32_t> pixels) {
  auto surface = std::make_unique<graphicImage>(width, height);
  std::copy(pixels.begin(), pixels.end(), surface->pixels().begin());
  return surface;
}

inline std::unique_ptr<graphicImage> filledSurface(int width, int height, uint32_t raw) {
  auto surface = std::make_unique<graphicImage>(width, height);
  surface->fill(raw);
  return surface;
}

inline std::vector<uint32_t> pixelsOf(const graphicSurface& surface) {
  const auto pixels = surface.pixels();
  return {pixels.begin(), pixels.end()};
}

// Raw pixel 0x00RRGGBB of 8-bit channels.
constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) {
  return red << 16 | green << 8 | blue;
}

struct colourChannels {
  uint32_t red, green, blue;
};

// The fade worked out one step at a time, which the fast kernels must match bit for bit. Its
// input is the pixel after a whole-pixel shift right by one, split into bytes; red x 16, green
// and blue / 16 are summed into one word whose nibbles keep three bits each (what spills from
// one nibble into the next while summing stays there, as the game's arithmetic has it). The
// level comes off the whole word; then, lowest nibble first, a nibble with bit 3 set is counted
// up until it wraps, and the wrap's carry pays back the nibble above. Each nibble's three bits
// give a channel of 32-steps.
inline colourChannels referenceFade(colourChannels halved, uint16_t level) {
  const auto packed =
      static_cast<uint16_t>((16 * halved.red + halved.green + (halved.blue >> 4)) & 0x777);
  auto word = static_cast<uint16_t>(packed - level);
  for (const unsigned nibble : {0u, 4u, 8u}) {
    while (word & (8u << nibble)) word = static_cast<uint16_t>(word + (1u << nibble));
  }
  const auto channel = [word](unsigned nibble) { return ((word >> nibble) & 7u) * 32; };
  return {channel(8), channel(4), channel(0)};
}

}  // namespace Sablewind::testing
