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

}  // namespace Sablewind::testing
