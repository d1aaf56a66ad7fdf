#pragma once

#include <cstdint>
#include <span>

namespace Sablewind::browser {

// The back buffer's 0x00RRGGBB pixels into the canvas's bytes R, G, B, A (read as one
// little-endian word: 0xFFBBGGRR, always opaque). A pixel of the colour key, pure white, leaves
// the canvas pixel as it was, as SDL's blit does natively. Converts the pixels both spans hold
// and tells whether any canvas pixel changed, so that an unchanged frame is not drawn again.
bool convertToCanvas(std::span<const uint32_t> frame, std::span<uint32_t> canvas);

}  // namespace Sablewind::browser
