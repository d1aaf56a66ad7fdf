#pragma once

#include "graphics/graphicSurface.h"

namespace Sablewind {

// A small row-major picture of which only the first pixelCount indices are drawn (the
// health-bar pieces), and the base of the item.
class graphicImageSmall : public graphicImage {
 public:
  using graphicImage::graphicImage;
  // Draws the first pixelCount indices (no more than were decoded) row-major from (0, 0) as
  // far as the last row, then always magnifies.
  void renderSmall();
  uint16_t pixelCount = 0;
};

}  // namespace Sablewind
