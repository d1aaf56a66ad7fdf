#pragma once

#include <cstdint>

namespace Sablewind {

class graphicSurface;

// The copies that compose every frame, straight on the surfaces' 32-bit pixels. Positions are
// in the source's unmagnified units: for a doubled source row and column are doubled (16-bit,
// so they wrap at 65536). Every blit clips to the destination: source pixels that would land
// past its right or bottom edge are dropped, and nothing is written outside it. A null source
// draws nothing.

// Copies every source pixel that differs from both keys.
void blit(const graphicSurface* source, uint16_t row, uint16_t column, graphicSurface& destination,
          uint32_t firstKey, uint32_t secondKey);
// Turns black every destination pixel that still equals the source pixel over it (source 255
// never erases).
void eraseBlit(const graphicSurface* source, uint16_t row, uint16_t column,
               graphicSurface& destination);
// Lowers every pixel by the fade level 0x0RGB in the palettes' 3-bit channel steps.
void fade(graphicSurface& surface, uint16_t fadeLevel);
// Blits the source at the top-left corner leaving out black and blue, then fades the
// destination.
void blitAndFade(const graphicSurface* source, graphicSurface& destination, uint16_t fadeLevel);

}  // namespace Sablewind
