#pragma once

#include <cstdint>
#include <span>

#include "engine/engineObject.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

// A picture laid over a room's background at a fixed place: 4-plane data in column strips as
// high as the picture, all-zero pixels in colour 13. Never ticked.
class roomOverlay : public graphicImage, public engineObject {
 public:
  // columns in units of 16 pixels; x and y in picture pixels. Decodes and renders (doubled) data
  // with the rooms' palette; source keeps where in the room data the picture was read.
  roomOverlay(Sablewind::engine* owner, uint16_t columns, uint16_t rows, uint16_t column,
              uint16_t row, std::span<const uint8_t> paletteWords, std::span<const uint8_t> data);
  void decode(std::span<const uint8_t> data) override;
  void render(bool doubleIt) override;

  uint16_t x;
  uint16_t y;
};

}  // namespace Sablewind
