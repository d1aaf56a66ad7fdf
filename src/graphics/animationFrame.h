#pragma once

#include "graphics/graphicSurface.h"

namespace Sablewind {

// An actor's frame: 32 x 44 in two column strips of 44 rows. 528 bytes are 3-plane data,
// anything else 4-plane; all-zero pixels take colour 13.
class animationFrame : public graphicSurface {
 public:
  static constexpr uint16_t kWidth = 32;
  static constexpr uint16_t kHeight = 44;
  static constexpr uint16_t kStripHeight = 44;  // whatever height the frame was given
  static constexpr std::size_t kThreePlaneSize = 528;
  explicit animationFrame(std::span<const uint8_t> source, uint16_t width = kWidth,
                          uint16_t height = kHeight)
      : graphicSurface(width, height, source) {}
  void decode(std::span<const uint8_t> source) override;
  void render(bool doubleIt) override;
};

}  // namespace Sablewind
