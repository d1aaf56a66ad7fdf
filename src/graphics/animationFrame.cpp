/*
 * Decodes by byte count alone, 1408 pixels at 3 bits being 528 bytes, and draws through
 * renderColumnStrips.
 */
#include "graphics/animationFrame.h"

#include "graphics/columnStrips.h"

namespace Sablewind {

void animationFrame::decode(std::span<const uint8_t> frame) {
  decodePlanes(frame.size() == kThreePlaneSize ? 3 : 4, kSpriteZeroColour, frame);
}

void animationFrame::render(bool doubleIt) {
  renderColumnStrips(*this, kStripHeight, doubleIt);
}

}  // namespace Sablewind
