/*
 * Builds an overlay picture in one go: the constructor sets the palette, unpacks the planes and
 * draws the result.
 */
#include "world/roomOverlay.h"

#include "graphics/columnStrips.h"
#include "world/worldData.h"

namespace Sablewind {

namespace {
constexpr uint16_t kStripWidth = 16;
}  // namespace

roomOverlay::roomOverlay(Sablewind::engine* owner, uint16_t columns, uint16_t rows, uint16_t column,
                         uint16_t row, std::span<const uint8_t> paletteWords,
                         std::span<const uint8_t> data)
    : graphicImage(static_cast<uint16_t>(columns * kStripWidth), rows, data),
      engineObject(owner),
      x(column),
      y(row) {
  // During construction the virtual calls below reach this class's own decode and render, even if
  // a derived class overrides them.
  setPalette(paletteWords);
  decode(data);
  render(true);
}

void roomOverlay::decode(std::span<const uint8_t> data) {
  decodePlanes(4, kSpriteZeroColour, data);
}

void roomOverlay::render(bool doubleIt) {
  renderColumnStrips(*this, height, doubleIt);
}

}  // namespace Sablewind
