#pragma once

#include <cstdint>

namespace Sablewind {

class graphicSurface;

// The copies that compose every frame, straight on the surfaces' 32-bit pixels. Positions are
// in the source's unmagnified units: for a doubled source row and column are doubled (16-bit,
// so they wrap at 65536). Every blit clips to the destination: source pixels that would land
// past its right or bottom edge are dropped, and nothing is written outside it. A null source
// draws nothing.

// A rectangle of pixels: rows rows from row top, columns columns from column left.
struct pixelArea {
  int top = 0;
  int left = 0;
  int rows = 0;
  int columns = 0;
  bool empty() const { return rows <= 0 || columns <= 0; }
  // The smallest area that holds both (an empty one adds nothing).
  pixelArea joined(const pixelArea& other) const;
};

// Copies every source pixel that differs from both keys. Returns the part of the destination
// the source covered (empty for none).
pixelArea blit(const graphicSurface* source, uint16_t row, uint16_t column,
               graphicSurface& destination, uint32_t firstKey, uint32_t secondKey);
// Turns black every destination pixel that still equals the source pixel over it (source 255
// never erases). Returns the part of the destination the source covered.
pixelArea eraseBlit(const graphicSurface* source, uint16_t row, uint16_t column,
                    graphicSurface& destination);
// The blit of source at row 0, column 0, for the source pixels inside area only (positions
// are pixels of both surfaces).
void blitArea(const graphicSurface& source, const pixelArea& area, graphicSurface& destination,
              uint32_t firstKey, uint32_t secondKey);
// Fills the destination with fillValue and blits the source (which may be null) at row 0,
// column 0 over it, in one pass. The destination pixels inside leftOut, which the caller draws
// over whole next, keep what they held.
void fillAndBlit(const graphicSurface* source, graphicSurface& destination, uint32_t fillValue,
                 uint32_t firstKey, uint32_t secondKey, const pixelArea& leftOut = {});
// The part of the destination that the blit of source at row, column with these keys writes
// whole: the longest stretch of the source's rows without a key pixel, as far as it lands on
// the destination. It is read off the runs the source has found for the keys, so it stays empty
// until the source has been blitted with them twice and after each change of its pixels.
pixelArea keylessArea(const graphicSurface* source, uint16_t row, uint16_t column,
                      const graphicSurface& destination, uint32_t firstKey, uint32_t secondKey);
// Lowers every pixel by the fade level 0x0RGB in the palettes' 3-bit channel steps.
void fade(graphicSurface& surface, uint16_t fadeLevel);
// Blits the source at the top-left corner leaving out black and blue, then fades the
// destination.
void blitAndFade(const graphicSurface* source, graphicSurface& destination, uint16_t fadeLevel);

}  // namespace Sablewind
