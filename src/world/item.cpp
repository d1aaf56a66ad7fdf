/*
 * Fills an item's picture on construction: the shared palette is set, then the column-strip data
 * is decoded as 4 planes and rendered doubled.
 */
#include "world/item.h"

#include "graphics/columnStrips.h"
#include "world/worldData.h"

namespace Sablewind {

namespace {
constexpr uint16_t kWidthUnit = 8;
}  // namespace

// The picture is widthInUnits x 8 pixels wide, so 3 units give 24 pixels.
item::item(const itemHeader& header, std::span<const uint8_t> data)
    : graphicImageSmall(static_cast<uint16_t>(header.widthInUnits * kWidthUnit), header.rows, data),
      tag(header.tag),
      x(header.x),
      y(header.y),
      widthInUnits(header.widthInUnits),
      rows(header.rows),
      columns(header.columns) {
  setPalette(sharedPaletteWords());
  decode(data);
  render(true);
}

void item::decode(std::span<const uint8_t> data) {
  decodePlanes(4, kSpriteZeroColour, data);
}

void item::render(bool doubleIt) {
  renderColumnStrips(*this, height, doubleIt);
}

}  // namespace Sablewind
