#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Sablewind {

// Colour indices to interleaved bitplanes, the inverse of decodePlanes: groups of 16 pixels,
// each planeCount (1 to 4) big-endian words, plane 0 first, bit 15 the leftmost pixel, plane
// k holding bit k of the index. Throws std::invalid_argument for another plane count or an
// index that needs more planes.

// Indices in the decoder's pixel order; a last part group is padded with index 0.
std::vector<uint8_t> writeRowMajorBitplanes(std::span<const uint8_t> indices, unsigned planeCount);

// A row-major picture of width x stripHeight indices (width a multiple of 16) in column
// strips: strip s covers columns 16s to 16s + 15 with one group per row from the top, and
// strip 0 (the leftmost) is written first.
std::vector<uint8_t> writeColumnStripBitplanes(std::span<const uint8_t> rowMajorIndices,
                                               unsigned width, unsigned stripHeight,
                                               unsigned planeCount);

}  // namespace Sablewind
