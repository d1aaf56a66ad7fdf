#pragma once

#include <cstddef>
#include <cstdint>

namespace Sablewind {

// Scale2x: each source pixel becomes a 2 x 2 block whose corners copy a neighbour where two
// edges meet on a diagonal. A missing neighbour (outside the picture) is the pixel itself.
// Pictures of one row or one column are magnified with the same rule (the pixel stands in for
// both missing neighbours), which amounts to plain pixel doubling along the short side.
void scale2xPicture(void* destination, std::size_t destinationPitch, const void* source,
                    std::size_t sourcePitch, unsigned bytesPerPixel, unsigned width,
                    unsigned height);
void scale2xRowPair(void* upperOut, void* lowerOut, const void* above, const void* centre,
                    const void* below, unsigned bytesPerPixel, unsigned width);
void scale2xRow8(uint8_t* out, const uint8_t* near, const uint8_t* centre, const uint8_t* far,
                 unsigned width);
void scale2xRow16(uint16_t* out, const uint16_t* near, const uint16_t* centre, const uint16_t* far,
                  unsigned width);
void scale2xRow32(uint32_t* out, const uint32_t* near, const uint32_t* centre, const uint32_t* far,
                  unsigned width);

}  // namespace Sablewind
