/*
 * Draws a limited number of a picture's leading indices and magnifies the result.
 */
#include "graphics/graphicImageSmall.h"

#include <algorithm>

namespace Sablewind {

void graphicImageSmall::renderSmall() {
  ensureDecoded();
  fill(kFillColour);
  // first() must not be asked for more indices than exist.
  const std::size_t count = std::min<std::size_t>(pixelCount, indices.size());
  drawRowMajor(std::span<const uint8_t>(indices).first(count), 0);
  doubleSize();
}

}  // namespace Sablewind
