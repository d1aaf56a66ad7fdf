#pragma once

#include <cstddef>
#include <cstdint>

namespace Sablewind {

// Scale2x: each source pixel E becomes a 2 x 2 block. With B above, H below, D left and F
// right of E: where B != H and D != F, the upper corners copy B where it equals their side
// neighbour (D left, F right) and the lower corners likewise copy H; every other corner is E.
// A missing neighbour (outside the picture) is the pixel itself. Pictures of one row or one
// column follow the same rule (the pixel stands in for both missing neighbours), which amounts
// to plain pixel doubling; an empty picture writes nothing. Pixel widths other than 1, 2 and 4
// bytes leave the destination untouched.
void scale2xPicture(void* destination, std::size_t destinationPitch, const void* source,
                    std::size_t sourcePitch, unsigned bytesPerPixel, unsigned width,
                    unsigned height);
// The two output rows of the source row centre: the upper takes its corners from above, the
// lower from below.
void scale2xRowPair(void* upperOut, void* lowerOut, const void* above, const void* centre,
                    const void* below, unsigned bytesPerPixel, unsigned width);
// One output row (2 x width pixels) of the source row centre, taking corners from near, the
// vertical neighbour row on the output row's side; far is the row on the other side.
void scale2xRow8(uint8_t* out, const uint8_t* near, const uint8_t* centre, const uint8_t* far,
                 unsigned width);
void scale2xRow16(uint16_t* out, const uint16_t* near, const uint16_t* centre, const uint16_t* far,
                  unsigned width);
void scale2xRow32(uint32_t* out, const uint32_t* near, const uint32_t* centre, const uint32_t* far,
                  unsigned width);

}  // namespace Sablewind
