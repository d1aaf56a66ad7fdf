#pragma once

#include <cstdint>

namespace Sablewind {

class graphicSurface;

// Sprites are stored in column strips: group g (16 indices) is row g mod H of strip g div H,
// strip s covering columns 16s to 16s + 15. Draws the surface's index buffer in that layout
// (decoding it first through decode() if needed), dropping what falls outside the surface,
// then magnifies if asked.
void renderColumnStrips(graphicSurface& surface, uint16_t stripHeight, bool doubleIt);

}  // namespace Sablewind
