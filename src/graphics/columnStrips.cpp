/*
 * Turns decoded colour indices into pixels, placing each run of 16 by its position in the buffer
 * alone. Decoding comes first because drawing reads the indices. Doubling comes last, so it
 * magnifies the finished strips.
 */
#include "graphics/columnStrips.h"

#include <algorithm>

#include "graphics/graphicSurface.h"
#include "graphics/pixelKernels.h"

namespace Sablewind {

namespace {

constexpr std::size_t kGroupPixels = 16;

void drawStrips(graphicSurface& surface, std::size_t stripHeight) {
  const auto colours = surface.mappedPalette();
  const auto surfaceWidth = static_cast<std::size_t>(surface.sdlSurface->w);
  const auto surfaceHeight = static_cast<std::size_t>(surface.sdlSurface->h);
  const std::span<const uint8_t> indices = surface.indices;
  for (std::size_t first = 0; first < indices.size(); first += kGroupPixels) {
    const std::size_t group = first / kGroupPixels;
    // At strip height 44, group 50 lands in strip 1: column 16, row 6.
    const std::size_t firstColumn = group / stripHeight * kGroupPixels;
    const std::size_t row = group % stripHeight;
    if (firstColumn >= surfaceWidth) break;  // this and every later strip is off the surface
    // Skips rather than stops, since later groups may start the next strip at row 0.
    if (row >= surfaceHeight) continue;
    const auto groupIndices =
        indices.subspan(first, std::min(kGroupPixels, indices.size() - first));
    mapIndices(surface.pixelRow(static_cast<int>(row)).subspan(firstColumn), groupIndices, colours);
  }
}

}  // namespace

void renderColumnStrips(graphicSurface& surface, uint16_t stripHeight, bool doubleIt) {
  surface.ensureDecoded();
  surface.fill(kFillColour);
  // Strip height is a divisor in drawStrips, so 0 must not reach it.
  if (stripHeight > 0) drawStrips(surface, stripHeight);
  if (doubleIt) surface.doubleSize();
}

}  // namespace Sablewind
