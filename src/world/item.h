#pragma once

#include <cstdint>
#include <span>

#include "graphics/graphicImageSmall.h"

namespace Sablewind {

// The fields of an item record that describe its picture, each a copy of one record byte.
struct itemHeader {
  uint16_t tag = 0;
  uint16_t x = 0;             // picture pixels
  uint16_t y = 0;             // picture pixels
  uint16_t widthInUnits = 0;  // units of 8 pixels: the picture's width
  uint16_t rows = 0;          // the picture's height and the strips' height
  uint16_t columns = 0;       // strips of 16 pixels in the data
};

// A room's item: a (widthInUnits x 8) x rows picture of 4-plane data in column strips, all-zero
// pixels in colour 13, with the shared palette.
class item : public graphicImageSmall {
 public:
  // Decodes and renders (doubled) data; source keeps where in the image the picture was read.
  item(const itemHeader& header, std::span<const uint8_t> data);
  void decode(std::span<const uint8_t> data) override;
  void render(bool doubleIt) override;

  uint16_t tag;
  uint16_t x;
  uint16_t y;
  uint16_t widthInUnits;
  uint16_t rows;
  uint16_t columns;
};

}  // namespace Sablewind
