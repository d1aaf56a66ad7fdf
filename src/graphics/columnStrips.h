#pragma once

#include <cstdint>

namespace Sablewind {

class graphicSurface;

// The colour index a sprite pixel gets when none of its planes has a bit set.
constexpr uint8_t kSpriteZeroColour = 13;

// Sprites are stored in column strips 16 pixels wide and H rows tall: the 16-index groups fill
// the first strip from top to bottom, then the next one to its right (columns 16s to 16s + 15
// for strip s). Draws the surface's index buffer in that layout
// (decoding it first through decode() if needed) onto the surface filled with 255, then
// magnifies if asked. Whatever falls outside the surface (strips past its right edge, rows of
// a strip taller than the surface) is dropped without moving the rest; a strip height of 0
// draws nothing.
void renderColumnStrips(graphicSurface& surface, uint16_t stripHeight, bool doubleIt);

}  // namespace Sablewind
