/*
 * Lays out animation groups in the game image from the inside out: frame data and frame indexes
 * are appended first, because the set tables hold the addresses of the indexes and the descriptors
 * hold those of the tables. The descriptors are gathered in a buffer and placed last, in one
 * piece.
 */
#include "authoring/animationWriter.h"

#include "authoring/bitplaneWriter.h"

namespace Sablewind {

namespace {
constexpr unsigned kFrameWidth = 32;
constexpr unsigned kFrameHeight = 44;
}  // namespace

std::array<std::vector<uint16_t>, kAnimationSets> sameFramesInEverySet(
    const std::vector<uint16_t>& frameNumbers) {
  std::array<std::vector<uint16_t>, kAnimationSets> sets;
  sets.fill(frameNumbers);
  return sets;
}

void writeAnimations(gameImageBuilder& image, std::size_t descriptorsOffset, uint32_t mirrorMark,
                     std::span<const animationGroupData> groups) {
  std::vector<uint8_t> descriptors;
  for (const auto& group : groups) {
    // A group without frame data appends nothing; the mark takes the place of the address.
    const uint32_t frameData = group.frameData ? image.append(*group.frameData) : mirrorMark;
    std::vector<uint8_t> setTable;
    for (const auto& frameNumbers : group.setFrameNumbers) {
      std::vector<uint8_t> index;
      for (uint16_t number : frameNumbers) appendU16(index, number);
      appendU32(setTable, image.append(index));
    }
    appendU32(descriptors, image.append(setTable));
    appendU32(descriptors, frameData);
  }
  image.place(descriptorsOffset, descriptors);
}

std::vector<uint8_t> writeAnimationFrame(std::span<const uint8_t> indices, unsigned planeCount) {
  return writeColumnStripBitplanes(indices, kFrameWidth, kFrameHeight, planeCount);
}

}  // namespace Sablewind
