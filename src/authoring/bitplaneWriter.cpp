/*
 * Converts colour indices to interleaved bitplanes in groups of 16 pixels. Column strips are only
 * a reordering: the groups are first copied into strip order and then go through the row-major
 * writer, which also makes the plane count and index checks for both.
 */
#include "authoring/bitplaneWriter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Sablewind {

namespace {

constexpr std::size_t kGroupPixels = 16;

void checkPlaneCount(unsigned planeCount) {
  if (planeCount < 1 || planeCount > 4)
    throw std::invalid_argument("bitplanes: plane count " + std::to_string(planeCount) +
                                " is not 1 to 4");
}

// Index 5 in the first pixel with three planes gives the words 8000, 0000, 8000. Pixels missing
// from a short group leave their bits clear.
void appendGroup(std::vector<uint8_t>& out, std::span<const uint8_t> group, unsigned planeCount) {
  for (unsigned plane = 0; plane < planeCount; ++plane) {
    uint16_t word = 0;
    for (std::size_t pixel = 0; pixel < group.size(); ++pixel)
      if ((group[pixel] >> plane) & 1) word |= static_cast<uint16_t>(0x8000 >> pixel);
    out.push_back(static_cast<uint8_t>(word >> 8));
    out.push_back(static_cast<uint8_t>(word));
  }
}

}  // namespace

std::vector<uint8_t> writeRowMajorBitplanes(std::span<const uint8_t> indices, unsigned planeCount) {
  // Must come before the index test, which shifts by this count.
  checkPlaneCount(planeCount);
  for (const uint8_t index : indices)
    if (index >> planeCount != 0)
      throw std::invalid_argument("bitplanes: index " + std::to_string(index) +
                                  " needs more than " + std::to_string(planeCount) + " planes");
  std::vector<uint8_t> out;
  // Rounds up to whole groups: 17 indices in 4 planes take 2 groups, 16 bytes.
  out.reserve((indices.size() + kGroupPixels - 1) / kGroupPixels * 2 * planeCount);
  for (std::size_t first = 0; first < indices.size(); first += kGroupPixels)
    appendGroup(out, indices.subspan(first, std::min(kGroupPixels, indices.size() - first)),
                planeCount);
  return out;
}

std::vector<uint8_t> writeColumnStripBitplanes(std::span<const uint8_t> rowMajorIndices,
                                               unsigned width, unsigned stripHeight,
                                               unsigned planeCount) {
  if (width % kGroupPixels != 0)
    throw std::invalid_argument("column strips: width " + std::to_string(width) +
                                " is not a multiple of 16");
  if (rowMajorIndices.size() != std::size_t{width} * stripHeight)
    throw std::invalid_argument("column strips: picture is not width x strip height");
  std::vector<uint8_t> stripOrder;
  stripOrder.reserve(rowMajorIndices.size());
  for (std::size_t stripColumn = 0; stripColumn < width; stripColumn += kGroupPixels)
    for (std::size_t row = 0; row < stripHeight; ++row) {
      // In a picture 32 wide, row 1 of the second strip starts at index 1 * 32 + 16 = 48.
      const auto group = rowMajorIndices.subspan(row * width + stripColumn, kGroupPixels);
      stripOrder.insert(stripOrder.end(), group.begin(), group.end());
    }
  return writeRowMajorBitplanes(stripOrder, planeCount);
}

}  // namespace Sablewind
